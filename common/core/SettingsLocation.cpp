#include "SettingsLocation.h"

#include "ProgramDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace mirulan {

QString chooseSettingsFilePath(
    const QString &programDir, bool installedLayout, bool programDirWritable, const QString &userConfigDir)
{
    if (!installedLayout && programDirWritable)
        return QDir(programDir).filePath(QStringLiteral("option.ini"));
    return QDir(userConfigDir).filePath(QStringLiteral("mirulan/option.ini"));
}

bool directoryWritableByMode(const QString &dir)
{
    const QByteArray path = QFile::encodeName(dir);
    struct stat st { };
    if (::stat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    mode_t bit = S_IWOTH;
    if (st.st_uid == ::geteuid())
        bit = S_IWUSR;
    else if (st.st_gid == ::getegid() || ::group_member(st.st_gid))
        bit = S_IWGRP;
    // access() also catches a read-only mount and access control lists.
    return (st.st_mode & bit) != 0 && ::access(path.constData(), W_OK | X_OK) == 0;
}

QString settingsFilePathFor(const QString &programDir)
{
    // A program directory that is not there keeps its own path: the write
    // then fails, naming it, rather than going elsewhere unasked.
    const bool writable = !QFileInfo(programDir).isDir() || directoryWritableByMode(programDir);
    return chooseSettingsFilePath(programDir, isInstalledLayout(programDir), writable,
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

} // namespace mirulan
