/*
 * Checks the order in which WordSearch lists its hits. Each data row writes a fresh dictionary,
 * with or without word indexes built from kWords and kCounts, runs one search and compares the
 * list word for word. Ranked order is expected only when the file holds the indexes and
 * setCommonestFirst is on; otherwise the words must come in stored order.
 */
#include "DatabaseWriter.h"
#include "TestSupport.h"
#include "WordIndexes.h"
#include "WordSearch.h"

#include <QTest>

using namespace mirulan;

namespace {

// Stored order; 中心 and 中华 counted alike, 国中 and 中_ not at all, 中国 twice.
const QStringList kWords = {"中华", "中国", "国中", "中心", "人中龙", "中国", "中_", "心中"};
const QHash<QString, qint64> kCounts = {{"中国", 900}, {"中心", 40}, {"中华", 40}, {"人中龙", 2}, {"心中", 300}};

// Each word doubles as its own explanation, so lists() can predict an entry's text from the word
// alone. finish() comes before the path is handed out, so that the caller opens a completed file.
QString writeDictionary(const QString &path, bool withIndexes)
{
    const data::WordIndexes indexes(kWords, {}, {}, {}, kCounts);
    data::DatabaseWriter writer(path, databasePassword());
    for (const QString &w : kWords)
        writer.addCi(w, w);
    if (withIndexes)
        writer.addWordIndexes(indexes);
    writer.finish();
    return path;
}

} // namespace

class TestWordRanking : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lists_data();
    void lists();
};

void TestWordRanking::lists_data()
{
    QTest::addColumn<bool>("withIndexes");
    QTest::addColumn<bool>("commonestFirst");
    QTest::addColumn<int>("match");
    QTest::addColumn<QStringList>("words");
    // Commonest first; equal counts and uncounted words in stored order.
    QTest::newRow("prefix") << true << true << int(Match::Prefix) << QStringList{"中国", "中国", "中华", "中心", "中_"};
    // 心中 counts 300 and 国中 has no count, so 心中 leads although 国中 is stored earlier.
    QTest::newRow("suffix") << true << true << int(Match::Suffix) << QStringList{"心中", "国中"};
    QTest::newRow("contains") << true << true << int(Match::Contains)
                              << QStringList{"中国", "中国", "心中", "中华", "中心", "人中龙", "国中", "中_"};
    QTest::newRow("exact") << true << true << int(Match::Exact) << QStringList{"中国", "中国"};
    // The stored order, by choice or for a data.db without ranks.
    const QStringList stored = {"中华", "中国", "国中", "中心", "人中龙", "中国", "中_", "心中"};
    QTest::newRow("stored order chosen") << true << false << int(Match::Contains) << stored;
    // Commonest first is asked for, but without indexes there is nothing to rank by.
    QTest::newRow("no ranks in the file") << false << true << int(Match::Contains) << stored;
    QTest::newRow("stored prefix") << true << false << int(Match::Prefix)
                                   << QStringList{"中华", "中国", "中心", "中国", "中_"};
}

void TestWordRanking::lists()
{
    QFETCH(bool, withIndexes);
    QFETCH(bool, commonestFirst);
    QFETCH(int, match);
    QFETCH(QStringList, words);
    test::ProgramDirFixture dir;
    test::RecordingMessages messages;
    WordSearch search(writeDictionary(dir.path() + "data.db", withIndexes));
    search.setCommonestFirst(commonestFirst);
    // No stored word is 中 alone, so exact mode has to ask for 中国 to find anything.
    search.find(Match(match) == Match::Exact ? "中国" : "中", Match(match));
    QCOMPARE(search.model()->words(), words);
    QCOMPARE(search.entryText(words.front()), wordEntryText(words.front(), words.front()));
}

QTEST_GUILESS_MAIN(TestWordRanking)
#include "tst_wordranking.moc"
