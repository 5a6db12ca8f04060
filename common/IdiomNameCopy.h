#pragma once

#include "Database.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <vector>

struct sqlite3;

namespace mirulan {

// A copy of every cy name packed for the idiom pattern scan, in the table
// cy_names of data.db.  Each row is a block of consecutive cy rows in stored
// order: the ordinal (from 0) of its first row, how many rows, and
// - names: each name's GBK form after its length (one byte, or 255 and a
//   little-endian 32-bit length for a name of 255 bytes or more);
// - stored: the names whose GBK form does not read back as cy holds them
//   (characters GBK lacks), each as its row in the block and its length
//   (little-endian 32-bit) and the stored UTF-8 bytes.
// The scan then reads a few blocks instead of stepping over every row.
namespace namecopy {

inline constexpr char kTable[] = "cy_names";

// (Re)writes the copy from the cy table on an open, keyed, writable
// connection; a block ends after maxRowsPerBlock rows or 64 KB of names.
// Throws AppError with the engine's message.
void write(sqlite3 *db, int maxRowsPerBlock = 8192);

// Opens every block in stored order on the query's connection for
// Block::load(); false, opening nothing, when the file has no copy.
bool openBlocks(DictQuery &query);

// One block, copied out of the query's current row so that it stays valid
// whatever the query does next.
class Block {
public:
    // Throws AppError when the block is damaged or does not start at
    // firstRow (a block missing before it).
    void load(const DictQuery &query, qint64 firstRow);
    qint64 rows() const { return qint64(m_begins.size()); }
    QByteArrayView gbk(qint64 row) const
    {
        return QByteArrayView(m_names).sliced(m_begins[size_t(row)], m_lengths[size_t(row)]);
    }
    // The name exactly as cy stores it.
    QString name(qint64 row) const;

private:
    struct Stored {
        qint64 row;
        QByteArray utf8;
    };
    QByteArray m_names;
    std::vector<quint32> m_begins;
    std::vector<quint32> m_lengths;
    std::vector<Stored> m_stored; // by row
};

} // namespace namecopy
} // namespace mirulan
