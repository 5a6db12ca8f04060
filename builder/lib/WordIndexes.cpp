/*
 * Builds the rows of three word lookup tables in memory, then writes them to a database or hashes
 * them. The constructor first ranks the words by how often they occur, then gives each pinyin and
 * English row the number kind * kKindStep + word rank. Sorted by key and that number, better kinds
 * of match come first and commoner words lead within a kind. This holds only while kKindStep is
 * larger than the number of distinct words. write and fingerprint just read the finished rows.
 */
#include "WordIndexes.h"

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include "AppError.h"
#include "WordIndexKeys.h"

#include <QCryptographicHash>
#include <QSet>
#include <algorithm>

namespace mirulan::data {

using namespace wordindex;

// simplified() turns tabs, a CR and repeated spaces into single spaces before the split. Lines
// without a whole number in second place are skipped, and a word listed twice keeps its larger
// count.
QHash<QString, qint64> parseWordCounts(const QByteArray &dictionary)
{
    QHash<QString, qint64> counts;
    for (const QByteArray &line : dictionary.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 2)
            continue;
        bool ok = false;
        const qint64 count = fields[1].toLongLong(&ok);
        if (!ok)
            continue;
        qint64 &stored = counts[QString::fromUtf8(fields[0])];
        stored = std::max(stored, count);
    }
    return counts;
}

namespace {
// Kinds of a row within one key, commonest use first.
enum PinyinKind { WholeReading = 0, Initials = 1 };
// The values are part of the stored rank, and the smaller one wins: a WholeGloss row of word rank
// 500 sorts before a GlossStart row of word rank 1.
enum EnglishKind { WholeGloss = 0, GlossStart = 1, WordOfGloss = 2 };

QStringList characters(const QString &word)
{
    // Going through UCS-4 keeps a character outside the BMP in one piece, so the list's size can
    // be compared with the number of syllables.
    QStringList list;
    for (const char32_t cp : word.toUcs4())
        list.append(QString::fromUcs4(&cp, 1));
    return list;
}

// "zhōng guó" as ci_pinyin's reading ("zhong1 guo2"); empty when a syllable is no pinyin.
QString numberedReading(const QStringList &marked)
{
    QStringList syllables;
    for (const QString &s : marked) {
        const QString numbered = numberedSyllable(s);
        if (numbered.isEmpty())
            return {};
        syllables.append(numbered);
    }
    return syllables.join(QLatin1Char(' '));
}

// A gloss without its parenthesised remarks ("(coll.) school" -> " school").
QString withoutRemarks(const QString &gloss)
{
    QString out;
    // The depth lets remarks nest: "(coll. (dated)) school" goes 1, 2, 1, 0 and leaves " school".
    int depth = 0;
    for (const QChar c : gloss) {
        if (c == u'(')
            ++depth;
        else if (c == u')' && depth > 0)
            --depth;
        else if (depth == 0)
            out += c;
    }
    return out;
}

void sortRows(QList<WordIndexes::Row> &rows)
{
    std::sort(rows.begin(), rows.end(), [](const WordIndexes::Row &a, const WordIndexes::Row &b) {
        return a.key != b.key ? a.key < b.key : a.rank < b.rank;
    });
}

void execute(sqlite3 *db, const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        // The message is copied before sqlite3_free releases the engine's buffer. The buffer may
        // be null, which sqlite3_free accepts.
        const QString message = QString::fromUtf8(error ? error : sqlite3_errmsg(db));
        sqlite3_free(error);
        throw AppError(message);
    }
}

// The caller owns the statement and has to finalize it.
sqlite3_stmt *prepare(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        throw AppError(QString::fromUtf8(sqlite3_errmsg(db)));
    return stmt;
}

void bindText(sqlite3_stmt *stmt, int index, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes the engine copy the bytes, since utf8 is gone when this function
    // returns.
    sqlite3_bind_text(stmt, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

void run(sqlite3 *db, sqlite3_stmt *stmt)
{
    const int rc = sqlite3_step(stmt);
    // The reset comes before the check so that the statement can take the next row. It keeps the
    // old bindings, so each row has to bind all its parameters again.
    sqlite3_reset(stmt);
    if (rc != SQLITE_DONE)
        throw AppError(QString::fromUtf8(sqlite3_errmsg(db)));
}
} // namespace

WordIndexes::WordIndexes(const QStringList &ciWords, const QHash<QString, QStringList> &readings,
    const std::function<QString(const QString &ch)> &mainReading, const QList<CedictEntry> &cedict,
    const QHash<QString, qint64> &counts)
{
    // The words in frequency order, the first row of a word deciding a tie.
    QStringList distinct;
    QHash<QString, qsizetype> firstRow;
    for (qsizetype i = 0; i < ciWords.size(); ++i)
        if (!firstRow.contains(ciWords[i])) {
            firstRow.insert(ciWords[i], i);
            distinct.append(ciWords[i]);
        }
    // A stable sort keeps stored order between equal counts: A 50, B 90, C 50 become B, A, C with
    // ranks 1, 2, 3. Words without a count have 0 and follow those that have one.
    std::stable_sort(distinct.begin(), distinct.end(),
        [&counts](const QString &a, const QString &b) { return counts.value(a) > counts.value(b); });
    QHash<QString, qint64> order;
    order.reserve(distinct.size());
    for (qsizetype i = 0; i < distinct.size(); ++i)
        order.insert(distinct[i], i + 1);
    // This runs over the stored rows, not the distinct words, so repeated rows of a word share its
    // rank. Words without a count get no row here, though they still have a place in the other two
    // indexes.
    for (qsizetype i = 0; i < ciWords.size(); ++i)
        if (counts.value(ciWords[i]) > 0)
            m_ranks.append({i + 1, order.value(ciWords[i])});

    for (const QString &word : std::as_const(distinct)) {
        const QStringList chars = characters(word);
        QStringList marked = readings.value(word);
        // A given reading counts only with exactly one syllable per character; otherwise the whole
        // word is read character by character.
        if (marked.size() != chars.size()) {
            marked.clear();
            for (const QString &ch : chars)
                marked.append(mainReading ? mainReading(ch) : QString());
        }
        const QString reading = numberedReading(marked);
        if (reading.isEmpty())
            continue;
        ++m_pinyinWords;
        const QStringList syllables = reading.split(QLatin1Char(' '));
        QString joined, initials;
        for (const QString &s : syllables) {
            // The last character of a syllable is its tone digit: "zhong1 guo2" gives the keys
            // "zhongguo" and "zg".
            joined += s.chopped(1);
            initials += s.front();
        }
        const qint64 rank = order.value(word);
        m_pinyin.append({joined, WholeReading * kKindStep + rank, word, reading});
        if (syllables.size() >= 2)
            m_pinyin.append({initials, Initials * kKindStep + rank, word, reading});
    }
    sortRows(m_pinyin);

    // Each term of a word once, with its best kind.
    QHash<QString, QHash<QString, int>> kindOf; // word -> term -> kind
    for (const CedictEntry &entry : cedict) {
        if (!order.contains(entry.word))
            continue;
        // The reference stays valid because nothing is inserted into kindOf until this entry is
        // done. Several entries of one word add to the same terms.
        QHash<QString, int> &terms = kindOf[entry.word];
        auto note = [&terms](const QString &term, int kind) {
            if (term.isEmpty())
                return;
            const auto it = terms.find(term);
            if (it == terms.end())
                terms.insert(term, kind);
            else
                *it = std::min(*it, kind);
        };
        for (const QString &gloss : entry.glosses) {
            // "CL:個|个[ge4]" names the measure word, no meaning.
            if (gloss.startsWith(QLatin1String("CL:")))
                continue;
            // A remark in brackets ("school (of thought)") makes the gloss
            // one that starts with the term, no longer the term itself.
            const QStringList all = wordindex::englishWords(gloss);
            const QStringList core = wordindex::englishWords(withoutRemarks(gloss));
            // If "school (of thought)" splits into school, of and thought, the full phrase is
            // noted as WholeGloss and "school" as GlossStart. The later WordOfGloss note for
            // "school" does not replace the better kind.
            if (!all.isEmpty())
                note(all.join(QLatin1Char(' ')), WholeGloss);
            // A gloss that is all remark has no core words, and front() needs a list that is not
            // empty.
            if (!core.isEmpty()) {
                note(core.join(QLatin1Char(' ')), GlossStart);
                note(core.front(), GlossStart);
            }
            for (const QString &w : all)
                note(w, WordOfGloss);
        }
    }
    for (auto it = kindOf.cbegin(); it != kindOf.cend(); ++it) {
        const qint64 rank = order.value(it.key());
        for (auto term = it->cbegin(); term != it->cend(); ++term)
            m_english.append({term.key(), term.value() * kKindStep + rank, it.key(), {}});
        // Adds 0 or 1: a word whose glosses were all skipped has an entry in kindOf but no terms.
        m_englishWords += !it->isEmpty();
    }
    // QHash gives its entries in no fixed order, so this sort is also what makes the fingerprint
    // repeatable.
    sortRows(m_english);
}

void WordIndexes::write(sqlite3 *db) const
{
    // Old tables are dropped first, so the step can be repeated on the same database. The primary
    // keys hold one key's rows in rank order, and a repeated pair of key and rank would make the
    // insert fail.
    execute(db,
        "DROP TABLE IF EXISTS ci_pinyin; DROP TABLE IF EXISTS ci_english; DROP TABLE IF EXISTS ci_rank;"
        "CREATE TABLE ci_pinyin (key TEXT, rank INTEGER, word TEXT, reading TEXT, PRIMARY KEY (key, rank))"
        " WITHOUT ROWID;"
        "CREATE TABLE ci_english (term TEXT, rank INTEGER, word TEXT, PRIMARY KEY (term, rank)) WITHOUT ROWID;"
        "CREATE TABLE ci_rank (rowid INTEGER PRIMARY KEY, rank INTEGER);");
    sqlite3_stmt *pinyin = prepare(db, "INSERT INTO ci_pinyin VALUES (?1, ?2, ?3, ?4)");
    sqlite3_stmt *english = prepare(db, "INSERT INTO ci_english VALUES (?1, ?2, ?3)");
    sqlite3_stmt *rank = prepare(db, "INSERT INTO ci_rank VALUES (?1, ?2)");
    try {
        for (const Row &r : m_pinyin) {
            bindText(pinyin, 1, r.key);
            sqlite3_bind_int64(pinyin, 2, r.rank);
            bindText(pinyin, 3, r.word);
            bindText(pinyin, 4, r.reading);
            run(db, pinyin);
        }
        for (const Row &r : m_english) {
            bindText(english, 1, r.key);
            sqlite3_bind_int64(english, 2, r.rank);
            bindText(english, 3, r.word);
            run(db, english);
        }
        for (const auto &[rowid, value] : m_ranks) {
            sqlite3_bind_int64(rank, 1, rowid);
            sqlite3_bind_int64(rank, 2, value);
            run(db, rank);
        }
    } catch (...) {
        for (sqlite3_stmt *s : {pinyin, english, rank})
            sqlite3_finalize(s);
        // The error goes on to the caller, who holds the transaction; nothing is rolled back here.
        throw;
    }
    for (sqlite3_stmt *s : {pinyin, english, rank})
        sqlite3_finalize(s);
}

QByteArray WordIndexes::fingerprint() const
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The characters 1 and 2 mark the ends of fields and rows, so that "ab" + "c" and "a" + "bc"
    // do not hash alike. The order of the rows counts too.
    for (const QList<Row> *rows : {&m_pinyin, &m_english})
        for (const Row &r : *rows)
            hash.addData(
                (r.key + QChar(1) + QString::number(r.rank) + QChar(1) + r.word + QChar(1) + r.reading + QChar(2))
                    .toUtf8());
    for (const auto &[rowid, value] : m_ranks)
        hash.addData(QByteArray::number(rowid) + ':' + QByteArray::number(value) + ';');
    return hash.result();
}

} // namespace mirulan::data
