// A full walk of ci through DictQuery, decoding every explanation and testing
// it for a substring, against `grep -c -F` over a plain-text dump of the same
// explanations.  Target: walk time / grep time <= 1.5.

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include "Database.h"
#include "DatabaseKey.h"
#include "LargeDictionary.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

using namespace mirulan;

namespace {

const QString kNeedle = QStringLiteral("比喻");

int walk(const QString &path, const QString &needle, QFile *dump = nullptr)
{
    DictQuery query(Table::Ci, path);
    query.openAll();
    int hits = 0;
    for (; !query.eof(); query.next()) {
        const QString explanation = DecodeJieshi(Table::Ci, query.view(QStringLiteral("jieshi")));
        if (explanation.contains(needle))
            ++hits;
        if (dump) {
            // One explanation per line, so that grep counts explanations.
            QString line = explanation;
            line.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
            dump->write(line.toUtf8() + '\n');
        }
    }
    return hits;
}

// The engine alone: every row stepped over with the connection settings
// DictQuery uses, nothing copied or decoded.  Shows what decryption costs.
double engineWalkMs(const QString &path, int runs)
{
    const QByteArray key = rawDatabaseKey(path, databasePassword());
    return bench::medianMs(runs, [&] {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_key(db, key.constData(), int(key.size()));
        sqlite3_exec(db, "PRAGMA cipher_page_size = " + QByteArray::number(databaseCipherPageSize), nullptr, nullptr, nullptr);
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM ci ORDER BY rowid", -1, &stmt, nullptr);
        qint64 bytes = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            bytes += sqlite3_column_bytes(stmt, 1);
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        if (bytes == 0)
            qFatal("engine walk read nothing");
    });
}

int grepCount(const QString &file, const QString &needle)
{
    QProcess grep;
    grep.start(QStringLiteral("grep"), {QStringLiteral("-c"), QStringLiteral("-F"), needle, file});
    if (!grep.waitForFinished(120000))
        qFatal("grep failed");
    return grep.readAllStandardOutput().trimmed().toInt();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bench::LargeDictionary dictionary;
    const QString path = dictionary.path();

    QTemporaryDir dir;
    const QString dumpPath = dir.filePath(QStringLiteral("explanations.txt"));
    QFile dump(dumpPath);
    if (!dump.open(QIODevice::WriteOnly))
        qFatal("cannot write the dump");
    walk(path, kNeedle, &dump);
    dump.close();
    std::printf("dump: %lld bytes\n", qlonglong(QFile(dumpPath).size()));

    const int runs = 5;
    int hits = 0, grepHits = 0;
    grepCount(dumpPath, kNeedle); // warm the page cache for both
    const double ours = bench::medianMs(runs, [&] { hits = walk(path, kNeedle); });
    const double grep = bench::medianMs(runs, [&] { grepHits = grepCount(dumpPath, kNeedle); });
    const double ratio = ours / grep;
    std::printf("needle \"%s\": walk %d hits in %.2f ms, grep -c -F %d hits in %.2f ms, ratio %.2f (target <= 1.5)\n",
                qPrintable(kNeedle), hits, ours, grepHits, grep, ratio);
    std::printf("of which the engine's own walk (decryption, no copy, no decoding): %.2f ms\n", engineWalkMs(path, runs));
    if (hits != grepHits)
        std::printf("hit counts differ\n");
    std::printf(ratio <= 1.5 ? "target met\n" : "target missed\n");
    return 0;
}
