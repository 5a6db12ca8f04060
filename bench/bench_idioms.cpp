// The advanced idiom search on the whole cy table, through the window's logic
// with the event loop let in every slice of time:
// - the AABB scan against `grep -c -P '^(.)\1(.)\2'` (UTF-8 locale) over a
//   plain dump of the names; target ratio <= 1.5 (grep's time for one dump is
//   also taken from a file of many copies, steadier on a busy machine);
// - a 50-step idiom chain in an open window against the same statements run
//   by the sqlcipher shell, many copies in one session; target ratio <= 1.2;
// - the longest gap between two handled events during the scan; target <= 16 ms.
// Fixed costs are left out of both sides of the headline ratios: grep's and
// the shell's process start, the shell's key derivation (the program derives
// the key once per process and keeps it), the scan's connection opening.

#include "AdvancedSearch.h"
#include "DatabaseKey.h"
#include "EngineWalk.h"
#include "IdiomNameCopy.h"
#include "IdiomSearch.h"
#include "LargeDictionary.h"
#include "SqlcipherShell.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>

using namespace mirulan;

namespace {

const QString kName = QStringLiteral("name");

void writeNames(const QString &path, QFile &dump)
{
    DictQuery query(Table::Cy, path);
    for (query.openAll(); !query.eof(); query.next())
        dump.write(query.text(kName).toUtf8() + '\n');
}

int grepCount(const QString &file)
{
    QProcess grep;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    grep.setProcessEnvironment(env);
    grep.start(
        QStringLiteral("grep"), {QStringLiteral("-c"), QStringLiteral("-P"), QStringLiteral("^(.)\\1(.)\\2"), file});
    if (!grep.waitForFinished(60000))
        qFatal("grep failed");
    return grep.readAllStandardOutput().trimmed().toInt();
}

// A fresh idiom window's logic (its own connection) and its advanced search.
struct Windows {
    explicit Windows(const QString &path) : idioms(path)
    {
        advanced.attach(&idioms, [] { return IdiomCondition{}; });
    }
    IdiomSearch idioms;
    AdvancedSearch advanced;
};

// The AABB scan in a fresh idiom window.  With connectFirst its connection
// is opened and keyed beforehand, as grep's process start is left out on the
// other side: the scan still reads and decrypts every page of the packed
// names (cy_names; the opening touches only the b-tree ends of cy).
struct Scan {
    double ms;
    qsizetype hits;
};

Scan scanAabb(const QString &path, qint64 sliceMs = EventPacer::kSliceMs, bool connectFirst = true)
{
    Windows w(path);
    if (connectFirst)
        w.idioms.query().rows().rowidBounds();
    w.advanced.setSliceMs(sliceMs);
    w.advanced.setMode(AdvancedMode::Aabb);
    QElapsedTimer clock;
    clock.start();
    w.advanced.search();
    return {clock.nsecsElapsed() / 1e6, w.idioms.model()->rowCount()};
}

double medianScanMs(const QString &path, int runs, qint64 sliceMs = EventPacer::kSliceMs, bool connectFirst = true,
    qsizetype *hits = nullptr)
{
    QList<double> times;
    for (int i = 0; i < runs; ++i) {
        const Scan scan = scanAabb(path, sliceMs, connectFirst);
        times.append(scan.ms);
        if (hits)
            *hits = scan.hits;
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The chain from start; with `starts`, also the start character of every
// statement the chain runs (the event handler runs before each of its steps).
QStringList runChain(const QString &path, const QString &start, QStringList *starts = nullptr)
{
    Windows w(path);
    if (starts) {
        *starts = QStringList{start};
        w.advanced.setSliceMs(0);
        w.advanced.setEventHandler([&w, starts] { *starts << w.advanced.start(); });
    }
    w.advanced.setMode(AdvancedMode::Chain);
    w.advanced.setStart(start);
    w.advanced.search();
    return w.idioms.model()->names();
}

void runShell(const QString &path, const QByteArray &statements)
{
    bench::runSqlcipherShell(path, statements, 60000);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString path = QStringLiteral(MIRULAN_PROGRAM_DIR "/data.db");
    if (!QFile::exists(path)) {
        std::printf("no %s: build the program directory first\n", qPrintable(path));
        return 1;
    }
    const int runs = 15;

    QTemporaryDir dir;
    const QString dumpPath = dir.filePath(QStringLiteral("names.txt"));
    QFile dump(dumpPath);
    if (!dump.open(QIODevice::WriteOnly))
        qFatal("cannot write the dump");
    writeNames(path, dump);
    dump.close();
    // grep's work on one dump, measured on many copies in one file: on a busy
    // machine the noise of a process start is as large as the work itself.
    const int copies = 16;
    const QString copiesPath = dir.filePath(QStringLiteral("copies.txt"));
    QFile many(copiesPath);
    if (!dump.open(QIODevice::ReadOnly) || !many.open(QIODevice::WriteOnly))
        qFatal("cannot write the copies");
    const QByteArray names = dump.readAll();
    for (int i = 0; i < copies; ++i)
        many.write(names);
    many.close();

    // The pattern scan.  The first scan also derives the key, once per process.
    scanAabb(path);
    grepCount(dumpPath);
    int grepHits = 0;
    qsizetype hits = 0;
    int copiesHits = 0;
    const double grepMs = bench::medianMs(runs, [&] { grepHits = grepCount(dumpPath); });
    const double grepStart = bench::medianMs(runs, [&] { grepCount(QStringLiteral("/dev/null")); });
    const double grepCopiesMs = bench::medianMs(runs, [&] { copiesHits = grepCount(copiesPath); });
    const double grepWorkMs = (grepCopiesMs - grepStart) / copies;
    if (copiesHits != copies * grepHits)
        qFatal("grep counted %d lines in %d copies of %d", copiesHits, copies, grepHits);
    const double scanMs = medianScanMs(path, runs, EventPacer::kSliceMs, true, &hits);
    const double withConnectionMs = medianScanMs(path, runs, EventPacer::kSliceMs, false);
    const double quietMs = medianScanMs(path, runs, 1000 * 1000);
    const double everyRowMs = medianScanMs(path, 3, 0);
    Windows kept(path);
    kept.advanced.search();
    const double keptMs = bench::medianMs(runs, [&] { kept.advanced.search(); });
    const double scanRatio = scanMs / grepWorkMs;
    std::printf("AABB scan over cy (%lld bytes of names), a fresh window with its connection open: %lld idioms in "
                "%.2f ms;\n  grep -c -P: %d lines in %.2f ms, of which %.2f ms process start; over %d copies %.2f ms, "
                "%.2f ms a copy without the start\n",
        qlonglong(QFile(dumpPath).size()), qlonglong(hits), scanMs, grepHits, grepMs, grepStart, copies, grepCopiesMs,
        grepWorkMs);
    std::printf(
        "  ratio %.2f, neither's start counted, against a copy (target <= 1.5: %s); %.2f against one dump;\n"
        "  the scan with the connection opening %.2f ms, ratio %.2f against grep over one dump with its start\n",
        scanRatio, scanRatio <= 1.5 ? "met" : "missed", scanMs / (grepMs - grepStart), withConnectionMs,
        withConnectionMs / grepMs);
    if (!DictQuery(Table::Cy, path).hasTable(namecopy::kTable))
        std::printf("  (this data.db has no packed copy of the names: the scan walked the name index)\n");
    std::printf(
        "  the same scan letting no events in: %.2f ms; letting them in at every row: %.2f ms\n", quietMs, everyRowMs);
    std::printf("  a second scan in the same window (the names' pages cached): %.2f ms;\n"
                "  the engine stepping over every name, nothing else: %.2f ms on a new connection (its opening "
                "counted), %.2f ms on an open "
                "one\n",
        keptMs, bench::engineWalkMs(path, "SELECT rowid, name FROM cy", 1, runs, true),
        bench::engineWalkMs(path, "SELECT rowid, name FROM cy", 1, runs, false));

    // The longest stretch without handled events: a zero timer fires at every
    // round of the event loop.
    qint64 longestNs = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        qint64 last = 0;
        qint64 longest = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            longest = std::max(longest, now - last);
            last = now;
        });
        tick.start(0);
        clock.start();
        scanAabb(path, EventPacer::kSliceMs, false);
        longest = std::max(longest, clock.nsecsElapsed() - last);
        longestNs = std::max(longestNs, longest);
    }
    std::printf("longest gap between handled events during the scan, worst of %d: %.2f ms (target <= 16: %s)\n", runs,
        longestNs / 1e6, longestNs <= 16000000 ? "met" : "missed");

    // The chain: the first of these starts whose chain reaches 50 steps.
    QString start;
    QStringList starts;
    for (const QString candidate : {"一", "人", "天", "大", "心", "风", "不", "无", "春", "山"}) {
        if (runChain(path, candidate, &starts).size() == AdvancedSearch::kChainSteps) {
            start = candidate;
            break;
        }
    }
    if (start.isEmpty()) {
        std::printf("no start character gave a 50-step chain\n");
        return 1;
    }
    // The same statements for the shell: each step reads the names of the
    // idioms that begin with its start character.  (The query in its current
    // state is opened too, "select * from cy", but only its first row is read.)
    QByteArray statements;
    for (const QString &s : starts)
        statements += "SELECT rowid AS rowid, name FROM cy WHERE name LIKE "
            + bench::sqlQuoted((s + QLatin1Char('%')).toUtf8()) + ";\n";
    // Both sides warm and without their fixed costs: the shell runs the same
    // statements `chainCopies` times in one session and a copy's share is
    // (t(copies) - t(start and key derivation)) / copies, so its later copies
    // read cached pages; the chain runs again and again in one window whose
    // connection stays open, its pages cached the same way.  One copy in a
    // session would leave a few milliseconds of work in the noise of a
    // ~100 ms start.
    const int chainCopies = 20;
    QByteArray copiesOfStatements;
    for (int i = 0; i < chainCopies; ++i)
        copiesOfStatements += statements;
    Windows open(path);
    open.advanced.setMode(AdvancedMode::Chain);
    const auto chainInOpenWindow = [&open, &start] {
        open.advanced.setStart(start);
        open.advanced.search();
        return open.idioms.model()->names();
    };
    const QStringList firstChain = chainInOpenWindow();
    if (firstChain != runChain(path, start))
        qFatal("the chain in an open window differs from a fresh window's");
    const double chainMs = bench::medianMs(runs, [&] {
        if (chainInOpenWindow().size() != AdvancedSearch::kChainSteps)
            qFatal("the chain came out short");
    });
    const double freshChainMs = bench::medianMs(runs, [&] { runChain(path, start); });
    const double shellMs = bench::medianMs(runs, [&] { runShell(path, statements); });
    const double shellCopiesMs = bench::medianMs(runs, [&] { runShell(path, copiesOfStatements); });
    const double shellFixed = bench::medianMs(runs, [&] { runShell(path, "SELECT count(*) FROM sqlite_master;\n"); });
    const double shellChainMs = (shellCopiesMs - shellFixed) / chainCopies;
    std::printf("50-step chain from %s (%lld statements), the window open: %.2f ms (a fresh window, connection opened: "
                "%.2f ms);\n  sqlcipher shell, one session: %.2f ms for one copy of the statements, %.2f ms for %d "
                "copies, %.2f ms start and key derivation: %.2f ms a copy\n",
        qPrintable(start), qlonglong(starts.size()), chainMs, freshChainMs, shellMs, shellCopiesMs, chainCopies,
        shellFixed, shellChainMs);
    const double chainRatio = chainMs / shellChainMs;
    std::printf("  ratio %.2f, both warm and without fixed costs (target <= 1.2: %s); a fresh window against one copy "
                "with the shell's start and key derivation: %.2f\n",
        chainRatio, chainRatio > 0 && chainRatio <= 1.2 ? "met" : "missed", freshChainMs / shellMs);
    return 0;
}
