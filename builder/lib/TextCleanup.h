#pragma once

#include <QString>

// Clean-ups of the sources' text that every table shares.
namespace mirulan::data::cleanup {

// The sources lost most opening quotation marks: a "”" with no "“" open
// before it is dropped; pairs of ASCII quotes become “ ”.
QString quotes(const QString &text);

// "\n" line breaks (and stray "\r") become CR LF, the program's line end;
// lines are trimmed and empty ones dropped.
QString lines(const QString &text);

// A headword that holds the marks of a lost character: "@", a private-use code
// written in hex ("斗fda6"), or a single Latin letter glued to Chinese ("乌j"
// for 乌龟).  The few real words of that shape (阿q) cannot be told apart
// from the two hundred losses and go with them.
bool hasLostCharacter(const QString &word);

// A line the scrape cut off: a quotation whose source broke off
// ("…不敢进。--汉·贾谊《", "非诞说矣。--") is dropped (empty result); text
// that breaks off inside a bracket or quotation mark loses the unclosed part.
QString brokenEnds(const QString &line);

// A source or example that says there is none ("无", "暂无", "-").
bool isPlaceholder(const QString &text);

} // namespace mirulan::data::cleanup
