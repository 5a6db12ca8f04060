// The appendix: time from choosing an entry to its page painted by the
// appendix view program (which starts with each window's first page), the
// first time in a session and later, against the same page and a page of one
// line in a bare web view made in the same run; and the dictionary process's
// resident memory while the appendix is open, after opening and closing it
// once and 19 times, and once the kept helper has ended, with the appendix view and the web engine's helper
// processes reported apart.  Needs an X display (xvfb-run).
#include "AppendixBrowser.h"
#include "AppendixViewClient.h"
#include "AppendixWindow.h"
#include "Modal.h"
#include "OtherWindows.h"
#include "ProgramDir.h"
#include "WindowDirectory.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>

using namespace mirulan;
using namespace mirulan::ui;

namespace {

constexpr int kEntry = 4; // 万年历: the heaviest page, a script library and a month of lunar dates

// Resident memory in MiB of a process, from /proc.
double residentMiB(const QString &pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// The web engine's helper processes: every descendant of this process.
double helpersMiB()
{
    const QString self = QString::number(QCoreApplication::applicationPid());
    QMap<QString, QString> parent;
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (pid.toInt() && stat.open(QIODevice::ReadOnly)) {
            const QByteArray text = stat.readAll();
            parent[pid] = QString::fromLatin1(text.mid(text.lastIndexOf(')') + 2).split(' ').value(1));
        }
    }
    double total = 0;
    for (auto it = parent.cbegin(); it != parent.cend(); ++it) {
        QString p = it.value();
        while (!p.isEmpty() && p != self && p != QStringLiteral("1") && parent.contains(p))
            p = parent[p];
        if (p == self)
            total += residentMiB(it.key());
    }
    return total;
}

// Runs a real event loop until done() says so (Qt Test's waiting helpers
// sleep between rounds of events, which slows the engine's many messages to
// the user-interface thread by seconds).
template <typename Start> bool runUntilQuit(Start start, int timeoutMs)
{
    QEventLoop loop;
    bool finished = false;
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    start([&] {
        finished = true;
        loop.quit();
    });
    if (!finished)
        loop.exec();
    return finished;
}

// Waits for the page to finish loading and then for the engine to produce
// a frame of it: two animation frames requested from the page's own script.
double waitPainted(QWebEngineView *view, QElapsedTimer &clock)
{
    QMetaObject::Connection once;
    const bool loaded = runUntilQuit(
        [&](auto quit) {
            once = QObject::connect(view, &QWebEngineView::loadFinished, view, [quit](bool) { quit(); });
        },
        20000);
    QObject::disconnect(once);
    if (!loaded)
        return -1;
    view->page()->runJavaScript(QStringLiteral("window.__painted = false; requestAnimationFrame(() => "
                                               "requestAnimationFrame(() => window.__painted = true));"));
    bool painted = false;
    while (!painted && clock.elapsed() < 20000) {
        const bool answered = runUntilQuit(
            [&](auto quit) {
                view->page()->runJavaScript(QStringLiteral("window.__painted"), [&painted, quit](const QVariant &v) {
                    painted = v.toBool();
                    quit();
                });
            },
            5000);
        if (!answered)
            return -1;
    }
    return painted ? clock.nsecsElapsed() / 1e6 : -1;
}

// A selection in a fresh appendix window to its page painted, as the
// appendix view program reports it (two animation frames after loading, as
// waitPainted counts); memoryWhileOpen, when given, is taken before closing.
double chooseInWindow(AppendixWindow &window, double *memoryWhileOpen = nullptr)
{
    QElapsedTimer clock;
    clock.start();
    double ms = -1;
    runUntilQuit(
        [&](auto quit) {
            window.entryList->setCurrentRow(kEntry);
            auto *client = dynamic_cast<AppendixViewClient *>(window.browser());
            if (!client)
                return;
            client->painted = [&ms, &clock, quit](const QUrl &) {
                ms = clock.nsecsElapsed() / 1e6;
                quit();
            };
        },
        20000);
    if (memoryWhileOpen)
        *memoryWhileOpen = residentMiB(QString::number(QCoreApplication::applicationPid()));
    return ms;
}

// A page in a bare web view of the same size.
double bareView(const QString &file)
{
    QWebEngineView view;
    view.resize(499, 436);
    view.show();
    QElapsedTimer clock;
    clock.start();
    view.setUrl(QUrl::fromLocalFile(file));
    return waitPainted(&view, clock);
}

class ShowOnly : public ModalRunner {
public:
    void run(QWidget *window) override { window->show(); }
};

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    prepareWebEngineForRoot();
    QApplication app(argc, argv);
    setProgramDir(QStringLiteral(MIRULAN_PROGRAM_DIR "/"));
    const QString self = QString::number(QCoreApplication::applicationPid());
    const double atStart = residentMiB(self);

    ShowOnly runner;
    setModalRunner(&runner);
    addOtherWindows(windows());

    // Opening the appendix as the launcher does, choosing 万年历, closing.
    auto openChooseClose = [&](double *memoryWhileOpen = nullptr) {
        windows().open(WindowClass::Appendix);
        auto *window = windows().newest<AppendixWindow>(WindowClass::Appendix);
        const double ms = chooseInWindow(*window, memoryWhileOpen);
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::qWait(300);
        return ms;
    };

    double rssOpen = 0;
    const double first = openChooseClose(&rssOpen);
    const double rssOnce = residentMiB(self);
    const double helpersOnce = helpersMiB();
    // Taking turns, so that both see the same load on the machine.
    QList<double> later, laterReleased;
    for (int i = 1; i < 10; ++i) {
        later << openChooseClose();
        releaseSpareAppendixBrowser();
        QTest::qWait(300);
        laterReleased << openChooseClose();
    }
    QTest::qWait(1000);
    const double rssAfter = residentMiB(self);
    const double helpersAfter = helpersMiB();
    releaseSpareAppendixBrowser();
    QTest::qWait(1000);
    const double rssReleased = residentMiB(self);
    const double helpersReleased = helpersMiB();

    QTemporaryDir scratch;
    const QString oneLine = scratch.filePath(QStringLiteral("line.htm"));
    QFile line(oneLine);
    if (!line.open(QIODevice::WriteOnly))
        return 1;
    line.write(
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>x</title></head><body><p>一行字</p></body></html>");
    line.close();
    QList<double> bare, bareLine;
    for (int i = 0; i < 5; ++i) {
        bare << bareView(dataDir() + QStringLiteral("fulu/wnl.htm"));
        bareLine << bareView(oneLine);
    }

    std::printf("appendix: choose 万年历 -> page painted (ms)\n");
    std::printf("  first in session             %8.1f   (target <= 1500)\n", first);
    std::printf("  later, median of 9           %8.1f   (target <= 200)\n", median(later));
    std::printf("  later, kept helper ended     %8.1f   (median of 9, taking turns with the line above)\n",
        median(laterReleased));
    std::printf(
        "  baseline: bare web view      %8.1f   (median of 5, same page, after the engine is up)\n", median(bare));
    std::printf("  baseline: one-line page      %8.1f   (median of 5, bare web view)\n", median(bareLine));
    std::printf("  ratio later / bare web view  %8.2f\n", median(bare) > 0 ? median(later) / median(bare) : 0.0);
    std::printf("resident memory of the dictionary's process (MiB)\n");
    std::printf("  before the appendix          %8.1f\n", atStart);
    std::printf("  while open, 万年历 shown       %8.1f   (target <= 150)\n", rssOpen);
    std::printf("  after it closed once         %8.1f\n", rssOnce);
    std::printf(
        "  after 19 times               %8.1f   %+.1f (target <= +5 over once)\n", rssAfter, rssAfter - rssOnce);
    std::printf("  kept helper ended            %8.1f   %+.1f (target within +10 of before)\n", rssReleased,
        rssReleased - atStart);
    std::printf("appendix view and web engine helper processes (MiB, apart)\n");
    std::printf(
        "  after once %8.1f   after 19 %8.1f   kept helper ended %8.1f\n", helpersOnce, helpersAfter, helpersReleased);
    windows().clear();
    setModalRunner(nullptr);
    return 0;
}
