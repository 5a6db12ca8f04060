/*
 * Copies the program's own log messages to a file for as long as an UpdateLogFile lives, by taking
 * the place of Qt's message handler. Qt calls the static handle, which finds the live object
 * through g_current, has it write the line and then passes the message to the earlier handler.
 * Construction and destruction switch the handler and g_current together under g_lock.
 */
#include "UpdateLog.h"

#include "Clock.h"

#include <QFile>
#include <QMutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcUpdate, "mirulan.update")

namespace mirulan::update {

namespace {

QMutex g_lock;
// Guarded by g_lock, which handle also holds during write, so lines from several threads do not
// mix and m_written stays right.
UpdateLogFile *g_current = nullptr;

const char *typeName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return "debug";
    case QtInfoMsg: return "info";
    case QtWarningMsg: return "warning";
    case QtCriticalMsg: return "critical";
    case QtFatalMsg: return "fatal";
    }
    return "";
}

} // namespace

QString UpdateLogFile::path(const QString &programDir)
{
    return programDir + QStringLiteral("update/update.log");
}

UpdateLogFile::UpdateLogFile(const QString &programDir)
{
    const QByteArray name = QFile::encodeName(path(programDir));
    // A link or a second name in its place is not followed: anyone who may
    // write update/ could otherwise have the updater overwrite a file of theirs.
    struct stat entry { };
    if (::lstat(name.constData(), &entry) == 0 && !(S_ISREG(entry.st_mode) && entry.st_nlink == 1)
        && !S_ISDIR(entry.st_mode))
        ::unlink(name.constData());
    m_fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    struct stat opened { };
    if (m_fd >= 0 && (::fstat(m_fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_nlink != 1)) {
        ::close(m_fd);
        // The handler is installed even so: messages still reach the earlier handler, while write
        // drops them for the file.
        m_fd = -1;
    }
    const QMutexLocker lock(&g_lock);
    g_current = this;
    m_previous = qInstallMessageHandler(&UpdateLogFile::handle);
}

UpdateLogFile::~UpdateLogFile()
{
    {
        const QMutexLocker lock(&g_lock);
        qInstallMessageHandler(m_previous);
        g_current = nullptr;
    }
    // With g_current cleared under the lock, handle can no longer reach this descriptor.
    if (m_fd >= 0)
        ::close(m_fd);
}

void UpdateLogFile::handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    QtMessageHandler previous = nullptr;
    {
        const QMutexLocker lock(&g_lock);
        if (!g_current)
            return;
        g_current->write(type, context, message);
        previous = g_current->m_previous;
    }
    // Called after the lock is released, because g_lock is not recursive and the earlier handler
    // may take its time.
    if (previous)
        previous(type, context, message);
}

void UpdateLogFile::write(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (m_fd < 0 || !context.category || qstrncmp(context.category, "mirulan.", 8) != 0)
        return;
    const QByteArray line = programClock().now().toString(Qt::ISODateWithMs).toUtf8() + ' ' + context.category + ' '
        + typeName(type) + ": " + message.toUtf8() + '\n';
    // Bounded: once full, the rest of the run is left out.
    if (m_written + line.size() > kMaxBytes)
        return;
    if (::write(m_fd, line.constData(), static_cast<size_t>(line.size())) == line.size())
        m_written += line.size();
}

} // namespace mirulan::update
