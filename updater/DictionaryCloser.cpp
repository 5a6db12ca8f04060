/*
 * Asks a running dictionary to close and reports how that went. A probe of its channel decides
 * whether there is anyone to ask; then the request is sent, and its success is followed by a wait
 * for the single-instance lock.
 */
#include "DictionaryCloser.h"

#include "CloseChannel.h"
#include "RuntimeDir.h"
#include "UpdaterTexts.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>

namespace mirulan::update {

namespace {

// Connects without sending a request; a socket file nobody listens on counts as not running.
bool listening(const QString &path)
{
    QLocalSocket probe;
    probe.connectToServer(path);
    const bool connected = probe.waitForConnected(1000);
    probe.abort();
    return connected;
}

// Waits until no live process holds the dictionary's single-instance lock.
bool waitForExit(int timeoutMs)
{
    const QString dir = launcher::userRuntimeDir();
    if (dir.isEmpty())
        return true;
    QLockFile lock(QDir(dir).absoluteFilePath(kProductName + QStringLiteral(".lock")));
    // Zero turns off expiry by age, so a lock held for long by a live process is not taken over.
    lock.setStaleLockTime(0);
    QDeadlineTimer deadline(timeoutMs);
    while (!lock.tryLock(0)) {
        // Errors other than a held lock end the wait as success; a passed deadline returns false.
        if (lock.error() != QLockFile::LockFailedError || deadline.hasExpired())
            return lock.error() != QLockFile::LockFailedError;
        QThread::msleep(20);
    }
    lock.unlock();
    return true;
}

} // namespace

ChannelDictionaryCloser::ChannelDictionaryCloser(int timeoutMs) : m_timeoutMs(timeoutMs)
{
}

DictionaryCloser::Outcome ChannelDictionaryCloser::close()
{
    const QString path = launcher::closeChannelPath(kProductName);
    if (path.isEmpty() || !listening(path))
        return Outcome::NotRunning;
    if (!launcher::sendCloseRequest(path, m_timeoutMs))
        return Outcome::NoAnswer;
    return waitForExit(m_timeoutMs) ? Outcome::Closed : Outcome::NoAnswer;
}

} // namespace mirulan::update
