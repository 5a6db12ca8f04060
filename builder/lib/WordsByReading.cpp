/*
 * Indexes words by a character together with its reading, so that a lookup only takes the front of
 * a finished list. The constructor does all the work: it splits the first source's words into
 * keys, lets the second fill the keys still free, and then sorts each list by count.
 * segmenterCounts turns a dictionary text into a count table of the type the constructor takes.
 */
#include "WordsByReading.h"

#include <algorithm>

namespace mirulan::data {

namespace {
void addWords(const QHash<QString, QStringList> &readings, QHash<QString, QStringList> &into)
{
    for (auto it = readings.cbegin(); it != readings.cend(); ++it) {
        const QString &word = it.key();
        // Sizes are UTF-16 units: a two-character word with one character beyond U+FFFF has size 3
        // against two syllables and is left out.
        if (word.size() < 2 || word.size() > 4 || it.value().size() != word.size())
            continue;
        for (qsizetype i = 0; i < word.size(); ++i) {
            QStringList &list = into[word.mid(i, 1) + u'\t' + it.value().at(i)];
            // A doubled word such as 天天 (tiān tiān) meets the same key twice but is listed once.
            if (!list.contains(word))
                list.append(word);
        }
    }
}
} // namespace

WordsByReading::WordsByReading(const QHash<QString, QStringList> &sure, const QHash<QString, QStringList> &others,
    const QHash<QString, qint64> &counts)
{
    addWords(sure, m_words);
    // Collected apart, since adding straight to m_words would mix these words into lists the first
    // source already filled.
    QHash<QString, QStringList> more;
    addWords(others, more);
    for (auto it = more.cbegin(); it != more.cend(); ++it)
        if (!m_words.contains(it.key()))
            m_words.insert(it.key(), it.value());
    for (QStringList &list : m_words)
        std::sort(list.begin(), list.end(), [&counts](const QString &a, const QString &b) {
            // The default of -1 puts a word without a count behind one counted 0.
            const qint64 ca = counts.value(a, -1), cb = counts.value(b, -1);
            if (ca != cb)
                return ca > cb;
            if (a.size() != b.size())
                return a.size() < b.size();
            return a < b;
        });
}

QHash<QString, qint64> segmenterCounts(const QByteArray &dictionary)
{
    QHash<QString, qint64> counts;
    for (const QByteArray &line : dictionary.split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        // A count that is not a number is stored as 0, and a repeated word keeps its last count.
        if (f.size() >= 2)
            counts.insert(QString::fromUtf8(f[0]), f[1].toLongLong());
    }
    return counts;
}

QStringList WordsByReading::words(const QString &ch, const QString &reading, int max) const
{
    return m_words.value(ch + u'\t' + reading).mid(0, max);
}

} // namespace mirulan::data
