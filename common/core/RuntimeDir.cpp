#include "RuntimeDir.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mirulan::launcher {

namespace {

DirectoryProbe &probeSeam()
{
    static DirectoryProbe probe;
    return probe;
}

std::optional<DirectoryFacts> lstatFacts(const QString &path)
{
    struct stat st { };
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return DirectoryFacts{S_ISDIR(st.st_mode), unsigned(st.st_uid), unsigned(st.st_mode & 07777)};
}

std::optional<DirectoryFacts> factsOf(const QString &path)
{
    return probeSeam() ? probeSeam()(path) : lstatFacts(path);
}

// The path when it is private to the user; made first when missing and
// allowed.  A directory someone else made or can write is passed over: its
// owner could take the guard away or listen in the user's place.
QString usable(const QString &path, unsigned uid, bool make)
{
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return QString();
    std::optional<DirectoryFacts> facts = factsOf(path);
    if (!facts && make) {
        // mkdir fails on anything already there, so a directory it makes is ours.
        ::mkdir(QFile::encodeName(path).constData(), 0700);
        facts = factsOf(path);
    }
    return facts && isPrivateDirectory(*facts, uid) ? path : QString();
}

QString userName(unsigned uid)
{
    // getpwuid_r: the reentrant form, safe beside other threads.
    passwd entry{};
    passwd *pw = nullptr;
    char buffer[4096];
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &pw) == 0 && pw)
        return QString::fromLocal8Bit(pw->pw_name);
    return QString::number(uid);
}

} // namespace

bool isPrivateDirectory(const DirectoryFacts &facts, unsigned uid)
{
    return facts.isDirectory && facts.owner == uid && (facts.mode & (S_IWGRP | S_IWOTH)) == 0;
}

void setDirectoryProbe(DirectoryProbe probe)
{
    probeSeam() = std::move(probe);
}

QString userRuntimeDir()
{
    const unsigned uid = unsigned(::geteuid());
    // A missing XDG_RUNTIME_DIR is made, as Qt makes it on the first use of
    // its runtime location: passed over, the choice would change as soon as
    // anything in this or another process made it, and the guard and the
    // close channel would end up apart.
    if (const QString dir = usable(qEnvironmentVariable("XDG_RUNTIME_DIR"), uid, true); !dir.isEmpty())
        return dir;
    if (const QString dir = usable(QDir::tempPath() + QStringLiteral("/runtime-") + userName(uid), uid, true);
        !dir.isEmpty())
        return dir;
    // The cache directory lies in the user's home, where others cannot make things.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty() || !QDir().mkpath(cache))
        return QString();
    return usable(cache + QStringLiteral("/mirulan-runtime"), uid, true);
}

} // namespace mirulan::launcher
