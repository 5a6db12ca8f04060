#include "InstanceGuard.h"

#include "Messages.h"
#include "Product.h"

#include <QDir>
#include <QLockFile>

namespace mirulan::launcher {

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
    return m_lock->error() != QLockFile::LockFailedError;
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
