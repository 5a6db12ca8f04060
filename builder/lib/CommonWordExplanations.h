#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTextStream>

namespace mirulan::data {

// One entry of a segmenter's frequency list: the word and its part-of-speech
// tag (jieba's: "m" numeral, "nr" person's name, "ns" place …).
struct FrequencyWord {
    QString word;
    QString tag;
};

// Whether an entry of the frequency list is a word a dictionary lists.  Not
// so: a numeral with a measure word or unit (两个, 一年, 万元, 三十多), which
// the segmenter keeps whole but dictionaries leave to their parts, and a
// person's name (令狐冲, 韦小宝), which a pupil's dictionary does not explain.
// A numeral entry that is a word of its own (一点儿, 一些, 一切) is kept
// when inWordSources says a dictionary has it.
bool isDictionaryWord(const FrequencyWord &entry, bool inWordSources);

// How the commonest words are explained in ci: with Chinese, with English
// alone, or not at all; the lists in frequency order.
struct CommonWordExplanations {
    int words = 0; // dictionary words among the entries measured
    int skipped = 0; // entries that are no dictionary word
    QStringList skippedExamples;
    int chinese = 0;
    int englishOnly = 0;
    int noRow = 0;
    QStringList englishOnlyWords, noRowWords;
};

// ciKeys: every headword of ci; englishOnly: those whose row has no Chinese
// explanation.
CommonWordExplanations measureCommonWordExplanations(
    const QList<FrequencyWord> &commonest, const QSet<QString> &ciKeys, const QSet<QString> &englishOnly);
void printCommonWordExplanations(const CommonWordExplanations &m, int listSize, QTextStream &out);
// The disagreement file's lines for the words that lack a Chinese explanation.
QStringList commonWordExplanationLines(const CommonWordExplanations &m);

} // namespace mirulan::data
