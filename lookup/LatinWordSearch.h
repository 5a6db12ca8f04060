#pragma once

#include "Database.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace mirulan {

// What an input of Latin letters asks the word window for: words by their
// pinyin ("zhongguo", "zhong guo", "zhong1guo2", "zhōngguó", "zg") or by
// their English gloss ("school").
struct LatinInput {
    // The letters read as pinyin: lower case, tone marks off, "ü" as "v",
    // breaks and tone digits gone ("zhong1 guo2" -> "zhongguo"); empty when
    // the input is no pinyin.
    QString pinyinKey;
    // Where the user broke syllables (a space, an apostrophe, a hyphen, a
    // tone digit): offsets into pinyinKey.
    QList<int> breaks;
    // A tone the user gave: the letter (offset into pinyinKey) of the
    // syllable that has it, and the tone (1-4, 5 the neutral tone).
    struct Tone {
        int letter;
        int tone;
        bool operator==(const Tone &) const = default;
    };
    QList<Tone> tones;
    // The English words, lower case, joined by one space; empty when the
    // input is not English.
    QString englishTerm;

    bool operator==(const LatinInput &) const = default;
};

// Whether an input is the Latin case: at least one letter, and only ASCII or
// pinyin letters.  Anything with a Chinese character is searched as the
// match modes say.
bool isLatinInput(const QString &input);
LatinInput parseLatinInput(const QString &input);

// Whether a reading of the pinyin index ("xi1 an1") has the syllable breaks
// and tones the input asks for.
bool readingFits(const LatinInput &input, const QString &reading);

// The words of the pinyin and English indexes for an input: pinyin matches
// first, then English ones, each word once, each list in its stored rank.
// Empty when the file has no such indexes.  Throws AppError when the
// database fails.
QStringList findLatinWords(DictQuery &query, const LatinInput &input);

} // namespace mirulan
