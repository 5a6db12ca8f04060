#pragma once

#include "Database.h"
#include "SearchCopyPages.h"

#include <QByteArrayView>
#include <QString>
#include <optional>
#include <vector>

struct sqlite3;

namespace mirulan {

// A copy of ci's explanations packed for full-text search, in the table
// ci_search of data.db.  Each row of it is a block of consecutive ci rows in
// stored order: how many rows, the ordinal (from 0, in stored order) of its
// first row, their headwords (UTF-8) and their explanations exactly as ci
// stores them (masked, so nothing is plainer than in ci), each list with the
// end of every row's part as a little-endian 32-bit offset (bytes for the
// headwords, code units for the explanations).  A walk over a few hundred
// blocks of 64 KB costs the engine a fraction of one over every row.
// Beside it, ci_search_places holds each block's rowid, count and first row
// alone: a block's leaf holds much of its contents, so reading the places
// from the blocks themselves would decrypt megabytes before every search.
namespace searchcopy {

inline constexpr char kTable[] = "ci_search";
inline constexpr char kPlacesTable[] = "ci_search_places";

// (Re)writes the copy from the ci table on an open, keyed, writable
// connection; a block ends after maxRowsPerBlock rows or 64 KB of
// explanations.  Throws AppError with the engine's message.
void write(sqlite3 *db, int maxRowsPerBlock = 1024);

// What the table holds, block by block, without their contents.
struct BlockPlace {
    qint64 rowid;
    qint64 firstRow;
    qint64 rows;
};
// The blocks in stored order, read with the query's connection; none when
// the file has no copy (or no places) or places that do not follow each
// other row after row (the caller then walks ci itself).
std::optional<std::vector<BlockPlace>> readPlaces(DictQuery &query);
// The copy's pages for reading beside the engine (see SearchCopyPages), with
// the query's connection; null when the file's copy is not one that reader
// knows, so that the engine reads it.  Throws as SearchCopyPages::open().
std::unique_ptr<SearchCopyPages> openPages(DictQuery &query, const QString &path);
// Opens the blocks [firstRowid, lastRowid] for BlockReader::load().
void openBlocks(DictQuery &query, qint64 firstRowid, qint64 lastRowid);

// A needle masked the way ci masks its explanations, so that it is looked
// for in the stored code units without decoding them.
QString maskedNeedle(const JieshiMasks &masks, QStringView needle);

// Reads blocks one after another, keeping its buffers between them.
class BlockReader {
public:
    // The query's current block; throws AppError when its parts disagree.
    void load(const DictQuery &query);
    // The block with that rowid from its record as the file stores it
    // (SearchCopyPages), the same way.  Either keeps views of what it is
    // given, valid as long as that.
    void load(qint64 rowid, QByteArrayView record);
    qint64 firstRow() const { return m_firstRow; }
    qint64 rows() const { return qint64(m_textEnds.size()); }
    // The rows among the first `wanted` of the block whose explanation holds
    // the masked needle, in order; an empty needle matches every row.
    void matchingRows(QStringView masked, qint64 wanted, std::vector<int> &rows) const;
    // Valid until the query moves on.
    QString headword(int row) const;

private:
    void assign(qint64 rowid, qint64 firstRow, qint64 rows, QByteArrayView headwordEnds, QByteArrayView headwords,
        QByteArrayView textEnds, QByteArrayView text);

    qint64 m_firstRow = 0;
    QByteArrayView m_headwords;
    std::vector<quint32> m_headwordEnds;
    std::vector<quint32> m_textEnds;
    QStringView m_textView; // the stored code units, still masked, valid as m_headwords
    QString m_text; // their aligned copy, where they lie unaligned
};

} // namespace searchcopy
} // namespace mirulan
