#pragma once

#include <QString>
#include <QStringList>

// The keys of the word window's pinyin and English indexes in data.db, made
// the same way by the builder (from the words' readings and CC-CEDICT's
// glosses) and by the search (from what the user typed).
//
//   ci_pinyin (key, rank, word, reading): key is a reading's toneless
//     syllables joined ("zhongguo", ü as "v") or, for words of two syllables
//     or more, their initials ("zg"); reading is the toned form
//     ("zhong1 guo2", neutral tone 5) the search checks tones and syllable
//     breaks against.
//   ci_english (term, rank, word): term is a gloss's words in lower case
//     joined by one space, or one of its words.
//   ci_rank (rowid, rank): the frequency rank of the ci row of that rowid
//     (1 the commonest word), for the rows jieba's dictionary counts.
//
// rank orders the rows of one key: its kind (ci_pinyin: a whole reading
// before initials; ci_english: whole gloss, gloss starting with the term,
// term elsewhere in a gloss) times kKindStep, plus the word's frequency rank
// (words no count ranks after all counted ones, in stored order).  The keys
// are the tables' primary keys, so a search is one range scan of an index.
namespace mirulan::wordindex {

inline constexpr char kPinyinTable[] = "ci_pinyin";
inline constexpr char kEnglishTable[] = "ci_english";
inline constexpr char kRankTable[] = "ci_rank";
inline constexpr qint64 kKindStep = qint64(1) << 24;

// A letter of pinyin without its tone mark and the tone the mark gave
// ("ǘ" -> 'v', 2; "ü" and "v" -> 'v', 0; "A" -> 'a', 0); letter 0 when c is
// no letter of pinyin.
struct PlainLetter {
    char16_t letter = 0;
    int tone = 0;
};
PlainLetter plainLetter(QChar c);

// One tone-marked syllable ("zhōng", "lǜ", "r") -> "zhong1", "lv4", "r5";
// empty when it holds anything but pinyin letters.
QString numberedSyllable(const QString &marked);

// The words of an English text, lower case, in order: runs of ASCII letters.
// A bracket's content ("[ge4]") is no word of the text.
QStringList englishWords(QStringView text);

} // namespace mirulan::wordindex
