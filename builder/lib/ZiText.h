#pragma once

#include "CharacterSenses.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The explanation of a zi row.  The character window starts a new line at
// every "【" (but keeps "见【X】" on its line), so the text is laid out as
// headings without line breaks of its own before them:
//   中【拼音】zhōng，zhòng【zhōng】⒈里，内…CRLF⒉…【zhòng】⒈…
namespace mirulan::data {

struct ZiReadingBlock {
    QString reading; // empty: text before the first reading
    QStringList lines; // cleaned, without the leading character
};

struct ZiParsed {
    QStringList readings; // readings named by the entry, in order
    QList<ZiReadingBlock> blocks;
};

// Splits the first source's explanation into reading blocks: a line that
// begins with the character and a pinyin syllable ("嗄shà", "鲧（鮬）gǔn")
// opens a block; a leading character elsewhere is dropped.
ZiParsed parseCharacterExplanation(const QString &ch, const QString &explanation);

// The stored explanation of a character of the first source.
// Sections: 【拼音】, 【繁体】 where the character has another traditional
// form, the basic senses under each reading, 【详细释义】, 【英文】 (one line
// per reading, under the Chinese), 【相关词语】.
QString layoutCharacter(const QString &ch, const QStringList &readings, const ZiParsed &parsed,
    const QStringList &traditional, const QStringList &relatedWords = {}, const QStringList &english = {});

// The flattened text numbers its senses "1." or "①": they take the entry's
// form ⒈ ⒉, counted afresh; a sense given twice goes.
QStringList renumbered(const QStringList &lines);

// The block of a reading the source gives no senses for: the words it is
// read so in (边 bian: "用于词语：前边、后边。"); empty without words.
QStringList wordsBlock(const QStringList &words);

// The readings an entry's header lists: the current standard's, in its
// order (the commonest first, a neutral tone where it is the commonest, 的
// de), each after the first only where the entry or a current dictionary
// (current) also gives it, for pinyin-pro keeps readings out of use (他 tuó);
// then the entry's own readings that another source confirms.
QStringList headerReadings(const QStringList &standard, const QStringList &entry, const QStringList &confirmed,
    const QStringList &current = {});

// The explanation written from the structured senses: under each header
// reading its numbered senses (the basic dictionary's, else the detailed
// one's, else the flattened block of that reading, else the words it is read
// so in: wordsOf, reading -> words), then 【详细释义】 from the detailed
// dictionary with its quotations.  Empty when the structured text gave no
// senses at all.  A reading after the first that has nothing to show is left
// out of the header, unless it is one of the current standard's (standard).
QString layoutStructuredCharacter(const QString &ch, const QStringList &readings, const CharacterSenses &senses,
    const ZiParsed &flattened, const QStringList &traditional, const QStringList &relatedWords = {},
    const QStringList &english = {}, const QHash<QString, QStringList> &wordsOf = {}, const QStringList &standard = {});

// Whether an entry still shows a break the scrape left: an unclosed 《 or “,
// a quotation that ends in "--", a sense number without its text.
bool hasBrokenText(const QString &ziText);

// The lines of an entry's 【详细释义】 that end in a mark no sentence ends
// in ("，", "：", "《"): what is left of the lines the scrape cut short.
int cutDetailedLines(const QString &ziText);

// The entry with the project's own explanation of a character that no
// source explains in Chinese: a block under its reading, before the
// English, its senses numbered ⒈⒉ as the other entries number them.
QString withOwnExplanation(const QString &ziText, const QString &reading, const QString &explanationLines);

// The stored explanation of a character known only from Unihan, with
// CC-CEDICT's English lines where it has the character.
QString layoutUnihanCharacter(const QString &ch, const QStringList &readings, const QString &definition,
    const QString &simplified, const QStringList &traditional, const QStringList &english = {});

} // namespace mirulan::data
