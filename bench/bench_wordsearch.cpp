// The word window's prefix search for 中 with the result list filled, against
// the same statement run by the sqlcipher shell on the same file.
// Target: search time / shell time <= 1.3.

#include "Database.h"
#include "DatabaseKey.h"
#include "DatabaseWriter.h"
#include "WordSearch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace mirulan;

namespace {

constexpr int kRuns = 15;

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

// The shell's own timing of each run of the statement (".timer on"), so that
// its start and the key derivation are not counted, as the window's open
// connection does not pay them either.
QList<double> shellTimes(const QString &path)
{
    QByteArray script = "PRAGMA key = " + quoted(databasePassword()) + ";\nPRAGMA cipher_page_size = "
                        + QByteArray::number(databaseCipherPageSize) + ";\nSELECT count(*) FROM sqlite_master;\n"
                        + ".output /dev/null\n.timer on\n";
    for (int i = 0; i < kRuns + 1; ++i)
        script += "SELECT * FROM ci WHERE ciyu LIKE '中%' ORDER BY rowid;\n";
    QProcess shell;
    shell.start(QStringLiteral("sqlcipher"), {path});
    shell.write(script);
    shell.closeWriteChannel();
    if (!shell.waitForFinished(300000) || shell.exitCode() != 0)
        qFatal("sqlcipher shell failed: %s", shell.readAllStandardError().constData());
    QList<double> times;
    const QRegularExpression runTime(QStringLiteral("Run Time: real ([0-9.]+)"));
    const QString out = QString::fromUtf8(shell.readAllStandardOutput() + shell.readAllStandardError());
    for (auto it = runTime.globalMatch(out); it.hasNext();)
        times << it.next().captured(1).toDouble() * 1000.0;
    if (times.size() < kRuns)
        qFatal("no timings from the sqlcipher shell:\n%s", qPrintable(out));
    times.removeFirst(); // warms the cache, like the first search below
    return times;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = databasePath(dir);

    WordSearch search(path);
    search.searchClick(QStringLiteral("中"), Match::Prefix); // connects; the window keeps its connection
    QList<double> ours;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        search.searchClick(QStringLiteral("中"), Match::Prefix);
        ours << timer.nsecsElapsed() / 1e6;
    }
    const QList<double> shell = shellTimes(path);
    const double a = median(ours);
    const double b = median(shell);
    std::printf("prefix search for 中: %lld words listed\n", qlonglong(search.model()->rowCount()));
    std::printf("  word search, list filled: %8.2f ms (median of %d)\n", a, kRuns);
    std::printf("  sqlcipher shell:          %8.2f ms (median of %d)\n", b, int(shell.size()));
    std::printf("  ratio %.2f (target <= 1.30): %s\n", a / b, a / b <= 1.3 ? "met" : "NOT met");
    return 0;
}
