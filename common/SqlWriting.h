#pragma once

#include <QByteArray>
#include <functional>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace mirulan::sqlwriting {

// The steps that the writers of data.db's packed copies share, on an open,
// keyed, writable connection.  Each throws AppError with the engine's message.

void execute(sqlite3 *db, const QByteArray &sql);

struct Finalize {
    void operator()(sqlite3_stmt *stmt) const;
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;
Statement prepare(sqlite3 *db, const QByteArray &sql);

// Runs a statement that returns no rows with the parameters bound to it, and
// makes it ready to be bound and run again.
void run(sqlite3 *db, sqlite3_stmt *stmt);

// write's changes land whole or not at all.
void inSavepoint(sqlite3 *db, const QByteArray &name, const std::function<void()> &write);

// The packed formats' 32-bit little-endian numbers.
void appendUint32(QByteArray &to, qsizetype value);

} // namespace mirulan::sqlwriting
