/*
 * Checks idiom search without a window: which rows each match mode finds, how the text of one
 * entry is put together, and what stays untouched when a search fails. Each test fills a database
 * through IdiomFixture, opens an IdiomSearch on its path, and reads back the model, the count text
 * or the entry text. Bad input and empty results arrive as messages, which a RecordingMessages
 * created beforehand collects, while database failures are raised as errors and caught with
 * errorOf(). The list and count belong to the last search that found something, so several tests
 * run a good search first and compare against it after a bad one.
 */
#include "IdiomFixture.h"
#include "IdiomSearch.h"

#include <QTest>

using namespace mirulan;

class TestIdiomSearch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void modes_data();
    void modes();
    void messagesKeepListAndCount();
    void entryText_data();
    void entryText();
    void entryOfAnItemWithSpaces();
    void databaseFailureIsRaised();
    void patternTooLongForTheEngine();
    void characterLookup_data();
    void characterLookup();
    void singleHit();
};

void TestIdiomSearch::modes_data()
{
    // The mode travels as an int, which needs no metatype of its own, and modes() casts it back to
    // Match.
    QTest::addColumn<int>("match");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("prefix, duplicates in stored order")
        << int(Match::Prefix) << "一" << QStringList{"一心一意", "一五一十", "一一", "一心一意", "一举两得", "一_之见"};
    QTest::newRow("exact") << int(Match::Exact) << "一心一意" << QStringList{"一心一意", "一心一意"};
    QTest::newRow("suffix") << int(Match::Suffix) << "耿耿" << QStringList{"忠心耿耿"};
    QTest::newRow("contains") << int(Match::Contains) << "心" << QStringList{"一心一意", "忠心耿耿", "一心一意"};
    // What the user types is searched as typed: "%" and "_" are no wildcards.
    QTest::newRow("underscore is itself") << int(Match::Prefix) << "一_" << QStringList{"一_之见"};
    // As a wildcard, "_" would stand for 心 or 五 here and bring up 一心一意 and 一五一十.
    QTest::newRow("underscore inside") << int(Match::Prefix) << "一_一" << QStringList{};
    // As a wildcard, "%" would let this find 一心一意.
    QTest::newRow("percent inside") << int(Match::Prefix) << "一%意" << QStringList{};
    QTest::newRow("percent alone") << int(Match::Contains) << "%" << QStringList{"百分之50%"};
    QTest::newRow("percent typed at the end") << int(Match::Exact) << "百分之50%" << QStringList{"百分之50%"};
    QTest::newRow("double quote is text") << int(Match::Contains) << "\"好\"" << QStringList{"他说\"好\""};
    // If the quote ended the text inside the statement, '1'='1' would hold for each row and the
    // whole table would be listed.
    QTest::newRow("statement syntax is text") << int(Match::Exact) << "一' OR '1'='1" << QStringList{};
    // Trimming the input first would give the six idioms of the first row instead of none.
    QTest::newRow("a leading space is searched as typed") << int(Match::Prefix) << " 一" << QStringList{};
}

void TestIdiomSearch::modes()
{
    QFETCH(int, match);
    QFETCH(QString, input);
    QFETCH(QStringList, names);
    test::IdiomFixture db(test::patternRows());
    test::RecordingMessages messages;
    IdiomSearch search(db.path);
    search.find(input, Match(match));
    QCOMPARE(search.model()->names(), names);
    // Nothing found leaves the count empty only because this search object has not found anything
    // before; messagesKeepListAndCount() covers the other case.
    if (names.isEmpty()) {
        QCOMPARE(messages.messages, QList<Message>({{"没有你要查找的成语!", "错误", MessageIcon::Error}}));
        QVERIFY(search.countText().isEmpty());
    } else {
        QVERIFY(messages.messages.isEmpty());
        QCOMPARE(search.countText(), QString::number(names.size())); // duplicates counted
        QCOMPARE(search.model()->index(0).data().toString(), names.first());
    }
}

void TestIdiomSearch::messagesKeepListAndCount()
{
    test::IdiomFixture db(test::patternRows());
    test::RecordingMessages messages;
    IdiomSearch search(db.path);
    search.find("一", Match::Prefix);
    const QStringList before = search.model()->names();
    // Empty input gets a hint with the information icon, while an idiom that is not found gets an
    // error; the order of the two messages follows the order of the calls.
    search.find("", Match::Prefix);
    search.find("无此成语", Match::Exact);
    QCOMPARE(messages.messages,
        QList<Message>({{"请输入要查询的成语!", "提示", MessageIcon::Information},
            {"没有你要查找的成语!", "错误", MessageIcon::Error}}));
    QCOMPARE(search.model()->names(), before);
    QCOMPARE(search.countText(), QString("6"));
}

// The rows cover source and example both present, each one alone, and neither. A missing section
// takes its heading and its empty line with it, so the text never ends in a line break and never
// has two empty lines in a row.
void TestIdiomSearch::entryText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("all five sections")
        << "高高兴兴"
        << "【成语】高高兴兴\r\n\r\n【拼音】gāo gāo xìng xìng\r\n\r\n【解释】很高兴\r\n\r\n"
           "【出处】《红楼梦》\r\n\r\n【示例】他高高兴兴地走了。";
    QTest::newRow("example without source: one empty line after the explanation")
        << "一心一意"
        << "【成语】一心一意\r\n\r\n【拼音】yī xīn yī "
           "yì\r\n\r\n【解释】只有一个心眼儿\r\n\r\n【示例】她一心一意地工作。";
    QTest::newRow("source without example")
        << "得过且过"
        << "【成语】得过且过\r\n\r\n【拼音】dé guò qiě guò\r\n\r\n【解释】只要能够过得去，就这样过下去\r\n\r\n"
           "【出处】《五灯会元》";
    QTest::newRow("neither: ends right after the explanation")
        << "井井有条"
        << "【成语】井井有条\r\n\r\n【拼音】jǐng jǐng yǒu tiáo\r\n\r\n【解释】形容条理分明";
}

void TestIdiomSearch::entryText()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    test::IdiomFixture db(test::patternRows());
    IdiomSearch search(db.path);
    // No find() comes before this: entryText() reads the row by name and does not depend on the
    // list.
    QCOMPARE(search.entryText(name), text);
}

void TestIdiomSearch::entryOfAnItemWithSpaces()
{
    // Three names that differ only in the blanks around them. A lookup that trimmed its argument
    // would hit the first row, with the reading "a", instead of the second.
    test::IdiomFixture db(
        {{"守株待兔", "a", "第一行"}, {" 守株待兔\t", "shǒu zhū dài tù", "带空格的一行"}, {"\u3000守株待兔"}});
    IdiomSearch search(db.path);
    // Looked up exactly as listed, shown trimmed of blanks and control
    // characters; an ideographic space is no blank.
    QCOMPARE(search.entryText(" 守株待兔\t"),
        QString("【成语】守株待兔\r\n\r\n【拼音】shǒu zhū dài tù\r\n\r\n【解释】带空格的一行"));
    QVERIFY(search.entryText("\u3000守株待兔").startsWith("【成语】\u3000守株待兔\r\n"));
    // Control characters and blanks are mixed at both ends, so trimming has to go on past the
    // first kind it meets.
    QCOMPARE(trimmedItemText(QString("\r\n\x01 一 \x1f")), QString("一"));
}

void TestIdiomSearch::databaseFailureIsRaised()
{
    test::IdiomFixture db(test::patternRows());
    test::RecordingMessages messages;
    IdiomSearch search(db.path);
    search.find("一", Match::Prefix);
    // No database was written at this path, so both find() and entryText() must fail on it.
    IdiomSearch missing(db.dir.path() + "missing.db");
    QVERIFY(!test::errorOf([&] { missing.find("一", Match::Prefix); }).isEmpty());
    QVERIFY(!test::errorOf([&] { missing.entryText("一心一意"); }).isEmpty());
    // The failure goes to the caller as an error and not into a message as well, or the user would
    // be told twice.
    QVERIFY(messages.messages.isEmpty());
    QVERIFY(missing.model()->names().isEmpty());
    // An idiom that is not there (the file changed under the list) is a failure too.
    QVERIFY(!test::errorOf([&] { search.entryText("不在表中"); }).isEmpty());
    // Neither the other object's failures nor its own failed entryText() touch the six idioms
    // listed.
    QCOMPARE(search.model()->names().size(), 6);
}

void TestIdiomSearch::patternTooLongForTheEngine()
{
    test::IdiomFixture db(test::patternRows());
    test::RecordingMessages messages;
    IdiomSearch search(db.path);
    search.find("一", Match::Prefix);
    const QString longest(32767, QChar(u'一')); // what the input box takes
    // errorOf() has to come back empty: a pattern that is too long is the user's input, so it is
    // answered with a message and not raised like a database failure.
    for (const Match match : {Match::Prefix, Match::Suffix, Match::Contains})
        QVERIFY(test::errorOf([&] { search.find(longest, match); }).isEmpty());
    const Message tooLong{"要查询的内容太长，请缩短后再查!", "错误", MessageIcon::Error};
    // One message for each of the three modes, with the earlier list and count still standing.
    QCOMPARE(messages.messages, QList<Message>({tooLong, tooLong, tooLong}));
    QCOMPARE(search.model()->names().size(), 6);
    QCOMPARE(search.countText(), QString("6"));
}

void TestIdiomSearch::characterLookup_data()
{
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QStringList>("names");
    // No single character is an idiom: exact mode looks for the idioms it begins.
    QTest::newRow("exact") << int(Match::Exact) << QStringList{"高高兴兴"};
    QTest::newRow("prefix") << int(Match::Prefix) << QStringList{"高高兴兴"};
    // 高 begins 高高兴兴 but ends no idiom, and suffix mode is kept as chosen, so nothing is found.
    QTest::newRow("suffix") << int(Match::Suffix) << QStringList{};
    QTest::newRow("contains") << int(Match::Contains) << QStringList{"高高兴兴"};
}

void TestIdiomSearch::characterLookup()
{
    QFETCH(int, chosen);
    QFETCH(QStringList, names);
    test::IdiomFixture db(test::patternRows());
    test::RecordingMessages messages;
    IdiomSearch search(db.path);
    // Only exact mode is treated differently here; the other modes search just as find() would.
    search.lookUpFromPane("高", Match(chosen));
    QCOMPARE(search.model()->names(), names);
    QCOMPARE(messages.messages.size(), names.isEmpty() ? 1 : 0);
}

void TestIdiomSearch::singleHit()
{
    test::IdiomFixture db(test::patternRows());
    test::RecordingMessages messages;
    IdiomSearch search(db.path);
    // Before the first search there is no hit at all, which is not a single one either.
    QVERIFY(!search.singleHit());
    search.find("耿耿", Match::Suffix);
    QVERIFY(search.singleHit());
    search.find("一心一意", Match::Exact); // stored twice: two items
    QVERIFY(!search.singleHit());
    search.find("高高兴兴", Match::Exact);
    QVERIFY(search.singleHit());
    // The list still holds 高高兴兴 from the search before, yet the answer is no: singleHit() tells
    // about the last search and not about the length of the list.
    search.find("无此成语", Match::Exact);
    QVERIFY(!search.singleHit());
}

QTEST_GUILESS_MAIN(TestIdiomSearch)
#include "tst_idiomsearch.moc"
