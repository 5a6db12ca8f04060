#pragma once

#include <QString>

namespace mirulan {

// The directory of the running executable, with a trailing "/": option.ini,
// help.chm, data/, fulu/, update/ and backup/ are found by appending to it.
QString programDir();

// Tests point the program at a fixture directory.
void setProgramDir(const QString &dir);

} // namespace mirulan
