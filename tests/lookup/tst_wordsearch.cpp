/*
 * Exercises WordSearch against a small dictionary written afresh for each test: what every match
 * mode lists, which message a failed search gives, and what it leaves behind. A search either
 * replaces the model's words and the count text together, or reports a message and leaves both as
 * they were. A data file that cannot be found raises an exception instead. The odd words in kWords
 * are there for particular rows, so adding or reordering words changes the expected lists in
 * several tests.
 */
#include "AppError.h"
#include "DamagedDataFile.h"
#include "DatabaseWriter.h"
#include "TestSupport.h"
#include "WordSearch.h"

#include <QFile>
#include <QTest>

using namespace mirulan;

namespace {

// Words in stored order, with a duplicate, a literal "?", a character GBK
// cannot hold, wildcard characters, the escape character and a double quote.
const QList<std::pair<QString, QString>> kWords = {
    {"中国", "第一个中国"},
    {"中心", "中间"},
    {"中国", "第二个中国"},
    {"国中", "国家之中"},
    {"中?号", "问号"},
    {"中한", "韩文字母"},
    {"中_", "下划线"},
    {"50%中", "百分号"},
    {"人中龙", "杰出的人"},
    {"他说\"中\"", "引号"},
    {"中华", "中国的古称"},
    {"甲\\乙", "反斜杠"},
    {"甲乙", "天干"},
    {"甲\\_乙", "反斜杠和下划线"},
};

// A finished data.db holding kWords, in a program directory of its own. Tests declare it before
// their WordSearch, so the search is destroyed first and the directory outlives it.
struct DatabaseFixture {
    DatabaseFixture() : path(dir.path() + "data.db")
    {
        data::DatabaseWriter writer(path, databasePassword());
        for (const auto &[word, explanation] : kWords)
            writer.addCi(word, explanation);
        writer.finish();
    }
    // Must stay declared before path: members are initialised in this order, and path is built
    // from dir.path().
    test::ProgramDirFixture dir;
    QString path;
};

} // namespace

class TestWordSearch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void modes_data();
    void modes();
    void emptyInput();
    void notFoundLeavesListAndCount_data();
    void notFoundLeavesListAndCount();
    void missingDatabaseIsSaid();
    void entryText();
    void entryTextFailureRaises();
    void patternTooLongForTheEngine_data();
    void patternTooLongForTheEngine();
    void characterLookup_data();
    void characterLookup();
    void singleHit();
};

void TestWordSearch::modes_data()
{
    QTest::addColumn<int>("match");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QStringList>("words");
    // 中?号 and 中한 begin with 中 too but are not listed: rows with a literal "?" or a character
    // outside GBK are skipped.
    QTest::newRow("prefix") << int(Match::Prefix) << "中" << QStringList{"中国", "中心", "中国", "中_", "中华"};
    QTest::newRow("exact keeps duplicates") << int(Match::Exact) << "中国" << QStringList{"中国", "中国"};
    // 他说"中" is absent because its last character is the closing quote, not 中.
    QTest::newRow("suffix") << int(Match::Suffix) << "中" << QStringList{"国中", "50%中"};
    QTest::newRow("contains") << int(Match::Contains) << "中"
                              << QStringList{
                                     "中国", "中心", "中国", "国中", "中_", "50%中", "人中龙", "他说\"中\"", "中华"};
    // What the user types is searched as typed: "%" and "_" are no wildcards.
    QTest::newRow("underscore is itself") << int(Match::Prefix) << "中_" << QStringList{"中_"};
    QTest::newRow("underscore alone") << int(Match::Contains) << "_" << QStringList{"中_", "甲\\_乙"};
    QTest::newRow("percent alone") << int(Match::Contains) << "%" << QStringList{"50%中"};
    QTest::newRow("percent at the end") << int(Match::Suffix) << "%中" << QStringList{"50%中"};
    QTest::newRow("percent exactly") << int(Match::Exact) << "50%中" << QStringList{"50%中"};
    // Taken as a wildcard, the "%" would match 人中龙; taken as typed, it matches nothing.
    QTest::newRow("percent inside") << int(Match::Prefix) << "人%龙" << QStringList{};
    // The input is 甲 and one backslash. 甲乙 must stay out, which shows that the backslash is
    // matched and not swallowed as an escape.
    QTest::newRow("the escape character is itself") << int(Match::Prefix) << "甲\\" << QStringList{"甲\\乙", "甲\\_乙"};
    QTest::newRow("the escape character before a wildcard") << int(Match::Prefix) << "甲\\_" << QStringList{"甲\\_乙"};
    QTest::newRow("double quote is text") << int(Match::Contains) << "\"中\"" << QStringList{"他说\"中\""};
    // Were the input pasted into the statement, the OR would make every row match; as plain text
    // it equals no word.
    QTest::newRow("statement syntax is text") << int(Match::Exact) << "中国' OR '1'='1" << QStringList{};
}

void TestWordSearch::modes()
{
    QFETCH(int, match);
    QFETCH(QString, input);
    QFETCH(QStringList, words);
    DatabaseFixture db;
    test::RecordingMessages messages;
    WordSearch search(db.path);
    search.find(input, Match(match));
    QCOMPARE(search.model()->words(), words);
    if (words.isEmpty()) {
        // With nothing found, exactly one message is due; its wording is checked in
        // notFoundLeavesListAndCount().
        QCOMPARE(messages.messages.size(), 1);
    } else {
        QVERIFY(messages.messages.isEmpty());
        QCOMPARE(search.countText(), QString::number(words.size()));
        // The view reads the model through rowCount() and data(), so these are checked as well as
        // the words() shortcut.
        QCOMPARE(search.model()->rowCount(), words.size());
        QCOMPARE(search.model()->index(0).data().toString(), words.first());
    }
}

void TestWordSearch::emptyInput()
{
    DatabaseFixture db;
    test::RecordingMessages messages;
    WordSearch search(db.path);
    search.find("", Match::Prefix);
    QCOMPARE(messages.messages, QList<Message>({{"请输入要查询的词语!", "提示", MessageIcon::Information}}));
    // No search has run before, so the list is still empty; the message alone answers the empty
    // input.
    QCOMPARE(search.model()->rowCount(), 0);
}

void TestWordSearch::notFoundLeavesListAndCount_data()
{
    QTest::addColumn<QString>("input");
    // If the space were trimmed, this would find the five words listed for 中 and give no message.
    QTest::newRow("a leading space is searched as typed") << " 中";
    QTest::newRow("no such word") << "无此词";
    // Matches the row 中?号, which is then skipped. That counts as found, unlike a search that
    // matches no row at all.
    QTest::newRow("only words with a question mark") << "中?";
}

void TestWordSearch::notFoundLeavesListAndCount()
{
    QFETCH(QString, input);
    DatabaseFixture db;
    test::RecordingMessages messages;
    WordSearch search(db.path);
    // Fills the list with five words first, so that a search wrongly clearing it would be noticed.
    search.find("中", Match::Prefix);
    const QStringList before = search.model()->words();
    search.find(input, Match::Prefix);
    if (input == "中?") {
        // Rows were found, all skipped: an empty list, counted as 0, no message.
        QVERIFY(messages.messages.isEmpty());
        QCOMPARE(search.model()->rowCount(), 0);
        QCOMPARE(search.countText(), QString("0"));
        return;
    }
    QCOMPARE(messages.messages, QList<Message>({{"没有你要查找的词语!", "错误", MessageIcon::Error}}));
    QCOMPARE(search.model()->words(), before);
    QCOMPARE(search.countText(), QString("5"));
}

// A missing file is said like a damaged one (tst_damageddatabase): an
// empty list would pass for "no such word".
void TestWordSearch::missingDatabaseIsSaid()
{
    DatabaseFixture db;
    test::RecordingMessages messages;
    WordSearch good(db.path);
    // A search on an intact file succeeds first, so the failure below must come from the second
    // object's own path and not be hidden by anything the first has open.
    good.find("中", Match::Prefix);

    const QString path = db.dir.path() + "missing.db";
    WordSearch search(path);
    QVERIFY_THROWS_EXCEPTION(DamagedDataFile, search.find("中", Match::Prefix));
    // Searching again must raise again: the first failure does not turn later searches into silent
    // empty ones. This time the text is compared, with the full path in place of %1.
    QCOMPARE(test::errorOf([&] { search.find("中", Match::Prefix); }),
        QStringLiteral("找不到字典的数据文件“%1”，查询不到任何内容。请重新安装本程序，或把完整的程序目录复制回来。")
            .arg(path));
    QCOMPARE(search.model()->rowCount(), 0);
    // The count stays blank rather than "0", since no search was completed.
    QCOMPARE(search.countText(), QString());
}

void TestWordSearch::entryText()
{
    DatabaseFixture db;
    WordSearch search(db.path);
    QCOMPARE(search.entryText("中国"), QString("词语： 中国\r\n\r\n解释：第一个中国")); // the first row
    QCOMPARE(search.entryText("他说\"中\""), QString("词语： 他说\"中\"\r\n\r\n解释：引号"));
    QCOMPARE(wordEntryText("中国", "X"), QString("词语： 中国\r\n\r\n解释：X"));
}

void TestWordSearch::entryTextFailureRaises()
{
    test::ProgramDirFixture dir;
    WordSearch search(dir.path() + "missing.db");
    // Here the entry is asked for without any search before it, so entryText() has to meet the
    // missing file itself.
    QVERIFY_THROWS_EXCEPTION(AppError, search.entryText("中国"));
}

void TestWordSearch::patternTooLongForTheEngine_data()
{
    QTest::addColumn<int>("match");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QList<Message>>("expected");
    const QList<Message> tooLong{{"要查询的内容太长，请缩短后再查!", "错误", MessageIcon::Error}};
    const QString longest(32767, QChar(u'中')); // what the input box takes
    QTest::newRow("contains") << int(Match::Contains) << longest << tooLong;
    // No stored word begins with this input, yet the answer must be "too long" and not "not
    // found": the length has to be noticed even where no row would be compared.
    QTest::newRow("prefix, no word in its range") << int(Match::Prefix) << longest << tooLong;
    QTest::newRow("suffix") << int(Match::Suffix) << longest << tooLong;
    // "=" has no such limit: nothing found.
    QTest::newRow("exact") << int(Match::Exact) << longest
                           << QList<Message>{{"没有你要查找的词语!", "错误", MessageIcon::Error}};
}

void TestWordSearch::patternTooLongForTheEngine()
{
    QFETCH(int, match);
    QFETCH(QString, input);
    QFETCH(QList<Message>, expected);
    DatabaseFixture db;
    test::RecordingMessages messages;
    WordSearch search(db.path);
    search.find("中", Match::Prefix);
    // Taken after a good search, so that the refused one can be shown to leave both the list and
    // its count alone.
    const QStringList before = search.model()->words();
    search.find(input, Match(match));
    QCOMPARE(messages.messages, expected);
    QCOMPARE(search.model()->words(), before);
    QCOMPARE(search.countText(), QString::number(before.size()));
}

void TestWordSearch::characterLookup_data()
{
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QStringList>("words");
    // No single character is a word: exact mode looks for the words it begins.
    QTest::newRow("exact") << int(Match::Exact) << QStringList{"中国", "中心", "中国", "中_", "中华"};
    QTest::newRow("prefix") << int(Match::Prefix) << QStringList{"中国", "中心", "中国", "中_", "中华"};
    // Only exact mode is turned into a prefix search; the other modes keep their own meaning for a
    // single character.
    QTest::newRow("suffix") << int(Match::Suffix) << QStringList{"国中", "50%中"};
    const QStringList containing{"中国", "中心", "中国", "国中", "中_", "50%中", "人中龙", "他说\"中\"", "中华"};
    QTest::newRow("contains") << int(Match::Contains) << containing;
}

void TestWordSearch::characterLookup()
{
    QFETCH(int, chosen);
    QFETCH(QStringList, words);
    DatabaseFixture db;
    test::RecordingMessages messages;
    WordSearch search(db.path);
    // Unlike find(), which would report that 中 is no word in exact mode, this falls back to the
    // words it begins, and so no message is expected for any mode.
    search.lookUpFromPane("中", Match(chosen));
    QCOMPARE(search.model()->words(), words);
    QCOMPARE(search.countText(), QString::number(words.size()));
    QVERIFY(messages.messages.isEmpty());
}

void TestWordSearch::singleHit()
{
    DatabaseFixture db;
    test::RecordingMessages messages;
    WordSearch search(db.path);
    // Before any search there is no hit to show.
    QVERIFY(!search.singleHit());
    search.find("中华", Match::Prefix);
    QVERIFY(search.singleHit());
    search.find("中国", Match::Exact); // one word, stored twice: two items
    QVERIFY(!search.singleHit());
    search.find("中华", Match::Exact);
    QVERIFY(search.singleHit());
    // A search that lists nothing new leaves the one word listed, not shown again.
    search.find("无此词", Match::Exact);
    // The list still holds one word, so singleHit() cannot be told from the row count alone: it
    // speaks of the latest search.
    QVERIFY(!search.singleHit());
    QCOMPARE(search.model()->words(), QStringList{"中华"});
}

QTEST_GUILESS_MAIN(TestWordSearch)
#include "tst_wordsearch.moc"
