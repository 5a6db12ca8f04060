#pragma once

#include "AppError.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace mirulan {

enum class Table { Zi, Ci, Cy, Xhy };

// Masks of the encoded explanation column (build settings).
struct JieshiMasks {
    unsigned char low;
    unsigned char high;
};
JieshiMasks jieshiMasks(Table table);

// The stored jieshi bytes are pairs (low byte first) that each hold one UTF-16
// code unit, XOR-ed with the table's masks; a trailing odd byte is ignored.
QString DecodeJieshi(Table table, QByteArrayView stored);
QString DecodeJieshi(const JieshiMasks &masks, QByteArrayView stored);
// The same into a buffer the caller keeps: a walk over many rows then
// allocates only when an explanation is longer than any before it.
void DecodeJieshiInto(const JieshiMasks &masks, QByteArrayView stored, QString &out);
QByteArray EncodeJieshi(Table table, QStringView text);
QByteArray EncodeJieshi(const JieshiMasks &masks, QStringView text);

enum class Match {
    Exact, // column = input
    Prefix, // column LIKE input + "%"   (首位相符)
    Suffix, // column LIKE "%" + input   (末尾相符)
    Contains, // column LIKE "%" + input + "%"  (模糊)
};

// How a LIKE pattern takes a "%" or "_" in the input: as a wildcard (Active),
// or as the character the user typed (Literal).
enum class Wildcards { Active, Literal };

// The LIKE pattern (or the exact text) that a match mode makes of the input.
// With Wildcards::Literal, an input that holds "%" or "_" has them and the
// escape character "\" escaped, for a LIKE with ESCAPE '\'.
QString matchPattern(Match match, const QString &input, Wildcards wildcards = Wildcards::Active);

// A LIKE pattern longer than the engine takes ("LIKE or GLOB pattern too
// complex"): its message is for the user, in Chinese.
class PatternTooLongError : public AppError {
public:
    using AppError::AppError;
};

// Where data.db is: in the program directory, whatever the working directory.
QString defaultDatabasePath();
QByteArray databasePassword();

// Opens and keys one connection to the database on a worker thread and
// returns at once: the key is derived and the engine and its cipher are set
// up before the first search of the session needs them.  Failures are left
// for that search to report.
void prepareDatabaseAhead(const QString &path);

// One query object on data.db with a connection of its own, opened on first
// use.  Statements always select all columns of one table, rows in stored
// order; user input is always a bound parameter.  Every failure (missing file,
// wrong password, statement error) throws AppError with the engine's message.
class DictQuery {
public:
    explicit DictQuery(Table table, QString databasePath = {});
    ~DictQuery();
    DictQuery(const DictQuery &) = delete;
    DictQuery &operator=(const DictQuery &) = delete;

    Table table() const { return m_table; }

    // Close, set the new statement, open.  A pattern too long for the engine
    // throws PatternTooLongError before anything is run.
    void openMatch(const QString &column, Match match, const QString &input, Wildcards wildcards = Wildcards::Active);
    void openAll();
    // The rows openMatch selects, ordered by the rank rankTable (rowid, rank;
    // a name the program gives) holds for a row: ranked rows first, by rank,
    // then the others; stored order breaks ties.
    void openRankedMatch(const QString &column, Match match, const QString &input, const QByteArray &rankTable,
        Wildcards wildcards = Wildcards::Active);
    // A statement the program writes, over any table of the file; user text
    // comes in only as its parameters ?1, ?2, ... (bound, never spliced).
    void openStatement(const QByteArray &sql, const QStringList &parameters);
    // Every row whose rowid lies in [firstRowid, lastRowid], stored order;
    // the columns are "rowid" followed by all columns of the table.  Lets
    // several connections share one walk, each over its own part.
    void openRowRange(qint64 firstRowid, qint64 lastRowid);
    // The same over another table of the file and only the given columns
    // (names the program gives, never the user's): "rowid" first.
    void openRowRangeOf(const QByteArray &table, const QByteArray &columns, qint64 firstRowid, qint64 lastRowid);
    // Whether the file holds a table of that name.
    bool hasTable(const QByteArray &name);
    // Where a table of the file begins and how it was made, as the file's
    // schema says; none when it holds no table of that name.
    struct StoredTable {
        qint64 rootPage;
        QByteArray sql;
    };
    std::optional<StoredTable> storedTable(const QByteArray &name);
    // The columns "rowid" and `column` of every row (of the rows the match
    // selects, when given), in the order the engine finds cheapest: through
    // the column's index where it has one, which holds nothing else and so
    // reads a fraction of the table.  For walks that need only that column;
    // they put the rows back in stored order by their rowid.
    // keep, when given, runs inside the engine on the column's stored bytes
    // of every selected row, and only the rows it keeps come out: a walk that
    // wants few of the rows then pays little for the others.  It must not
    // touch this query.
    using RowFilter = std::function<bool(QByteArrayView value)>;
    void openColumn(const QString &column, std::optional<std::pair<Match, QString>> match = {}, RowFilter keep = {},
        Wildcards wildcards = Wildcards::Active);

    struct RowidBounds {
        qint64 first;
        qint64 last;
    };
    // The smallest and largest rowid of the table (none when it is empty),
    // found through the table's b-tree without reading its rows.  Leaves the
    // open statement alone.
    std::optional<RowidBounds> rowidBounds();

    bool isEmpty() const; // no row at all
    int rowCount(); // moves to the last row
    void first(); // back to the first row (after rowCount)
    bool eof() const; // past the last row
    void next();

    QString text(const QString &column) const; // null reads as empty
    QByteArray bytes(const QString &column) const; // raw stored bytes
    // The same without a copy, valid until the next move or close: for walks
    // over the whole table.
    QByteArrayView view(const QString &column) const;
    qint64 integer(const QString &column) const; // a number column, e.g. "rowid"

    void close(); // the result
    // One read of the file over many short statements, until endRead(): each
    // statement then no longer takes and checks the file's lock afresh.
    // Nothing writes data.db while the program runs, so what they read is
    // the same either way.
    void beginRead();
    void endRead();
    void disconnect(); // the result and the connection
    // Connects and keys now rather than at the first statement: a walk
    // opens its connections ahead of the user's request.
    void open() { ensureConnected(); }
    // Gives the connection's cached pages back (a kept, idle connection).
    void releaseMemory();
    // Caps the connection's page cache (now, or once it connects): a walk
    // that reads each page once gains nothing from the engine's default of
    // 2 MB, and filling it with fresh memory on eight threads at once slows
    // a first search.
    void setPageCacheLimit(int kibibytes);

private:
    void ensureConnected();
    void applyPageCacheLimit();
    // bind sets the statement's parameters; it returns the engine's code.
    void prepare(const QByteArray &sql, const std::function<int(sqlite3_stmt *)> &bind = {});
    bool step();
    void restart();
    int columnIndex(const QString &column) const;
    QByteArrayView current(int column) const;
    QByteArrayView bufferedCell(int column) const;

    Table m_table;
    QString m_path;
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    QByteArray m_sql; // what m_stmt was compiled from
    QStringList m_columns;
    bool m_anyRow = false;
    // A forward walk reads each row straight from the statement; row counting
    // keeps the rows, so that first() can go back without running it again.
    bool m_buffered = false;
    bool m_onRow = false; // the statement stands on a row (walk)
    qsizetype m_position = 0; // rows stepped past (walk)
    QByteArray m_cells; // every cell of the buffered rows, row after row
    std::vector<qsizetype> m_cellEnds; // where each cell ends in m_cells
    int m_rowCells = 0;
    qsizetype m_bufferedRows = 0;
    qsizetype m_current = 0; // buffered row
    mutable qsizetype m_lastColumn = -1;
    mutable QString m_lastColumnName;
    RowFilter m_keep; // openColumn's filter, called by the engine
    bool m_keepDefined = false; // the engine knows the filter's function
    int m_pageCacheKiB = 0; // 0: the engine's default
};

QString tableName(Table table);

} // namespace mirulan
