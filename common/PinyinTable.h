#pragma once

#include "WordReadings.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <functional>
#include <memory>
#include <optional>

namespace mirulan {

// The character-to-pinyin table (data7.dat): entries " " + character + pinyin,
// the pinyin running to the next space.  A character has an entry when a space
// followed by it occurs in the text; its pinyin is read from the first such
// occurrence, within the 15 GBK bytes that start at the character (so a pinyin
// longer than 12 bytes reads as empty).
//
// Looking a character up scans the table from its start; annotating a whole
// entry that way costs text length × table length.  The table is therefore
// indexed once per table text: one pass records, for every character, the
// result of its first occurrence, so every lookup after that is constant time
// and gives exactly what the scan gives.
class PinyinTable {
public:
    PinyinTable() = default;
    explicit PinyinTable(QByteArray gbkTable);

    // The table over lists::pinyinTable; re-indexed whenever that text
    // changes; it reads words with the program's word readings (data9.dat).
    static const PinyinTable &program();

    // Annotation reads a character with the reading of the longest known
    // word it stands in (null or empty: every character alone).
    void setWordReadings(std::shared_ptr<const WordReadings> words) { m_words = std::move(words); }

    const QByteArray &text() const { return m_text; }
    bool isEmpty() const { return m_text.isEmpty(); }

    // ch: one character (a surrogate pair counts as one).  No entry: nullopt;
    // an entry whose pinyin does not fit the window: an empty string.
    std::optional<QString> pinyin(QStringView ch) const;
    bool hasEntry(QStringView ch) const { return pinyin(ch).has_value(); }

    // Whether " " + text occurs in the table (on character boundaries).
    bool containsAfterSpace(QStringView text) const;

    // Every character of text followed by its pinyin; carriage returns, spaces
    // and characters without an entry pass through unchanged.  A character
    // inside a known word takes its syllable of the longest such word (the
    // earlier one where two are as long), else the table's pinyin; the cost
    // grows with the text's length only.  `between` runs between two
    // characters (the pane lets pending events through there).
    QString annotate(QStringView text, const std::function<void()> &between = {}) const;

private:
    QByteArray m_text;
    // UTF-16 code unit of a character -> index into m_pinyins + 1 (0: no entry).
    std::shared_ptr<const QList<quint32>> m_index;
    QList<QString> m_pinyins;
    std::shared_ptr<const WordReadings> m_words;
};

// The lookup the index stands for, straight from the table text: the reference
// for tests and benchmarks.
std::optional<QString> scanPinyin(QByteArrayView gbkTable, QStringView ch);
QString scanAnnotate(QByteArrayView gbkTable, QStringView text);

} // namespace mirulan
