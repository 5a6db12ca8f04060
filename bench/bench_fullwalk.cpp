// A full search of ci's explanations for a substring through
// ExplanationScan, against `grep -c -F` and ripgrep's `rg -c -F` over a
// plain-text dump of the same explanations: on the packed search copy, and
// row by row (on a copy of the file without it, as an older file is read).
// Targets, with the default thread count on the search copy: scan time /
// grep's <= 1.5 and / rg's <= 1.0, from medians of alternating rounds.
// Fewer threads are shown for slower machines.  Process start is counted on
// neither side: the scan runs in this process, and each tool's start, timed
// alone on an empty file in the same rounds, is taken off its time; the page
// cache is warm for all (a run of each before the rounds).

#include "AlternatingRuns.h"
#include "Database.h"
#include "EngineWalk.h"
#include "ExplanationScan.h"
#include "ExplanationSearchCopy.h"
#include "LargeDictionary.h"
#include "LineCounters.h"

#include <QCoreApplication>
#include <QFile>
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
    sqlite3_exec(
        db, "PRAGMA cipher_page_size = " + QByteArray::number(databaseCipherPageSize), nullptr, nullptr, nullptr);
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
    const QString &path = dictionary.path();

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
    const QString emptyPath = dir.filePath(QStringLiteral("empty.txt"));
    QFile empty(emptyPath);
    if (!empty.open(QIODevice::WriteOnly))
        qFatal("cannot write the empty file");
    empty.close();
    const QList<bench::LineCounter> counters = bench::lineCounters();
    for (const bench::LineCounter &counter : counters)
        bench::countLines(counter, kNeedle, dumpPath); // warm the page cache for all
    scan(path, kNeedle, 1);
    scan(rowsPath, kNeedle, 1);
    const int defaultThreads = ExplanationScan::defaultThreadCount();

    // The headline: the default scan on the search copy, each tool over the
    // dump and over the empty file, round after round.
    qsizetype defaultHits = 0;
    QList<int> lines(counters.size());
    QList<bench::TimedRun> sides{bench::timed([&] { defaultHits = scan(path, kNeedle, defaultThreads); })};
    for (qsizetype c = 0; c < counters.size(); ++c) {
        sides << [&, c] {
            double ms = 0;
            lines[c] = bench::countLines(counters[c], kNeedle, dumpPath, &ms);
            return ms;
        };
        sides << [&, c] {
            double ms = 0;
            bench::countLines(counters[c], kNeedle, emptyPath, &ms);
            return ms;
        };
    }
    const QList<double> medians = bench::alternatingMediansMs(runs, sides);
    QList<double> work; // each tool's time less its start alone
    std::printf("needle \"%s\", medians of %d alternating rounds, process start counted on neither side:\n",
        qPrintable(kNeedle), runs);
    for (qsizetype c = 0; c < counters.size(); ++c) {
        work << medians[1 + 2 * c] - medians[2 + 2 * c];
        std::printf("  %-10s %d hits, %.2f ms with its start, %.2f ms the start alone: %.2f ms of work\n",
            counters[c].name, lines[c], medians[1 + 2 * c], medians[2 + 2 * c], work[c]);
    }
    const double targets[] = {1.5, 1.0};
    bool met = true;
    QByteArray verdicts;
    for (qsizetype c = 0; c < counters.size(); ++c) {
        const double ratio = medians[0] / work[c];
        met = met && ratio <= targets[c];
        verdicts += QByteArray(c ? ", " : "") + counters[c].name + " " + QByteArray::number(ratio, 'f', 2)
            + " (target: at most " + QByteArray::number(targets[c], 'f', 1) + ", "
            + (ratio <= targets[c] ? "met" : "missed") + ")";
    }
    std::printf("  ExplanationScan, blocks, %d threads (default): %lld hits in %.2f ms, ratio %s\n", defaultThreads,
        qlonglong(defaultHits), medians[0], verdicts.constData());
    const auto ratios = [&work](double ms) {
        return QByteArray::number(ms / work[0], 'f', 2) + " grep, " + QByteArray::number(ms / work[1], 'f', 2) + " rg";
    };

    std::printf("the engine's own walk, one thread (decryption, no copy, no decoding): rows of ci %.2f ms, blocks of "
                "%s %.2f ms\n",
        bench::engineWalkMs(path, "SELECT * FROM ci ORDER BY rowid", 1, runs, true), searchcopy::kTable,
        bench::engineWalkMs(path, "SELECT explanations FROM ci_search ORDER BY rowid", 0, runs, true));

    // What every fresh scan object pays before its first row: one connection
    // per thread, opened and keyed at once.
    for (const int threads : {1, defaultThreads}) {
        const double ms = bench::medianMs(runs, [&] {
            std::vector<std::thread> openers;
            openers.reserve(size_t(threads));
            for (int i = 0; i < threads; ++i)
                openers.emplace_back([&path] { DictQuery(Table::Ci, path).hasTable(searchcopy::kTable); });
            for (std::thread &t : openers)
                t.join();
        });
        std::printf("opening and keying %d connection%s at once: %.2f ms\n", threads, threads == 1 ? "" : "s", ms);
    }
    // The other ways and thread counts, each a median of its own runs, against
    // the tools' work above.
    bool countsAgree = defaultHits == lines[0] && lines[0] == lines[1];
    for (const auto &[name, walked] : {std::pair{"blocks", path}, std::pair{"rows  ", rowsPath}}) {
        const QString &file = walked; // a plain reference the lambdas below may capture
        for (const int threads : {defaultThreads, 1, 2, 4}) {
            qsizetype hits = 0;
            const double ms = bench::medianMs(runs, [&] { hits = scan(file, kNeedle, threads); });
            countsAgree = countsAgree && hits == lines[0];
            std::printf("ExplanationScan, %s, %2d thread%s%s: %lld hits in %6.2f ms, ratios %s\n", name, threads,
                threads == 1 ? " " : "s", threads == defaultThreads ? " (default)" : "          ", qlonglong(hits), ms,
                ratios(ms).constData());
        }
        // The same search again on one object: its connections stay open.
        ExplanationScan reused(Table::Ci, file);
        reused.find(kNeedle);
        const double again = bench::medianMs(runs, [&] { reused.find(kNeedle); });
        std::printf("ExplanationScan, %s, %2d threads, connections kept from an earlier search: %.2f ms, ratios %s\n",
            name, defaultThreads, again, ratios(again).constData());
    }

    if (!countsAgree)
        std::printf("hit counts differ between the scans and the tools\n");
    std::printf("default threads on the search copy: targets %s\n", met ? "met" : "missed");
    return 0;
}
