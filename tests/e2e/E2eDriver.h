#pragma once

// Drives the real programs on the X display as a person would: starts them,
// finds their windows by title, clicks, types, reads geometry and takes
// screenshots.  Uses xdotool, xsel and ImageMagick's import; header-only so
// that every end-to-end test can include it.
//
// Every step waits for what it leads to (a window, a text in a field, a
// list on the screen) until a deadline, never for a fixed time: a busy
// two-core machine paints late and now and then loses a typed key.

#include "DatabaseWriter.h"
#include "Gbk.h"
#include "ListFile.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <functional>
#include <memory>
#include <signal.h>
#include <sys/prctl.h>

namespace mirulan::e2e {

struct ToolResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    bool ok() const { return exitCode == 0; }
};

// Runs a command line tool to its end (killed after timeoutMs).
inline ToolResult runTool(const QString &program, const QStringList &args, int timeoutMs = 10000)
{
    QProcess p;
    p.start(program, args);
    ToolResult r;
    if (!p.waitForStarted(timeoutMs))
        return r;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(1000);
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput().trimmed();
    r.err = p.readAllStandardError();
    return r;
}

#if defined(MIRULAN_PROGRAM_DIR) && defined(MIRULAN_EXECUTABLE_NAME)
// A program directory of the test's own in dir (ending in "/"): the built
// dictionary copied in and its empty folders; the test writes the data.
inline bool layOutProgramDir(const QString &dir)
{
    const QString exe = QStringLiteral(MIRULAN_EXECUTABLE_NAME);
    if (!QFile::copy(QStringLiteral(MIRULAN_PROGRAM_DIR "/") + exe, dir + exe))
        return false;
    QFile::setPermissions(dir + exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    for (const char *sub : {"data", "fulu", "update", "backup"})
        if (!QDir(dir).mkpath(QString::fromLatin1(sub)))
            return false;
    return true;
}
#endif

// How long a step waits for its effect to show: far beyond what a busy
// two-core machine takes, so that only a fault runs into it.
constexpr int kStepTimeoutMs = 10000;

// The folder for a test's screenshots, one of this run's own in the temporary
// folder (runs side by side never share a file), made and told.  It stays
// after the run, for a failure to be looked at.
inline QString shotsDir(const QString &test)
{
    QTemporaryDir dir(QDir::temp().filePath(QStringLiteral("mirulan-e2e-") + test + QStringLiteral("-XXXXXX")));
    dir.setAutoRemove(false);
    qInfo("screenshots in %s", qPrintable(dir.path()));
    return dir.path();
}

// The eight list files of a program directory (ending in "/"), each with
// its text (data7 the pinyin table), empty where none is given.
inline void writeListFiles(const QString &dir, const QMap<int, QString> &texts)
{
    for (int n = 1; n <= 8; ++n)
        data::writeListFile(dir + QStringLiteral("data/data%1.dat").arg(n), gbk::encode(texts.value(n)),
            n == 7 ? pinyinTableKey() : listKey());
}

// Polls pred every stepMs until it holds or timeoutMs have passed.
inline bool waitUntil(const std::function<bool()> &pred, int timeoutMs, int stepMs = 25)
{
    QDeadlineTimer deadline(timeoutMs);
    while (true) {
        if (pred())
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(stepMs);
    }
}

// Keeps one connection to the X display open for the rest of the test, in
// an xdotool that tells the screen's size and then sleeps (and dies with
// the test).  A server left without clients resets itself, and a program
// that connects meanwhile (one started right after another ended) is
// turned away.
inline void holdDisplay()
{
    static QProcess *holder = nullptr; // left running to the end
    if (holder && holder->state() == QProcess::Running)
        return;
    waitUntil(
        [] {
            delete holder;
            holder = new QProcess;
            holder->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
            holder->start(QStringLiteral("xdotool"),
                {QStringLiteral("getdisplaygeometry"), QStringLiteral("sleep"), QStringLiteral("1000000")});
            return holder->waitForReadyRead(2000) && holder->state() == QProcess::Running;
        },
        kStepTimeoutMs, 100);
}

// A desktop session of its own for one test: a private runtime directory, so
// that the programs' single-instance guards and sockets never meet a copy the
// developer is running.  The display is the one the test runs on.
class Session {
public:
    Session()
    {
        holdDisplay();
        QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString runtimeDir() const { return m_runtime.path(); }
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        env.remove(QStringLiteral("QT_QPA_PLATFORM")); // the real display, never offscreen
        return env;
    }

private:
    QTemporaryDir m_runtime;
};

// One run of a program, started from its own directory like the desktop entry
// does.  Killed when the object goes.
class Program {
public:
    Program(const QString &programDir, const QString &executable, const QProcessEnvironment &env)
        : m_dir(programDir), m_executable(executable)
    {
        m_process.setProcessEnvironment(env);
        m_process.setWorkingDirectory(programDir);
    }
    ~Program()
    {
        if (isRunning()) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    void setEnvironmentValue(const QString &name, const QString &value)
    {
        QProcessEnvironment env = m_process.processEnvironment();
        env.insert(name, value);
        m_process.setProcessEnvironment(env);
    }

    bool start(int timeoutMs = 5000)
    {
        m_process.start(QDir(m_dir).absoluteFilePath(m_executable), {});
        return m_process.waitForStarted(timeoutMs);
    }
    qint64 pid() const { return m_process.processId(); }
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }

    // True when the program ended by itself within timeoutMs.
    bool waitForExit(int timeoutMs) { return !isRunning() || m_process.waitForFinished(timeoutMs); }
    bool exitedNormally() const { return m_process.exitStatus() == QProcess::NormalExit; }
    int exitCode() const { return m_process.exitCode(); }

    // kill -9, and reaped so that its process id is gone.
    void killHard()
    {
        if (!isRunning())
            return;
        ::kill(static_cast<pid_t>(m_process.processId()), SIGKILL);
        m_process.waitForFinished(5000);
    }

    // Everything written to stderr so far (accumulates).
    QByteArray standardError()
    {
        m_stderr += m_process.readAllStandardError();
        return m_stderr;
    }
    // Waits until stderr holds a line containing text.
    bool waitForStderr(const QByteArray &text, int timeoutMs)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!standardError().contains(text)) {
            if (deadline.hasExpired() || !isRunning())
                return standardError().contains(text);
            m_process.waitForReadyRead(50);
        }
        return true;
    }
    QProcess &process() { return m_process; }

private:
    QString m_dir;
    QString m_executable;
    QProcess m_process;
    QByteArray m_stderr;
};

// A title as an anchored POSIX extended regular expression (what xdotool takes).
inline QString exactTitlePattern(const QString &title)
{
    QString escaped;
    for (const QChar c : title) {
        if (QStringLiteral(".[]()*+?{}|^$\\").contains(c))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return QLatin1Char('^') + escaped + QLatin1Char('$');
}

// The window ids (decimal) that an xdotool search finds.
inline QStringList searchWindows(const QStringList &args)
{
    QStringList ids;
    for (const QByteArray &line : runTool(QStringLiteral("xdotool"), args).out.split('\n'))
        if (!line.trimmed().isEmpty())
            ids << QString::fromLatin1(line.trimmed());
    return ids;
}

// Window ids (decimal) of the mapped windows with exactly this title; of one
// process only when pid is given.
inline QStringList findWindows(const QString &title, qint64 pid = 0, bool visibleOnly = true)
{
    QStringList args{QStringLiteral("search"), QStringLiteral("--all")}; // every condition, not any
    if (visibleOnly)
        args << QStringLiteral("--onlyvisible");
    if (pid > 0)
        args << QStringLiteral("--pid") << QString::number(pid);
    args << QStringLiteral("--name") << exactTitlePattern(title);
    return searchWindows(args);
}

inline QString waitForWindow(const QString &title, int timeoutMs, qint64 pid = 0)
{
    QString id;
    waitUntil(
        [&] {
            const QStringList ids = findWindows(title, pid);
            if (ids.isEmpty())
                return false;
            id = ids.first();
            return true;
        },
        timeoutMs);
    return id;
}

inline bool waitForNoWindow(const QString &title, int timeoutMs, qint64 pid = 0)
{
    return waitUntil([&] { return findWindows(title, pid).isEmpty(); }, timeoutMs);
}

inline QString windowName(const QString &id)
{
    return QString::fromUtf8(runTool(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), id}).out);
}

// The program's visible windows (every program's where pid is 0).  Titles
// are compared here: xdotool's own title match also matches other windows
// when the title is Chinese.
inline QStringList visibleWindows(qint64 pid)
{
    QStringList args{QStringLiteral("search"), QStringLiteral("--onlyvisible")};
    if (pid > 0)
        args << QStringLiteral("--pid") << QString::number(pid);
    args << QStringLiteral("--name") << QStringLiteral(".");
    return searchWindows(args);
}

// The first of the program's visible windows that fits (by id and title).
inline QString waitForTitle(
    qint64 pid, const std::function<bool(const QString &id, const QString &title)> &fits, int timeoutMs)
{
    QString found;
    waitUntil(
        [&] {
            for (const QString &id : visibleWindows(pid))
                if (fits(id, windowName(id))) {
                    found = id;
                    return true;
                }
            return false;
        },
        timeoutMs, 100);
    return found;
}

// The program's visible window titled exactly title (any program's where pid is 0).
inline QString waitForTitled(qint64 pid, const QString &title, int timeoutMs = kStepTimeoutMs)
{
    return waitForTitle(
        pid, [&](const QString &, const QString &t) { return t == title; }, timeoutMs);
}

// True once none of the program's visible windows has this title.
inline bool waitForNoneTitled(qint64 pid, const QString &title, int timeoutMs = kStepTimeoutMs)
{
    return waitUntil(
        [&] {
            for (const QString &id : visibleWindows(pid))
                if (windowName(id) == title)
                    return false;
            return true;
        },
        timeoutMs, 100);
}

// The window's position on the screen and its size.
inline QRect windowGeometry(const QString &id)
{
    const ToolResult r
        = runTool(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id});
    int x = 0, y = 0, w = 0, h = 0;
    for (const QByteArray &line : r.out.split('\n')) {
        const QList<QByteArray> kv = line.trimmed().split('=');
        if (kv.size() != 2)
            continue;
        const int v = kv[1].toInt();
        if (kv[0] == "X")
            x = v;
        else if (kv[0] == "Y")
            y = v;
        else if (kv[0] == "WIDTH")
            w = v;
        else if (kv[0] == "HEIGHT")
            h = v;
    }
    return QRect(x, y, w, h);
}

inline bool focusWindow(const QString &id)
{
    return runTool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), id}).ok();
}

// Clicks (button 1 left, 3 right) at a point given relative to the window.
inline bool clickAt(const QString &id, int x, int y, int button = 1)
{
    return runTool(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QStringLiteral("--window"), id, QString::number(x), QString::number(y),
            QStringLiteral("click"), QString::number(button)})
        .ok();
}

// Presses keys (xdotool key names: "Return", "F1", "ctrl+c") in the window.
inline bool pressKeys(const QString &id, const QStringList &keys)
{
    focusWindow(id);
    return runTool(
        QStringLiteral("xdotool"), QStringList{QStringLiteral("key"), QStringLiteral("--clearmodifiers")} + keys)
        .ok();
}

// Types text into the focused control of the window.
inline bool typeText(const QString &id, const QString &text)
{
    focusWindow(id);
    return runTool(
        QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text})
        .ok();
}

// Saves a picture of the whole screen (or of one window) as PNG.
inline bool screenshot(const QString &path, const QString &windowId = QStringLiteral("root"))
{
    return runTool(QStringLiteral("import"), {QStringLiteral("-window"), windowId, path}, 20000).ok();
}

// Saves a picture of a window as dir/name.png and returns it.
inline QImage windowShot(const QString &dir, const QString &windowId, const QString &name)
{
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    screenshot(path, windowId);
    return QImage(path);
}

// Shots of the window (dir/name.png) until fits holds for one: that shot, or
// the last one taken by the deadline (for the test to report on).
inline QImage waitForShot(const QString &dir, const QString &windowId, const QString &name,
    const std::function<bool(const QImage &)> &fits, int timeoutMs = kStepTimeoutMs)
{
    QImage image;
    waitUntil(
        [&] {
            image = windowShot(dir, windowId, name);
            return !image.isNull() && fits(image);
        },
        timeoutMs, 100);
    return image;
}

// Shots of the window until two in a row are the same and the last one
// fits: the window shows that state and has stopped painting.  The last shot.
inline QImage waitForStill(const QString &dir, const QString &windowId, const QString &name,
    const std::function<bool(const QImage &)> &fits, int timeoutMs = kStepTimeoutMs)
{
    QImage previous;
    return waitForShot(
        dir, windowId, name,
        [&](const QImage &image) {
            const bool same = image == previous;
            previous = image;
            return same && fits(image);
        },
        timeoutMs);
}

// Shots of the window until two in a row are the same: it has painted and
// holds still.  The last shot.
inline QImage waitForSettled(
    const QString &dir, const QString &windowId, const QString &name, int timeoutMs = kStepTimeoutMs)
{
    return waitForStill(
        dir, windowId, name, [](const QImage &) { return true; }, timeoutMs);
}

// Presses keys in the window once, then shots until the window holds still
// in the state that fits: that shot, or the last one by the deadline.  No
// second press: a key that arrives late would then act twice.
inline QImage pressUntil(const QString &dir, const QString &windowId, const QString &name, const QStringList &keys,
    const std::function<bool(const QImage &)> &fits)
{
    pressKeys(windowId, keys);
    return waitForStill(dir, windowId, name, fits);
}

// Pixels of a selection's highlight (the style's blue) inside rect.
inline int highlightPixels(const QImage &image, const QRect &rect)
{
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom() && y < image.height(); ++y)
        for (int x = rect.left(); x <= rect.right() && x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            n += qBlue(p) > 150 && qBlue(p) - qRed(p) > 100;
        }
    return n;
}

// What the focused control holds, read back as a person checks it: all of
// it selected and copied, then the caret back at its end.  Empty when
// nothing was copied.
inline QString controlText(const QString &id)
{
    // An older copy must not pass for this one.
    runTool(QStringLiteral("xsel"), {QStringLiteral("--clipboard"), QStringLiteral("--clear")});
    QString text;
    if (pressKeys(id, {QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")}))
        waitUntil(
            [&] {
                text = QString::fromUtf8(
                    runTool(QStringLiteral("xsel"), {QStringLiteral("--clipboard"), QStringLiteral("--output")}).out);
                return !text.isEmpty();
            },
            2000, 50);
    pressKeys(id, {QStringLiteral("End")});
    return text;
}

// Makes the focused control hold text: types it over what it held and reads
// it back, typing again while it shows anything else.  xdotool remaps a
// spare key for each character it types that the keyboard lacks (every
// Chinese one), and a busy X server now and then delivers a key before its
// mapping has spread, or not at all.  focus, when given, runs before each try.
inline bool replaceText(const QString &id, const QString &text, const std::function<bool()> &focus = {})
{
    for (int tries = 0; tries < 5; ++tries) {
        if (focus && !focus())
            return false;
        pressKeys(id, {QStringLiteral("ctrl+a")});
        typeText(id, text);
        if (controlText(id) == text)
            return true;
    }
    return false;
}

// Clicks into the field at a point of the window and makes it hold text.
inline bool typeInto(const QString &id, const QPoint &field, const QString &text)
{
    return replaceText(id, text, [&] { return clickAt(id, field.x(), field.y()); });
}

// Dark pixels (text and lines) inside rect of a picture: how a test sees that
// a control shows something.
inline int darkPixels(const QImage &image, const QRect &rect)
{
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom() && y < image.height(); ++y)
        for (int x = rect.left(); x <= rect.right() && x < image.width(); ++x)
            n += qGray(image.pixel(x, y)) < 110;
    return n;
}

// The launcher: the program's big window whose title begins with the
// application title (the splash and the error boxes carry it too).
inline QString waitForLauncher(qint64 pid, int timeoutMs = 15000)
{
    return waitForTitle(
        pid,
        [](const QString &id, const QString &title) {
            return title.startsWith(QStringLiteral("Mirulan汉语电子字典")) && windowGeometry(id).width() >= 800;
        },
        timeoutMs);
}

// Starts the program and waits for its launcher; without one, a picture of
// the screen as dir/0-no-launcher.png.
inline QString startToLauncher(Program &program, const QString &dir)
{
    const QString launcher = program.start() ? waitForLauncher(program.pid()) : QString();
    if (launcher.isEmpty())
        screenshot(dir + QStringLiteral("/0-no-launcher.png"));
    return launcher;
}

// The labels down the launcher picture, top to bottom.
enum class LauncherLabel { Character = 0, Word = 1, Idiom = 2, Appendix = 3, FullText = 4, Other = 5 };

// The middle of a label of the launcher picture (800 × 600, centred in the window).
inline QPoint launcherLabel(const QRect &launcher, LauncherLabel label)
{
    return {(launcher.width() - 800) / 2 + 48 + 75, (launcher.height() - 600) / 2 + 170 + 66 * int(label) + 26};
}

// Clicks at a point of a window and waits for the window that opens, titled
// title, to show and hold still.  Without one, a picture of the screen as
// dir/name-none.png.
inline QString openByClick(
    qint64 pid, const QString &window, const QPoint &at, const QString &title, const QString &dir, const QString &name)
{
    if (!clickAt(window, at.x(), at.y()))
        return {};
    const QString opened = waitForTitled(pid, title);
    if (opened.isEmpty())
        screenshot(dir + QLatin1Char('/') + name + QStringLiteral("-none.png"));
    else
        waitForSettled(dir, opened, name);
    return opened;
}

// The same for a launcher label.
inline QString openFromLauncher(const Program &program, const QString &launcher, LauncherLabel label,
    const QString &title, const QString &dir, const QString &name)
{
    return openByClick(program.pid(), launcher, launcherLabel(windowGeometry(launcher), label), title, dir, name);
}

} // namespace mirulan::e2e
