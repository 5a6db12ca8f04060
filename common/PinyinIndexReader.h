#pragma once

#include <QString>
#include <QStringList>

// The pinyin window's character lists, read from the UTF-16 pinyin index
// text: sections "[ba]" followed by tone groups "(bā)八巴...".  Items are the
// character, a space and the toned syllable ("八 bā"); every UTF-16 unit of a
// group is an item, line breaks included.
namespace mirulan::pinyinindex {

// Every group of the syllable's section, in order.  A section is closed by the
// next "[", so the last one (nothing after it) lists nothing.
QStringList syllableItems(const QString &index, const QString &syllable);

// The one group that follows the first "(" + toned + ")" anywhere in the text.
QStringList tonedItems(const QString &index, const QString &toned);

} // namespace mirulan::pinyinindex
