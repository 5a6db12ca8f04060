#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What the help reader hands back, taken apart: its list of paths and the
// records of a help file's #SYSTEM object.  Both come from a file that may be
// damaged in any way, so nothing here trusts a length or a terminator.
namespace mirulan {

// list: paths separated by NUL bytes; empty pieces are dropped.
QStringList parseHelpReaderList(const QByteArray &answer);

// #SYSTEM: a version word, then records of a 16-bit code, a 16-bit length and
// that many bytes.  The text of the first record with the code, up to a NUL,
// with a leading "/" (empty when there is none).  Code 0 names the contents
// file, code 2 the default topic.
QString helpSystemEntry(const QByteArray &system, int code);

} // namespace mirulan
