#pragma once

#include "BuilderSettings.h"
#include "CharacterTable.h"
#include "CommonWordExplanations.h"
#include "DictionaryContent.h"
#include "ReadingCoverage.h"
#include "StrokeAnimationData.h"
#include "WordMerge.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTextStream>

namespace mirulan::data {

struct StandardListCoverage {
    int characters = 0, found = 0, row = 0, reading = 0, radical = 0, strokes = 0, strokeOrder = 0, wubi = 0,
        explanation = 0, complete = 0;
    // Every field but the explanation, which the builder writes from every
    // source that has one, so a character without one has none anywhere;
    // and every field but Wubi.
    int completeButExplanation = 0, completeButWubi = 0;
    // Explained only in English, by level of the list (first, second, third).
    int englishOnly[3] = {0, 0, 0};
    QStringList englishOnlyCharacters; // of the first two levels, in the list's order
    QStringList englishOnlyLines; // the same: "字<TAB>readings<TAB>English"
    int outsideGbk = 0, outsideGbkComplete = 0;
    QStringList lacking; // "字: what it lacks", in the list's order
};

// The coverage of a built program directory, measured through the program's
// own readers and their byte windows.
struct Coverage {
    qint64 rows[4] = {0, 0, 0, 0}; // zi, ci, cy, xhy
    qint64 searchCopyBlocks = 0, searchCopyBytes = 0; // ci_search, the packed copy for full-text search
    int gb2312 = 0;
    int zi = 0, radical = 0, strokes = 0, strokeOrder = 0, wubi = 0, pinyin = 0;
    int syllables = 0, syllablesListed = 0, toned = 0, tonedListed = 0;
    QStringList tonedEmpty; // the pinyin tree's toned forms that list no character
    int synonymWords = 0, synonymAnswered = 0, antonymWords = 0, antonymAnswered = 0;
    // Of the commonest words of 2-4 characters of a frequency list, how many
    // an exact search in ci finds.
    QString frequencyList;
    int common1000 = 0, found1000 = 0, common3000 = 0, found3000 = 0;
    QStringList missing; // of the 3,000, in frequency order
    // Of the commonest 5,000 words of the frequency list, those in ci; of
    // them, those whose reading two sources agree on (the standard), and how
    // many of those the annotation (data7 and data9 through the program's
    // reader) reads so.
    int readingWords = 0, readingStandard = 0, readingAgreeing = 0;
    QStringList readingMisses; // "大家 大dà家gū (dà jiā)", in frequency order
    QStringList readingUndecided; // the words without a standard, in frequency order
    // How the same 5,000 are explained: in Chinese, in English alone, not at all.
    CommonWordExplanations explanations;
    // Headwords of ci that carry a note in brackets (a reading, a person's
    // dates, a name in Latin letters): 中肯(ｚｈòｎｇ-), 丁肇中(1936- ).
    int notedHeadwords = 0;
    QStringList notedExamples;
    // The characters of the 2013 standard list, looked up as 单字 looks
    // them up: found (a row whose hanzi holds the input), with a row of
    // their own, a reading, an explanation, each of the four fields, a
    // stroke order as long as the count, and all of it.
    StandardListCoverage standard;
};

// Whether a headword carries a note in brackets: Latin letters or digits in them.
bool hasHeadwordNote(const QString &headword);

// The words of 2-4 Chinese characters of a segmenter dictionary ("word
// count tag" lines, as jieba's dict.txt), commonest first, ties in file order.
QStringList commonestWords(const QByteArray &dictionary, int count);
// The same with each word's part-of-speech tag.
QList<FrequencyWord> commonestTaggedWords(const QByteArray &dictionary, int count);

// The answer the synonym and antonym lookup shows for word: the text after the
// first word + "~" up to a CR LF within the 20 - L bytes that follow.
QByteArray relationAnswer(const QByteArray &listText, const QString &word);

// What the builder did to the content, and how the sources agreed.
struct ContentStats {
    int ziRows = 0, ziBroken = 0; // character entries, and those that still show a break
    int ziWithEnglish = 0; // … with CC-CEDICT's English under the Chinese
    int gbDetailedCutLines = 0; // lines of the GB2312 entries' 详细释义 that end cut short
    int ownCharacterExplanations = 0; // character entries with the project's own explanation
    QStringList ownCharacterNotes; // own character explanations to review again
    CharacterChecks characters;
    MergeStats words;
    IdiomStats idioms;
    SayingStats sayings;
    ReadingCoverage readingCoverage;
    StrokeAnimationChecks strokeAnimations;
};
void printContentStats(const ContentStats &s, QTextStream &out);
// Every disagreement found by the cross-checks, one per line.
QStringList contentDisagreements(const ContentStats &s);

// frequencyList: a segmenter dictionary with counts, or empty to skip the word
// coverage; standardReadings: word -> the syllables two sources agree on;
// standardList: the characters of the 2013 standard list, in its order.
Coverage measureCoverage(const QString &programDir, const BuilderSettings &settings, const QStringList &synonymWords,
    const QStringList &antonymWords, const QString &frequencyList = QString(),
    const QHash<QString, QStringList> &standardReadings = {}, const QStringList &standardList = {});
void printCoverage(const Coverage &c, QTextStream &out);

} // namespace mirulan::data
