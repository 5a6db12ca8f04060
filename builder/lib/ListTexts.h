#pragma once

#include "CharacterTable.h"
#include "Sources.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

// The plain GBK texts of the eight list files, shaped for their readers:
// every entry lies within the byte window its reader takes, and every reader
// finds an entry by its first occurrence, so each character stands once.
namespace mirulan::data::lists {

// Reader bounds.
inline constexpr int kRadicalLineBytes = 1500; // after "部]", up to the CR LF
inline constexpr int kRadicalWalkChars = 20000; // UTF-16, from the first line's LF
inline constexpr int kRadicalWalkLines = 192;
inline constexpr int kStrokeOrderWindow = 50;
inline constexpr int kStrokeCountWindow = 20;
inline constexpr int kPinyinWindow = 15; // from the character
inline constexpr int kWubiWindow = 6;
inline constexpr int kAnswerBudget = 20; // 20 - L bytes after "~"

// Characters in the order in which lists prefer them: the GB2312 levels 1
// and 2 first, then the other characters of the 2013 standard list, then the
// first source's, then the rest, each in GBK order.  The radical list keeps
// the first ones where its readers' bounds leave no room for all.
QList<const CharacterFacts *> commonFirst(const CharacterTable &table);

QByteArray strokeCounts(const QList<const CharacterFacts *> &chars); // data8: "中 4 "
QByteArray strokeOrders(const QList<const CharacterFacts *> &chars); // data2: "中2512 "
QByteArray wubiCodes(const QList<const CharacterFacts *> &chars); // data5: "中khk "
QByteArray pinyinTable(const QList<const CharacterFacts *> &chars); // data7: " 中zhōng"
QByteArray pinyinIndex(const QList<const CharacterFacts *> &chars);
// data9: "地区 dì qū" lines, sorted by word so the file never depends on
// the order of a hash; words or syllables GBK cannot hold are left out.
QByteArray wordReadings(const QHash<QString, QStringList> &readings); // data6: "[a](ā)啊…[ai]…["

// data10: the codes of the characters GBK lacks, which the GBK lists cannot
// hold: UTF-8 lines "𰻞<TAB>辶<TAB>57<TAB>pwgd<TAB>4525…", in code point
// order.  Its reader has no byte windows: 𰻞's 57 strokes are all shown.
QByteArray outsideGbkCodes(const CharacterTable &table);

struct RadicalListResult {
    QByteArray text;
    int listed = 0; // characters on the lines
    int skipped = 0; // left out to stay within the readers' bounds
};
// data1: "[氵部](0)氵(2)汁…" one line per label of the filing.
RadicalListResult radicalList(const QList<const CharacterFacts *> &chars, const RadicalFiling &filing);

// data3/data4: "word~answer" lines.  Words are listed shortest first (the
// reader's search is not anchored, so "高~" must come before "提高~"); the
// answer keeps as many whole words as fit the reader's 20 - L bytes; a word
// with no answer that fits gets no line.
struct Relation {
    QString word;
    QStringList answers;
};
QByteArray relationList(const QList<Relation> &relations);
// The answer for a word: whole answers separated by spaces within 20 - L - 2
// bytes (the CR LF must lie within the window too).
QByteArray fitAnswer(const QString &word, const QStringList &answers);

QList<Relation> synonymRelations(const QList<QStringList> &groups);
QList<Relation> antonymRelations(const QList<std::pair<QString, QString>> &pairs);

} // namespace mirulan::data::lists
