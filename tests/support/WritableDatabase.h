#pragma once

// A test's own writable, keyed connection to a data.db it made: for changes
// the program never makes, and to see whether the file is free for a writer.

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <QString>

namespace mirulan::test {

// Opened and keyed; qFatal when that fails.  The caller closes it.
sqlite3 *openForWriting(const QString &path);

// Whether a writer can change the file now: false while another connection
// holds a read of it.  Leaves the file as it was.
bool canWrite(const QString &path);

} // namespace mirulan::test
