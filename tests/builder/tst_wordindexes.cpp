#include "Database.h"
#include "DatabaseWriter.h"
#include "TestSupport.h"
#include "WordIndexKeys.h"
#include "WordIndexes.h"

#include <QTest>

using namespace mirulan;
using namespace mirulan::data;

namespace {

// ci in stored order: a duplicate, a word no count ranks, one with a Latin
// letter (no reading), one whose chosen reading is not its characters'.
const QStringList kCiWords = {"学院", "中国", "西安", "学校", "中国", "X光", "门", "银行", "绿色"};

const QHash<QString, QString> kMainReadings = {
    {"学", "xué"},
    {"院", "yuàn"},
    {"中", "zhōng"},
    {"国", "guó"},
    {"西", "xī"},
    {"安", "ān"},
    {"校", "xiào"},
    {"光", "guāng"},
    {"门", "mén"},
    {"银", "yín"},
    {"行", "xíng"},
    {"绿", "lǜ"},
    {"色", "sè"},
};

WordIndexes fixtureIndexes()
{
    const QHash<QString, QStringList> chosen = {{"银行", {"yín", "háng"}}};
    const QList<CedictEntry> cedict = {
        {"学校", "xue2 xiao4", {"school", "CL:所[suo3]"}},
        {"学院", "xue2 yuan4", {"college", "educational institute", "school", "faculty"}},
        {"门", "men2", {"gate", "door", "school (of thought)"}},
        {"中国", "Zhong1 guo2", {"China"}},
        {"银行", "yin2 hang2", {"bank", "a school of banking"}},
        {"没有的词", "mei2", {"school"}},
    };
    // 学院 and 学校 counted alike: stored order decides between them.
    const QHash<QString, qint64> counts = {{"中国", 1000}, {"学校", 500}, {"学院", 500}, {"银行", 800}, {"门", 900}};
    return WordIndexes(
        kCiWords, chosen, [](const QString &ch) { return kMainReadings.value(ch); }, cedict, counts);
}

QStringList keysOf(const QList<WordIndexes::Row> &rows, const QString &word)
{
    QStringList keys;
    for (const WordIndexes::Row &r : rows)
        if (r.word == word)
            keys << r.key + "=" + QString::number(r.rank / wordindex::kKindStep);
    keys.sort();
    return keys;
}

} // namespace

class TestWordIndexes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pinyinKeysOfEachWord();
    void englishKindsOfEachWord();
    void rankFollowsCountsThenStoredOrder();
    void writtenTablesAreRangeScans();
    void wordCounts();
};

void TestWordIndexes::pinyinKeysOfEachWord()
{
    const WordIndexes indexes = fixtureIndexes();
    // X光 has a character without a reading: not in the index.
    QCOMPARE(indexes.pinyinWordCount(), 7);
    QCOMPARE(keysOf(indexes.pinyinRows(), "X光"), QStringList());
    QCOMPARE(keysOf(indexes.pinyinRows(), "中国"), (QStringList{"zg=1", "zhongguo=0"}));
    QCOMPARE(keysOf(indexes.pinyinRows(), "门"), QStringList{"men=0"}); // no initials for one syllable
    QCOMPARE(keysOf(indexes.pinyinRows(), "绿色"), (QStringList{"ls=1", "lvse=0"}));
    // The builder's choice of reading, not the characters' first ones.
    QCOMPARE(keysOf(indexes.pinyinRows(), "银行"), (QStringList{"yh=1", "yinhang=0"}));
    for (const WordIndexes::Row &r : indexes.pinyinRows())
        if (r.word == "银行")
            QCOMPARE(r.reading, QString("yin2 hang2"));
}

void TestWordIndexes::englishKindsOfEachWord()
{
    const WordIndexes indexes = fixtureIndexes();
    QCOMPARE(indexes.englishWordCount(), 5); // 没有的词 is no word of ci
    QCOMPARE(keysOf(indexes.englishRows(), "学校"), QStringList{"school=0"}); // the measure word is no meaning
    QCOMPARE(keysOf(indexes.englishRows(), "门"),
        (QStringList{"door=0", "gate=0", "of=2", "school of thought=0", "school=1", "thought=2"}));
    QCOMPARE(keysOf(indexes.englishRows(), "银行"),
        (QStringList{"a school of banking=0", "a=1", "bank=0", "banking=2", "of=2", "school=2"}));
}

void TestWordIndexes::rankFollowsCountsThenStoredOrder()
{
    const WordIndexes indexes = fixtureIndexes();
    QStringList schools;
    for (const WordIndexes::Row &r : indexes.englishRows())
        if (r.key == "school")
            schools << r.word;
    // Whole glosses first (学院 before 学校: same count, stored first), then
    // a gloss starting with it, then a word of a gloss.
    QCOMPARE(schools, (QStringList{"学院", "学校", "门", "银行"}));
}

void TestWordIndexes::writtenTablesAreRangeScans()
{
    test::ProgramDirFixture dir;
    const QString path = dir.path() + "data.db";
    const WordIndexes indexes = fixtureIndexes();
    {
        DatabaseWriter writer(path, databasePassword());
        for (const QString &w : kCiWords)
            writer.addCi(w, "释义");
        writer.addWordIndexes(indexes);
        writer.finish();
    }
    DictQuery query(Table::Ci, path);
    query.openStatement("SELECT rowid, rank FROM ci_rank ORDER BY rowid", {});
    QStringList ranks;
    for (; !query.eof(); query.next())
        ranks << QString::number(query.integer("rowid")) + ":" + QString::number(query.integer("rank"));
    // 中国 (rows 2 and 5) 1000, 门 900, 银行 800, 学院 and 学校 500; 西安, X光 and 绿色 uncounted.
    QCOMPARE(ranks, (QStringList{"1:4", "2:1", "4:5", "5:1", "7:2", "8:3"}));

    query.openStatement("SELECT word, reading FROM ci_pinyin WHERE key = ?1 ORDER BY rank", {"zhongguo"});
    QVERIFY(!query.eof());
    QCOMPARE(query.text("word"), QString("中国"));
    QCOMPARE(query.text("reading"), QString("zhong1 guo2"));
    query.next();
    QVERIFY(query.eof());

    // Each lookup walks the primary key's range, no table scan nor sort.
    for (const QByteArray &sql :
        {QByteArray("EXPLAIN QUERY PLAN SELECT word FROM ci_pinyin WHERE key = ?1 ORDER BY rank"),
            QByteArray("EXPLAIN QUERY PLAN SELECT word FROM ci_english WHERE term = ?1 ORDER BY rank")}) {
        query.openStatement(sql, {"x"});
        QString plan;
        for (; !query.eof(); query.next())
            plan += query.text("detail") + ";";
        QVERIFY2(
            plan.contains("SEARCH") && plan.contains("PRIMARY KEY") && !plan.contains("TEMP B-TREE"), qPrintable(plan));
    }
}

void TestWordIndexes::wordCounts()
{
    const QHash<QString, qint64> counts = parseWordCounts("中国 129470 ns\n先 25558 d\nbroken\n坏 x n\n中国 5 ns\n\n");
    QCOMPARE(counts.value("中国"), 129470);
    QCOMPARE(counts.value("先"), 25558);
    QCOMPARE(counts.size(), 2);
}

QTEST_GUILESS_MAIN(TestWordIndexes)
#include "tst_wordindexes.moc"
