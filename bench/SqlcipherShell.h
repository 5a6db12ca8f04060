#pragma once

// The baseline the query benchmarks hold the program to: the sqlcipher shell,
// given the same statements on the same file, keyed as the program keys it.

#include "Database.h"
#include "DatabaseKey.h"

#include <QByteArray>
#include <QProcess>
#include <QString>

namespace mirulan::bench {

// An SQL string literal of the text.
inline QByteArray sqlQuoted(const QByteArray &text)
{
    QByteArray q = text;
    q.replace('\'', "''");
    return '\'' + q + '\'';
}

// One shell process: opens and keys the file, runs the statements, output
// discarded.  A failure ends the benchmark with the shell's own words.
inline void runSqlcipherShell(const QString &path, const QByteArray &statements, int timeoutMs)
{
    QProcess shell;
    shell.setStandardOutputFile(QProcess::nullDevice());
    shell.start(QStringLiteral("sqlcipher"), {path});
    shell.write("PRAGMA key = " + sqlQuoted(databasePassword())
        + ";\nPRAGMA cipher_page_size = " + QByteArray::number(databaseCipherPageSize) + ";\n" + statements);
    shell.closeWriteChannel();
    if (!shell.waitForFinished(timeoutMs) || shell.exitCode() != 0)
        qFatal("sqlcipher shell failed: %s", shell.readAllStandardError().constData());
}

} // namespace mirulan::bench
