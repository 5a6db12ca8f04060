#pragma once

#include "Sources.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

struct sqlite3;

// The word window's indexes of data.db (see WordIndexKeys.h): the words by
// pinyin and by English gloss, and the frequency rank of every ci row.
namespace mirulan::data {

// jieba's dictionary ("word count tag" lines) -> how often each word occurs.
QHash<QString, qint64> parseWordCounts(const QByteArray &dictionary);

class WordIndexes {
public:
    // ciWords: the words of ci in stored order (row n has rowid n + 1).
    // readings: a word's tone-marked syllables, one per character, where the
    // builder chose them (data9's words); every other word reads with its
    // characters' first readings (mainReadings), and a word with a character
    // of no reading is not in the pinyin index.  counts: jieba's.
    WordIndexes(const QStringList &ciWords, const QHash<QString, QStringList> &readings,
        const std::function<QString(const QString &ch)> &mainReading, const QList<CedictEntry> &cedict,
        const QHash<QString, qint64> &counts);

    // Creates and fills the three tables on an open, writable connection
    // inside its transaction.  Throws AppError with the engine's message.
    void write(sqlite3 *db) const;

    int pinyinWordCount() const { return m_pinyinWords; } // words with a reading in the index
    int englishWordCount() const { return m_englishWords; } // words with an English gloss in the index
    int rankedRows() const { return static_cast<int>(m_ranks.size()); }
    // Everything the tables hold, for the database's encryption seed.
    QByteArray fingerprint() const;

    struct Row {
        QString key;
        qint64 rank;
        QString word;
        QString reading; // ci_pinyin only
    };
    const QList<Row> &pinyinRows() const { return m_pinyin; }
    const QList<Row> &englishRows() const { return m_english; }

private:
    QList<Row> m_pinyin;
    QList<Row> m_english;
    QList<std::pair<qint64, qint64>> m_ranks; // rowid, rank
    int m_pinyinWords = 0;
    int m_englishWords = 0;
};

} // namespace mirulan::data
