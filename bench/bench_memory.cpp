// Resident memory of the real program on the X display, driven as a person
// would (xdotool): idle after start against a minimal Qt Widgets window that
// shows the same Chinese text in the same fonts; with the four character and
// word lookup windows opened and searched once; and the growth over fifty
// openings and closings of the character window.  Needs an X display and the
// built program directory with its data.
#include "E2eDriver.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <cstdio>

using namespace mirulan::e2e;

namespace {

// Measures by starting separate processes and reading their memory from /proc, so the bench's own
// footprint never enters the figures. main first checks for a display and built data, then runs
// measureBaseline and measureDictionary in the same session environment; both write into one
// Figures, which main prints. measureDictionary works by title and position: it waits for a window
// to appear, clicks a fixed point in it, and waits for it to go before moving on. A step that
// fails reports itself through fail and ends the run with exit code 1.
const QString kMain = QStringLiteral("Mirulan汉语电子字典");
const QString kCharacter = QStringLiteral("单字查询");
const QString kPinyin = QStringLiteral("拼音查字");
const QString kRadical = QStringLiteral("部首查字");
const QString kWord = QStringLiteral("词语查询");
// Waited before every memory reading, so that all five are taken after an equally long rest.
constexpr int kIdleMs = 3000;
constexpr int kOpenings = 50;

// Places on the windows, relative to their top-left corner.
const QPoint kCharacterInput(117, 64);
const QPoint kPinyinButton(91, 132);
const QPoint kRadicalButton(91, 168);
const QPoint kRelatedWords(91, 250);
// Used for both the word window and the character window, at x = 674.
const QPoint kCloseButton(695 - 21, 17);
const QPoint kFirstTreeRow(60, 82);
const QPoint kFirstCharacterItem(300, 82);
const QPoint kSecondRadical(40, 132);
const QPoint kFirstGridCell(483, 85);
const QPoint kSecondWord(28 + 65, 150 + 30);

// Takes the kilobyte figure from the VmRSS line: "VmRSS:   51200 kB" loses its six-character
// label, is trimmed and cut at the space, and 51200 / 1024 gives 50.0. Returns -1 when the process
// has no readable status file or the line is absent.
double residentMb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

void pause(int ms)
{
    // Blocks only the bench; the measured program is a process of its own and keeps running
    // meanwhile.
    QThread::msleep(ms);
}

// The big launcher window of the process, whose title begins with the
// application title (the splash carries it too).
QString launcherOf(qint64 pid)
{
    QString main;
    waitUntil([&] {
        const ToolResult r = runTool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                                 QStringLiteral("--pid"), QString::number(pid),
                                                                 QStringLiteral("--name"), QLatin1Char('^') + kMain});
        // The title alone also matches the splash, so a window counts only when it is at least 800
        // pixels wide. If several qualify, the last one listed wins; the result stays empty if
        // none does in time.
        for (const QByteArray &id : r.out.split('\n'))
            if (!id.trimmed().isEmpty() && windowGeometry(QString::fromLatin1(id.trimmed())).width() >= 800)
                main = QString::fromLatin1(id.trimmed());
        return !main.isEmpty();
    }, 15000, 100);
    return main;
}

// The 单字 label of the launcher picture (800 × 600, centred in the window).
QPoint characterHotArea(const QRect &mainWindow)
{
    // The picture's margin is added to a fixed offset within it. In an 800 × 600 window the point
    // is (123, 196); in one of 1000 × 700 it is (223, 246).
    return {(mainWindow.width() - 800) / 2 + 48 + 75, (mainWindow.height() - 600) / 2 + 170 + 26};
}

// Always returns false, so a measuring function can report and give up in one return statement.
bool fail(const char *what)
{
    std::fprintf(stderr, "bench_memory: %s\n", what);
    return false;
}

// All values are in megabytes. afterFirstOpening belongs to the first pass of the repeat loop, not
// to the earlier opening made for the lookups.
struct Figures {
    double baselineIdle = 0, idle = 0, fourWindows = 0, afterFirstOpening = 0, afterOpenings = 0;
};

bool measureBaseline(const QProcessEnvironment &env, Figures &f)
{
    // The baseline executable is looked for beside the bench itself, not in the program directory.
    Program baseline(QCoreApplication::applicationDirPath(), QStringLiteral("memory_baseline"), env);
    if (!baseline.start() || !baseline.waitForStderr("mirulan: first paint", 15000))
        return fail("the baseline did not paint");
    pause(kIdleMs);
    f.baselineIdle = residentMb(baseline.pid());
    return true;
}

bool measureDictionary(const QProcessEnvironment &env, Figures &f)
{
    Program program(QStringLiteral(MIRULAN_PROGRAM_DIR), QStringLiteral(MIRULAN_EXECUTABLE_NAME), env);
    // Has to come before start, because a process receives its environment when it is launched.
    program.setEnvironmentValue(QStringLiteral("MIRULAN_REPORT_FIRST_PAINT"), QStringLiteral("1"));
    if (!program.start() || !program.waitForStderr("mirulan: first paint", 15000))
        return fail("the dictionary did not paint");
    const qint64 pid = program.pid();
    const QString main = launcherOf(pid);
    if (main.isEmpty())
        return fail("no launcher window");
    pause(kIdleMs);
    f.idle = residentMb(pid);

    // The four windows: character (search 中), pinyin and radical index (a
    // choice each, handed to the character window), related words (a prefix
    // search and one entry).
    const QRect mainGeometry = windowGeometry(main);
    // Computed once and reused by the loop below, so the launcher must keep its size throughout.
    const QPoint character = characterHotArea(mainGeometry);
    clickAt(main, character.x(), character.y());
    const QString singer = waitForWindow(kCharacter, 10000, pid);
    if (singer.isEmpty())
        return fail("no character window");
    pause(300);
    clickAt(singer, kCharacterInput.x(), kCharacterInput.y());
    typeText(singer, QStringLiteral("中"));
    pressKeys(singer, {QStringLiteral("Return")});
    pause(300);
    clickAt(singer, kPinyinButton.x(), kPinyinButton.y());
    const QString pinyin = waitForWindow(kPinyin, 5000, pid);
    if (pinyin.isEmpty())
        return fail("no pinyin window");
    pause(300);
    clickAt(pinyin, kFirstTreeRow.x(), kFirstTreeRow.y());
    pause(200);
    pressKeys(pinyin, {QStringLiteral("Down")});
    pause(200);
    pressKeys(pinyin, {QStringLiteral("Down")});
    pause(300);
    clickAt(pinyin, kFirstCharacterItem.x(), kFirstCharacterItem.y());
    // Picking a character closes the pinyin window by itself. If it is still there after five
    // seconds, the clicks missed their targets and the later figures would mean nothing.
    if (!waitForNoWindow(kPinyin, 5000, pid))
        return fail("the pinyin window stayed");
    pause(300);
    clickAt(singer, kRadicalButton.x(), kRadicalButton.y());
    const QString radical = waitForWindow(kRadical, 5000, pid);
    if (radical.isEmpty())
        return fail("no radical window");
    pause(300);
    clickAt(radical, kSecondRadical.x(), kSecondRadical.y());
    pause(300);
    clickAt(radical, kFirstGridCell.x(), kFirstGridCell.y());
    if (!waitForNoWindow(kRadical, 5000, pid))
        return fail("the radical window stayed");
    pause(300);
    clickAt(singer, kRelatedWords.x(), kRelatedWords.y());
    const QString word = waitForWindow(kWord, 5000, pid);
    if (word.isEmpty())
        return fail("no word window");
    pause(500);
    clickAt(word, kSecondWord.x(), kSecondWord.y());
    pause(kIdleMs);
    // Read while the character and word windows are still open; the pinyin and radical windows
    // have already closed on their picks.
    f.fourWindows = residentMb(pid);
    clickAt(word, kCloseButton.x(), kCloseButton.y());
    waitForNoWindow(kWord, 5000, pid);
    clickAt(singer, kCloseButton.x(), kCloseButton.y());
    waitForNoWindow(kCharacter, 5000, pid);

    // Fifty more openings and closings of a character window.
    for (int i = 0; i <= kOpenings; ++i) {
        pause(100);
        clickAt(main, character.x(), character.y());
        const QString window = waitForWindow(kCharacter, 10000, pid);
        if (window.isEmpty())
            return fail("no character window");
        pause(100);
        clickAt(window, kCloseButton.x(), kCloseButton.y());
        // The next pass searches by the same title and could otherwise pick up the window that is
        // still closing.
        if (!waitForNoWindow(kCharacter, 5000, pid))
            return fail("the character window stayed");
        if (i == 0) {
            pause(kIdleMs);
            f.afterFirstOpening = residentMb(pid);
        }
    }
    pause(kIdleMs);
    f.afterOpenings = residentMb(pid);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fputs("bench_memory: needs an X display (try: xvfb-run -a -s \"-screen 0 1280x1024x24\" build/bench/bench_memory)\n", stderr);
        return 1;
    }
    if (!QFile::exists(QStringLiteral(MIRULAN_PROGRAM_DIR "/data.db"))) {
        std::fputs("bench_memory: the program directory holds no built data\n", stderr);
        return 1;
    }
    Session session;
    Figures f;
    // The baseline runs first, and if it fails the dictionary is not started.
    if (!measureBaseline(session.environment(), f) || !measureDictionary(session.environment(), f))
        return 1;
    std::printf("resident memory (VmRSS), idle %d ms after the first paint\n", kIdleMs);
    std::printf("  after start: dictionary %.1f MB, minimal Qt Widgets window with the same text and fonts %.1f MB, "
                "ratio %.2f (target: at most 1.5)\n",
                f.idle, f.baselineIdle, f.idle / f.baselineIdle);
    std::printf("  character, pinyin, radical and word windows opened and searched once: %.1f MB (target: at most 100 MB)\n",
                f.fourWindows);
    // Growth is the difference of the two readings: 62.0 MB and then 64.5 MB gives 2.5 MB. The
    // targets are only printed; missing one does not change the exit code.
    std::printf("  character window opened and closed %d more times: %.1f MB -> %.1f MB, growth %.1f MB "
                "(target: at most 5 MB)\n",
                kOpenings, f.afterFirstOpening, f.afterOpenings, f.afterOpenings - f.afterFirstOpening);
    return 0;
}
