#pragma once

#include "DictionaryContent.h"
#include "OwnExplanations.h"
#include "Sources.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The ci table from every word source, one row per word:
//   【拼音】xué xiào            the reading the sources agree on, then others worth showing
//   ①…  ②…                     the Chinese explanation, where any source has one
//   【英文】school; …            CC-CEDICT's English gloss under the Chinese one
//   【英文释义】school; …        the English gloss alone, where no Chinese one exists
// Words come in the order: the word list (ci.json), then the words of the
// detailed dictionaries under the characters, then CC-CEDICT's.  A word-list
// headword with a note in brackets (中肯(ｚｈòｎｇ-), 丁肇中(1936- )) is the
// word alone: its reading note reads the row, its dates open the text.
namespace mirulan::data {

// The readings of one character, tone-marked, for splitting word readings;
// the first is its main reading.
using CharacterReadings = std::function<QStringList(const QString &ch)>;
// pinyin-pro's reading of each of the words ("dà jiā"), computed from its
// tables; words it cannot read are left out.
using ComputedReadings = std::function<QHash<QString, QString>(const QStringList &words)>;

// "xuéxiào" or "guójì－mínshēng" split into one syllable per character of
// word, each syllable one of the character's readings (tone aside); empty
// when the reading does not fit the word.
QStringList syllabify(const QString &word, const QString &reading, const CharacterReadings &readingsOf);
// "xue2 sheng5" -> {"xué", "sheng"}; empty unless one syllable per character.
QStringList fromCedictReading(const QString &word, const QString &reading);

struct MergeStats {
    int fromWordList = 0; // rows whose word is in ci.json
    int fromMore = 0; // rows first found in the detailed dictionaries
    int fromCedict = 0; // rows only CC-CEDICT has
    int chinese = 0; // rows with a Chinese explanation
    int englishOnly = 0; // rows with only an English gloss
    int chineseWithEnglish = 0; // rows with a Chinese explanation and CC-CEDICT's English under it
    int withReading = 0; // rows that show a reading
    int duplicates = 0; // entries folded into a row of the same word
    int dropped = 0; // without text or with a lost character
    int headwordNotes = 0; // word-list headwords whose note went to the reading or the explanation
    // Damaged lines of the Chinese text, as found and as left: mojibake
    // (repaired or dropped), a "?" for a lost character (filled from another
    // source of the word or dropped), examples that hold another word's
    // gloss (left out), lines that ran several senses on (split), and
    // cross-references by homograph number (见盘1; pointed at the character
    // or word, or left out).
    int mojibakeLines = 0, mojibakeRepaired = 0, mojibakeLeft = 0;
    int lostLines = 0, lostFilled = 0, lostLeft = 0; // left: any "?" in the Chinese text
    int questionMarks = 0; // lines whose ASCII question marks became full-width
    int otherGlosses = 0, otherGlossesLeft = 0;
    int runOnLines = 0, runOnLeft = 0;
    int numberedReferences = 0, referencesLeftOut = 0, numberedReferencesLeft = 0;
    int referencesToNoRow = 0; // 见“某词” where 某词 has no row of its own, as the rows show them
    // References to a word (见“某词”) whose word has no entry: pointed at
    // it once the punctuation inside the quotes is gone, else left out.
    int wordReferencesResolved = 0, wordReferencesLeftOut = 0;
    QStringList leftOutReferences; // "word<TAB>the line as it was"
    // Rows whose Chinese explanation no word source has: from the other
    // tables (idioms, sub-entries of the characters), from the project's own.
    int fromOtherTables = 0, ownExplanations = 0;
    // The own explanations to review again: for a word without a row, for a
    // word a source now explains, checked against English or read otherwise
    // than the row has now.
    QStringList ownNotes;
    // Words whose reading more than one source gives, and of those the words
    // with a reading two sources agree on (tones included).
    int readingsCompared = 0, readingsAgreeing = 0;
    // Every word a source reads otherwise than the choice:
    // "word<TAB>chosen: reading (n of m)<TAB>source: reading | reading<TAB>…".
    QStringList disagreements;
};

struct MergedWords {
    QList<TextRow> rows;
    // word -> one syllable per character, for the annotation's word readings
    // (erhua's 儿 is "r"); a word only the computed reading covers is listed
    // where it reads otherwise than its characters' main readings.
    QHash<QString, QStringList> readings;
    // The words whose reading two sources agree on, and that reading.
    QHash<QString, QStringList> standard;
    MergeStats stats;
};

// The readings come from pinyin-pro's word table (standardWordReadings), else
// its computed reading, the detailed dictionaries, CC-CEDICT and the idiom
// table (idiom -> "cāng hǎi héng liú"); the one they agree on is chosen.
// A word no word source explains in Chinese takes its explanation in the
// other tables (tableExplanations: the idiom table, the sub-entries 【城邦】
// of the character entries), else the project's own (with CC-CEDICT's
// English under it).
MergedWords mergeWords(const QList<WordEntry> &wordList, const QList<MoreWord> &more, const QList<CedictEntry> &cedict,
    const QHash<QString, QString> &standardWordReadings, const CharacterReadings &readingsOf,
    const ComputedReadings &computeReadings = {}, const QHash<QString, QString> &idiomReadings = {},
    const QHash<QString, QString> &tableExplanations = {}, const QList<OwnExplanation> &ownExplanations = {});

// The text of the senses of a detailed-dictionary entry: numbered when there
// are several, examples after their sense; empty when no sense is Chinese.
// otherGlosses counts the example lines left out as another word's.
QString moreSensesText(const QList<MoreSense> &senses, int *otherGlosses = nullptr);

} // namespace mirulan::data
