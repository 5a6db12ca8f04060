// A full walk of ci through DictQuery, decoding every explanation and testing
// it for a substring, against `grep -c -F` over a plain-text dump of the same
// explanations.  Target: walk time / grep time <= 1.5.

#include "Database.h"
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
        const QString explanation = DecodeJieshi(Table::Ci, query.bytes(QStringLiteral("jieshi")));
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
    if (hits != grepHits)
        std::printf("hit counts differ\n");
    std::printf(ratio <= 1.5 ? "target met\n" : "target missed\n");
    return 0;
}
