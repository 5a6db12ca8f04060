/*
 * Packs the rows of ci into blocks of headwords and still-masked explanations, and reads them back
 * for substring search. write() fills two tables together, one with the blocks and one with only
 * their positions. readPlaces() checks that the positions run on without a gap from row 0, and
 * openBlocks() opens a rowid range of blocks. BlockReader::load() then has to run on the query's
 * current block before matchingRows() or headword() can answer for it. The needle given to
 * matchingRows() must come from maskedNeedle(), because the text is compared without being
 * decoded.
 */
#include "ExplanationSearchCopy.h"

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include "AppError.h"
#include "SqlWriting.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <limits>

namespace mirulan::searchcopy {

namespace {

// Tested after a whole row has been appended, so a block may run past this size by part of its
// last row, and no row is split between two blocks.
constexpr qsizetype kBlockBytes = 64 * 1024;

constexpr char kColumns[] = "first_row, rows, headword_ends, headwords, explanation_ends, explanations";

// Decodes the cumulative ends and checks them against the size of the data they divide, so that
// slicing by them stays in range. Equal neighbours are allowed and mean an empty part: ends 6, 6,
// 9 over 9 bytes describe rows of 6, 0 and 3 bytes, while a last end of 8 would be refused.
bool readEnds(QByteArrayView stored, qint64 rows, qsizetype size, std::vector<quint32> &ends)
{
    if (rows < 0 || stored.size() != rows * qsizetype(sizeof(quint32)))
        return false;
    ends.resize(size_t(rows));
    quint32 before = 0;
    for (qint64 i = 0; i < rows; ++i) {
        const quint32 end = qFromLittleEndian<quint32>(stored.data() + i * sizeof(quint32));
        if (end < before)
            return false;
        ends[size_t(i)] = before = end;
    }
    return rows == 0 ? size == 0 : before == size;
}

} // namespace

// Ordinals come from counting the rows read, not from ci's rowids, so gaps in the rowids leave no
// gaps in first_row. A limit below 1 is raised to 1.
void write(sqlite3 *db, int maxRowsPerBlock)
{
    using namespace sqlwriting;
    maxRowsPerBlock = std::max(1, maxRowsPerBlock);
    inSavepoint(db, "search_copy", [&] {
        execute(db, QByteArray("DROP TABLE IF EXISTS ") + kTable);
        execute(db, QByteArray("DROP TABLE IF EXISTS ") + kPlacesTable);
        execute(db, QByteArray("CREATE TABLE ") + kTable
                        + " (first_row INTEGER, rows INTEGER, headword_ends BLOB, headwords BLOB, explanation_ends BLOB, "
                          "explanations BLOB)");
        execute(db, QByteArray("CREATE TABLE ") + kPlacesTable + " (first_row INTEGER, rows INTEGER)");
        const Statement rows = prepare(db, "SELECT ciyu, jieshi FROM ci ORDER BY rowid");
        const Statement insert =
            prepare(db, QByteArray("INSERT INTO ") + kTable + " (" + kColumns + ") VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
        const Statement place =
            prepare(db, QByteArray("INSERT INTO ") + kPlacesTable + " (rowid, first_row, rows) VALUES (?1, ?2, ?3)");
        QByteArray headwords, headwordEnds, texts, textEnds;
        qint64 firstRow = 0, count = 0;
        const auto flush = [&] {
            if (count == 0)
                return;
            sqlite3_bind_int64(insert.get(), 1, firstRow);
            sqlite3_bind_int64(insert.get(), 2, count);
            int i = 3;
            // SQLITE_STATIC lets the engine use these buffers in place, so they may be cleared
            // only after run() has executed the insert.
            for (const QByteArray *part : {&headwordEnds, &headwords, &textEnds, &texts})
                sqlite3_bind_blob(insert.get(), i++, part->constData(), int(part->size()), SQLITE_STATIC);
            run(db, insert.get());
            // Has to be read straight after the block's insert. Giving the place the same rowid as
            // its block lets a range of places serve directly as a range for openBlocks().
            sqlite3_bind_int64(place.get(), 1, sqlite3_last_insert_rowid(db));
            sqlite3_bind_int64(place.get(), 2, firstRow);
            sqlite3_bind_int64(place.get(), 3, count);
            run(db, place.get());
            firstRow += count;
            count = 0;
            for (QByteArray *part : {&headwordEnds, &headwords, &textEnds, &texts})
                part->clear();
        };
        int rc;
        while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
            headwords.append(reinterpret_cast<const char *>(sqlite3_column_text(rows.get(), 0)),
                             sqlite3_column_bytes(rows.get(), 0));
            // A trailing odd byte holds no code unit and is read as nothing.
            const auto *text = static_cast<const char *>(sqlite3_column_blob(rows.get(), 1));
            texts.append(text, sqlite3_column_bytes(rows.get(), 1) & ~1);
            // Ends are taken after the append and count from the start of the block: headwords of
            // 6 and 3 bytes record 6 and 9. Explanations are halved into code units, so 10 and 4
            // bytes record 5 and 7.
            appendUint32(headwordEnds, headwords.size());
            appendUint32(textEnds, texts.size() / 2);
            if (++count == maxRowsPerBlock || texts.size() >= kBlockBytes)
                flush();
        }
        // A failed read also ends the loop; without this test it would pass for the end of the
        // table and leave a copy that lacks rows.
        if (rc != SQLITE_DONE)
            throw AppError(QString::fromUtf8(sqlite3_errmsg(db)));
        // Writes the last, partly filled block; does nothing if the loop has just flushed or ci is
        // empty.
        flush();
    });
}

// An empty places table gives an empty vector, not nullopt: the copy exists but holds no rows.
std::optional<std::vector<BlockPlace>> readPlaces(DictQuery &query)
{
    if (!query.hasTable(kTable) || !query.hasTable(kPlacesTable))
        return std::nullopt;
    std::vector<BlockPlace> places;
    qint64 next = 0;
    query.openRowRangeOf(kPlacesTable, "first_row, rows", std::numeric_limits<qint64>::min(),
                         std::numeric_limits<qint64>::max());
    for (; !query.eof(); query.next()) {
        const BlockPlace place{query.integer(QStringLiteral("rowid")), query.integer(QStringLiteral("first_row")),
                               query.integer(QStringLiteral("rows"))};
        // Each block must start where the one before it ended: after blocks of 1024 and 500 rows
        // the next first_row has to be 1524. A missing block would otherwise drop its rows from a
        // search unnoticed.
        if (place.firstRow != next || place.rows <= 0) {
            query.close();
            return std::nullopt;
        }
        next += place.rows;
        places.push_back(place);
    }
    query.close();
    return places;
}

void openBlocks(DictQuery &query, qint64 firstRowid, qint64 lastRowid)
{
    query.openRowRangeOf(kTable, kColumns, firstRowid, lastRowid);
}

// XOR with one fixed mask keeps equality, so masked units match exactly where the plain ones do.
// With low 0x12 and high 0x34 the mask is 0x3412, and U+4E00 becomes 0x7A12.
QString maskedNeedle(const JieshiMasks &masks, QStringView needle)
{
    // Each stored pair is a code unit, low byte first, XOR-ed with the masks.
    const char16_t mask = char16_t(masks.low | (masks.high << 8));
    QString masked(needle.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < needle.size(); ++i)
        masked[i] = QChar(char16_t(needle[i].unicode() ^ mask));
    return masked;
}

// The headwords stay a view into the query's row while the ends and the text are copied. After a
// throw the members may mix two blocks, so the reader must be loaded again before use.
void BlockReader::load(const DictQuery &query)
{
    m_firstRow = query.integer(QStringLiteral("first_row"));
    const qint64 rows = query.integer(QStringLiteral("rows"));
    m_headwords = query.view(QStringLiteral("headwords"));
    const QByteArrayView text = query.view(QStringLiteral("explanations"));
    if (text.size() % 2 != 0 || !readEnds(query.view(QStringLiteral("headword_ends")), rows, m_headwords.size(), m_headwordEnds)
        || !readEnds(query.view(QStringLiteral("explanation_ends")), rows, text.size() / 2, m_textEnds))
        throw AppError(QStringLiteral("The search copy of the explanations is damaged (block %1).")
                           .arg(query.integer(QStringLiteral("rowid"))));
    // A copy, so that the code units are aligned (the engine's buffer need
    // not be); little-endian hosts read the stored pairs as they are.
    m_text.resize(text.size() / 2);
    if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        std::memcpy(m_text.data(), text.data(), size_t(text.size()));
    } else {
        const auto *src = reinterpret_cast<const uchar *>(text.data());
        for (qsizetype i = 0; i < m_text.size(); ++i)
            m_text[i] = QChar(char16_t(src[2 * i] | (src[2 * i + 1] << 8)));
    }
}

// Appends to rows without clearing it. A wanted count below 0 counts as 0, and one above the
// block's size is cut to it.
void BlockReader::matchingRows(QStringView masked, qint64 wanted, std::vector<int> &rows) const
{
    const int n = int(std::clamp<qint64>(wanted, 0, this->rows()));
    if (n == 0)
        return;
    if (masked.isEmpty()) {
        for (int r = 0; r < n; ++r)
            rows.push_back(r);
        return;
    }
    // The first code unit is looked for over the whole block at once (Qt's
    // vectorised search), the rest compared where it is found; a match is
    // then placed in its row by the rows' ends.
    const qsizetype end = m_textEnds[size_t(n - 1)];
    const QStringView text = QStringView(m_text).first(end);
    const qsizetype length = masked.size();
    const QChar first = masked.front();
    const size_t restBytes = size_t(length - 1) * sizeof(char16_t);
    qsizetype from = 0;
    while (from + length <= end) {
        const qsizetype at = text.indexOf(first, from);
        if (at < 0 || at + length > end)
            break;
        if (std::memcmp(text.utf16() + at + 1, masked.utf16() + 1, restBytes) == 0) {
            // Finds the first row ending after the match, which also skips empty rows. With ends
            // 3, 3, 8, a match at 3 belongs to row 2. One of length 2 at 2 would run across the
            // end of row 0, so it is rejected and the search goes on at 3. As at is below the last
            // end considered, the iterator can be dereferenced.
            const auto rowEnd = std::upper_bound(m_textEnds.begin(), m_textEnds.begin() + n, quint32(at));
            if (at + length <= qsizetype(*rowEnd)) {
                rows.push_back(int(rowEnd - m_textEnds.begin()));
                from = *rowEnd; // each row counts once
                continue;
            }
        }
        from = at + 1;
    }
}

// The row must lie in 0 to rows() - 1; its headword starts where the previous one ends.
QString BlockReader::headword(int row) const
{
    const qsizetype begin = row == 0 ? 0 : m_headwordEnds[size_t(row - 1)];
    return QString::fromUtf8(m_headwords.sliced(begin, m_headwordEnds[size_t(row)] - begin));
}

} // namespace searchcopy
