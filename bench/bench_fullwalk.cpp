// A full search of ci's explanations for a substring through
// ExplanationScan, against `grep -c -F` over a plain-text dump of the same
// explanations: on the packed search copy, and row by row (on a copy of the
// file without it, as an older file is read).  Target: scan time / grep time
// <= 1.5 with the default thread count; fewer threads are shown for slower
// machines.

#include "Database.h"
#include "EngineWalk.h"
#include "ExplanationScan.h"
#include "ExplanationSearchCopy.h"
#include "LargeDictionary.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <thread>
#include <vector>

using namespace mirulan;

namespace {

const QString kNeedle = QStringLiteral("比喻");

// Writes one explanation per line, so that grep counts explanations.
void writeDump(const QString &path, QFile &dump)
{
    DictQuery query(Table::Ci, path);
    for (query.openAll(); !query.eof(); query.next()) {
        QString line = DecodeJieshi(Table::Ci, query.view(QStringLiteral("jieshi")));
        line.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
        dump.write(line.toUtf8() + '\n');
    }
}

// A fresh scan object each time, as a new search window makes: it takes the
// connections earlier objects left (their opening and keying is shown apart).
qsizetype scan(const QString &path, const QString &needle, int threads)
{
    ExplanationScan scan(Table::Ci, path);
    scan.setThreadCount(threads);
    return scan.find(needle).size();
}

int grepCount(const QString &file, const QString &needle)
{
    QProcess grep;
    grep.start(QStringLiteral("grep"), {QStringLiteral("-c"), QStringLiteral("-F"), needle, file});
    if (!grep.waitForFinished(120000))
        qFatal("grep failed");
    return grep.readAllStandardOutput().trimmed().toInt();
}

// The file as an older builder wrote it: the same rows, no search copy.
void writeWithoutSearchCopy(const QString &from, const QString &to)
{
    if (!QFile::copy(from, to))
        qFatal("cannot copy %s", qPrintable(from));
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(to).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const QByteArray key = rawDatabaseKey(to, databasePassword());
    sqlite3_key(db, key.constData(), int(key.size()));
    sqlite3_exec(db, "PRAGMA cipher_page_size = " + QByteArray::number(databaseCipherPageSize), nullptr, nullptr,
                 nullptr);
    const QByteArray drop = QByteArray("DROP TABLE IF EXISTS ") + searchcopy::kTable + "; DROP TABLE IF EXISTS "
                            + searchcopy::kPlacesTable;
    if (sqlite3_exec(db, drop.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        qFatal("cannot drop the search copy: %s", sqlite3_errmsg(db));
    sqlite3_close(db);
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
    writeDump(path, dump);
    dump.close();
    std::printf("dump: %lld bytes\n", qlonglong(QFile(dumpPath).size()));

    const QString rowsPath = dir.filePath(QStringLiteral("rows.db"));
    writeWithoutSearchCopy(path, rowsPath);
    if (!DictQuery(Table::Ci, path).hasTable(searchcopy::kTable))
        std::printf("the database has no search copy: both walks read the rows\n");

    const int runs = 9;
    int grepHits = 0;
    grepCount(dumpPath, kNeedle); // warm the page cache for all
    scan(path, kNeedle, 1);
    scan(rowsPath, kNeedle, 1);
    const double grep = bench::medianMs(runs, [&] { grepHits = grepCount(dumpPath, kNeedle); });
    std::printf("needle \"%s\": grep -c -F %d hits in %.2f ms (median of %d)\n", qPrintable(kNeedle), grepHits, grep, runs);
    std::printf("the engine's own walk, one thread (decryption, no copy, no decoding): rows of ci %.2f ms, blocks of "
                "%s %.2f ms\n",
                bench::engineWalkMs(path, "SELECT * FROM ci ORDER BY rowid", 1, runs, true), searchcopy::kTable,
                bench::engineWalkMs(path, "SELECT explanations FROM ci_search ORDER BY rowid", 0, runs, true));

    const int defaultThreads = ExplanationScan::defaultThreadCount();
    // What every fresh scan object pays before its first row: one connection
    // per thread, opened and keyed at once.
    for (const int threads : {1, defaultThreads}) {
        const double ms = bench::medianMs(runs, [&] {
            std::vector<std::thread> openers;
            for (int i = 0; i < threads; ++i)
                openers.emplace_back([&path] { DictQuery(Table::Ci, path).hasTable(searchcopy::kTable); });
            for (std::thread &t : openers)
                t.join();
        });
        std::printf("opening and keying %d connection%s at once: %.2f ms\n", threads, threads == 1 ? "" : "s", ms);
    }
    bool countsAgree = true;
    double defaultRatio = 0;
    for (const auto &[name, file] : {std::pair{"blocks", path}, std::pair{"rows  ", rowsPath}}) {
        for (const int threads : {defaultThreads, 1, 2, 4}) {
            qsizetype hits = 0;
            const double ms = bench::medianMs(runs, [&] { hits = scan(file, kNeedle, threads); });
            const double ratio = ms / grep;
            if (threads == defaultThreads && defaultRatio == 0)
                defaultRatio = ratio;
            countsAgree = countsAgree && hits == grepHits;
            std::printf("ExplanationScan, %s, %2d thread%s%s: %lld hits in %6.2f ms, ratio %.2f\n", name, threads,
                        threads == 1 ? " " : "s", threads == defaultThreads ? " (default)" : "          ",
                        qlonglong(hits), ms, ratio);
        }
        // The same search again on one object: its connections stay open.
        ExplanationScan reused(Table::Ci, file);
        reused.find(kNeedle);
        const double again = bench::medianMs(runs, [&] { reused.find(kNeedle); });
        std::printf("ExplanationScan, %s, %2d threads, connections kept from an earlier search: %.2f ms, ratio %.2f\n",
                    name, defaultThreads, again, again / grep);
    }

    if (!countsAgree)
        std::printf("hit counts differ from grep's\n");
    std::printf("default threads on the search copy: ratio %.2f, target <= 1.5: %s\n", defaultRatio,
                defaultRatio <= 1.5 ? "target met" : "target missed");
    return 0;
}
