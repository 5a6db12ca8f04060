/*
 * Opens a data.db with the program's own password and page size, then tests for a free writer by
 * creating a table and dropping it again.
 */
#include "WritableDatabase.h"

#include "Database.h"
#include "DatabaseKey.h"

#include <QFile>
#include <QtGlobal>

namespace mirulan::test {

sqlite3 *openForWriting(const QString &path)
{
    sqlite3 *db = nullptr;
    // Without the create flag a missing file is an error instead of a new empty database.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        qFatal("cannot open %s for writing", qPrintable(path));
    const QByteArray password = databasePassword();
    const QByteArray pageSize = "PRAGMA cipher_page_size = " + QByteArray::number(databaseCipherPageSize);
    // Both settings must come before the first access to the file, since SQLCipher needs them to
    // decrypt its pages. A wrong password shows only at that access, not here.
    if (sqlite3_key(db, password.constData(), int(password.size())) != SQLITE_OK
        || sqlite3_exec(db, pageSize.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        qFatal("cannot key %s", qPrintable(path));
    return db;
}

bool canWrite(const QString &path)
{
    sqlite3 *db = openForWriting(path);
    const bool written = sqlite3_exec(db, "CREATE TABLE write_probe (x)", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (written && sqlite3_exec(db, "DROP TABLE write_probe", nullptr, nullptr, nullptr) != SQLITE_OK)
        qFatal("cannot undo the write probe");
    sqlite3_close(db);
    return written;
}

} // namespace mirulan::test
