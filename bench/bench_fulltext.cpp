// The full-text window on the built data: from Enter to the last word in
// the list with "全部数据" against `grep -c -F` and ripgrep's `rg -c -F` over
// a plain dump of the same explanations (the rows that choice scans), on the
// caller's cores and on two of them; the first search of a session, as a user
// meets it after the launcher has come up (and, apart, with the key derived
// by the search); the longest time the window's event loop is kept from its
// events during a scan; and the time from "中止" to the scan's end.
//
// Process start is counted on neither side: the search runs in a process
// that is up, and each tool's start, timed alone on an empty file in the
// same rounds, is taken off its time.  The page cache is warm for both (a
// search and a run of each tool before the timed rounds).
//
// The two cores: --two-cores=LIST or MIRULAN_BENCH_TWO_CORES (a taskset
// list), else the first two CPUs the caller lets this process run on.
#include "Database.h"
#include "DatabaseKey.h"
#include "ExplanationScan.h"
#include "ExplanationSearchCopy.h"
#include "Fonts.h"
#include "FullTextWindow.h"
#include "LineCounters.h"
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
#include <sched.h>

using namespace mirulan;

namespace {

const QString kNeedle = QStringLiteral("比喻");
const QString kCommonText = QStringLiteral("的");
constexpr int kRuns = 9;
constexpr int kUserDelayMs = 150; // to reach a window, or to type into it: faster than any user

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

// Runs the event loop until the window's scan is no longer running.
// An event loop as the program's, idle between events (not one polling).
void waitForTheEnd(ui::FullTextWindow &w)
{
    QEventLoop loop;
    QObject::connect(&w.scan(), &FullTextScan::ended, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    if (w.scan().state() == FullTextScan::State::Scanning)
        loop.exec();
}

struct SearchFigures {
    double ms = 0; // Enter to the last word listed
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
    ui::FullTextWindow w;
    w.show();
    w.allDataButton->setChecked(true);
    w.searchEdit->setText(needle);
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
    w.onSearchClicked();
    waitForTheEnd(w);
    SearchFigures f;
    f.ms = clock.nsecsElapsed() / 1e6;
    f.windowBusy = threadCpuMs() - busyBefore;
    f.longestGap = probeGaps ? std::max(longest, loopTurn.nsecsElapsed() / 1e6) : 0;
    f.words = w.wordList->model()->rowCount();
    return f;
}

// "中止" a moment after Enter: the time until the window shows the scan
// stopped, and until its last thread has ended.  Returns -1 when the scan
// was over before the button was pressed.
double stopTime(int afterMs, double &threadsEnded)
{
    ui::FullTextWindow w;
    w.show();
    w.allDataButton->setChecked(true);
    w.searchEdit->setText(kCommonText);
    w.onSearchClicked();
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < afterMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    if (w.scan().state() != FullTextScan::State::Scanning)
        return -1;
    QElapsedTimer clock;
    clock.start();
    w.onStopClicked();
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
    MainWindow main;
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

// One process: "--child DUMP EMPTY" prints the medians of searches after a
// warm-up, alternating with the line counters over DUMP and, for their
// start, over EMPTY; "--first" the first search of a session after the
// launcher came up; "--first-bare" the first search of a process that shows
// no launcher, so that the search derives the key itself; "--first-keyed"
// the same with the key derived before (nothing else done ahead).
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
    const QString dump = QString::fromLocal8Bit(argv[2]);
    const QString empty = QString::fromLocal8Bit(argv[3]);
    const QList<bench::LineCounter> counters = bench::lineCounters();
    search(kNeedle);
    for (const bench::LineCounter &counter : counters)
        bench::countLines(counter, kNeedle, dump);
    QList<double> ms, gaps, busy;
    QList<QList<double>> counted(counters.size()), started(counters.size());
    QList<int> lines(counters.size());
    int words = 0;
    for (int i = 0; i < kRuns; ++i) {
        const SearchFigures f = search(kNeedle);
        ms << f.ms;
        busy << f.windowBusy;
        words = f.words;
        for (qsizetype c = 0; c < counters.size(); ++c) {
            double t = 0;
            lines[c] = bench::countLines(counters[c], kNeedle, dump, &t);
            counted[c] << t;
            bench::countLines(counters[c], kNeedle, empty, &t);
            started[c] << t;
        }
        gaps << search(kNeedle, true).longestGap;
    }
    // The scanner alone with the window's thread count over the whole
    // table, no window: what the window adds on top of it.
    QList<double> bare;
    for (int i = 0; i < kRuns; ++i) {
        ExplanationScan scan(Table::Ci);
        scan.setThreadCount(FullTextScan::defaultThreadCount());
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
    const auto worst
        = [](const QList<double> &v) { return v.isEmpty() ? -1.0 : *std::max_element(v.begin(), v.end()); };
    std::printf("%.3f %.3f %.3f %d %.3f %d %.3f %.3f %.3f %.3f", median(ms), worst(gaps), median(gaps), words,
        worst(stops), missed, median(bare), median(busy), worst(ends), median(ends));
    for (qsizetype c = 0; c < counters.size(); ++c)
        std::printf(" %.3f %.3f %d", median(counted[c]), median(started[c]), lines[c]);
    std::printf("\n");
    return 0;
}

QByteArray runSelf(const QStringList &prefix, const QStringList &arguments)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    const QStringList command = prefix + QStringList{QCoreApplication::applicationFilePath()} + arguments;
    p.start(command.first(), command.mid(1));
    if (!p.waitForFinished(300000) || p.exitCode() != 0)
        qFatal("a run failed: %s", p.readAllStandardError().constData());
    return p.readAllStandardOutput().trimmed();
}

// The CPUs this process may run on, as the caller set them.
QList<int> callersCpus()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    QList<int> cpus;
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &set))
            cpus << cpu;
    return cpus;
}

QString cpuList(const QList<int> &cpus)
{
    QStringList names;
    for (const int cpu : cpus)
        names << QString::number(cpu);
    return names.join(QLatin1Char(','));
}

// The two cores to pin the second set of runs to, as a taskset list, and
// where they came from.
QString twoCores(const QStringList &arguments, const QList<int> &callers, QString &from)
{
    for (const QString &argument : arguments) {
        if (argument.startsWith(QStringLiteral("--two-cores="))) {
            from = QStringLiteral("--two-cores");
            return argument.mid(12);
        }
    }
    if (const QString chosen = qEnvironmentVariable("MIRULAN_BENCH_TWO_CORES"); !chosen.isEmpty()) {
        from = QStringLiteral("MIRULAN_BENCH_TWO_CORES");
        return chosen;
    }
    from = QStringLiteral("the first two of the caller's CPUs");
    return callers.size() >= 2 ? cpuList(callers.mid(0, 2)) : QString();
}

} // namespace

int main(int argc, char **argv)
{
    if ((argc == 4 && qstrcmp(argv[1], "--child") == 0) || (argc == 2 && qstrncmp(argv[1], "--first", 7) == 0))
        return child(argc, argv);
    QCoreApplication app(argc, argv);
    if (!QFile::exists(QStringLiteral(MIRULAN_PROGRAM_DIR "/data.db"))) {
        std::fputs("bench_fulltext: the program directory holds no built data\n", stderr);
        return 1;
    }
    setUp();

    // The explanations "全部数据" scans, one per line: the whole table.
    QTemporaryDir dir;
    const QString dumpPath = dir.filePath(QStringLiteral("explanations.txt"));
    const QString emptyPath = dir.filePath(QStringLiteral("empty.txt"));
    QFile dump(dumpPath);
    QFile empty(emptyPath);
    if (!dump.open(QIODevice::WriteOnly) || !empty.open(QIODevice::WriteOnly))
        qFatal("cannot write the dump");
    empty.close();
    qint64 rows = 0;
    {
        DictQuery query(Table::Ci, QStringLiteral("data.db"));
        for (query.openAll(); !query.eof(); query.next(), ++rows) {
            QString line = DecodeJieshi(Table::Ci, query.view(QStringLiteral("jieshi")));
            line.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
            dump.write(line.toUtf8() + '\n');
        }
    }
    dump.close();
    std::printf("full-text window, \"全部数据\" (%lld rows), text \"%s\", medians of %d rounds, each a search, then "
                "each tool over the dump and over an empty file; %s\n",
        qlonglong(rows), qPrintable(kNeedle), kRuns,
        DictQuery(Table::Ci, QStringLiteral("data.db")).hasTable(searchcopy::kTable)
            ? "data.db has the packed search copy"
            : "data.db has no search copy: the rows are walked");
    std::printf("process start counted on neither side: each tool's start, timed alone, is taken off its time\n");

    const QList<int> callers = callersCpus();
    QString twoFrom;
    const QString two = twoCores(QCoreApplication::arguments(), callers, twoFrom);
    struct CoreSet {
        QStringList prefix;
        QString title;
        double grepTarget, rgTarget;
    };
    QList<CoreSet> sets{{{},
        QStringLiteral("all cores (the caller's %1 CPUs: %2)").arg(callers.size()).arg(cpuList(callers)), 1.5, 1.0}};
    if (two.isEmpty())
        std::printf("two cores: left out, the caller lets this process run on one CPU only\n");
    else
        sets.append({{QStringLiteral("taskset"), QStringLiteral("-c"), two},
            QStringLiteral("two cores (taskset -c %1, from %2)").arg(two, twoFrom), 3.0, 2.0});

    const QList<bench::LineCounter> counters = bench::lineCounters();
    for (const CoreSet &set : sets) {
        const QList<QByteArray> f = runSelf(set.prefix, {QStringLiteral("--child"), dumpPath, emptyPath}).split(' ');
        const double ms = f[0].toDouble();
        // Each tool's own work: its time over the dump less its start alone.
        QList<double> work;
        for (qsizetype c = 0; c < counters.size(); ++c)
            work << f[10 + 3 * c].toDouble() - f[11 + 3 * c].toDouble();
        const double targets[] = {set.grepTarget, set.rgTarget};
        const auto against = [&](double ours) {
            QByteArray text;
            for (qsizetype c = 0; c < counters.size(); ++c) {
                const double ratio = ours / work[c];
                text += QByteArray(c ? ", " : "") + counters[c].name + " " + QByteArray::number(ratio, 'f', 2)
                    + " (target: at most " + QByteArray::number(targets[c], 'f', 1) + ", "
                    + (ratio <= targets[c] ? "met" : "missed") + ")";
            }
            return text;
        };
        std::printf("%s:\n", qPrintable(set.title));
        std::printf("  Enter to the last word listed: %.2f ms (%s words)\n", ms, f[3].constData());
        for (qsizetype c = 0; c < counters.size(); ++c)
            std::printf("    %-10s %d lines, %.2f ms with its start, %.2f ms the start alone: %.2f ms of work\n",
                counters[c].name, f[12 + 3 * c].toInt(), f[10 + 3 * c].toDouble(), f[11 + 3 * c].toDouble(), work[c]);
        std::printf("    ratio %s\n", against(ms).constData());
        if (f[3].toInt() != f[12].toInt())
            std::printf("    the window listed %d words where grep counted %d lines: it did not scan the whole "
                        "table\n",
                f[3].toInt(), f[12].toInt());
        std::printf("  the scanner alone, same threads, the whole table, no window: %.2f ms (window / scanner %.2f)\n",
            f[6].toDouble(), ms / f[6].toDouble());
        std::printf("  the window's own thread meanwhile: %.2f ms of processor time (list appends, progress, end)\n",
            f[7].toDouble());
        std::printf("  longest time the event loop waited during a scan: %.2f ms at worst, median %.2f ms "
                    "(target: at most 16 ms, %s)\n",
            f[1].toDouble(), f[2].toDouble(), f[1].toDouble() <= 16 ? "met" : "missed");
        if (f[4].toDouble() < 0)
            std::printf("  中止: every scan of \"%s\" had ended before the button was pressed 2 ms after Enter\n",
                qPrintable(kCommonText));
        else
            std::printf(
                "  中止 2 ms into a scan of \"%s\" to the window showing it stopped: %.2f ms at worst (%d of %d "
                "scans had ended before) (target: at most 16 ms, %s); to its last thread's end: %.2f ms at "
                "worst, median %.2f ms\n",
                qPrintable(kCommonText), f[4].toDouble(), f[5].toInt(), kRuns, f[4].toDouble() <= 16 ? "met" : "missed",
                f[8].toDouble(), f[9].toDouble());
        QList<double> firsts, bare, keyed;
        for (int i = 0; i < kRuns; ++i) {
            firsts << runSelf(set.prefix, {QStringLiteral("--first")}).toDouble();
            bare << runSelf(set.prefix, {QStringLiteral("--first-bare")}).toDouble();
            keyed << runSelf(set.prefix, {QStringLiteral("--first-keyed")}).toDouble();
        }
        std::printf("  first search of a session, %d ms after the launcher's first paint: %.2f ms,\n    ratio %s\n",
            kUserDelayMs, median(firsts), against(median(firsts)).constData());
        std::printf("  first search of a process without the launcher: %.2f ms with the key derivation (ratios "
                    "%.2f grep, %.2f rg), %.2f ms with the key derived before (ratios %.2f grep, %.2f rg)\n",
            median(bare), median(bare) / work[0], median(bare) / work[1], median(keyed), median(keyed) / work[0],
            median(keyed) / work[1]);
    }
    return 0;
}
