#pragma once

#include "AppError.h"

#include <QString>

namespace mirulan {

// A data file of the program that is there but cannot be read as what it
// must be: data.db that the engine finds malformed or cannot decrypt, a list
// file whose text is not of its list's form.  The message tells the user, in
// the program's words, which file it is and what to do; the cause (the
// engine's error, what was wrong) is logged when the error is made.  The
// searches that end quietly on other failures let this one through.
class DamagedDataFile : public AppError {
public:
    using AppError::AppError;
};

DamagedDataFile damagedDatabase(const QString &engineMessage);
// n: the list file data/dataN.dat.
DamagedDataFile damagedListFile(int n, const QString &cause);
// data.db is missing or may not be read: without it no search finds
// anything, which the user must be told rather than shown empty lists.
DamagedDataFile unreadableDatabase(const QString &path);

// The message for a data file (a list file, help.chm …) that cannot be
// opened, naming it and what to do; the cause is logged.
QString dataFileOpenMessage(const QString &path, bool missing, const QString &cause);

} // namespace mirulan
