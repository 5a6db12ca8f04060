#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace mirulan::data {

// The words in which a character is read a given way (边 bian: 前边, 后边),
// commonest first: what an entry can show for a reading its source gives no
// senses for, as the neutral tones inside words and readings of a few words.
class WordsByReading {
public:
    // sure, others: word -> one syllable per character, the readings two
    // sources agree on and the others, which count only for a reading the
    // sure ones give no word for; counts: how often a word occurs (jieba's
    // dictionary), words without a count last.
    WordsByReading(const QHash<QString, QStringList> &sure, const QHash<QString, QStringList> &others,
        const QHash<QString, qint64> &counts);

    // At most max words of two to four characters, by count, then shorter,
    // then in code point order.
    QStringList words(const QString &ch, const QString &reading, int max) const;

private:
    QHash<QString, QStringList> m_words; // "边\tbian" -> words, in the order given out
};

// The counts of a segmenter dictionary ("word count tag" lines, as jieba's dict.txt).
QHash<QString, qint64> segmenterCounts(const QByteArray &dictionary);

} // namespace mirulan::data
