/*
 * Packs the words and explanations of ci into large blocks and searches those blocks without
 * unmasking them. write() builds two tables: one holds the blocks, the other says which rows each
 * block holds. A search first gets that list from readPlaces(), then loads blocks into a
 * BlockReader, either from an engine query or from raw records of pages opened by openPages().
 * Both ways end in assign(), which checks the row boundaries that matchingRows() and headword()
 * then index without further tests. The needle must go through maskedNeedle() first, because the
 * explanations stay as stored.
 */
#include "ExplanationSearchCopy.h"

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include "AppError.h"
#include "DatabaseKey.h"
#include "SqlWriting.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <limits>

namespace mirulan::searchcopy {

namespace {

// Only explanation bytes count towards this; headwords and row ends come on top.
constexpr qsizetype kBlockBytes = 64 * 1024;

// The order matters twice: write() binds its parameters by position, and the raw record reader
// takes the values in table order.
constexpr char kColumns[] = "first_row, rows, headword_ends, headwords, explanation_ends, explanations";

// openPages() compares this text with the stored definition, so any change to it, even in spacing,
// makes existing copies fall back to reading through the engine.
QByteArray createStatement()
{
    return QByteArray("CREATE TABLE ") + kTable
        + " (first_row INTEGER, rows INTEGER, headword_ends BLOB, headwords BLOB, explanation_ends BLOB, "
          "explanations BLOB)";
}

// Decodes the running end of each row and refuses ends that would lead outside the data: there
// must be four bytes per row, no end before the previous one, and the last end must equal size.
// Ends 3, 3, 7 with size 7 pass, the middle row being empty; 3, 2, 7 do not.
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

void write(sqlite3 *db, int maxRowsPerBlock)
{
    using namespace sqlwriting;
    maxRowsPerBlock = std::max(1, maxRowsPerBlock);
    // Both tables are replaced together, since places left from an earlier copy would point at the
    // wrong blocks.
    inSavepoint(db, "search_copy", [&] {
        execute(db, QByteArray("DROP TABLE IF EXISTS ") + kTable);
        execute(db, QByteArray("DROP TABLE IF EXISTS ") + kPlacesTable);
        execute(db, createStatement());
        execute(db, QByteArray("CREATE TABLE ") + kPlacesTable + " (first_row INTEGER, rows INTEGER)");
        // Rowid order makes a row's number in the copy its position in ci, so hits come out in the
        // same order as from a walk over the table.
        const Statement rows = prepare(db, "SELECT ciyu, jieshi FROM ci ORDER BY rowid");
        const Statement insert
            = prepare(db, QByteArray("INSERT INTO ") + kTable + " (" + kColumns + ") VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
        const Statement place
            = prepare(db, QByteArray("INSERT INTO ") + kPlacesTable + " (rowid, first_row, rows) VALUES (?1, ?2, ?3)");
        QByteArray headwords, headwordEnds, texts, textEnds;
        qint64 firstRow = 0, count = 0;
        const auto flush = [&] {
            if (count == 0)
                return;
            sqlite3_bind_int64(insert.get(), 1, firstRow);
            sqlite3_bind_int64(insert.get(), 2, count);
            int i = 3;
            // The order follows parameters 3 to 6. SQLITE_STATIC makes SQLite read the buffers
            // where they lie, so they may be cleared only after the insert has run.
            for (const QByteArray *part : {&headwordEnds, &headwords, &textEnds, &texts})
                sqlite3_bind_blob(insert.get(), i++, part->constData(), int(part->size()), SQLITE_STATIC);
            run(db, insert.get());
            // Must be read before the next insert, which sets a new last rowid. Sharing the
            // block's rowid lets a reader go from a place straight to its block.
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
            // Headword ends count UTF-8 bytes, explanation ends count 16-bit code units.
            appendUint32(headwordEnds, headwords.size());
            appendUint32(textEnds, texts.size() / 2);
            // Tested after the row is added, so a row is never split: a block holding 65,000 bytes
            // that gets a 1,000 byte explanation closes at 66,000.
            if (++count == maxRowsPerBlock || texts.size() >= kBlockBytes)
                flush();
        }
        // The loop also ends on an error; throwing here keeps a partly read ci from passing as a
        // full copy.
        if (rc != SQLITE_DONE)
            throw AppError(QString::fromUtf8(sqlite3_errmsg(db)));
        // Writes the last, partly filled block; with an empty ci both tables stay empty.
        flush();
    });
}

// Returns nothing when a table is missing or the places do not join up, and the scan then walks ci
// itself. An empty list has the same effect there.
std::optional<std::vector<BlockPlace>> readPlaces(DictQuery &query)
{
    if (!query.hasTable(kTable) || !query.hasTable(kPlacesTable))
        return std::nullopt;
    std::vector<BlockPlace> places;
    qint64 next = 0;
    query.openRowRangeOf(
        kPlacesTable, "first_row, rows", std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
    for (; !query.eof(); query.next()) {
        const BlockPlace place{query.integer(QStringLiteral("rowid")), query.integer(QStringLiteral("first_row")),
            query.integer(QStringLiteral("rows"))};
        // Places must number the rows from 0 without gaps: after first_row 0 with 3 rows, the next
        // must start at 3. The scan's binary search and row limit rely on this.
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

std::unique_ptr<SearchCopyPages> openPages(DictQuery &query, const QString &path)
{
    // Only a table made as write() makes it has its columns where the
    // reader takes them.
    const std::optional<DictQuery::StoredTable> table = query.storedTable(kTable);
    // Null is no failure: the blocks are then read through the engine.
    if (!table || table->sql != createStatement())
        return nullptr;
    return SearchCopyPages::open(
        path, rawDatabaseKey(path, databasePassword()), table->rootPage, databaseCipherPageSize);
}

void openBlocks(DictQuery &query, qint64 firstRowid, qint64 lastRowid)
{
    query.openRowRangeOf(kTable, kColumns, firstRowid, lastRowid);
}

// Masking is the same XOR for every code unit, so masked texts are equal exactly when the plain
// ones are. Masking the needle once saves decoding every explanation. With masks low 0x12 and high
// 0x34, the letter A (0x0041) becomes 0x3453.
QString maskedNeedle(const JieshiMasks &masks, QStringView needle)
{
    // Each stored pair is a code unit, low byte first, XOR-ed with the masks.
    const char16_t mask = char16_t(masks.low | (masks.high << 8));
    QString masked(needle.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < needle.size(); ++i)
        masked[i] = QChar(char16_t(needle[i].unicode() ^ mask));
    return masked;
}

void BlockReader::load(const DictQuery &query)
{
    assign(query.integer(QStringLiteral("rowid")), query.integer(QStringLiteral("first_row")),
        query.integer(QStringLiteral("rows")), query.view(QStringLiteral("headword_ends")),
        query.view(QStringLiteral("headwords")), query.view(QStringLiteral("explanation_ends")),
        query.view(QStringLiteral("explanations")));
}

// The reader may keep views into the record instead of copies, so its bytes must outlive the use
// of the loaded block.
void BlockReader::load(qint64 rowid, QByteArrayView record)
{
    // A record: its header's length, the serial type of each column, then
    // the values; the copy's columns are two integers and four blobs.
    const auto *p = reinterpret_cast<const uchar *>(record.data());
    const auto *end = p + record.size();
    const auto damaged = [rowid] {
        return AppError(QStringLiteral("The search copy of the explanations is damaged (block %1).").arg(rowid));
    };
    // SQLite's variable-length integer: seven bits per byte, highest first, while the top bit is
    // set; a ninth byte gives all eight bits. Bytes 0x81 0x00 give 1, then 1 * 128 + 0 = 128.
    const auto varint = [&](const uchar *&at, const uchar *limit) {
        quint64 value = 0;
        for (int i = 0; i < 9; ++i, ++at) {
            if (at >= limit)
                throw damaged();
            if (i == 8)
                return (value << 8) | *at++;
            value = (value << 7) | (*at & 0x7F);
            if (!(*at & 0x80)) {
                ++at;
                return value;
            }
        }
        return value;
    };
    const uchar *types = p;
    const quint64 headerSize = varint(types, end);
    if (headerSize > quint64(record.size()))
        throw damaged();
    // The header's length includes its own bytes, so it is counted from the record's start. From
    // here types and values advance side by side.
    const uchar *headerEnd = p + headerSize;
    const uchar *value = headerEnd;
    const auto integer = [&] {
        static constexpr int kBytes[] = {0, 1, 2, 3, 4, 6, 8};
        const quint64 type = varint(types, headerEnd);
        // Types 8 and 9 are the constants 0 and 1 and take no value bytes.
        if (type == 8 || type == 9)
            return qint64(type - 8);
        if (type < 1 || type > 6 || end - value < kBytes[type])
            throw damaged();
        quint64 v = (*value & 0x80) ? ~quint64(0) : 0; // signed, big-endian
        for (int i = 0; i < kBytes[type]; ++i)
            v = (v << 8) | *value++;
        return qint64(v);
    };
    const auto blob = [&] {
        const quint64 type = varint(types, headerEnd);
        // Blobs have even types from 12 up, with length (type - 12) / 2, so type 18 means 3 bytes.
        // Odd types are text and are refused.
        if (type < 12 || type % 2 != 0 || quint64(end - value) < (type - 12) / 2)
            throw damaged();
        const QByteArrayView v(value, qsizetype((type - 12) / 2));
        value += v.size();
        return v;
    };
    const qint64 firstRow = integer();
    const qint64 rows = integer();
    const QByteArrayView headwordEnds = blob();
    const QByteArrayView headwords = blob();
    const QByteArrayView textEnds = blob();
    const QByteArrayView text = blob();
    assign(rowid, firstRow, rows, headwordEnds, headwords, textEnds, text);
}

void BlockReader::assign(qint64 rowid, qint64 firstRow, qint64 rows, QByteArrayView headwordEnds,
    QByteArrayView headwords, QByteArrayView textEnds, QByteArrayView text)
{
    m_firstRow = firstRow;
    m_headwords = headwords;
    if (text.size() % 2 != 0 || !readEnds(headwordEnds, rows, m_headwords.size(), m_headwordEnds)
        || !readEnds(textEnds, rows, text.size() / 2, m_textEnds))
        throw AppError(QStringLiteral("The search copy of the explanations is damaged (block %1).").arg(rowid));
    // Little-endian hosts read the stored pairs as they are, where they lie
    // when they are aligned as code units, else from an aligned copy.
    if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        if (reinterpret_cast<quintptr>(text.data()) % alignof(char16_t) == 0) {
            m_textView = QStringView(reinterpret_cast<const char16_t *>(text.data()), text.size() / 2);
            return;
        }
        m_text.resize(text.size() / 2);
        std::memcpy(m_text.data(), text.data(), size_t(text.size()));
    } else {
        m_text.resize(text.size() / 2);
        const auto *src = reinterpret_cast<const uchar *>(text.data());
        for (qsizetype i = 0; i < m_text.size(); ++i)
            m_text[i] = QChar(char16_t(src[2 * i] | (src[2 * i + 1] << 8)));
    }
    m_textView = m_text;
}

// Appends to rows without clearing it, in ascending order. Only the first wanted rows are
// searched: with a limit of 130, a block starting at row 100 is asked for 30.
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
    const QStringView text = m_textView.first(end);
    const qsizetype length = masked.size();
    const QChar first = masked.front();
    const size_t restBytes = size_t(length - 1) * sizeof(char16_t);
    qsizetype from = 0;
    while (from + length <= end) {
        const qsizetype at = text.indexOf(first, from);
        if (at < 0 || at + length > end)
            break;
        if (std::memcmp(text.utf16() + at + 1, masked.utf16() + 1, restBytes) == 0) {
            // Finds the first row ending after the match's start, which skips empty rows. With
            // ends 3, 3, 7 a match at 3 belongs to row 2. One of length 2 at 2 would end at 4,
            // past row 0's end of 3, so it spans two rows and does not count.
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

QString BlockReader::headword(int row) const
{
    // A row begins where the previous one ends: with ends 6 and 12, row 1 is bytes 6 to 11.
    const qsizetype begin = row == 0 ? 0 : m_headwordEnds[size_t(row - 1)];
    return QString::fromUtf8(m_headwords.sliced(begin, m_headwordEnds[size_t(row)] - begin));
}

} // namespace mirulan::searchcopy
