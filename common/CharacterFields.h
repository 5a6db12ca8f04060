#pragma once

#include "CharacterInput.h"
#include "OutsideGbkCodes.h"

#include <QByteArray>
#include <QString>

// The four code fields of the character window, read from the list texts.
// Byte windows are counted in GBK bytes; entries are found on character
// boundaries.  Each function returns exactly what its field shows, or empty.
namespace mirulan::fields {

// The count after the first space that follows the character, with its
// trailing space ("12 "); empty when the character is not listed.
QByteArray strokeCount(const QByteArray &strokeCountList, const QByteArray &charGbk);

// The stroke digits after the character up to and including the first space
// ("44512 ").
QByteArray strokeOrderDigits(const QByteArray &strokeOrderList, const QByteArray &charGbk);

// 1横 2竖 3撇 4捺 5折: "44512 " -> "捺捺折横竖 ".
QString strokeOrderNames(const QString &digits);

// The label of the first radical line holding the character ("氵部"),
// looking at the first line, then at the lines that end within 20000
// characters after it, at most 192 lines in all; empty when none holds it.
QString radical(const QString &radicalListUtf16, const QString &ch);

// The Wubi code after the character up to and including the first space, in
// upper case ("IC ").
QByteArray wubi(const QByteArray &wubiList, const QByteArray &charGbk);

// The list texts the four fields are read from.
struct CodeLists {
    const QByteArray &strokeCount;
    const QByteArray &strokeOrder;
    const QString &radicalUtf16;
    const QByteArray &wubi;
};
// The four fields of a character as the character window shows them: from
// the GBK lists for a character GBK holds, else from the codes of the
// characters outside GBK.
CharacterCodes codesOf(const CharacterInput &character, const CodeLists &lists, const OutsideGbkCodes &outsideGbk);

} // namespace mirulan::fields
