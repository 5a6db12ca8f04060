#pragma once

#include "CharacterTable.h"
#include "Sources.h"

#include <QList>
#include <QString>
#include <map>

// The rows of the database tables, cleaned and in the source's order.
namespace mirulan::data {

struct TextRow {
    QString key;
    QString text;
};

// zi: one row per character: the first source's characters in its order
// (a character it lists twice gets one row with both entries), then the GBK
// characters that only Unihan knows, in code point order.
QList<TextRow> ziRows(const CharacterTable &table, const XinhuaSource *xinhua,
                      const std::map<char32_t, UnihanCharacter> &unihan);

struct WordStats {
    int merged = 0;        // duplicates folded into their first row
    int withoutText = 0;   // dropped: no explanation
    int lostCharacter = 0; // dropped: the headword lost a character
};
// ci: duplicates merged into the first row, words without explanation or with
// a lost character dropped, stray quotes removed.
QList<TextRow> ciRows(const QList<WordEntry> &words, WordStats *stats = nullptr);

struct IdiomRow {
    QString name, py, nr, cc, lz;
};
QList<IdiomRow> cyRows(const QList<IdiomEntry> &idioms);

// xhy: "first part——second part".
QStringList xhyRows(const QList<SayingEntry> &sayings);

} // namespace mirulan::data
