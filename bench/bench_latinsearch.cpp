// The word window's pinyin and English searches (findLatinWords on the
// indexes ci_pinyin and ci_english) against the sqlcipher shell finding the
// same rows with LIKE over the same tables' readings and glosses, which the
// engine can only answer by reading every row.  Target: each search at most
// 30 ms over all words.
// Fixed costs are left out of both sides, as in bench_queries: the shell runs
// many copies of its statement in one session, and its start and key
// derivation, a session of one trivial statement timed alone, is taken off;
// ours runs as many copies on one connection opened and keyed beforehand.
// Medians of alternating rounds.

#include "AlternatingRuns.h"
#include "Database.h"
#include "DatabaseKey.h"
#include "LargeDictionary.h"
#include "LatinWordSearch.h"
#include "SqlcipherShell.h"
#include "WordIndexKeys.h"

#include <QCoreApplication>
#include <cstdio>

using namespace mirulan;

namespace {

void runShell(const QString &path, const QByteArray &statements)
{
    bench::runSqlcipherShell(path, statements, 300000);
}

// The shell's statement for an input: the pinyin rows whose key is like the
// input's, then the English rows whose term is like it, each in rank order.
QByteArray shellStatement(const LatinInput &input)
{
    QByteArray sql;
    if (!input.pinyinKey.isEmpty())
        sql += "SELECT word, reading FROM ci_pinyin WHERE key LIKE " + bench::sqlQuoted(input.pinyinKey.toUtf8())
            + " ORDER BY rank;\n";
    if (!input.englishTerm.isEmpty())
        sql += "SELECT word FROM ci_english WHERE term LIKE " + bench::sqlQuoted(input.englishTerm.toUtf8())
            + " ORDER BY rank;\n";
    return sql;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bench::LargeDictionary dictionary;
    const QString path = dictionary.path();
    DictQuery kept(Table::Ci, path);
    if (!kept.hasTable(wordindex::kPinyinTable) || !kept.hasTable(wordindex::kEnglishTable)) {
        std::printf("the database has no pinyin and English indexes: build the program directory's data first\n");
        return 1;
    }
    const int runs = 7;
    constexpr double kTargetMs = 30;
    const char *inputs[] = {"zhongguo", "zhong guo", "zhong1guo2", "zhōngguó", "zg", "lvse", "xian", "school", "to"};
    constexpr int kOurCopies = 50;
    constexpr int kShellCopies = 3;
    const QByteArray fixedStatement = "SELECT count(*) FROM sqlite_master;\n";

    bool met = true;
    for (const char *text : inputs) {
        const QString input = QString::fromUtf8(text);
        const LatinInput parsed = parseLatinInput(input);
        QByteArray copies;
        for (int i = 0; i < kShellCopies; ++i)
            copies += shellStatement(parsed);
        // Both warm: the pages read once beforehand.
        qsizetype words = findLatinWords(kept, parsed).size();
        runShell(path, shellStatement(parsed));
        const bench::TimedRun ours = bench::timed([&] {
            for (int i = 0; i < kOurCopies; ++i)
                words = findLatinWords(kept, parsed).size();
        });
        const bench::TimedRun shellCopies = bench::timed([&] { runShell(path, copies); });
        const bench::TimedRun shellFixed = bench::timed([&] { runShell(path, fixedStatement); });
        const QList<double> medians = bench::alternatingMediansMs(runs, {ours, shellCopies, shellFixed});
        const double oursMs = medians[0] / kOurCopies;
        const double shellMs = (medians[1] - medians[2]) / kShellCopies;
        const bool caseMet = oursMs <= kTargetMs;
        met = met && caseMet;
        std::printf("\"%s\": %lld words\n", text, qlonglong(words));
        std::printf("  findLatinWords on an open connection: %.3f ms a search (target: at most %.0f ms, %s)\n", oursMs,
            kTargetMs, caseMet ? "met" : "missed");
        std::printf("  sqlcipher shell, LIKE over the readings and glosses: %.2f ms a search (%.2f ms for %d copies, "
                    "%.2f ms start and key derivation taken off); %.0fx ours\n",
            shellMs, medians[1], kShellCopies, medians[2], oursMs > 0 ? shellMs / oursMs : 0.0);
    }
    std::printf("targets %s\n", met ? "met" : "missed");
    return met ? 0 : 1;
}
