// The word window's prefix search for 中 with the result list filled, against
// the same statement run by the sqlcipher shell on the same file.
// Target: search time / shell time <= 1.3.

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>
#include "Database.h"
#include "DatabaseKey.h"
#include "DatabaseWriter.h"
#include "ProgramDir.h"
#include "WordSearch.h"
#include "WordWindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QRadioButton>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace mirulan;

namespace {

// Where the timed loops leave what they read, so that no read is dropped.
volatile long long readSink = 0;

constexpr int kRuns = 101;
constexpr int kShellRuns = 1000;

// The program directory's data.db when it has been built, else a generated
// file of the real size where about one word in fifty begins with 中.
QString databasePath(QTemporaryDir &dir)
{
    const QString real = QStringLiteral(MIRULAN_PROGRAM_DIR "/data.db");
    if (QFileInfo::exists(real)) {
        std::printf("database: %s (built data)\n", qPrintable(real));
        return real;
    }
    const QString path = dir.filePath(QStringLiteral("data.db"));
    QRandomGenerator random(4104);
    data::DatabaseWriter writer(path, databasePassword());
    const int words = 264434;
    for (int i = 0; i < words; ++i) {
        QString word;
        if (random.bounded(50) == 0)
            word += QChar(u'中');
        const int length = 2 + random.bounded(3);
        while (word.size() < length)
            word += QChar(char16_t(0x4E00 + random.bounded(3000)));
        QString explanation;
        const int size = 10 + random.bounded(70);
        while (explanation.size() < size)
            explanation += QChar(char16_t(0x4E00 + random.bounded(3000)));
        writer.addCi(word, explanation);
    }
    writer.finish();
    std::printf("database: generated with %d words (build the program directory for the real data)\n", words);
    return path;
}

QByteArray quoted(QByteArray text)
{
    text.replace('\'', "''");
    return '\'' + text + '\'';
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// One shell run of the statement `count` times after opening and keying the
// file, wall time in ms.
double shellRun(const QString &path, int count, const QByteArray &statement)
{
    QByteArray script = "PRAGMA key = " + quoted(databasePassword())
        + ";\nPRAGMA cipher_page_size = " + QByteArray::number(databaseCipherPageSize)
        + ";\nSELECT count(*) FROM sqlite_master;\n" + ".output /dev/null\n";
    for (int i = 0; i < count; ++i)
        script += statement;
    QProcess shell;
    QElapsedTimer timer;
    timer.start();
    shell.start(QStringLiteral("sqlcipher"), {path});
    shell.write(script);
    shell.closeWriteChannel();
    if (!shell.waitForFinished(300000) || shell.exitCode() != 0)
        qFatal("sqlcipher shell failed: %s", shell.readAllStandardError().constData());
    return timer.nsecsElapsed() / 1e6;
}

// The shell's time per statement: a run with kShellRuns + 1 statements less
// a run with one, so that its start and the key derivation are not counted
// (the window's open connection does not pay them either).  Best of five.
double shellTime(const QString &path, const QByteArray &statement)
{
    double best = 1e30;
    for (int i = 0; i < 5; ++i)
        best = std::min(best, (shellRun(path, kShellRuns + 1, statement) - shellRun(path, 1, statement)) / kShellRuns);
    return best;
}

// The statements the window runs: in stored order, and commonest first.
const QByteArray kStoredStatement = "SELECT * FROM ci WHERE ciyu LIKE '中%' ORDER BY rowid;\n";
const QByteArray kRankedStatement = "SELECT t.* FROM ci t LEFT JOIN ci_rank r ON r.rowid = t.rowid WHERE t.ciyu "
                                    "LIKE '中%' ORDER BY r.rank IS NULL, r.rank, t.rowid;\n";

// The window's search time, measured as the shell is: the average of a
// batch, best of five batches.
double searchTime(WordSearch &search)
{
    search.find(QStringLiteral("中"), Match::Prefix); // connects; the window keeps its connection
    double best = 1e30;
    for (int batch = 0; batch < 5; ++batch) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < kShellRuns; ++i)
            search.find(QStringLiteral("中"), Match::Prefix);
        best = std::min(best, timer.nsecsElapsed() / 1e6 / kShellRuns);
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = databasePath(dir);

    WordSearch search(path);
    search.setCommonestFirst(false);
    const double a = searchTime(search);
    const bool ranked = DictQuery(Table::Ci, path).hasTable("ci_rank");
    WordSearch rankedSearch(path);
    const double ar = ranked ? searchTime(rankedSearch) : 0;
    // Where the time goes: the engine alone, and DictQuery reading the rows the
    // way that counts them first (every row held) and then walking them.
    double engineMs = 0, queryMs = 0, walkMs = 0;
    {
        DictQuery q(Table::Ci, path);
        QList<double> raw, walk;
        for (int i = 0; i < kRuns; ++i) {
            QElapsedTimer timer;
            timer.start();
            q.openMatch(QStringLiteral("ciyu"), Match::Prefix, QStringLiteral("中"));
            q.rowCount();
            raw << timer.nsecsElapsed() / 1e6;
            int n = 0;
            for (q.first(); !q.eof(); q.next())
                n += q.text(QStringLiteral("ciyu")).size();
            walk << timer.nsecsElapsed() / 1e6;
            readSink = readSink + n; // the walk's reads must not be optimised away
        }
        queryMs = median(raw);
        walkMs = median(walk);
        sqlite3 *db = nullptr;
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        const QByteArray key = rawDatabaseKey(path, databasePassword());
        sqlite3_key(db, key.constData(), int(key.size()));
        const QByteArray ps = "PRAGMA cipher_page_size = " + QByteArray::number(databaseCipherPageSize);
        sqlite3_exec(db, ps.constData(), nullptr, nullptr, nullptr);
        QList<double> eng;
        for (int i = 0; i < kRuns; ++i) {
            QElapsedTimer timer;
            timer.start();
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(db, "SELECT * FROM ci WHERE ciyu LIKE ?1 ORDER BY rowid", -1, &st, nullptr);
            sqlite3_bind_text(st, 1, "\xe4\xb8\xad%", -1, SQLITE_TRANSIENT);
            long long bytes = 0;
            while (sqlite3_step(st) == SQLITE_ROW)
                for (int c = 0; c < sqlite3_column_count(st); ++c) {
                    sqlite3_column_blob(st, c);
                    bytes += sqlite3_column_bytes(st, c);
                }
            sqlite3_finalize(st);
            eng << timer.nsecsElapsed() / 1e6;
            readSink = readSink + bytes;
        }
        sqlite3_close(db);
        engineMs = median(eng);
    }
    const double b = shellTime(path, kStoredStatement);
    std::printf("prefix search for 中: %lld words listed\n", qlonglong(search.model()->rowCount()));
    std::printf("  stored order: word search, list filled: %8.2f ms (per search over %d)\n", a, kShellRuns);
    std::printf("  sqlcipher shell, the same statement:    %8.2f ms (per statement over %d)\n", b, kShellRuns);
    std::printf("  ratio %.2f (target <= 1.30): %s\n", a / b, a / b <= 1.3 ? "met" : "NOT met");
    if (ranked) {
        const double br = shellTime(path, kRankedStatement);
        std::printf("  commonest first: word search, list filled: %8.2f ms; sqlcipher shell, the same statement: "
                    "%8.2f ms\n",
            ar, br);
        std::printf("  ratio %.2f (target <= 1.30): %s\n", ar / br, ar / br <= 1.3 ? "met" : "NOT met");
    }
    std::printf("  for comparison: engine alone %.2f ms; DictQuery counting the rows first %.2f ms, walked %.2f ms\n",
        engineMs, queryMs, walkMs);

    // The window itself: the search, the list filled and laid out and painted.
    setProgramDir(QFileInfo(path).absolutePath());
    ui::WordWindow window;
    window.show();
    QCoreApplication::processEvents();
    for (const auto &[input, mode] : {std::pair{QStringLiteral("中"), window.prefixMatchButton},
             std::pair{QStringLiteral("_%"), window.containsMatchButton}}) {
        mode->setChecked(true);
        window.wordEdit->setText(input);
        QElapsedTimer timer;
        timer.start();
        window.onSearchClicked();
        window.wordList->repaint();
        QCoreApplication::processEvents();
        std::printf("word window, %-22s %7lld words listed and shown: %8.2f ms\n",
            qPrintable(mode->text() + QLatin1Char(' ') + input), qlonglong(window.lookup().model()->rowCount()),
            timer.nsecsElapsed() / 1e6);
    }
    return 0;
}
