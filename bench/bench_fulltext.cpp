// The full-text window on the built data: from Enter to the last word in
// the list with "全部数据" against `grep -c -F` over a plain dump of the same
// explanations (the rows that choice scans), on all cores and on two
// (taskset); the first search of a session, as a user meets it after the
// launcher has come up (and, apart, with the key derived by the search); the
// longest time the window's event loop is kept from its events during a scan;
// and the time from "中止" to the scan's end.
#include "Database.h"
#include "DatabaseKey.h"
#include "ExplanationScan.h"
#include "ExplanationSearchCopy.h"
#include "Fonts.h"
#include "FullTextWindow.h"
#include "MainWindow.h"
#include "Modal.h"
#include "ProgramDir.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>

using namespace mirulan;

namespace {

const QString kNeedle = QStringLiteral("比喻");
const QString kCommonText = QStringLiteral("的");
constexpr qint64 kAllRows = 340000; // what "全部数据" scans
constexpr int kRuns = 9;
constexpr int kUserDelayMs = 150; // to reach a window, or to type into it: faster than any user

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

// Runs the event loop until the window's scan is no longer running.
// An event loop as the program's, idle between events (not one polling).
void waitForTheEnd(ui::Tqwjs &w)
{
    QEventLoop loop;
    QObject::connect(&w.scan(), &FullTextScan::ended, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    if (w.scan().state() == FullTextScan::State::Scanning)
        loop.exec();
}

struct SearchFigures {
    double ms = 0;      // Enter to the last word listed
    double longestGap = 0; // the longest stretch without the event loop turning
    double windowBusy = 0; // processor time of the window's thread from Enter to the end
    int words = 0;
};

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// A fresh window (as every request makes), "全部数据", the text typed, Enter.
// probeGaps: a 1 ms timer notes how long the loop is kept from its events
// (about a millisecond more than the true gap); the timed runs go without
// it, as a zero timer would keep the window's thread spinning.
SearchFigures search(const QString &needle, bool probeGaps = false, int typingMs = 0)
{
    ui::Tqwjs w;
    w.show();
    w.RadioButton3->setChecked(true);
    w.TntEdit1->setText(needle);
    QCoreApplication::processEvents(); // the window shown before Enter
    QElapsedTimer typing;
    typing.start();
    while (typing.elapsed() < typingMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QElapsedTimer loopTurn;
    double longest = 0;
    QTimer probe;
    probe.setInterval(1);
    probe.setTimerType(Qt::PreciseTimer);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        longest = std::max(longest, loopTurn.nsecsElapsed() / 1e6);
        loopTurn.restart();
    });
    QElapsedTimer clock;
    clock.start();
    const double busyBefore = threadCpuMs();
    loopTurn.start();
    if (probeGaps)
        probe.start();
    w.searchClick();
    waitForTheEnd(w);
    SearchFigures f;
    f.ms = clock.nsecsElapsed() / 1e6;
    f.windowBusy = threadCpuMs() - busyBefore;
    f.longestGap = probeGaps ? std::max(longest, loopTurn.nsecsElapsed() / 1e6) : 0;
    f.words = w.xgcy->model()->rowCount();
    return f;
}

// "中止" a moment after Enter: the time until the window shows the scan
// stopped, and until its last thread has ended.  Returns -1 when the scan
// was over before the button was pressed.
double stopTime(int afterMs, double &threadsEnded)
{
    ui::Tqwjs w;
    w.show();
    w.RadioButton3->setChecked(true);
    w.TntEdit1->setText(kCommonText);
    w.searchClick();
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < afterMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    if (w.scan().state() != FullTextScan::State::Scanning)
        return -1;
    QElapsedTimer clock;
    clock.start();
    w.stopClick();
    const double stopped = clock.nsecsElapsed() / 1e6;
    w.scan().waitForThreads();
    threadsEnded = clock.nsecsElapsed() / 1e6;
    return stopped;
}

void setUp()
{
    setProgramDir(QStringLiteral(MIRULAN_PROGRAM_DIR "/"));
    QDir::setCurrent(QStringLiteral(MIRULAN_PROGRAM_DIR));
}

// The program's start up to the launcher's first paint (which sets off the
// key's derivation and the first search's preparation off the user's way),
// then a quick user's reaction, the full-text window, a quick user's typing
// and the first full-text search.
double firstSearchAfterTheLauncher(QApplication &app)
{
    ui::installFontSubstitutions();
    Tmain main;
    main.show();
    QElapsedTimer shown;
    shown.start();
    while (shown.elapsed() < 50)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    double ms = 0;
    QTimer::singleShot(kUserDelayMs, &app, [&ms] {
        ms = search(kNeedle, false, kUserDelayMs).ms;
        QCoreApplication::quit();
    });
    QApplication::exec();
    return ms;
}

// One process: "--child" prints the medians of searches after a warm-up;
// "--first" the first search of a session after the launcher came up;
// "--first-bare" the first search of a process that shows no launcher, so
// that the search derives the key itself; "--first-keyed" the same with the
// key derived before (nothing else done ahead).
int child(int argc, char **argv)
{
    QApplication app(argc, argv);
    setUp();
    if (qstrcmp(argv[1], "--first") == 0) {
        std::printf("%.3f\n", firstSearchAfterTheLauncher(app));
        return 0;
    }
    if (qstrcmp(argv[1], "--first-keyed") == 0)
        rawDatabaseKey(defaultDatabasePath(), databasePassword());
    if (qstrncmp(argv[1], "--first-", 8) == 0) {
        std::printf("%.3f\n", search(kNeedle).ms);
        return 0;
    }
    search(kNeedle);
    QList<double> ms, gaps, busy;
    int words = 0;
    for (int i = 0; i < kRuns; ++i) {
        const SearchFigures f = search(kNeedle);
        ms << f.ms;
        busy << f.windowBusy;
        words = f.words;
        gaps << search(kNeedle, true).longestGap;
    }
    // The scanner alone with the window's thread count and limit, no window:
    // what the window adds on top of it.
    QList<double> bare;
    for (int i = 0; i < kRuns; ++i) {
        ExplanationScan scan(Table::Ci);
        scan.setThreadCount(FullTextScan::defaultThreadCount());
        scan.setRowLimit(kAllRows);
        QElapsedTimer clock;
        clock.start();
        scan.find(kNeedle);
        bare << clock.nsecsElapsed() / 1e6;
    }
    QList<double> stops, ends;
    int missed = 0;
    for (int i = 0; i < kRuns; ++i) {
        double ended = 0;
        const double t = stopTime(2, ended);
        if (t < 0) {
            ++missed;
        } else {
            stops << t;
            ends << ended;
        }
    }
    const auto worst = [](const QList<double> &v) { return v.isEmpty() ? -1.0 : *std::max_element(v.begin(), v.end()); };
    std::printf("%.3f %.3f %.3f %d %.3f %d %.3f %.3f %.3f %.3f\n", median(ms), worst(gaps), median(gaps), words,
                worst(stops), missed, median(bare), median(busy), worst(ends), median(ends));
    return 0;
}

QByteArray runSelf(const QStringList &prefix, const QString &mode)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    const QStringList command = prefix + QStringList{QCoreApplication::applicationFilePath(), mode};
    p.start(command.first(), command.mid(1));
    if (!p.waitForFinished(300000) || p.exitCode() != 0)
        qFatal("a run failed: %s", p.readAllStandardError().constData());
    return p.readAllStandardOutput().trimmed();
}

double grepMs(const QStringList &prefix, const QString &dump, int &hits)
{
    QList<double> times;
    for (int i = 0; i <= kRuns; ++i) {
        QProcess grep;
        const QStringList command = prefix + QStringList{QStringLiteral("grep"), QStringLiteral("-c"), QStringLiteral("-F"), kNeedle, dump};
        QElapsedTimer clock;
        clock.start();
        grep.start(command.first(), command.mid(1));
        grep.waitForFinished(60000);
        if (i > 0) // the first warms the page cache
            times << clock.nsecsElapsed() / 1e6;
        hits = grep.readAllStandardOutput().trimmed().toInt();
    }
    return median(times);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 2
        && (qstrcmp(argv[1], "--child") == 0 || qstrncmp(argv[1], "--first", 7) == 0))
        return child(argc, argv);
    QCoreApplication app(argc, argv);
    if (!QFile::exists(QStringLiteral(MIRULAN_PROGRAM_DIR "/data.db"))) {
        std::fputs("bench_fulltext: the program directory holds no built data\n", stderr);
        return 1;
    }
    setUp();

    // The explanations "全部数据" scans, one per line.
    QTemporaryDir dir;
    const QString dumpPath = dir.filePath(QStringLiteral("explanations.txt"));
    QFile dump(dumpPath);
    if (!dump.open(QIODevice::WriteOnly))
        qFatal("cannot write the dump");
    qint64 rows = 0;
    {
        DictQuery query(Table::Ci, QStringLiteral("data.db"));
        for (query.openAll(); !query.eof() && rows < kAllRows; query.next(), ++rows) {
            QString line = DecodeJieshi(Table::Ci, query.view(QStringLiteral("jieshi")));
            line.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
            dump.write(line.toUtf8() + '\n');
        }
    }
    dump.close();
    std::printf("full-text window, \"全部数据\" (%lld rows), text \"%s\", medians of %d; %s\n", qlonglong(rows),
                qPrintable(kNeedle), kRuns,
                DictQuery(Table::Ci, QStringLiteral("data.db")).hasTable(searchcopy::kTable)
                    ? "data.db has the packed search copy"
                    : "data.db has no search copy: the rows are walked");

    const QStringList twoCores{QStringLiteral("taskset"), QStringLiteral("-c"), QStringLiteral("0,1")};
    for (const QStringList &prefix : {QStringList(), twoCores}) {
        int hits = 0;
        const double grep = grepMs(prefix, dumpPath, hits);
        const QList<QByteArray> f = runSelf(prefix, QStringLiteral("--child")).split(' ');
        const double ms = f[0].toDouble();
        const double target = prefix.isEmpty() ? 1.5 : 3.0;
        std::printf("%s:\n", prefix.isEmpty() ? "all cores" : "two cores (taskset -c 0,1)");
        std::printf("  Enter to the last word listed: %.2f ms (%s words; grep counts %d lines), grep -c -F %.2f ms, "
                    "ratio %.2f (target: at most %.1f)\n",
                    ms, f[3].constData(), hits, grep, ms / grep, target);
        std::printf("  the scanner alone, same threads and rows, no window: %.2f ms (window / scanner %.2f)\n",
                    f[6].toDouble(), ms / f[6].toDouble());
        std::printf("  the window's own thread meanwhile: %.2f ms of processor time (list appends, progress, end)\n",
                    f[7].toDouble());
        std::printf("  longest time the event loop waited during a scan: %.2f ms at worst, median %.2f ms "
                    "(target: at most 16 ms)\n",
                    f[1].toDouble(), f[2].toDouble());
        if (f[4].toDouble() < 0)
            std::printf("  中止: every scan of \"%s\" had ended before the button was pressed 2 ms after Enter\n",
                        qPrintable(kCommonText));
        else
            std::printf("  中止 2 ms into a scan of \"%s\" to the window showing it stopped: %.2f ms at worst (%d of %d "
                        "scans had ended before) (target: at most 16 ms); to its last thread's end: %.2f ms at "
                        "worst, median %.2f ms\n",
                        qPrintable(kCommonText), f[4].toDouble(), f[5].toInt(), kRuns, f[8].toDouble(),
                        f[9].toDouble());
        QList<double> firsts, bare, keyed;
        for (int i = 0; i < kRuns; ++i) {
            firsts << runSelf(prefix, QStringLiteral("--first")).toDouble();
            bare << runSelf(prefix, QStringLiteral("--first-bare")).toDouble();
            keyed << runSelf(prefix, QStringLiteral("--first-keyed")).toDouble();
        }
        std::printf("  first search of a session, %d ms after the launcher's first paint: %.2f ms, ratio %.2f "
                    "(target: at most %.1f)\n",
                    kUserDelayMs, median(firsts), median(firsts) / grep, target);
        std::printf("  first search of a process without the launcher: %.2f ms with the key derivation (ratio %.2f), "
                    "%.2f ms with the key derived before (ratio %.2f)\n",
                    median(bare), median(bare) / grep, median(keyed), median(keyed) / grep);
    }
    return 0;
}
