// Prefix and contains queries on ci with every row read through DictQuery,
// against the sqlcipher shell running the same statement on the same file.
// Target: DictQuery time / shell time <= 1.2.

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include "Database.h"
#include "DatabaseKey.h"
#include "LargeDictionary.h"

#include <QCoreApplication>
#include <QProcess>
#include <algorithm>
#include <cstdio>

using namespace mirulan;

namespace {

QByteArray quoted(const QByteArray &text)
{
    QByteArray q = text;
    q.replace('\'', "''");
    return '\'' + q + '\'';
}

// The statement DictQuery runs, with the pattern written in as a literal.
QByteArray shellStatement(const QString &pattern)
{
    return "SELECT * FROM ci WHERE ciyu LIKE " + quoted(pattern.toUtf8()) + " ORDER BY rowid;\n";
}

void runShell(const QString &path, const QByteArray &statement)
{
    QProcess shell;
    shell.setStandardOutputFile(QProcess::nullDevice());
    shell.start(QStringLiteral("sqlcipher"), {path});
    shell.write("PRAGMA key = " + quoted(databasePassword()) + ";\nPRAGMA cipher_page_size = "
                + QByteArray::number(databaseCipherPageSize) + ";\n" + statement);
    shell.closeWriteChannel();
    if (!shell.waitForFinished(120000) || shell.exitCode() != 0)
        qFatal("sqlcipher shell failed: %s", shell.readAllStandardError().constData());
}

int readThroughDictQuery(const QString &path, Match match, const QString &input)
{
    DictQuery query(Table::Ci, path); // a window's own connection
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

// How the engine runs the statement with the pattern bound, as DictQuery binds it.
QByteArray queryPlan(const QString &path, const QByteArray &sql, const QString &pattern)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const QByteArray key = databasePassword();
    sqlite3_key(db, key.constData(), int(key.size()));
    sqlite3_exec(db, "PRAGMA cipher_page_size = " + QByteArray::number(databaseCipherPageSize), nullptr, nullptr, nullptr);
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
    const QString path = dictionary.path();
    const int runs = 5;

    // The first connection of the process derives the key; later ones reuse it.
    QElapsedTimer cold;
    cold.start();
    readThroughDictQuery(path, Match::Prefix, QStringLiteral("中"));
    std::printf("first connection of the process, prefix \"中%%\": %.2f ms (key derivation included)\n",
                cold.nsecsElapsed() / 1e6);

    std::printf("query plans (pattern bound as a parameter):\n");
    std::printf("  exact:\n%s", queryPlan(path, "SELECT * FROM ci WHERE ciyu = ?1 ORDER BY rowid", QStringLiteral("中国")).constData());
    std::printf("  prefix:\n%s", queryPlan(path, "SELECT * FROM ci WHERE ciyu LIKE ?1 ORDER BY rowid", QStringLiteral("中%")).constData());
    std::printf("  contains:\n%s", queryPlan(path, "SELECT * FROM ci WHERE ciyu LIKE ?1 ORDER BY rowid", QStringLiteral("%中%")).constData());

    struct Case {
        const char *name;
        Match match;
    } cases[] = {{"prefix \"中%\"", Match::Prefix}, {"contains \"%中%\"", Match::Contains}};

    // The shell pays its start and the key derivation on every run, DictQuery
    // the derivation once per process: the second ratio leaves both out.
    const double fixed = bench::medianMs(runs, [&] { runShell(path, "SELECT count(*) FROM sqlite_master;\n"); });
    std::printf("shell start + key derivation alone: %.2f ms\n", fixed);

    bool met = true;
    for (const Case &c : cases) {
        const QString input = QStringLiteral("中");
        const QString pattern = matchPattern(c.match, input);
        int rows = 0;
        readThroughDictQuery(path, c.match, input); // warm the page cache for both
        const double ours = bench::medianMs(runs, [&] { rows = readThroughDictQuery(path, c.match, input); });
        const double shell = bench::medianMs(runs, [&] { runShell(path, shellStatement(pattern)); });
        const double ratio = ours / shell;
        met = met && ratio <= 1.2;
        const QByteArray net = shell > fixed ? QByteArray::number(ours / (shell - fixed), 'f', 2) : QByteArray("n/a (within noise)");
        std::printf("%-16s %7d rows   DictQuery %8.2f ms   sqlcipher shell %8.2f ms   ratio %.2f (target <= 1.2)"
                    "   without the shell's fixed cost %s\n",
                    c.name, rows, ours, shell, ratio, net.constData());
    }
    std::printf(met ? "targets met\n" : "target missed\n");
    return 0;
}
