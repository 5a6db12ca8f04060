#pragma once

#include "RuntimeDir.h"

#include <QString>
#include <memory>

class QLockFile;

namespace mirulan::launcher {

// One running copy per user desktop.  The guard is a lock file named after the
// application; taking it never blocks.  It goes with the process that holds
// it, also when that process is killed: a lock left behind by a dead process
// is recognised as stale and taken over.
class InstanceGuard {
public:
    // name: the guard's name ("Mirulan汉语电子字典"); dir: where it lives.
    explicit InstanceGuard(const QString &name, const QString &dir = userRuntimeDir());
    ~InstanceGuard();
    InstanceGuard(const InstanceGuard &) = delete;
    InstanceGuard &operator=(const InstanceGuard &) = delete;

    // True when this process now holds the guard; false when another running
    // copy holds it.  Where no guard can be made (no usable directory) the copy
    // runs unguarded: true, with isHeld() false.
    bool tryAcquire();
    bool isHeld() const;
    void release();

    QString path() const { return m_path; }

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

// Whether a running process holds the lock file at lockPath.  A lock file
// that names no live holder, or that cannot be read, is stale.
bool hasLiveHolder(const QString &lockPath);

// What a second start says before it ends: "Mirulan汉语电子字典已经运行！",
// titled "提示", with the warning icon.
void showAlreadyRunning();

} // namespace mirulan::launcher
