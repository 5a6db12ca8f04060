// Prefix and contains queries on ci with every row read through DictQuery,
// against the sqlcipher shell running the same statement on the same file.
// Target: DictQuery time / shell time <= 1.2.
// Fixed costs are left out of both sides: the shell runs many copies of the
// statement in one session, and its start and key derivation, a session of
// one trivial statement timed alone, is taken off; DictQuery runs as many
// copies on one connection opened and keyed beforehand.  Later copies read
// cached pages on both sides.  Medians of alternating rounds.

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include "AlternatingRuns.h"
#include "Database.h"
#include "DatabaseKey.h"
#include "LargeDictionary.h"
#include "SqlcipherShell.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>

using namespace mirulan;

namespace {

// The statement DictQuery runs, with the pattern written in as a literal.
QByteArray shellStatement(const QString &pattern)
{
    return "SELECT * FROM ci WHERE ciyu LIKE " + bench::sqlQuoted(pattern.toUtf8()) + " ORDER BY rowid;\n";
}

void runShell(const QString &path, const QByteArray &statement)
{
    bench::runSqlcipherShell(path, statement, 120000);
}

// Every row of the match read, as a window reads them; returns the row count.
int readThroughDictQuery(DictQuery &query, Match match, const QString &input)
{
    query.openMatch(QStringLiteral("ciyu"), match, input);
    const int count = query.isEmpty() ? 0 : query.rowCount();
    query.first();
    qsizetype bytes = 0;
    for (; !query.eof(); query.next())
        bytes += query.text(QStringLiteral("ciyu")).size() + query.bytes(QStringLiteral("jieshi")).size();
    if (bytes < count)
        qFatal("rows without content");
    return count;
}

int readThroughDictQuery(const QString &path, Match match, const QString &input)
{
    DictQuery query(Table::Ci, path); // a window's own connection
    return readThroughDictQuery(query, match, input);
}

// How the engine runs the statement with the pattern bound, as DictQuery binds it.
QByteArray queryPlan(const QString &path, const QByteArray &sql, const QString &pattern)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const QByteArray key = databasePassword();
    sqlite3_key(db, key.constData(), int(key.size()));
    sqlite3_exec(
        db, "PRAGMA cipher_page_size = " + QByteArray::number(databaseCipherPageSize), nullptr, nullptr, nullptr);
    sqlite3_stmt *stmt = nullptr;
    const QByteArray explain = "EXPLAIN QUERY PLAN " + sql;
    QByteArray plan;
    if (sqlite3_prepare_v2(db, explain.constData(), -1, &stmt, nullptr) == SQLITE_OK) {
        const QByteArray utf8 = pattern.toUtf8();
        sqlite3_bind_text(stmt, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            plan += QByteArray("    ") + reinterpret_cast<const char *>(sqlite3_column_text(stmt, 3)) + '\n';
    } else {
        plan = QByteArray("    ") + sqlite3_errmsg(db) + '\n';
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return plan;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bench::LargeDictionary dictionary;
    const QString &path = dictionary.path();
    const int runs = 7;

    // The first connection of the process derives the key; later ones reuse it.
    QElapsedTimer cold;
    cold.start();
    readThroughDictQuery(path, Match::Prefix, QStringLiteral("中"));
    std::printf("first connection of the process, prefix \"中%%\": %.2f ms (key derivation included)\n",
        cold.nsecsElapsed() / 1e6);

    std::printf("query plans (pattern bound as a parameter):\n");
    std::printf("  exact:\n%s",
        queryPlan(path, "SELECT * FROM ci WHERE ciyu = ?1 ORDER BY rowid", QStringLiteral("中国")).constData());
    std::printf("  prefix:\n%s",
        queryPlan(path, "SELECT * FROM ci WHERE ciyu LIKE ?1 ORDER BY rowid", QStringLiteral("中%")).constData());
    std::printf("  contains:\n%s",
        queryPlan(path, "SELECT * FROM ci WHERE ciyu LIKE ?1 ORDER BY rowid", QStringLiteral("%中%")).constData());

    // Copies of the statement in one round: enough that the work outweighs
    // the noise of the shell's start and key derivation (25-45 ms) on a busy machine.
    struct Case {
        const char *name;
        Match match;
        int copies;
    } cases[] = {{"prefix \"中%\"", Match::Prefix, 200}, {"contains \"%中%\"", Match::Contains, 5}};
    constexpr double kTarget = 1.2;
    const QByteArray fixedStatement = "SELECT count(*) FROM sqlite_master;\n";

    bool met = true;
    for (const Case &c : cases) {
        const QString input = QStringLiteral("中");
        const QString pattern = matchPattern(c.match, input);
        QByteArray copies;
        for (int i = 0; i < c.copies; ++i)
            copies += shellStatement(pattern);
        DictQuery kept(Table::Ci, path);
        kept.open(); // connected and keyed, as the shell's start and key derivation are taken off
        int rows = readThroughDictQuery(kept, c.match, input); // warm the page cache for both
        runShell(path, shellStatement(pattern));
        const bench::TimedRun oursCopies = bench::timed([&] {
            for (int i = 0; i < c.copies; ++i)
                rows = readThroughDictQuery(kept, c.match, input);
        });
        const bench::TimedRun shellCopies = bench::timed([&] { runShell(path, copies); });
        const bench::TimedRun shellFixed = bench::timed([&] { runShell(path, fixedStatement); });
        const bench::TimedRun oursFresh = bench::timed([&] { readThroughDictQuery(path, c.match, input); });
        const bench::TimedRun shellOnce = bench::timed([&] { runShell(path, shellStatement(pattern)); });
        const QList<double> medians
            = bench::alternatingMediansMs(runs, {oursCopies, shellCopies, shellFixed, oursFresh, shellOnce});
        const double ours = medians[0] / c.copies;
        const double shell = (medians[1] - medians[2]) / c.copies;
        const double ratio = ours / shell;
        const bool caseMet = shell > 0 && ratio <= kTarget;
        met = met && caseMet;
        std::printf("%s, %d rows, %d copies a round:\n", c.name, rows, c.copies);
        std::printf("  sqlcipher shell: %.2f ms for the copies in one session, %.2f ms start and key derivation "
                    "alone: %.3f ms a copy\n",
            medians[1], medians[2], shell);
        std::printf("  DictQuery on an open connection: %.3f ms a copy\n", ours);
        std::printf("  ratio %.2f, both warm and without fixed costs (target: at most %.1f, %s)\n", ratio, kTarget,
            caseMet ? "met" : "missed");
        std::printf("  a window's fresh connection, one query: %.2f ms; the shell with its start and key derivation, "
                    "one copy: %.2f ms\n",
            medians[3], medians[4]);
    }
    std::printf("targets %s\n", met ? "met" : "missed");
    return 0;
}
