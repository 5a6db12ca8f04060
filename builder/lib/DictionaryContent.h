#pragma once

#include "OwnExplanations.h"

#include "CharacterEnglish.h"
#include "CharacterTable.h"
#include "Sources.h"
#include "WordsByReading.h"

#include <QHash>
#include <QList>
#include <functional>
#include <QString>
#include <map>

// The rows of the database tables, cleaned and in the source's order.
namespace mirulan::data {

struct TextRow {
    QString key;
    QString text;
};

// zi: one row per character: the first source's characters in its order
// (a character it lists twice gets one row with both entries; Unihan's
// English gloss where an entry explains nothing, as 铝's), then the GBK
// characters that only Unihan knows and the 2013 standard list's characters
// GBK lacks, in code point order.
// The character's traditional forms other than itself (发 -> 發 髮); empty
// where it is its own traditional form.
QStringList traditionalForms(const QString &ch, const UnihanCharacter &u);

// What the entries add from other sources: the words a reading without
// senses is read in, and CC-CEDICT's English.  Either may be null.
struct CharacterSupplements {
    const WordsByReading *words = nullptr;
    const CharacterEnglish *english = nullptr;
    // The project's own explanations of characters no source explains in
    // Chinese, by character; and where to note an entry to review again
    // (a source now explains the character, or the reading is not one of its).
    const QHash<QString, QList<OwnExplanation>> *ownCharacters = nullptr; // each reading's, in the file's order
    QStringList *ownNotes = nullptr;
    int *ownUsed = nullptr; // counts the entries that take one
};

QList<TextRow> ziRows(const CharacterTable &table, const XinhuaSource *xinhua,
    const std::map<char32_t, UnihanCharacter> &unihan, const CharacterSupplements &supplements = {});
// Whether a character's entry explains it: a section besides its readings,
// forms and related words (【拼音】, 【繁体】, 【字形】, 【相关词语】) with a text.
bool entryExplains(const QString &ziText);
// The same without the English sections (【英文】, 【英文释义】).
bool entryExplainsInChinese(const QString &ziText);

struct IdiomRow {
    QString name, py, nr, cc, lz;
};
// What the idioms are checked against: the other sources' words (a name that
// lost characters is looked up there) and the readings of characters and words.
struct IdiomChecks {
    QStringList knownWords;
    // Further names (another word list), tried only where the known words
    // give no repair.
    QStringList otherNames;
    std::function<QStringList(const QString &ch)> readingsOf;
    QHash<QString, QStringList> wordReadings;
};
struct IdiomStats {
    int placeholders = 0; // "无" sources and examples stored empty
    int namesRepaired = 0; // corrupted names found again in another source
    int namesDropped = 0; // corrupted names found nowhere
    int pinyinChecked = 0, pinyinAgreeing = 0; // one syllable per character
    int pinyinRebuilt = 0; // from the word readings where the source's fell short
    QStringList disagreements;
};
// cy: placeholders emptied; a name with fewer characters than its pinyin has
// syllables is repaired from the known words or dropped; pinyin with one
// syllable per character.
QList<IdiomRow> cyRows(
    const QList<IdiomEntry> &idioms, const IdiomChecks *checks = nullptr, IdiomStats *stats = nullptr);

struct SayingStats {
    int splitInBrackets = 0; // split inside a bracketed gloss: the second part is lost, dropped
    int glossCut = 0; // a second part that broke off inside its gloss, cut before it
};
// xhy: "first part——second part".
QStringList xhyRows(const QList<SayingEntry> &sayings, SayingStats *stats = nullptr);

} // namespace mirulan::data
