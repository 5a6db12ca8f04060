#pragma once

// Drives the real programs on the X display as a person would: starts them,
// finds their windows by title, clicks, types, reads geometry and takes
// screenshots.  Uses xdotool and ImageMagick's import; header-only so that
// every end-to-end test can include it.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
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

// A desktop session of its own for one test: a private runtime directory, so
// that the programs' single-instance guards and sockets never meet a copy the
// developer is running.  The display is the one the test runs on.
class Session {
public:
    Session()
    {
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
    const ToolResult r = runTool(QStringLiteral("xdotool"), args);
    QStringList ids;
    for (const QByteArray &line : r.out.split('\n'))
        if (!line.trimmed().isEmpty())
            ids << QString::fromLatin1(line.trimmed());
    return ids;
}

inline QString waitForWindow(const QString &title, int timeoutMs, qint64 pid = 0)
{
    QString id;
    waitUntil([&] {
        const QStringList ids = findWindows(title, pid);
        if (ids.isEmpty())
            return false;
        id = ids.first();
        return true;
    }, timeoutMs);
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

// The program's visible windows.  Titles are compared here: xdotool's own
// title match also matches other windows when the title is Chinese.
inline QStringList visibleWindows(qint64 pid)
{
    const ToolResult r = runTool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                             QStringLiteral("--pid"), QString::number(pid),
                                                             QStringLiteral("--name"), QStringLiteral(".")});
    QStringList ids;
    for (const QByteArray &line : r.out.split('\n'))
        if (!line.trimmed().isEmpty())
            ids << QString::fromLatin1(line.trimmed());
    return ids;
}

// The first of the program's visible windows that fits (by id and title).
inline QString waitForTitle(qint64 pid, const std::function<bool(const QString &id, const QString &title)> &fits, int timeoutMs)
{
    QString found;
    waitUntil([&] {
        for (const QString &id : visibleWindows(pid))
            if (fits(id, windowName(id))) {
                found = id;
                return true;
            }
        return false;
    }, timeoutMs, 100);
    return found;
}

// The window's position on the screen and its size.
inline QRect windowGeometry(const QString &id)
{
    const ToolResult r = runTool(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id});
    int x = 0, y = 0, w = 0, h = 0;
    for (const QByteArray &line : r.out.split('\n')) {
        const QList<QByteArray> kv = line.trimmed().split('=');
        if (kv.size() != 2)
            continue;
        const int v = kv[1].toInt();
        if (kv[0] == "X") x = v;
        else if (kv[0] == "Y") y = v;
        else if (kv[0] == "WIDTH") w = v;
        else if (kv[0] == "HEIGHT") h = v;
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
    return runTool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"), id, QString::number(x),
                                               QString::number(y), QStringLiteral("click"), QString::number(button)})
        .ok();
}

// Presses keys (xdotool key names: "Return", "F1", "ctrl+c") in the window.
inline bool pressKeys(const QString &id, const QStringList &keys)
{
    focusWindow(id);
    return runTool(QStringLiteral("xdotool"), QStringList{QStringLiteral("key"), QStringLiteral("--clearmodifiers")} + keys).ok();
}

// Types text into the focused control of the window.
inline bool typeText(const QString &id, const QString &text)
{
    focusWindow(id);
    return runTool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text}).ok();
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

} // namespace mirulan::e2e
