#pragma once

// The engine alone, as a benchmark's lower bound: a connection with the
// settings DictQuery uses, every row of a statement stepped over, nothing
// copied or decoded.

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include "Database.h"
#include "DatabaseKey.h"
#include "LargeDictionary.h"

#include <QFile>
#include <QString>

namespace mirulan::bench {

// The median time of stepping over every row of sql, summing the bytes of
// one column.  freshConnection: a connection of its own for every run (the
// decryption of every page counted), else one kept open (pages cached).
inline double engineWalkMs(const QString &path, const char *sql, int column, int runs, bool freshConnection)
{
    const QByteArray key = rawDatabaseKey(path, databasePassword());
    const auto connect = [&path, &key] {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_key(db, key.constData(), int(key.size()));
        sqlite3_exec(
            db, "PRAGMA cipher_page_size = " + QByteArray::number(databaseCipherPageSize), nullptr, nullptr, nullptr);
        return db;
    };
    sqlite3 *kept = freshConnection ? nullptr : connect();
    const double ms = medianMs(runs, [&] {
        sqlite3 *db = kept ? kept : connect();
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        qint64 bytes = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            bytes += sqlite3_column_bytes(stmt, column);
        sqlite3_finalize(stmt);
        if (!kept)
            sqlite3_close(db);
        if (bytes == 0)
            qFatal("engine walk read nothing");
    });
    if (kept)
        sqlite3_close(kept);
    return ms;
}

} // namespace mirulan::bench
