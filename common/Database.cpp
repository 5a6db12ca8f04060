#include "Database.h"

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include "AppError.h"
#include "DamagedDataFile.h"
#include "DatabaseKey.h"
#include "ProgramDir.h"
#include "buildsettings.h"

#include <QByteArrayList>
#include <QDir>
#include <QFileInfo>
#include <QThreadPool>

#include <atomic>
#include <bit>
#include <cstring>
#include <new>

#include <sys/mman.h>

namespace mirulan {

namespace {
// Whether some address space is left.  The engine's cipher answers a page it
// could not get memory to decrypt as it answers a page that does not decrypt
// ("file is encrypted or is not a database"); the file is called damaged only
// while memory is to be had.  A reservation without access: nothing is used.
bool addressSpaceToSpare()
{
    constexpr size_t kProbe = size_t(64) << 20;
    void *probe = ::mmap(nullptr, kProbe, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (probe == MAP_FAILED)
        return false;
    ::munmap(probe, kProbe);
    return true;
}

// A failure of the engine on data.db.  A file it finds malformed, cannot
// decrypt or cannot read, or one without the tables and columns the program's
// own statements name (an emptied file opens as an empty database), is
// damaged, which the user is told in the program's words; anything else (a
// statement it will not run) keeps the engine's text.
[[noreturn]] void raiseEngineError(int code, const QString &message)
{
    switch (code & 0xFF) {
    case SQLITE_NOMEM: throw std::bad_alloc();
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
    case SQLITE_IOERR:
        if (!addressSpaceToSpare())
            throw std::bad_alloc();
        throw damagedDatabase(message);
    case SQLITE_ERROR:
        if (message.startsWith(QLatin1String("no such table")) || message.startsWith(QLatin1String("no such column")))
            throw damagedDatabase(message);
        throw AppError(message);
    default: throw AppError(message);
    }
}

[[noreturn]] void raiseEngineError(sqlite3 *db)
{
    raiseEngineError(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)));
}

// Base 0 lets the setting's own prefix choose the number base, so "0x1F" and "31" give the same
// mask.
unsigned char maskByte(const char *text)
{
    bool ok = false;
    const uint v = QString::fromLatin1(text).toUInt(&ok, 0);
    Q_ASSERT(ok && v <= 0xFF);
    return static_cast<unsigned char>(v);
}
} // namespace

// Zi has a high mask of its own; the other three tables share the ci one. The settings are parsed
// once, on the first call, and static initialisation makes that first call sound from several
// threads.
JieshiMasks jieshiMasks(Table table)
{
    static const unsigned char low = maskByte(build::jieshi_low_mask);
    static const unsigned char zi = maskByte(build::jieshi_high_mask_zi);
    static const unsigned char ci = maskByte(build::jieshi_high_mask_ci);
    return {low, table == Table::Zi ? zi : ci};
}

void DecodeJieshiInto(const JieshiMasks &masks, QByteArrayView stored, QString &out)
{
    const qsizetype pairs = stored.size() / 2;
    // resize() keeps the capacity, so a shorter text after a longer one
    // reuses the buffer.
    out.resize(pairs);
    if (pairs == 0)
        return;
    const auto *src = reinterpret_cast<const unsigned char *>(stored.data());
    if constexpr (std::endian::native == std::endian::little) {
        // The stored pairs are already code units in this host's order, so
        // decoding is a byte-wise XOR with low, high, low, high, ...: eight
        // bytes at a time in one register, which needs no vectorising
        // compiler and no call.
        auto *dst = reinterpret_cast<unsigned char *>(out.data());
        const unsigned char pattern[8]
            = {masks.low, masks.high, masks.low, masks.high, masks.low, masks.high, masks.low, masks.high};
        quint64 mask;
        std::memcpy(&mask, pattern, sizeof mask);
        const qsizetype bytes = pairs * 2;
        qsizetype i = 0;
        for (; i + 8 <= bytes; i += 8) {
            quint64 word;
            std::memcpy(&word, src + i, sizeof word);
            word ^= mask;
            std::memcpy(dst + i, &word, sizeof word);
        }
        for (; i < bytes; ++i)
            dst[i] = src[i] ^ pattern[i & 1];
    } else {
        auto *dst = reinterpret_cast<char16_t *>(out.data());
        const unsigned mask = masks.low | (unsigned(masks.high) << 8);
        for (qsizetype k = 0; k < pairs; ++k)
            dst[k] = static_cast<char16_t>((src[2 * k] | (unsigned(src[2 * k + 1]) << 8)) ^ mask);
    }
}

QString DecodeJieshi(const JieshiMasks &masks, QByteArrayView stored)
{
    QString result;
    DecodeJieshiInto(masks, stored, result);
    return result;
}

QString DecodeJieshi(Table table, QByteArrayView stored)
{
    return DecodeJieshi(jieshiMasks(table), stored);
}

// The inverse of DecodeJieshiInto(). Writing each byte by value keeps the stored order low byte
// first on any host.
QByteArray EncodeJieshi(const JieshiMasks &masks, QStringView text)
{
    QByteArray stored(text.size() * 2, Qt::Uninitialized);
    for (qsizetype k = 0; k < text.size(); ++k) {
        const char16_t u = text[k].unicode();
        stored[2 * k] = static_cast<char>((u & 0xFF) ^ masks.low);
        stored[2 * k + 1] = static_cast<char>((u >> 8) ^ masks.high);
    }
    return stored;
}

QByteArray EncodeJieshi(Table table, QStringView text)
{
    return EncodeJieshi(jieshiMasks(table), text);
}

constexpr char32_t kNulStandIn = 0x10FFFF;

constexpr QChar kLikeEscape = u'\\';

namespace {
// Whether the pattern needs ESCAPE: only an input that holds a wildcard.
// Every other one keeps the plain LIKE, whose prefix the engine (this build
// of it) serves through the index, which it does not for a LIKE with ESCAPE.
bool escapesWildcards(Match match, QStringView input, Wildcards wildcards)
{
    return match != Match::Exact && wildcards == Wildcards::Literal && (input.contains(u'%') || input.contains(u'_'));
}
} // namespace

QString matchPattern(Match match, const QString &input, Wildcards wildcards)
{
    QString text = input;
    if (escapesWildcards(match, input, wildcards)) {
        for (qsizetype i = text.size() - 1; i >= 0; --i) {
            const QChar c = text[i];
            if (c == u'%' || c == u'_' || c == kLikeEscape)
                text.insert(i, kLikeEscape);
        }
    }
    switch (match) {
    case Match::Exact: return text;
    case Match::Prefix: return text + QLatin1Char('%');
    case Match::Suffix: return QLatin1Char('%') + text;
    case Match::Contains: return QLatin1Char('%') + text + QLatin1Char('%');
    }
    return text;
}

QString tableName(Table table)
{
    switch (table) {
    case Table::Zi: return QStringLiteral("zi");
    case Table::Ci: return QStringLiteral("ci");
    case Table::Cy: return QStringLiteral("cy");
    case Table::Xhy: return QStringLiteral("xhy");
    }
    return {};
}

// Beside the program, never in the working directory: a data.db wherever the
// program happened to be started from (an empty one, say) would silently
// stand in for the dictionary.
QString defaultDatabasePath()
{
    return dataDir() + QStringLiteral("data.db");
}

QByteArray databasePassword()
{
    return QByteArray(build::db_password);
}

DictQuery::DictQuery(Table table, QString databasePath) : m_table(table), m_path(std::move(databasePath))
{
}

DictQuery::~DictQuery()
{
    disconnect();
}

namespace {
// Set when the engine derives keys differently from rawDatabaseKey(): from
// then on every connection gives the password to the engine.  Atomic because
// a walk opens connections on several threads at once.
std::atomic<bool> rawKeysRejected = false;

// The order is fixed: the key comes first, then the page size, and both before anything reads a
// page, because the first read already decrypts with them. False leaves the connection open, for
// the caller to read the message and close.
bool keyConnection(sqlite3 *db, const QByteArray &key)
{
    if (sqlite3_key(db, key.constData(), static_cast<int>(key.size())) != SQLITE_OK)
        return false;
    const QByteArray pageSize = "PRAGMA cipher_page_size = " + QByteArray::number(databaseCipherPageSize);
    if (sqlite3_exec(db, pageSize.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    // The key is only checked on first access: touch the schema now.
    return sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK;
}
} // namespace

void DictQuery::ensureConnected()
{
    if (m_db)
        return;
    const QString path = m_path.isEmpty() ? defaultDatabasePath() : m_path;
    // A missing or forbidden file is told as such, not as the engine's "unable to open".
    if (!QFileInfo(path).isReadable())
        throw unreadableDatabase(path);
    const QByteArray encodedPath = QFile::encodeName(path);
    auto open = [&encodedPath]() -> sqlite3 * {
        sqlite3 *db = nullptr;
        // Read-only and never created: a missing file is an error, not a new empty database.
        if (const int rc
            = sqlite3_open_v2(encodedPath.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
            rc != SQLITE_OK) {
            const QString message
                = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("unable to open database file");
            sqlite3_close(db);
            raiseEngineError(rc, message);
        }
        return db;
    };
    const QByteArray password = databasePassword();
    sqlite3 *db = open();
    const QByteArray raw = rawKeysRejected ? QByteArray() : rawDatabaseKey(path, password);
    if (!raw.isEmpty()) {
        if (keyConnection(db, raw)) {
            m_db = db;
            applyPageCacheLimit();
            return;
        }
        sqlite3_close(db);
        db = open();
    }
    if (!keyConnection(db, password)) {
        const int code = sqlite3_extended_errcode(db);
        const QString message = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        raiseEngineError(code, message);
    }
    if (!raw.isEmpty())
        rawKeysRejected = true; // the password works where the derived key did not
    m_db = db;
    applyPageCacheLimit();
}

// Works before or after connecting: the value is kept, and ensureConnected() applies it to each
// new connection. Zero or less sends nothing to the engine.
void DictQuery::setPageCacheLimit(int kibibytes)
{
    m_pageCacheKiB = kibibytes;
    applyPageCacheLimit();
}

void DictQuery::applyPageCacheLimit()
{
    if (!m_db || m_pageCacheKiB <= 0)
        return;
    // A negative size counts kibibytes, not pages.
    const QByteArray pragma = "PRAGMA cache_size = -" + QByteArray::number(m_pageCacheKiB);
    sqlite3_exec(m_db, pragma.constData(), nullptr, nullptr, nullptr);
}

void DictQuery::prepare(const QByteArray &sql, const std::function<int(sqlite3_stmt *)> &bind)
{
    // The same statement again (a chain's steps, a search repeated) runs the
    // compiled one with its new parameters instead of compiling it afresh.
    sqlite3_stmt *same = nullptr;
    if (m_stmt && m_sql == sql) {
        same = m_stmt;
        m_stmt = nullptr;
        sqlite3_reset(same);
        sqlite3_clear_bindings(same);
    }
    close();
    ensureConnected();
    if (same) {
        m_stmt = same;
    } else {
        m_sql.clear();
        if (sqlite3_prepare_v2(m_db, sql.constData(), static_cast<int>(sql.size()), &m_stmt, nullptr) != SQLITE_OK) {
            m_stmt = nullptr;
            raiseEngineError(m_db);
        }
    }
    if (bind && bind(m_stmt) != SQLITE_OK) {
        const int code = sqlite3_extended_errcode(m_db);
        const QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
        close();
        raiseEngineError(code, message);
    }
    if (!same) {
        m_sql = sql;
        m_columns.clear();
        for (int i = 0; i < sqlite3_column_count(m_stmt); ++i)
            m_columns.append(QString::fromUtf8(sqlite3_column_name(m_stmt, i)));
        m_lastColumn = -1;
    }
    m_onRow = step();
    m_anyRow = m_onRow;
}

bool DictQuery::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        raiseEngineError(m_db);
    return false;
}

// Runs the statement again from its first row.
void DictQuery::restart()
{
    // A reset keeps the bound parameters, so the same rows are selected again.
    sqlite3_reset(m_stmt);
    m_position = 0;
    m_onRow = step();
}

namespace {
// The WHERE condition of a match on a column, its parameter ?1 the pattern.
struct MatchCondition {
    QByteArray sql;
    QByteArray pattern;
};

MatchCondition matchCondition(const QString &column, Match match, const QString &input, Wildcards wildcards)
{
    QByteArray op = match == Match::Exact ? "=" : "LIKE";
    // LIKE ends its pattern at a NUL, so "中", NUL, "国" would find 中.  Such a
    // pattern compares with NUL written as U+10FFFF on both sides, a
    // noncharacter that no dictionary text holds; otherwise the column is
    // compared as it is, which keeps the index in use.
    QString whole = matchPattern(match, input, wildcards);
    QByteArray subject = column.toLatin1(); // the column name comes from the program, never from the user
    if (match != Match::Exact && whole.contains(QChar(0))) {
        whole.replace(QChar(0), QString::fromUcs4(&kNulStandIn, 1));
        subject = "replace(" + subject + ", char(0), char(" + QByteArray::number(kNulStandIn) + "))";
    }
    op += escapesWildcards(match, input, wildcards) ? " ?1 ESCAPE '\\'" : " ?1";
    return {subject + ' ' + op, whole.toUtf8()};
}

// The engine refuses a longer LIKE pattern only when it first compares a row
// with it, in English; a prefix it finds no row for it never compares at all.
void checkPatternLength(sqlite3 *db, Match match, const QByteArray &pattern)
{
    if (match == Match::Exact || pattern.size() <= sqlite3_limit(db, SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1))
        return;
    throw PatternTooLongError(QStringLiteral("要查询的内容太长，请缩短后再查!"));
}

int bindPattern(sqlite3_stmt *stmt, const QByteArray &pattern)
{
    // The length is passed, so a NUL in an exact pattern does not cut it short. SQLITE_TRANSIENT
    // makes the engine copy the bytes, which it needs because the pattern is gone before the walk
    // ends.
    return sqlite3_bind_text(stmt, 1, pattern.constData(), static_cast<int>(pattern.size()), SQLITE_TRANSIENT);
}
} // namespace

void DictQuery::openMatch(const QString &column, Match match, const QString &input, Wildcards wildcards)
{
    const MatchCondition condition = matchCondition(column, match, input, wildcards);
    ensureConnected();
    checkPatternLength(m_db, match, condition.pattern);
    prepare("SELECT * FROM " + tableName(m_table).toLatin1() + " WHERE " + condition.sql + " ORDER BY rowid",
        [&condition](sqlite3_stmt *stmt) { return bindPattern(stmt, condition.pattern); });
}

void DictQuery::openRankedMatch(
    const QString &column, Match match, const QString &input, const QByteArray &rankTable, Wildcards wildcards)
{
    const MatchCondition condition = matchCondition(QStringLiteral("t.") + column, match, input, wildcards);
    ensureConnected();
    checkPatternLength(m_db, match, condition.pattern);
    prepare("SELECT t.* FROM " + tableName(m_table).toLatin1() + " t LEFT JOIN " + rankTable
            + " r ON r.rowid = t.rowid WHERE " + condition.sql + " ORDER BY r.rank IS NULL, r.rank, t.rowid",
        [&condition](sqlite3_stmt *stmt) { return bindPattern(stmt, condition.pattern); });
}

void DictQuery::openStatement(const QByteArray &sql, const QStringList &parameters)
{
    prepare(sql, [&parameters](sqlite3_stmt *stmt) {
        for (int i = 0; i < parameters.size(); ++i) {
            const QByteArray text = parameters[i].toUtf8();
            if (const int rc = sqlite3_bind_text(stmt, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
                rc != SQLITE_OK)
                return rc;
        }
        return SQLITE_OK;
    });
}

void DictQuery::openAll()
{
    prepare("SELECT * FROM " + tableName(m_table).toLatin1() + " ORDER BY rowid");
}

// Both ends are included, so neighbouring parts must not share a rowid: 1 to 100 is followed by
// 101 to 200. A first rowid above the last selects nothing.
void DictQuery::openRowRange(qint64 firstRowid, qint64 lastRowid)
{
    openRowRangeOf(tableName(m_table).toLatin1(), "*", firstRowid, lastRowid);
}

void DictQuery::openRowRangeOf(const QByteArray &table, const QByteArray &columns, qint64 firstRowid, qint64 lastRowid)
{
    // "AS rowid" keeps the column's name whatever the table calls its key.
    prepare("SELECT rowid AS rowid, " + columns + " FROM " + table + " WHERE rowid BETWEEN ?1 AND ?2 ORDER BY rowid",
        [firstRowid, lastRowid](sqlite3_stmt *stmt) {
            const int rc = sqlite3_bind_int64(stmt, 1, firstRowid);
            return rc != SQLITE_OK ? rc : sqlite3_bind_int64(stmt, 2, lastRowid);
        });
}

bool DictQuery::hasTable(const QByteArray &name)
{
    return storedTable(name).has_value();
}

std::optional<DictQuery::StoredTable> DictQuery::storedTable(const QByteArray &name)
{
    ensureConnected();
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(
            m_db, "SELECT rootpage, sql FROM sqlite_master WHERE type = 'table' AND name = ?1", -1, &stmt, nullptr)
        != SQLITE_OK)
        raiseEngineError(m_db);
    sqlite3_bind_text(stmt, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(stmt);
    const int code = sqlite3_extended_errcode(m_db);
    const QString message = rc == SQLITE_ROW || rc == SQLITE_DONE ? QString() : QString::fromUtf8(sqlite3_errmsg(m_db));
    std::optional<StoredTable> table;
    if (rc == SQLITE_ROW)
        table = StoredTable{sqlite3_column_int64(stmt, 0),
            QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 1)), sqlite3_column_bytes(stmt, 1))};
    sqlite3_finalize(stmt);
    if (!message.isEmpty())
        raiseEngineError(code, message);
    return table;
}

namespace {
// The SQL function "mirulan_keep" of openColumn(): the query's filter on one value.
void keepRow(sqlite3_context *context, int, sqlite3_value **values)
{
    const auto &keep = *static_cast<const DictQuery::RowFilter *>(sqlite3_user_data(context));
    // The blob is asked for before its size, the order SQLite prescribes. Null and empty values
    // both give a null pointer and reach the filter as an empty view.
    const void *data = sqlite3_value_blob(values[0]);
    const QByteArrayView value(static_cast<const char *>(data), data ? sqlite3_value_bytes(values[0]) : 0);
    try {
        sqlite3_result_int(context, !keep || keep(value) ? 1 : 0);
    } catch (...) {
        // Nothing may unwind through the engine.
        sqlite3_result_error(context, "row filter failed", -1);
    }
}
} // namespace

void DictQuery::openColumn(
    const QString &column, std::optional<std::pair<Match, QString>> match, RowFilter keep, Wildcards wildcards)
{
    // The column name comes from the program, never from the user.
    const QByteArray name = column.toLatin1();
    QByteArray sql = "SELECT rowid AS rowid, " + name + " FROM " + tableName(m_table).toLatin1();
    // The same condition as openMatch(): the same rows.
    const std::optional<MatchCondition> condition
        = match ? std::optional(matchCondition(column, match->first, match->second, wildcards)) : std::nullopt;
    if (condition) {
        ensureConnected();
        checkPatternLength(m_db, match->first, condition->pattern);
    }
    QByteArrayList conditions;
    if (condition)
        conditions << condition->sql;
    m_keep = std::move(keep);
    if (m_keep) {
        ensureConnected();
        if (!m_keepDefined) {
            if (sqlite3_create_function_v2(
                    m_db, "mirulan_keep", 1, SQLITE_UTF8, &m_keep, keepRow, nullptr, nullptr, nullptr)
                != SQLITE_OK)
                raiseEngineError(m_db);
            m_keepDefined = true;
        }
        conditions << "mirulan_keep(" + name + ')';
    }
    if (!conditions.isEmpty())
        sql += " WHERE " + conditions.join(" AND ");
    if (!condition) {
        prepare(sql);
        return;
    }
    prepare(sql, [&condition](sqlite3_stmt *stmt) { return bindPattern(stmt, condition->pattern); });
}

void prepareDatabaseAhead(const QString &path)
{
    // The path is copied into the task, which may outlive the caller's string. The query and its
    // connection end with the task; what remains is process-wide, such as a set rawKeysRejected.
    QThreadPool::globalInstance()->start([path] {
        try {
            DictQuery query(Table::Zi, path);
            // Forces the connection open and reads a little of the table; the result is not
            // needed.
            query.rowidBounds();
        } catch (...) {
        }
    });
}

std::optional<DictQuery::RowidBounds> DictQuery::rowidBounds()
{
    ensureConnected();
    // Two subqueries: the engine answers a lone min() or max() of the rowid
    // from one end of the b-tree, but scans the table for both in one select.
    const QByteArray table = tableName(m_table).toLatin1();
    const QByteArray sql = "SELECT (SELECT min(rowid) FROM " + table + "), (SELECT max(rowid) FROM " + table + ')';
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.constData(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK)
        raiseEngineError(m_db);
    const int rc = sqlite3_step(stmt);
    std::optional<RowidBounds> bounds;
    if (rc == SQLITE_ROW && sqlite3_column_type(stmt, 0) != SQLITE_NULL)
        bounds = RowidBounds{sqlite3_column_int64(stmt, 0), sqlite3_column_int64(stmt, 1)};
    const int code = sqlite3_extended_errcode(m_db);
    const QString message = rc == SQLITE_ROW ? QString() : QString::fromUtf8(sqlite3_errmsg(m_db));
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW)
        raiseEngineError(code, message);
    return bounds;
}

bool DictQuery::isEmpty() const
{
    return !m_anyRow;
}

int DictQuery::rowCount()
{
    if (!m_stmt)
        return 0;
    if (!m_buffered) {
        if (m_position > 0)
            restart();
        // One buffer for every cell, not a list per row: a list of a
        // thousand words then costs two allocations, not three per row.
        m_rowCells = sqlite3_column_count(m_stmt);
        for (; m_onRow; m_onRow = step()) {
            for (int i = 0; i < m_rowCells; ++i) {
                const QByteArrayView cell = current(i);
                m_cells.append(cell.data(), cell.size());
                m_cellEnds.push_back(m_cells.size());
            }
            ++m_bufferedRows;
        }
        m_buffered = true;
    }
    m_current = m_bufferedRows == 0 ? 0 : m_bufferedRows - 1;
    return static_cast<int>(m_bufferedRows);
}

// Costs nothing on buffered rows or on an unmoved walk; otherwise the statement runs again.
void DictQuery::first()
{
    if (m_buffered)
        m_current = 0;
    else if (m_stmt && m_position > 0)
        restart();
}

bool DictQuery::eof() const
{
    return m_buffered ? m_current >= m_bufferedRows : !m_onRow;
}

void DictQuery::next()
{
    if (m_buffered) {
        if (m_current < m_bufferedRows)
            ++m_current;
    } else if (m_onRow) {
        m_onRow = step();
        ++m_position;
    }
}

// Remembers the last name found, so a walk that reads one column per row skips the search. The
// shortcut needs the exact spelling, while the search ignores case and takes the first match.
int DictQuery::columnIndex(const QString &column) const
{
    if (m_lastColumn >= 0 && m_lastColumnName == column)
        return static_cast<int>(m_lastColumn);
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].compare(column, Qt::CaseInsensitive) == 0) {
            m_lastColumn = i;
            m_lastColumnName = column;
            return static_cast<int>(i);
        }
    }
    throw AppError(QStringLiteral("%1: Field not found").arg(column));
}

// Reads the walking statement only, so callers turn to m_rows once the result is buffered. The
// blob must be fetched before its size, and null reads as an empty view.
QByteArrayView DictQuery::current(int column) const
{
    const void *data = sqlite3_column_blob(m_stmt, column);
    const int size = sqlite3_column_bytes(m_stmt, column);
    return QByteArrayView(static_cast<const char *>(data), data ? size : 0);
}

QByteArrayView DictQuery::bufferedCell(int column) const
{
    const size_t cell = size_t(m_current) * size_t(m_rowCells) + size_t(column);
    const qsizetype begin = cell == 0 ? 0 : m_cellEnds[cell - 1];
    // A cell of no bytes reads as the engine's null one would.
    return begin == m_cellEnds[cell] ? QByteArrayView()
                                     : QByteArrayView(m_cells).sliced(begin, m_cellEnds[cell] - begin);
}

QByteArray DictQuery::bytes(const QString &column) const
{
    if (eof())
        throw AppError(QStringLiteral("Dataset is at end of file"));
    const int index = columnIndex(column);
    return (m_buffered ? bufferedCell(index) : current(index)).toByteArray();
}

QByteArrayView DictQuery::view(const QString &column) const
{
    if (eof())
        throw AppError(QStringLiteral("Dataset is at end of file"));
    const int index = columnIndex(column);
    return m_buffered ? bufferedCell(index) : current(index);
}

qint64 DictQuery::integer(const QString &column) const
{
    if (eof())
        throw AppError(QStringLiteral("Dataset is at end of file"));
    const int index = columnIndex(column);
    if (m_buffered)
        return bufferedCell(index).toLongLong();
    return sqlite3_column_int64(m_stmt, index);
}

QString DictQuery::text(const QString &column) const
{
    if (eof())
        throw AppError(QStringLiteral("Dataset is at end of file"));
    const int index = columnIndex(column);
    return QString::fromUtf8(m_buffered ? bufferedCell(index) : current(index));
}

void DictQuery::close()
{
    if (m_stmt)
        sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
    // The buffer stays for the next result (a window runs many queries),
    // unless a large one made it large.
    constexpr qsizetype kKeptCellBytes = qsizetype(1) << 20;
    if (m_cells.capacity() > kKeptCellBytes) {
        m_cells = QByteArray();
        m_cellEnds = {};
    } else {
        m_cells.resize(0);
        m_cellEnds.clear();
    }
    m_bufferedRows = 0;
    m_current = 0;
    m_position = 0;
    m_buffered = false;
    m_onRow = false;
    m_anyRow = false;
}

void DictQuery::beginRead()
{
    ensureConnected();
    // Autocommit is on only outside a transaction, so a second call does not begin another. The
    // calls are not counted: the first endRead() ends the read.
    if (sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr);
}

void DictQuery::endRead()
{
    // If the commit fails, the rollback keeps the transaction from staying open on the connection.
    if (m_db && !sqlite3_get_autocommit(m_db) && sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void DictQuery::releaseMemory()
{
    if (m_db)
        sqlite3_db_release_memory(m_db);
}

// The object remains usable: the next statement connects again.
void DictQuery::disconnect()
{
    // The statement goes first, since sqlite3_close() refuses a connection that still has one.
    close();
    if (m_db)
        sqlite3_close(m_db);
    m_db = nullptr;
    // The filter function went away with the connection, so the next one must register it anew.
    m_keepDefined = false;
}

} // namespace mirulan
