#include "Database.h"

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include "AppError.h"
#include "ProgramDir.h"
#include "buildsettings.h"

#include <QDir>
#include <QFileInfo>

namespace mirulan {

namespace {
unsigned char maskByte(const char *text)
{
    bool ok = false;
    const uint v = QString::fromLatin1(text).toUInt(&ok, 0);
    Q_ASSERT(ok && v <= 0xFF);
    return static_cast<unsigned char>(v);
}
} // namespace

JieshiMasks jieshiMasks(Table table)
{
    static const unsigned char low = maskByte(build::jieshi_low_mask);
    static const unsigned char zi = maskByte(build::jieshi_high_mask_zi);
    static const unsigned char ci = maskByte(build::jieshi_high_mask_ci);
    return {low, table == Table::Zi ? zi : ci};
}

QString DecodeJieshi(const JieshiMasks &masks, QByteArrayView stored)
{
    const qsizetype pairs = stored.size() / 2;
    QString result(pairs, Qt::Uninitialized);
    QChar *out = result.data();
    const auto *b = reinterpret_cast<const unsigned char *>(stored.data());
    for (qsizetype k = 0; k < pairs; ++k) {
        const unsigned low = b[2 * k] ^ masks.low;
        const unsigned high = b[2 * k + 1] ^ masks.high;
        out[k] = QChar(static_cast<char16_t>(high * 256 + low));
    }
    return result;
}

QString DecodeJieshi(Table table, QByteArrayView stored)
{
    return DecodeJieshi(jieshiMasks(table), stored);
}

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

QString matchPattern(Match match, const QString &input)
{
    switch (match) {
    case Match::Exact: return input;
    case Match::Prefix: return input + QLatin1Char('%');
    case Match::Suffix: return QLatin1Char('%') + input;
    case Match::Contains: return QLatin1Char('%') + input + QLatin1Char('%');
    }
    return input;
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

QString defaultDatabasePath()
{
    const QString inWorkingDir = QDir::current().absoluteFilePath(QStringLiteral("data.db"));
    if (QFileInfo::exists(inWorkingDir))
        return inWorkingDir;
    return programDir() + QStringLiteral("data.db");
}

QByteArray databasePassword()
{
    return QByteArray(build::db_password);
}

DictQuery::DictQuery(Table table, QString databasePath) : m_table(table), m_path(std::move(databasePath)) {}

DictQuery::~DictQuery()
{
    disconnect();
}

void DictQuery::ensureConnected()
{
    if (m_db)
        return;
    const QString path = m_path.isEmpty() ? defaultDatabasePath() : m_path;
    sqlite3 *db = nullptr;
    // Read-only and never created: a missing file is an error, not a new empty database.
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    auto fail = [&](const QString &what) {
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : what;
        sqlite3_close(db);
        throw AppError(message);
    };
    if (rc != SQLITE_OK)
        fail(QStringLiteral("unable to open database file"));
    const QByteArray password = databasePassword();
    if (sqlite3_key(db, password.constData(), static_cast<int>(password.size())) != SQLITE_OK)
        fail(QStringLiteral("cannot set the database key"));
    // The key is only checked on first access: touch the schema now.
    if (sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(QStringLiteral("file is not a database"));
    m_db = db;
}

void DictQuery::prepare(const QByteArray &sql, const QString *parameter)
{
    close();
    ensureConnected();
    if (sqlite3_prepare_v2(m_db, sql.constData(), static_cast<int>(sql.size()), &m_stmt, nullptr) != SQLITE_OK) {
        m_stmt = nullptr;
        throw AppError(QString::fromUtf8(sqlite3_errmsg(m_db)));
    }
    if (parameter) {
        const QByteArray utf8 = parameter->toUtf8();
        sqlite3_bind_text(m_stmt, 1, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
    }
    m_columns.clear();
    for (int i = 0; i < sqlite3_column_count(m_stmt); ++i)
        m_columns.append(QString::fromUtf8(sqlite3_column_name(m_stmt, i)));
    m_done = false;
    stepOne();
}

bool DictQuery::stepOne()
{
    if (m_done)
        return false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        const int n = sqlite3_column_count(m_stmt);
        QList<QByteArray> row;
        row.reserve(n);
        for (int i = 0; i < n; ++i) {
            const void *data = sqlite3_column_blob(m_stmt, i);
            const int size = sqlite3_column_bytes(m_stmt, i);
            row.append(QByteArray(static_cast<const char *>(data), size));
        }
        m_rows.append(std::move(row));
        return true;
    }
    m_done = true;
    if (rc != SQLITE_DONE)
        throw AppError(QString::fromUtf8(sqlite3_errmsg(m_db)));
    return false;
}

void DictQuery::openMatch(const QString &column, Match match, const QString &input)
{
    const QByteArray op = match == Match::Exact ? "=" : "LIKE";
    const QByteArray sql = "SELECT * FROM " + tableName(m_table).toLatin1() + " WHERE " + column.toLatin1() + ' ' + op
                           + " ?1 ORDER BY rowid";
    const QString pattern = matchPattern(match, input);
    prepare(sql, &pattern);
}

void DictQuery::openAll()
{
    prepare("SELECT * FROM " + tableName(m_table).toLatin1() + " ORDER BY rowid", nullptr);
}

bool DictQuery::isEmpty() const
{
    return m_rows.isEmpty();
}

int DictQuery::rowCount()
{
    while (stepOne()) {
    }
    m_current = m_rows.isEmpty() ? 0 : m_rows.size() - 1;
    return static_cast<int>(m_rows.size());
}

void DictQuery::first()
{
    m_current = 0;
}

bool DictQuery::eof() const
{
    return m_current >= m_rows.size();
}

void DictQuery::next()
{
    ++m_current;
    if (m_current < m_rows.size() || m_done)
        return;
    // Streaming walk: rows already read are dropped, so a whole-table walk holds one row at a time.
    m_rows.clear();
    m_current = 0;
    stepOne();
}

int DictQuery::columnIndex(const QString &column) const
{
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(column, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    throw AppError(QStringLiteral("%1: Field not found").arg(column));
}

QByteArray DictQuery::bytes(const QString &column) const
{
    if (eof())
        throw AppError(QStringLiteral("Dataset is at end of file"));
    return m_rows[m_current][columnIndex(column)];
}

QString DictQuery::text(const QString &column) const
{
    return QString::fromUtf8(bytes(column));
}

void DictQuery::close()
{
    if (m_stmt)
        sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
    m_rows.clear();
    m_current = 0;
    m_done = true;
}

void DictQuery::disconnect()
{
    close();
    if (m_db)
        sqlite3_close(m_db);
    m_db = nullptr;
}

} // namespace mirulan
