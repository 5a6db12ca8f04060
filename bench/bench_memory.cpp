// Memory of the real program on the X display, driven as a person would
// (xdotool), as RSS (resident) and PSS (each shared page divided among the
// processes that map it, from /proc/PID/smaps_rollup): idle after start
// against a minimal Qt Widgets window that shows the same Chinese text in the
// same fonts; with the four character and word lookup windows opened and
// searched once; the growth over fifty openings and closings of the
// character window; every other window of the launcher opened and used once
// (成语, 查义, 其他, 设置); and 附录 with a page shown, its web engine helper
// processes apart, then closed, and again once its kept page is released
// (a few idle minutes: the run takes about five).  Needs an X display and
// the built program directory with its data and the web engine module.
// --no-appendix stops before 附录 (about one minute instead of five).
#include "AlternatingRuns.h"
#include "E2eDriver.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QThread>
#include <cstdio>
#include <optional>

using namespace mirulan::e2e;

namespace {

const QString kMain = QStringLiteral("Mirulan汉语电子字典");
const QString kCharacter = QStringLiteral("单字查询");
const QString kPinyin = QStringLiteral("拼音查字");
const QString kRadical = QStringLiteral("部首查字");
const QString kWord = QStringLiteral("词语查询");
const QString kIdiom = QStringLiteral("成语查询");
const QString kFullText = QStringLiteral("全文检索");
const QString kOther = QStringLiteral("近义词、反义词、歇后语查询");
const QString kSettings = QStringLiteral("设置");
const QString kAppendix = QStringLiteral("附录");
constexpr int kIdleMs = 3000;
constexpr int kOpenings = 50;
constexpr int kIdleRounds = 3;
constexpr int kReleaseTimeoutMs = 5 * 60 * 1000; // the kept page lives a few idle minutes

// Places on the windows, relative to their top-left corner.
const QPoint kCharacterInput(117, 64);
const QPoint kPinyinButton(91, 132);
const QPoint kRadicalButton(91, 153);
const QPoint kRelatedWords(91, 250);
const QPoint kCloseButton(695 - 21, 17);
const QPoint kFirstTreeRow(60, 82);
const QPoint kFirstCharacterItem(300, 82);
const QPoint kSecondRadical(40, 132);
const QPoint kFirstGridCell(483, 85);
const QPoint kSecondWord(28 + 65, 150 + 30);
const QPoint kIdiomInput(220, 59);
const QPoint kFirstIdiom(28 + 45, 150 + 10);
const QPoint kFullTextInput(200, 59);
const QPoint kAllData(60, 163); // 全部数据
const QPoint kFirstFound(360, 108);
const QPoint kSynonymMode(130, 97);
const QPoint kOtherWordInput(105, 68);
const QPoint kSayingInput(476, 68);
const QPoint kSayingSearch(635, 68);
const QPoint kWnlEntry(16 + 75, 56 + 2 + 4 * 20 + 10); // 万年历, the heaviest page

// The launcher's labels, top to bottom: 单字 词语 成语 附录 查义 其他.
enum LauncherRow { kCharacterRow = 0, kIdiomRow = 2, kAppendixRow = 3, kFullTextRow = 4, kOtherRow = 5 };

// Megabytes (MiB) of a process, resident and proportional.
struct Memory {
    double rss = 0;
    double pss = 0;
    Memory &operator+=(const Memory &other)
    {
        rss += other.rss;
        pss += other.pss;
        return *this;
    }
};

// The kB figure of a "Name:   123 kB" line of a /proc file, in MiB; -1 without it.
double procFigureMb(const QString &file, const QByteArray &name)
{
    QFile proc(file);
    if (!proc.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : proc.readAll().split('\n'))
        if (line.startsWith(name))
            return line.mid(name.size()).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

// Where a process's private (unshared) resident memory lies, in MiB: the
// main heap, anonymous mappings (other threads' malloc arenas, large
// allocations, thread stacks, pictures) and mapped files; and, apart, the
// windows' backing stores, shared memory the X server maps too (resident
// in full, half of it in PSS).
QByteArray privateBreakdownOf(qint64 pid)
{
    QFile smaps(QStringLiteral("/proc/%1/smaps").arg(pid));
    if (!smaps.open(QIODevice::ReadOnly))
        return "?";
    double heap = 0, anonymous = 0, files = 0, windowPixels = 0;
    double *current = &anonymous;
    bool inPixels = false;
    for (const QByteArray &line : smaps.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 5 && fields[0].contains('-') && !line.endsWith(':')
            && !fields[0].endsWith(':')) { // a mapping's header
            const QByteArray name = fields.size() >= 6 ? fields[5] : QByteArray();
            inPixels = name.startsWith("/memfd:") || name.startsWith("/SYSV");
            current = name == "[heap]" ? &heap : (name.isEmpty() || name.startsWith('[')) ? &anonymous : &files;
        } else if (fields.size() >= 2 && (fields[0] == "Private_Dirty:" || fields[0] == "Private_Clean:")) {
            if (!inPixels)
                *current += fields[1].toDouble() / 1024.0;
        } else if (inPixels && fields.size() >= 2 && fields[0] == "Rss:") {
            windowPixels += fields[1].toDouble() / 1024.0;
        }
    }
    return "private: heap " + QByteArray::number(heap, 'f', 1) + ", anonymous " + QByteArray::number(anonymous, 'f', 1)
        + ", files " + QByteArray::number(files, 'f', 1) + "; backing stores (shared with the X server) "
        + QByteArray::number(windowPixels, 'f', 1);
}

Memory memoryOf(qint64 pid)
{
    return {procFigureMb(QStringLiteral("/proc/%1/status").arg(pid), "VmRSS:"),
        procFigureMb(QStringLiteral("/proc/%1/smaps_rollup").arg(pid), "Pss:")};
}

// Every descendant of a process (the web engine's helpers of the dictionary).
QList<qint64> descendantsOf(qint64 pid)
{
    QMap<qint64, qint64> parent;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (entry.toLongLong() && stat.open(QIODevice::ReadOnly)) {
            const QByteArray text = stat.readAll();
            parent[entry.toLongLong()] = text.mid(text.lastIndexOf(')') + 2).split(' ').value(1).toLongLong();
        }
    }
    QList<qint64> found;
    for (auto it = parent.cbegin(); it != parent.cend(); ++it) {
        qint64 p = it.value();
        while (p > 1 && p != pid && parent.contains(p))
            p = parent[p];
        if (p == pid)
            found << it.key();
    }
    return found;
}

Memory helpersOf(qint64 pid, int *count = nullptr)
{
    Memory total;
    const QList<qint64> helpers = descendantsOf(pid);
    for (const qint64 helper : helpers)
        total += memoryOf(helper);
    if (count)
        *count = int(helpers.size());
    return total;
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
    waitUntil(
        [&] {
            const ToolResult r = runTool(QStringLiteral("xdotool"),
                {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                    QString::number(pid), QStringLiteral("--name"), QLatin1Char('^') + kMain});
            for (const QByteArray &id : r.out.split('\n'))
                if (!id.trimmed().isEmpty() && windowGeometry(QString::fromLatin1(id.trimmed())).width() >= 800)
                    main = QString::fromLatin1(id.trimmed());
            return !main.isEmpty();
        },
        15000, 100);
    return main;
}

// The middle of a label of the launcher picture (800 × 600, centred in the window).
QPoint hotAreaOf(const QRect &mainWindow, int row)
{
    return {(mainWindow.width() - 800) / 2 + 48 + 75, (mainWindow.height() - 600) / 2 + 170 + 66 * row + 26};
}

// The settings tool button, the third of the icons at the top right of the picture.
QPoint settingsButtonOf(const QRect &mainWindow)
{
    return {(mainWindow.width() - 800) / 2 + 800 - 14 - 3 * 32 + 6 + 12, (mainWindow.height() - 600) / 2 + 10 + 12};
}

// The "×" of a borderless window, at its top right.  The window is found
// by its title afresh: a web view's first page makes Qt replace the
// appendix's native window.  (Titles are compared here: xdotool's own match
// of a Chinese title also finds other windows.)
bool closeByItsButton(const QString &title, qint64 pid)
{
    const QString window = waitForTitled(pid, title);
    if (window.isEmpty())
        return false;
    clickAt(window, windowGeometry(window).width() - 21, 17);
    return waitForNoneTitled(pid, title, 5000);
}

// Waits until the process and its helpers hold their resident size still
// (a web page loading), at most timeoutMs.
void waitForSteadyMemory(qint64 pid, int timeoutMs)
{
    double last = -1;
    int steady = 0;
    for (int waited = 0; waited < timeoutMs && steady < 4; waited += 500) {
        pause(500);
        Memory now = memoryOf(pid);
        now += helpersOf(pid);
        steady = qAbs(now.rss - last) < 0.5 ? steady + 1 : 0;
        last = now.rss;
    }
}

// Always returns false, so a measuring function can report and give up in one return statement.
bool fail(const char *what)
{
    std::fprintf(stderr, "bench_memory: %s\n", what);
    return false;
}

struct Figures {
    Memory baselineIdle, idle, idleDriven, fourWindows, afterFirstOpening, afterOpenings;
    QList<std::pair<const char *, Memory>> others; // each other window while open, after its use
    QList<QByteArray> othersPrivate; // and where its private memory lay
    QByteArray idlePrivate, fourWindowsPrivate;
    Memory beforeAppendix, appendix, appendixHelpers, appendixClosed, appendixClosedHelpers;
    Memory appendixReleased, appendixReleasedHelpers;
    double releasedAfterS = -1; // seconds from the closing to the kept page's release; -1: not seen
    int helpers = 0;
};

// 成语, 查义, 其他 and 设置 from the launcher, each used once as a person
// would and measured while it is open; then 附录 with 万年历 shown.
bool measureOtherWindows(qint64 pid, const QString &main, Figures &f, bool withAppendix)
{
    const QRect mainGeometry = windowGeometry(main);
    const auto open = [&](const QPoint &at, const QString &title) {
        pause(300);
        clickAt(main, at.x(), at.y());
        const QString window = waitForTitled(pid, title);
        if (!window.isEmpty())
            pause(300);
        return window;
    };
    const auto measureAndClose = [&](const char *name, const QString &title) {
        pause(kIdleMs);
        f.others.append({name, memoryOf(pid)});
        f.othersPrivate.append(privateBreakdownOf(pid));
        return closeByItsButton(title, pid);
    };

    const QString idiom = open(hotAreaOf(mainGeometry, kIdiomRow), kIdiom);
    if (idiom.isEmpty())
        return fail("no idiom window");
    clickAt(idiom, kIdiomInput.x(), kIdiomInput.y());
    typeText(idiom, QStringLiteral("一"));
    pressKeys(idiom, {QStringLiteral("Return")});
    pause(500);
    clickAt(idiom, kFirstIdiom.x(), kFirstIdiom.y());
    if (!measureAndClose("成语 (一 searched, an idiom shown)", kIdiom))
        return fail("the idiom window stayed");

    const QString fullText = open(hotAreaOf(mainGeometry, kFullTextRow), kFullText);
    if (fullText.isEmpty())
        return fail("no full-text window");
    clickAt(fullText, kAllData.x(), kAllData.y());
    clickAt(fullText, kFullTextInput.x(), kFullTextInput.y());
    typeText(fullText, QStringLiteral("比喻"));
    pressKeys(fullText, {QStringLiteral("Return")});
    pause(1000);
    clickAt(fullText, kFirstFound.x(), kFirstFound.y());
    if (!measureAndClose("查义 (全部数据 searched for 比喻, a word shown)", kFullText))
        return fail("the full-text window stayed");

    const QString other = open(hotAreaOf(mainGeometry, kOtherRow), kOther);
    if (other.isEmpty())
        return fail("no other-lookups window");
    clickAt(other, kSynonymMode.x(), kSynonymMode.y());
    clickAt(other, kOtherWordInput.x(), kOtherWordInput.y());
    typeText(other, QStringLiteral("美丽"));
    pressKeys(other, {QStringLiteral("Return")});
    pause(300);
    clickAt(other, kSayingInput.x(), kSayingInput.y());
    typeText(other, QStringLiteral("猫"));
    clickAt(other, kSayingSearch.x(), kSayingSearch.y());
    if (!measureAndClose("其他 (近义词 of 美丽, 歇后语 of 猫)", kOther))
        return fail("the other-lookups window stayed");

    // Closed by its "×", which stores nothing into the built program directory.
    const QString settings = open(settingsButtonOf(mainGeometry), kSettings);
    if (settings.isEmpty())
        return fail("no settings dialog");
    pressKeys(settings, {QStringLiteral("ctrl+Tab")});
    if (!measureAndClose("设置 (a second page shown)", kSettings))
        return fail("the settings dialog stayed");

    pause(kIdleMs);
    f.beforeAppendix = memoryOf(pid);
    if (!withAppendix)
        return true;
    const QString appendix = open(hotAreaOf(mainGeometry, kAppendixRow), kAppendix);
    if (appendix.isEmpty())
        return fail("no appendix window");
    clickAt(appendix, kWnlEntry.x(), kWnlEntry.y());
    waitForSteadyMemory(pid, 30000);
    pause(kIdleMs);
    f.appendix = memoryOf(pid);
    f.appendixHelpers = helpersOf(pid, &f.helpers);
    if (f.helpers == 0)
        return fail("附录 started no web engine helper (is mirulan-webview in the program directory?)");
    if (!closeByItsButton(kAppendix, pid))
        return fail("the appendix window stayed");
    pause(kIdleMs);
    f.appendixClosed = memoryOf(pid);
    f.appendixClosedHelpers = helpersOf(pid);

    // The closed window's page is kept, blank, for a few idle minutes; its
    // release ends the renderer that held it.
    QElapsedTimer released;
    released.start();
    int helpers = f.helpers;
    while (released.elapsed() < kReleaseTimeoutMs && helpers >= f.helpers) {
        pause(1000);
        helpersOf(pid, &helpers);
    }
    f.releasedAfterS = helpers < f.helpers ? released.elapsed() / 1000.0 : -1;
    pause(kIdleMs);
    f.appendixReleased = memoryOf(pid);
    f.appendixReleasedHelpers = helpersOf(pid);
    return true;
}

// A program started, its first paint, kIdleMs idle: its memory, or none.
std::optional<Memory> idleMemory(Program &program)
{
    program.setEnvironmentValue(QStringLiteral("MIRULAN_REPORT_FIRST_PAINT"), QStringLiteral("1"));
    if (!program.start() || !program.waitForStderr("mirulan: first paint", 15000))
        return std::nullopt;
    pause(kIdleMs);
    return memoryOf(program.pid());
}

// Idle after start, the minimal window and the dictionary taking turns: PSS
// shares a library's pages among every process that maps it, other users'
// programs on the machine included, and that count changes.  Medians.
bool measureIdle(const QProcessEnvironment &env, Figures &f)
{
    QList<double> rss[2], pss[2];
    for (int round = 0; round < kIdleRounds; ++round) {
        Program baseline(QCoreApplication::applicationDirPath(), QStringLiteral("memory_baseline"), env);
        Program dictionary(QStringLiteral(MIRULAN_PROGRAM_DIR), QStringLiteral(MIRULAN_EXECUTABLE_NAME), env);
        int side = 0;
        for (Program *program : {&baseline, &dictionary}) {
            const std::optional<Memory> m = idleMemory(*program);
            if (!m)
                return fail(side ? "the dictionary did not paint" : "the baseline did not paint");
            program->killHard();
            rss[side] << m->rss;
            pss[side] << m->pss;
            ++side;
        }
    }
    f.baselineIdle = {mirulan::bench::median(rss[0]), mirulan::bench::median(pss[0])};
    f.idle = {mirulan::bench::median(rss[1]), mirulan::bench::median(pss[1])};
    return true;
}

// The driven run: the lookup windows, the character window's openings, the rest.
bool measureDictionary(const QProcessEnvironment &env, Figures &f, bool withAppendix)
{
    Program program(QStringLiteral(MIRULAN_PROGRAM_DIR), QStringLiteral(MIRULAN_EXECUTABLE_NAME), env);
    program.setEnvironmentValue(QStringLiteral("MIRULAN_REPORT_FIRST_PAINT"), QStringLiteral("1"));
    if (!program.start() || !program.waitForStderr("mirulan: first paint", 15000))
        return fail("the dictionary did not paint");
    const qint64 pid = program.pid();
    const QString main = launcherOf(pid);
    if (main.isEmpty())
        return fail("no launcher window");
    pause(kIdleMs);
    f.idleDriven = memoryOf(pid);
    f.idlePrivate = privateBreakdownOf(pid);

    // The four windows: character (search 中), pinyin and radical index (a
    // choice each, handed to the character window), related words (a prefix
    // search and one entry).
    const QRect mainGeometry = windowGeometry(main);
    const QPoint character = hotAreaOf(mainGeometry, kCharacterRow);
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
    f.fourWindows = memoryOf(pid);
    f.fourWindowsPrivate = privateBreakdownOf(pid);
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
        if (!waitForNoWindow(kCharacter, 5000, pid))
            return fail("the character window stayed");
        if (i == 0) {
            pause(kIdleMs);
            f.afterFirstOpening = memoryOf(pid);
        }
    }
    pause(kIdleMs);
    f.afterOpenings = memoryOf(pid);
    return measureOtherWindows(pid, main, f, withAppendix);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fputs("bench_memory: needs an X display (try: xvfb-run -a -s \"-screen 0 1280x1024x24\" "
                   "build/bench/bench_memory)\n",
            stderr);
        return 1;
    }
    if (!QFile::exists(QStringLiteral(MIRULAN_PROGRAM_DIR "/data.db"))) {
        std::fputs("bench_memory: the program directory holds no built data\n", stderr);
        return 1;
    }
    const bool withAppendix = !app.arguments().contains(QStringLiteral("--no-appendix"));
    Session session;
    Figures f;
    if (!measureIdle(session.environment(), f) || !measureDictionary(session.environment(), f, withAppendix))
        return 1;
    const auto both = [](const Memory &m) {
        return QByteArray("RSS ") + QByteArray::number(m.rss, 'f', 1) + " PSS " + QByteArray::number(m.pss, 'f', 1);
    };
    const auto verdict = [](bool met) { return met ? "met" : "missed"; };
    const double rssRatio = f.idle.rss / f.baselineIdle.rss;
    const double pssRatio = f.idle.pss / f.baselineIdle.pss;
    std::printf("memory in MB (RSS: resident; PSS: shared pages divided among their processes), each %d ms after "
                "its step\n",
        kIdleMs);
    std::printf("  after start, medians of %d alternating starts: dictionary %s, minimal Qt Widgets window with the "
                "same text and fonts %s;\n"
                "    ratio RSS %.2f (target: at most 1.5, %s), PSS %.2f (target: at most 1.5, %s)\n",
        kIdleRounds, both(f.idle).constData(), both(f.baselineIdle).constData(), rssRatio, verdict(rssRatio <= 1.5),
        pssRatio, verdict(pssRatio <= 1.5));
    std::printf("  the driven run's start: %s (%s)\n", both(f.idleDriven).constData(), f.idlePrivate.constData());
    std::printf("  character, pinyin, radical and word windows opened and searched once: %s "
                "(target: RSS at most 100 MB, %s)\n",
        both(f.fourWindows).constData(), verdict(f.fourWindows.rss <= 100));
    std::printf("    %s\n", f.fourWindowsPrivate.constData());
    std::printf("  character window opened and closed %d more times: %s -> %s, growth RSS %.1f "
                "(target: at most 5 MB, %s), PSS %.1f\n",
        kOpenings, both(f.afterFirstOpening).constData(), both(f.afterOpenings).constData(),
        f.afterOpenings.rss - f.afterFirstOpening.rss, verdict(f.afterOpenings.rss - f.afterFirstOpening.rss <= 5),
        f.afterOpenings.pss - f.afterFirstOpening.pss);
    double largest = f.fourWindows.rss;
    for (qsizetype i = 0; i < f.others.size(); ++i) {
        const auto &[name, m] = f.others[i];
        std::printf("  then %s, while open: %s\n    %s\n", name, both(m).constData(), f.othersPrivate[i].constData());
        largest = std::max(largest, m.rss);
    }
    std::printf("  every window but 附录 opened and used once: at most RSS %.1f while one was open "
                "(target: at most 100 MB, %s)\n",
        largest, verdict(largest <= 100));
    std::printf("  all of them closed: %s\n", both(f.beforeAppendix).constData());
    if (!withAppendix)
        return 0;
    std::printf("  附录 with 万年历 shown: dictionary %s (target: RSS at most 150 MB while open, %s);\n"
                "    its %d web engine helper processes together %s\n",
        both(f.appendix).constData(), verdict(f.appendix.rss <= 150), f.helpers, both(f.appendixHelpers).constData());
    std::printf("  附录 closed (its page kept for the next opening): dictionary %s, helpers %s\n",
        both(f.appendixClosed).constData(), both(f.appendixClosedHelpers).constData());
    const double backBy = f.appendixReleased.rss - f.beforeAppendix.rss;
    if (f.releasedAfterS < 0)
        std::printf("  the kept page was not released within %d s: dictionary %s (target: RSS within 10 MB of %.1f "
                    "before 附录, missed)\n",
            kReleaseTimeoutMs / 1000, both(f.appendixReleased).constData(), f.beforeAppendix.rss);
    else
        std::printf("  the kept page released %.0f s after the closing: dictionary %s, helpers %s;\n"
                    "    before 附录 %s: RSS %+.1f (target: within 10 MB, %s)\n",
            f.releasedAfterS, both(f.appendixReleased).constData(), both(f.appendixReleasedHelpers).constData(),
            both(f.beforeAppendix).constData(), backBy, verdict(backBy <= 10));
    return 0;
}
