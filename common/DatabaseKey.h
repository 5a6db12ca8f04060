#pragma once

#include <QByteArray>
#include <QString>

namespace mirulan {

// The cipher page size of data.db; writer and reader must use the same.
// Large pages keep the per-page cost of decryption low on whole-table walks.
inline constexpr int databaseCipherPageSize = 16384;

// The key of data.db as the engine derives it from the password and the
// file's salt (PBKDF2-HMAC-SHA1, 64000 rounds), written as the engine's raw
// key literal x'...'.  Derived once per password and salt and then kept, so
// that the query objects of later windows skip the costly derivation.
// Empty when the file's salt cannot be read.
QByteArray rawDatabaseKey(const QString &path, const QByteArray &password);

} // namespace mirulan
