/*
 * Wraps SQLite calls so that a failure surfaces as an AppError with the connection's latest error
 * message. inSavepoint() brackets such calls in a named savepoint and undoes them when one throws.
 */
#include "SqlWriting.h"

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include "AppError.h"

#include <QtEndian>

namespace mirulan::sqlwriting {

namespace {
[[noreturn]] void fail(sqlite3 *db)
{
    throw AppError(QString::fromUtf8(sqlite3_errmsg(db)));
}
} // namespace

void execute(sqlite3 *db, const QByteArray &sql)
{
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(db);
}

void Finalize::operator()(sqlite3_stmt *stmt) const
{
    sqlite3_finalize(stmt);
}

Statement prepare(sqlite3 *db, const QByteArray &sql)
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK)
        fail(db);
    return Statement(stmt);
}

void run(sqlite3 *db, sqlite3_stmt *stmt)
{
    const int rc = sqlite3_step(stmt);
    // Resetting before the check leaves the statement reusable after a failure too; bound values
    // stay until bound again.
    sqlite3_reset(stmt);
    if (rc != SQLITE_DONE)
        fail(db);
}

void inSavepoint(sqlite3 *db, const QByteArray &name, const std::function<void()> &write)
{
    execute(db, "SAVEPOINT " + name);
    try {
        write();
    } catch (...) {
        // ROLLBACK TO undoes the changes but keeps the savepoint open, so RELEASE must follow. The
        // result is ignored so that the exception from write() is the one passed on.
        sqlite3_exec(db, ("ROLLBACK TO " + name + "; RELEASE " + name).constData(), nullptr, nullptr, nullptr);
        throw;
    }
    execute(db, "RELEASE " + name);
}

void appendUint32(QByteArray &to, qsizetype value)
{
    const quint32 le = qToLittleEndian(quint32(value));
    to.append(reinterpret_cast<const char *>(&le), sizeof le);
}

} // namespace mirulan::sqlwriting
