#include "InstanceGuard.h"

#include "Messages.h"
#include "Product.h"

#include <QDir>
#include <QFile>
#include <QLockFile>

#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace mirulan::launcher {

namespace {

// A running copy keeps its lock file open and locked (flock) for as long as
// it holds the guard.
bool lockedByAProcess(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false; // gone, or unreadable: nothing to respect
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd); // drops the lock we may just have taken
    return locked;
}

} // namespace

bool hasLiveHolder(const QString &lockPath)
{
    if (lockedByAProcess(lockPath))
        return true;
    // A copy that has just made the file locks it a moment later; look again
    // before calling it stale.
    QThread::msleep(50);
    return lockedByAProcess(lockPath);
}

InstanceGuard::InstanceGuard(const QString &name, const QString &dir)
    : m_path(dir.isEmpty() ? QString() : QDir(dir).absoluteFilePath(name + QStringLiteral(".lock"))),
      m_lock(std::make_unique<QLockFile>(m_path))
{
    // Staleness by age alone would let a second copy in beside a long-running
    // first one; only a dead holder makes the lock stale.
    m_lock->setStaleLockTime(0);
}

InstanceGuard::~InstanceGuard() = default;

bool InstanceGuard::tryAcquire()
{
    // Without a private directory there is no safe place for the guard; the
    // program then runs unguarded rather than not at all.
    if (m_path.isEmpty())
        return true;
    if (m_lock->isLocked())
        return true;
    if (m_lock->tryLock(0))
        return true;
    // Only a live holder refuses the start; a guard that cannot be made at
    // all (no such directory, no access) must not keep the user out.
    if (m_lock->error() != QLockFile::LockFailedError)
        return true;
    // An empty or garbled lock file names no holder, and a holder that has
    // died or lives elsewhere holds no lock on the file: either way it is stale.
    if (hasLiveHolder(m_path))
        return false;
    m_lock->removeStaleLockFile();
    return m_lock->tryLock(0) || m_lock->error() != QLockFile::LockFailedError;
}

bool InstanceGuard::isHeld() const
{
    return m_lock->isLocked();
}

void InstanceGuard::release()
{
    m_lock->unlock();
}

void showAlreadyRunning()
{
    showMessage({kAlreadyRunning, QStringLiteral("提示"), MessageIcon::Warning, MessageButtons::Ok});
}

} // namespace mirulan::launcher
