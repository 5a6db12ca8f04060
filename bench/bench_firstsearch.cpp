// The first character search of a session against a later one, each in a
// fresh character window.  Every run is a new process that starts like the
// program does up to the launcher's first paint (which sets off the key's
// derivation), waits as long as a quick user needs to reach a window, then
// searches twice (and, in other runs, a different character first).  A
// second set of runs skips the launcher, so its first search pays for the
// key itself: what the early derivation saves.
#include "CharacterWindow.h"
#include "Database.h"
#include "Fonts.h"
#include "LookupWindows.h"
#include "MainWindow.h"
#include "Modal.h"
#include "ProgramDir.h"
#include "WindowDirectory.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <cstdio>

using namespace mirulan;

namespace {

constexpr int kRuns = 15;
constexpr int kUserDelayMs = 150; // from the first paint to a search, faster than any user

class ShowOnly : public ui::ModalRunner {
public:
    void run(QWidget *window) override { window->show(); }
};

double timedSearch(const QString &character = QStringLiteral("汉"))
{
    auto *window = static_cast<ui::CharacterWindow *>(ui::windows().request(ui::WindowClass::Character));
    QElapsedTimer clock;
    clock.start();
    window->presetAndSearch(character);
    return clock.nsecsElapsed() / 1e6;
}

// One process: prints "first later", both of 汉; with another character
// first, "later" is 汉 after a search of 字, and "first" that of 字.
int child(int argc, char **argv, bool withLauncher, bool otherFirst)
{
    QApplication app(argc, argv);
    setProgramDir(QStringLiteral(MIRULAN_PROGRAM_DIR "/"));
    QDir::setCurrent(QStringLiteral(MIRULAN_PROGRAM_DIR));
    ui::installFontSubstitutions();
    ShowOnly runner;
    ui::setModalRunner(&runner);
    ui::addLookupWindows(ui::windows());
    std::unique_ptr<MainWindow> main;
    if (withLauncher) {
        main = std::make_unique<MainWindow>();
        main->show();
    }
    // The first frame, then a quick user's reaction.
    QElapsedTimer shown;
    shown.start();
    while (shown.elapsed() < 50)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QTimer::singleShot(kUserDelayMs, &app, [otherFirst] {
        const double first = timedSearch(otherFirst ? QStringLiteral("字") : QStringLiteral("汉"));
        const double later = timedSearch();
        std::printf("%.3f %.3f\n", first, later);
        QCoreApplication::quit();
    });
    QApplication::exec();
    ui::windows().clear();
    return 0;
}

struct Pair {
    QList<double> first, later;
};

bool runChildren(const QString &mode, Pair &pair)
{
    for (int i = 0; i < kRuns; ++i) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationFilePath(), {mode});
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return false;
        const QList<QByteArray> figures = p.readAllStandardOutput().trimmed().split(' ');
        if (figures.size() != 2)
            return false;
        pair.first << figures[0].toDouble();
        pair.later << figures[1].toDouble();
    }
    return true;
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 2
        && (qstrcmp(argv[1], "--launcher") == 0 || qstrcmp(argv[1], "--bare") == 0
            || qstrcmp(argv[1], "--launcher-other") == 0))
        return child(argc, argv, qstrcmp(argv[1], "--bare") != 0, qstrcmp(argv[1], "--launcher-other") == 0);
    QCoreApplication app(argc, argv);
    if (!QFile::exists(QStringLiteral(MIRULAN_PROGRAM_DIR "/data.db"))) {
        std::fputs("bench_firstsearch: the program directory holds no built data\n", stderr);
        return 1;
    }
    Pair launcher, other, bare;
    if (!runChildren(QStringLiteral("--launcher"), launcher) || !runChildren(QStringLiteral("--launcher-other"), other)
        || !runChildren(QStringLiteral("--bare"), bare)) {
        std::fputs("bench_firstsearch: a run failed\n", stderr);
        return 1;
    }
    std::printf("character search for 汉 in a fresh window, median of %d processes each\n", kRuns);
    // A later search usually shows other characters than the one before it,
    // whose glyphs are not laid out yet: 汉 after 字 is the fair later search.
    std::printf("  after the launcher's first paint: first search %.2f ms, later search (after one of 字) %.2f ms, "
                "ratio %.2f (target: at most 1.2)\n",
        median(launcher.first), median(other.later), median(launcher.first) / median(other.later));
    std::printf("  the same character searched again at once: %.2f ms, ratio %.2f\n", median(launcher.later),
        median(launcher.first) / median(launcher.later));
    std::printf("  without the launcher (key derived by the first search): first %.2f ms, later %.2f ms, ratio %.2f\n",
        median(bare.first), median(bare.later), median(bare.first) / median(bare.later));
    return 0;
}
