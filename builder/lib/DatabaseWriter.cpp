/*
 * Fills a new encrypted SQLite file in one long transaction. The constructor opens and keys the
 * file, creates the tables and prepares one insert per table. The add methods then run those
 * statements in call order, and finish() writes the derived data, commits and builds the indexes.
 * The statements share one connection, and a failing SQLite step is thrown as AppError.
 * writeListFile stands apart and stores a scrambled list without the database.
 */
#include "DatabaseWriter.h"

// Must come before the include: the header declares sqlite3_key only when this is defined.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include "AppError.h"
#include "DatabaseKey.h"
#include "ExplanationSearchCopy.h"
#include "IdiomNameCopy.h"
#include "ListFile.h"
#include "WordIndexes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace mirulan::data {

namespace {
// Text columns compare without regard to ASCII case, like the LIKE operator,
// so that the indexes serve prefix and exact matches.
constexpr const char *kSchema = R"sql(
CREATE TABLE zi (hanzi TEXT COLLATE NOCASE, jieshi BLOB);
CREATE TABLE ci (ciyu TEXT COLLATE NOCASE, jieshi BLOB);
CREATE TABLE cy (name TEXT COLLATE NOCASE, py TEXT, nr TEXT, cc TEXT, lz TEXT);
CREATE TABLE xhy (xhy TEXT COLLATE NOCASE);
)sql";
// Each index takes over the NOCASE collation of its column, so it can serve case-blind
// comparisons.
constexpr const char *kIndexes = R"sql(
CREATE INDEX zi_hanzi ON zi (hanzi);
CREATE INDEX ci_ciyu ON ci (ciyu);
CREATE INDEX cy_name ON cy (name);
CREATE INDEX xhy_xhy ON xhy (xhy);
)sql";
} // namespace

DatabaseWriter::DatabaseWriter(const QString &path, const QByteArray &password)
    : DatabaseWriter(path, password, jieshiMasks(Table::Zi), jieshiMasks(Table::Ci))
{
}

DatabaseWriter::DatabaseWriter(
    const QString &path, const QByteArray &password, JieshiMasks ziMasks, JieshiMasks ciMasks)
    : m_path(path), m_ziMasks(ziMasks), m_ciMasks(ciMasks)
{
    // The CREATE TABLE statements have no IF NOT EXISTS, so they need an empty database.
    QFile::remove(path);
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK)
        throw AppError(QStringLiteral("cannot create %1").arg(path));
    // The key has to be set before the first statement that touches the file, and the page size
    // after the key but before the first page is read or written.
    sqlite3_key(m_db, password.constData(), static_cast<int>(password.size()));
    exec(QByteArray("PRAGMA cipher_page_size = " + QByteArray::number(databaseCipherPageSize)).constData());
    // Without a journal or syncing the load is faster, but nothing can be rolled back: a build
    // that breaks off leaves a file to be rebuilt.
    exec("PRAGMA journal_mode = OFF");
    exec("PRAGMA synchronous = OFF");
    exec(kSchema);
    exec("BEGIN");
    auto prepare = [this](const char *sql, sqlite3_stmt **stmt) {
        if (sqlite3_prepare_v2(m_db, sql, -1, stmt, nullptr) != SQLITE_OK)
            throw AppError(QString::fromUtf8(sqlite3_errmsg(m_db)));
    };
    prepare("INSERT INTO zi VALUES (?1, ?2)", &m_zi);
    prepare("INSERT INTO ci VALUES (?1, ?2)", &m_ci);
    prepare("INSERT INTO cy VALUES (?1, ?2, ?3, ?4, ?5)", &m_cy);
    prepare("INSERT INTO xhy VALUES (?1)", &m_xhy);
}

DatabaseWriter::~DatabaseWriter()
{
    // m_strokes is still null when no strokes were added; finalizing null does nothing. The
    // statements go first because sqlite3_close refuses a connection that still has some.
    for (sqlite3_stmt *s : {m_zi, m_ci, m_cy, m_xhy, m_strokes})
        sqlite3_finalize(s);
    sqlite3_close(m_db);
}

void DatabaseWriter::exec(const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : "sqlite error");
        sqlite3_free(error);
        throw AppError(message);
    }
}

// Value i goes to parameter i + 1, as SQLite counts from 1. asBlob may be shorter than values:
// value(i) yields false past its end, so an empty list binds everything as text.
void DatabaseWriter::insert(sqlite3_stmt *stmt, const QList<QByteArray> &values, const QList<bool> &asBlob)
{
    for (int i = 0; i < values.size(); ++i) {
        const QByteArray &v = values[i];
        if (asBlob.value(i))
            sqlite3_bind_blob(stmt, i + 1, v.constData(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        else
            sqlite3_bind_text(stmt, i + 1, v.constData(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }
    if (sqlite3_step(stmt) != SQLITE_DONE)
        throw AppError(QString::fromUtf8(sqlite3_errmsg(m_db)));
    // A stepped statement must be reset before it can be bound again for the next row.
    sqlite3_reset(stmt);
}

void DatabaseWriter::addZi(const QString &hanzi, const QString &explanation)
{
    insert(m_zi, {hanzi.toUtf8(), EncodeJieshi(m_ziMasks, explanation)}, {false, true});
}

void DatabaseWriter::addCi(const QString &ciyu, const QString &explanation)
{
    insert(m_ci, {ciyu.toUtf8(), EncodeJieshi(m_ciMasks, explanation)}, {false, true});
}

void DatabaseWriter::addCy(
    const QString &name, const QString &py, const QString &nr, const QString &cc, const QString &lz)
{
    insert(m_cy, {name.toUtf8(), py.toUtf8(), nr.toUtf8(), cc.toUtf8(), lz.toUtf8()}, {});
}

void DatabaseWriter::addXhy(const QString &xhy)
{
    insert(m_xhy, {xhy.toUtf8()}, {});
}

void DatabaseWriter::addStrokes(char32_t codePoint, const QByteArray &packed)
{
    // The table is made on first use, so a database without strokes has no zi_strokes.
    if (!m_strokes) {
        exec("CREATE TABLE zi_strokes (graphics BLOB)");
        if (sqlite3_prepare_v2(
                m_db, "INSERT INTO zi_strokes (rowid, graphics) VALUES (?1, ?2)", -1, &m_strokes, nullptr)
            != SQLITE_OK)
            throw AppError(QString::fromUtf8(sqlite3_errmsg(m_db)));
    }
    // The code point is the rowid, so 一 (U+4E00) is row 19968 and is found without an index.
    // Adding the same character twice breaks the rowid's uniqueness and throws.
    sqlite3_bind_int64(m_strokes, 1, static_cast<sqlite3_int64>(codePoint));
    sqlite3_bind_blob(m_strokes, 2, packed.constData(), static_cast<int>(packed.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(m_strokes) != SQLITE_DONE)
        throw AppError(QString::fromUtf8(sqlite3_errmsg(m_db)));
    sqlite3_reset(m_strokes);
}

void DatabaseWriter::finish()
{
    searchcopy::write(m_db);
    namecopy::write(m_db);
    if (m_wordIndexes)
        m_wordIndexes->write(m_db);
    exec("COMMIT");
    // Building the indexes after the rows are in is cheaper than updating them on each insert.
    // ANALYZE comes last so that its statistics cover them.
    exec(kIndexes);
    exec("ANALYZE");
}

void writeListFile(const QString &path, const QByteArray &plainGbk, const QByteArray &key)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // write leaves an earlier list intact.
    QSaveFile file(path);
    const QByteArray stored = scrambleList(plainGbk, key);
    if (!file.open(QIODevice::WriteOnly) || file.write(stored) != stored.size() || !file.commit())
        throw AppError(QStringLiteral("Unable to write to %1").arg(path));
}

} // namespace mirulan::data
