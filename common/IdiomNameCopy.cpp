/*
 * Packs the names of cy into blocks of length-prefixed GBK and reads them back. write() rebuilds
 * the whole table inside one savepoint. For reading, openBlocks() puts the blocks on a query, and
 * Block::load() then takes each current row together with the number of names in the blocks before
 * it, which is how a gap shows up. Names that GBK cannot carry unchanged are kept a second time as
 * UTF-8, and Block::name() prefers that form.
 */
#include "IdiomNameCopy.h"

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include "AppError.h"
#include "Gbk.h"
#include "SqlWriting.h"

#include <QtEndian>
#include <algorithm>
#include <limits>

namespace mirulan::namecopy {

namespace {

constexpr qsizetype kBlockBytes = 64 * 1024;
// Marks the long form, so 254 is the longest length held in one byte: 254 is stored as FE, 300 as
// FF 2C 01 00 00.
constexpr unsigned char kLongName = 255;
constexpr char kColumns[] = "first_row, rows, names, stored";

// Reads a little-endian 32-bit length at `at`, moving past it; false past the end.
bool readLength32(QByteArrayView from, qsizetype &at, quint32 &length)
{
    if (from.size() - at < qsizetype(sizeof length))
        return false;
    length = qFromLittleEndian<quint32>(from.data() + at);
    at += sizeof length;
    return true;
}

void damaged(const DictQuery &query)
{
    throw AppError(QStringLiteral("The packed copy of the idiom names is damaged (block %1).")
                       .arg(query.integer(QStringLiteral("rowid"))));
}

} // namespace

void write(sqlite3 *db, int maxRowsPerBlock)
{
    using namespace sqlwriting;
    maxRowsPerBlock = std::max(1, maxRowsPerBlock);
    inSavepoint(db, "idiom_names", [&] {
        execute(db, "DROP TABLE IF EXISTS cy_names");
        execute(db, "CREATE TABLE cy_names (first_row INTEGER, rows INTEGER, names BLOB, stored BLOB)");
        const Statement rows = prepare(db, "SELECT name FROM cy ORDER BY rowid");
        const Statement insert
            = prepare(db, "INSERT INTO cy_names (first_row, rows, names, stored) VALUES (?1, ?2, ?3, ?4)");
        QByteArray names, stored;
        qint64 firstRow = 0;
        int count = 0;
        const auto flush = [&] {
            if (count == 0)
                return;
            sqlite3_bind_int64(insert.get(), 1, firstRow);
            sqlite3_bind_int64(insert.get(), 2, count);
            // SQLITE_STATIC makes SQLite use these buffers in place, so they may be cleared only
            // after run() has executed the insert.
            sqlite3_bind_blob(insert.get(), 3, names.constData(), int(names.size()), SQLITE_STATIC);
            sqlite3_bind_blob(insert.get(), 4, stored.constData(), int(stored.size()), SQLITE_STATIC);
            run(db, insert.get());
            firstRow += count;
            count = 0;
            names.clear();
            stored.clear();
        };
        int rc;
        while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
            // The view points into SQLite's own memory and ends with the next step, so both forms
            // are copied out within this pass.
            const QByteArrayView utf8(reinterpret_cast<const char *>(sqlite3_column_text(rows.get(), 0)),
                sqlite3_column_bytes(rows.get(), 0));
            const QString name = QString::fromUtf8(utf8);
            const QByteArray gbk = gbk::encode(name);
            if (gbk.size() < kLongName) {
                names.append(char(gbk.size()));
            } else {
                names.append(char(kLongName));
                appendUint32(names, gbk.size());
            }
            names.append(gbk);
            // count is still this name's index within the block here, since it is incremented only
            // below.
            if (gbk::decode(gbk) != name) {
                appendUint32(stored, count);
                appendUint32(stored, utf8.size());
                stored.append(utf8);
            }
            // Tested after appending, so a block can exceed 64 KB by part of its last name, and a
            // name is never split.
            if (++count == maxRowsPerBlock || names.size() >= kBlockBytes)
                flush();
        }
        // An error ends the loop too; the last partial block is written only after a complete
        // walk.
        if (rc != SQLITE_DONE)
            throw AppError(QString::fromUtf8(sqlite3_errmsg(db)));
        flush();
    });
}

bool openBlocks(DictQuery &query)
{
    if (!query.hasTable(kTable))
        return false;
    query.openRowRangeOf(kTable, kColumns, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
    return true;
}

void Block::load(const DictQuery &query, qint64 firstRow)
{
    const qint64 rows = query.integer(QStringLiteral("rows"));
    if (query.integer(QStringLiteral("first_row")) != firstRow || rows <= 0)
        damaged(query);
    m_names = query.bytes(QStringLiteral("names"));
    m_begins.clear();
    m_lengths.clear();
    m_stored.clear();
    const qsizetype size = m_names.size();
    qsizetype at = 0;
    // Stops at whichever runs out first, bytes or rows; the check after the loop demands both.
    // With rows = 2, the bytes 02 a b 01 c give begins 1 and 4, lengths 2 and 1, and end at 5.
    while (at < size && qint64(m_begins.size()) < rows) {
        quint32 length = static_cast<unsigned char>(m_names[at++]);
        if (length == kLongName && !readLength32(m_names, at, length))
            damaged(query);
        if (size - at < qsizetype(length))
            damaged(query);
        m_begins.push_back(quint32(at));
        m_lengths.push_back(length);
        at += length;
    }
    if (at != size || qint64(m_begins.size()) != rows)
        damaged(query);

    const QByteArrayView stored = query.view(QStringLiteral("stored"));
    at = 0;
    while (at < stored.size()) {
        quint32 row = 0;
        quint32 length = 0;
        // Row numbers must strictly ascend, because name() finds them by binary search.
        if (!readLength32(stored, at, row) || !readLength32(stored, at, length)
            || stored.size() - at < qsizetype(length) || qint64(row) >= rows
            || (!m_stored.empty() && qint64(row) <= m_stored.back().row))
            damaged(query);
        m_stored.push_back({qint64(row), stored.sliced(at, length).toByteArray()});
        at += length;
    }
}

QString Block::name(qint64 row) const
{
    const auto stored
        = std::lower_bound(m_stored.begin(), m_stored.end(), row, [](const Stored &s, qint64 r) { return s.row < r; });
    if (stored != m_stored.end() && stored->row == row)
        return QString::fromUtf8(stored->utf8);
    return gbk::decode(gbk(row));
}

} // namespace mirulan::namecopy
