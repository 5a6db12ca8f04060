#pragma once

#include <QString>

namespace mirulan {

// Where option.ini lives for the executables in programDir: in the program
// directory when the user may write it (the place the updater shares),
// else, and always for an installed package whose files the package manager
// owns, $XDG_CONFIG_HOME/mirulan/option.ini (~/.config/mirulan/ by default).
// The dictionary and the updater both ask here.
QString settingsFilePathFor(const QString &programDir);

// The choice itself, for tests: userConfigDir is $XDG_CONFIG_HOME or its default.
QString chooseSettingsFilePath(
    const QString &programDir, bool installedLayout, bool programDirWritable, const QString &userConfigDir);

// Whether the directory's mode lets this user write into it, root too: a
// directory made read-only on purpose stays untouched even when root could
// write it.  False on a read-only file system.
bool directoryWritableByMode(const QString &dir);

} // namespace mirulan
