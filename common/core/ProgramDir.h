#pragma once

#include <QString>

namespace mirulan {

// The directory of the running executable, with a trailing "/": the updater,
// the help reader, the web view plug-in, update/ and backup/ lie in it.
QString programDir();

// The directory of the dictionary's data, with a trailing "/": data.db,
// data/, fulu/ and help.chm.  In a program directory it is that directory;
// in the installed layout (executables in <prefix>/libexec/mirulan, data in
// <prefix>/share/mirulan) the shared one.  Never the working directory.
QString dataDir();

// Whether the executables in programDir are those of an installed package:
// the data lies apart and the package manager owns the files.
bool isInstalledLayout(const QString &programDir);

// The data directory of the executables in programDir (ending in "/").
QString dataDirFor(const QString &programDir);

// Tests point the program at a fixture directory (data included).
void setProgramDir(const QString &dir);

} // namespace mirulan
