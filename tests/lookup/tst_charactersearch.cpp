/*
 * Looks up single characters in a small dictionary and checks the outcome, the message boxes, the
 * laid-out entry and the four fields beside it. Before each test and each data row, a fresh
 * program directory gets a database and list files, and the lists are then loaded into the texts
 * of the lists namespace, which the searches draw on. Those texts and the saved entry text are
 * shared by the whole process, so the tests depend on this setup to undo what an earlier one left.
 * Other tests damage or remove a list and load again, to see which texts change. A
 * RecordingMessages has to exist before the call whose boxes it is to catch.
 */
#include "AppError.h"
#include "CharacterSearch.h"
#include "Guard.h"
#include "DatabaseWriter.h"
#include "Database.h"
#include "Gbk.h"
#include "ListFile.h"
#include "SavedEntryText.h"
#include "TestSupport.h"

#include <QFile>
#include <QtTest>

using namespace mirulan;
using namespace mirulan::test;

namespace {

// Expected boxes, each with text, title and icon. An input that is refused is information, while a
// character that is not found is an error. The related-words check shares the box for empty input.
const Message kEmpty{QStringLiteral("请输入要查询的单字!"), QStringLiteral("提示"), MessageIcon::Information};
const Message kNotOne{
    QStringLiteral("请输入一个汉字，不能为英文或数字!"), QStringLiteral("提示"), MessageIcon::Information};
const Message kNotFound{QStringLiteral("没有你要查找的单字!"), QStringLiteral("错误"), MessageIcon::Error};

} // namespace

class TestCharacterSearch : public QObject {
    Q_OBJECT

private:
    // Owned by this class: made in init() and deleted in cleanup(), so it is null between tests.
    ProgramDirFixture *m_dir = nullptr;
    QString m_db;

    // Rows are written in the order given, and a list of pairs keeps that order, which
    // everyContainingRowInOrder() relies on. finish() comes after the last row.
    void writeDatabase(const QList<QPair<QString, QString>> &rows)
    {
        data::DatabaseWriter writer(m_db, databasePassword());
        for (const auto &[hanzi, explanation] : rows)
            writer.addZi(hanzi, explanation);
        writer.finish();
    }

private Q_SLOTS:
    // The order matters: the directory comes first, then the files in it, then the load that reads
    // them.
    void init()
    {
        m_dir = new ProgramDirFixture;
        m_db = m_dir->path() + QStringLiteral("data.db");
        // 汉 and 汉(漢) both contain 汉, so one search meets two rows. 无 is left out of the radical
        // and stroke-count lists below, and the last two characters are outside GBK. 它 has a
        // radical entry but no row here, which makes it the character that is not found.
        writeDatabase({{QStringLiteral("汉"), QStringLiteral("汉水。")},
            {QStringLiteral("汉(漢)"), QStringLiteral("【名】朝代名。")},
            {QStringLiteral("宁"), QStringLiteral("安宁。")}, {QStringLiteral("乙"), QStringLiteral("天干的第二位。")},
            {QStringLiteral("无"), QStringLiteral("没有。")}, {QStringLiteral("𣲗"), QStringLiteral("𣲗【拼音】wéi")},
            {QStringLiteral("㑊"), QStringLiteral("㑊【拼音】yì")}});
        // 乙 stands both in the label of the first line and among its characters, so finding its
        // radical must give the whole label and not a part of it.
        m_dir->writeList(1, QStringLiteral("[乛(乚乙)部](0)乙(1)九乞\r\n[氵部](2)汉汀\r\n[宀部](2)宁它\r\n"));
        m_dir->writeList(8, QStringLiteral("汉 5 宁 5 乙 1 "));
        m_dir->writeList(2, QStringLiteral("汉44154 宁44512 乙5 无1135 "));
        // Codes are stored in small letters; the search shows them in capitals.
        m_dir->writeList(5, QStringLiteral("汉icy 宁psj 乙nnll 无fqv "));
        // The codes of the characters GBK lacks: UTF-8, tab-separated.
        m_dir->writeListGbk(10, QStringLiteral("𣲗\t氵\t7\tifnh\t4441152\r\n㑊\t亻\t\t\t\r\n").toUtf8());
        // Has to follow the writing of all the list files, since the searches use the loaded texts
        // and not the files.
        loadCharacterLists();
        // Emptied so that text saved by an earlier test cannot satisfy a comparison.
        setSavedEntryText(PaneKind::Character, QString());
    }
    void cleanup()
    {
        delete m_dir;
        m_dir = nullptr;
    }

    // Two kinds of failure are told apart: NotOneCharacter is an input that is turned away,
    // NotFound one that was looked up without success. Each of them brings exactly one box, and a
    // character that is found brings none.
    void inputTest_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QList<Message>>("messages");
        using O = CharacterSearch::Outcome;
        QTest::newRow("empty") << QString() << int(O::EmptyInput) << QList<Message>{kEmpty};
        QTest::newRow("one character") << QStringLiteral("汉") << int(O::Found) << QList<Message>{};
        QTest::newRow("two characters") << QStringLiteral("汉字") << int(O::NotOneCharacter) << QList<Message>{kNotOne};
        QTest::newRow("letter") << QStringLiteral("a") << int(O::NotOneCharacter) << QList<Message>{kNotOne};
        QTest::newRow("digit") << QStringLiteral("7") << int(O::NotOneCharacter) << QList<Message>{kNotOne};
        // Chinese characters GBK cannot hold are looked up as they are: they
        // are neither English nor digits.
        QTest::newRow("outside GBK, not in the dictionary")
            << QStringLiteral("𪚥") << int(O::NotFound) << QList<Message>{kNotFound};
        // A surrogate pair: two UTF-16 units that must still count as one character. The next row
        // is a single unit that GBK lacks as well.
        QTest::newRow("outside GBK, extension B") << QStringLiteral("𣲗") << int(O::Found) << QList<Message>{};
        QTest::newRow("outside GBK, extension A") << QStringLiteral("㑊") << int(O::Found) << QList<Message>{};
        QTest::newRow("outside GBK beside a letter")
            << QStringLiteral("a𣲗") << int(O::NotOneCharacter) << QList<Message>{kNotOne};
        QTest::newRow("Hangul is not a Chinese character")
            << QStringLiteral("한") << int(O::NotOneCharacter) << QList<Message>{kNotOne};
        // Reaches the dictionary and fails there, unlike the same letter beside a character
        // outside GBK, which is refused above.
        QTest::newRow("letter and character, searched as typed")
            << QStringLiteral("a汉") << int(O::NotFound) << QList<Message>{kNotFound};
    }
    void inputTest()
    {
        QFETCH(QString, input);
        QFETCH(int, outcome);
        QFETCH(QList<Message>, messages);
        RecordingMessages recorded;
        CharacterSearch search(m_db);
        QCOMPARE(int(search.search(input)), outcome);
        QCOMPARE(recorded.messages, messages);
    }

    // Every row whose hanzi contains the input, each laid out and followed by
    // an empty line; the result is the saved entry text.
    void paneLayout_data()
    {
        QTest::addColumn<QString>("explanation");
        QTest::addColumn<QString>("pane");
        // A heading at the very start still gets its line break, so the pane begins with an empty
        // line. The \r\n\r\n at the end closes the row and is added to each one.
        QTest::newRow("starts with a heading")
            << QStringLiteral("【名】水名。") << QStringLiteral("\r\n【名】水名。\r\n\r\n");
        // 【姊妹】 is the target of 见 and not a heading, so no line break is put before it.
        QTest::newRow("reference stays on its line")
            << QStringLiteral("同“姊”。见【姊妹】。") << QStringLiteral("同“姊”。见【姊妹】。\r\n\r\n");
        QTest::newRow("heading inside") << QStringLiteral("义一。【动】义二。")
                                        << QStringLiteral("义一。\r\n【动】义二。\r\n\r\n");
        QTest::newRow("outside GBK, shown as it is")
            << QStringLiteral("𠀀字，同“𰻞”") << QStringLiteral("𠀀字，同“𰻞”\r\n\r\n");
    }
    // Writes a dictionary with one row of its own. 姊 is in none of the lists, which does not keep
    // the entry from being found and laid out.
    void paneLayout()
    {
        QFETCH(QString, explanation);
        QFETCH(QString, pane);
        writeDatabase({{QStringLiteral("姊"), explanation}});
        RecordingMessages recorded;
        CharacterSearch search(m_db);
        QCOMPARE(search.search(QStringLiteral("姊")), CharacterSearch::Outcome::Found);
        QCOMPARE(search.view().pane, pane);
        QCOMPARE(savedEntryText(PaneKind::Character), pane);
    }

    // The first row gives 汉水。 and two line breaks. The second opens with a heading and so adds a
    // break before 【名】, which makes three in a row between the entries.
    void everyContainingRowInOrder()
    {
        CharacterSearch search(m_db);
        QCOMPARE(search.search(QStringLiteral("汉")), CharacterSearch::Outcome::Found);
        QCOMPARE(search.view().pane, QStringLiteral("汉水。\r\n\r\n\r\n【名】朝代名。\r\n\r\n"));
    }

    // Each field comes from its own list: the count 5 becomes "5 ", the code psj becomes "PSJ ",
    // and the digits 44512 become five stroke names. The trailing space belongs to the expected
    // text.
    void fields_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("radical");
        QTest::addColumn<QString>("strokes");
        QTest::addColumn<QString>("wubi");
        QTest::addColumn<QString>("strokeOrder");
        QTest::newRow("all four") << QStringLiteral("宁") << QStringLiteral("宀部") << QStringLiteral("5 ")
                                  << QStringLiteral("PSJ ") << QStringLiteral("捺捺折横竖 ");
        QTest::newRow("first radical line: its whole label")
            << QStringLiteral("乙") << QStringLiteral("乛(乚乙)部") << QStringLiteral("1 ") << QStringLiteral("NNLL ")
            << QStringLiteral("折 ");
        // A character missing from one list leaves just that field empty. The digits 1135 still
        // give 横横撇折, where 3 is 撇.
        QTest::newRow("missing from the stroke counts and radicals")
            << QStringLiteral("无") << QString() << QString() << QStringLiteral("FQV ") << QStringLiteral("横横撇折 ");
        // The tab-separated columns are radical, stroke count, Wubi code and stroke digits. They
        // are shown in the same form as for other characters: 氵 gains 部, and 4441152 becomes
        // 捺捺捺横横折竖.
        QTest::newRow("outside GBK, from its own list")
            << QStringLiteral("𣲗") << QStringLiteral("氵部") << QStringLiteral("7 ") << QStringLiteral("IFNH ")
            << QStringLiteral("捺捺捺横横折竖 ");
        // Empty columns give wholly empty fields, without the trailing space that a value would
        // carry.
        QTest::newRow("outside GBK, radical only")
            << QStringLiteral("㑊") << QStringLiteral("亻部") << QString() << QString() << QString();
    }
    void fields()
    {
        QFETCH(QString, input);
        QFETCH(QString, radical);
        QFETCH(QString, strokes);
        QFETCH(QString, wubi);
        QFETCH(QString, strokeOrder);
        CharacterSearch search(m_db);
        QCOMPARE(search.search(input), CharacterSearch::Outcome::Found);
        QCOMPARE(search.view().radical, radical);
        QCOMPARE(search.view().strokes, strokes);
        QCOMPARE(search.view().wubi, wubi);
        QCOMPARE(search.view().strokeOrder, strokeOrder);
    }

    void notFoundKeepsThePreviousFields()
    {
        CharacterSearch search(m_db);
        QCOMPARE(search.search(QStringLiteral("宁")), CharacterSearch::Outcome::Found);
        // A copy, because the next search on the same object changes its view.
        const CharacterView before = search.view();
        const QString saved = savedEntryText(PaneKind::Character);
        // Made after the first search, so it holds the box of the failed one alone.
        RecordingMessages recorded;
        QCOMPARE(search.search(QStringLiteral("它")), CharacterSearch::Outcome::NotFound);
        QCOMPARE(recorded.messages, QList<Message>{kNotFound});
        QCOMPARE(search.view().pane, QString());
        QCOMPARE(search.view().radical, before.radical);
        QCOMPARE(search.view().strokes, before.strokes);
        QCOMPARE(search.view().wubi, before.wubi);
        QCOMPARE(search.view().strokeOrder, before.strokeOrder);
        QCOMPARE(savedEntryText(PaneKind::Character), saved);
    }

    // A missing dictionary is said, naming the file: an empty answer would
    // pass for "no such character".
    void missingDatabaseIsSaid()
    {
        RecordingMessages recorded;
        const QString path = m_dir->path() + QStringLiteral("missing/data.db");
        // Constructing the search on a missing path must not fail. The error belongs to the search
        // itself, so just that call is guarded.
        CharacterSearch search(path);
        // The error leaves search() as an exception; guarded() reports it in a box and returns
        // false.
        QVERIFY(!guarded([&] { search.search(QStringLiteral("汉")); }));
        QCOMPARE(recorded.messages.size(), 1);
        QCOMPARE(recorded.messages[0].text,
            QStringLiteral("找不到字典的数据文件“%1”，查询不到任何内容。请重新安装本程序，或把完整的程序目录复制回来。")
                .arg(path));
    }

    // Each list replaces its text only once loaded: a missing data8 keeps the
    // stroke-count, stroke-order and Wubi texts as they were.
    void missingListStopsTheLoads()
    {
        // Marker texts that no load would produce, so a text that was replaced can be told from
        // one that was left alone.
        lists::strokeCount = "old count";
        lists::strokeOrder = "old order";
        lists::wubi = "old wubi";
        lists::radical = "old radical";
        QFile::remove(listFilePath(8));
        try {
            loadCharacterLists();
            QFAIL("no error");
        } catch (const AppError &e) {
            QVERIFY2(e.message()
                    == QStringLiteral(
                        "找不到字典的数据文件“%1”，查询不到任何内容。请重新安装本程序，或把完整的程序目录复制回来。")
                           .arg(listFilePath(8)),
                qPrintable(e.message()));
        }
        // The load goes through data1, then data8, then the other two. The radical text is
        // therefore already new when data8 fails, and nothing after it is touched.
        QVERIFY(lists::radical.startsWith("[")); // data1 came first
        QCOMPARE(lists::strokeCount, QByteArray("old count"));
        QCOMPARE(lists::strokeOrder, QByteArray("old order"));
        QCOMPARE(lists::wubi, QByteArray("old wubi"));
    }

    // A damaged list is left empty, not read as garbage; the lists after it
    // still load, and the damage is said by the file's name.
    void damagedListIsSaidAndTheOthersLoad()
    {
        lists::strokeCount = "old count";
        QFile file(listFilePath(8));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(32, '\0'));
        // Closed before the load, so that the bytes are in the file when it is read.
        file.close();
        // Cleared because init() has already filled both; text found in them below can come just
        // from the second load.
        lists::strokeOrder.clear();
        lists::wubi.clear();
        QCOMPARE(errorOf([] { loadCharacterLists(); }),
            QStringLiteral("列表文件 data/data8.dat 已损坏，无法读取。请重新安装或升级本程序。"));
        // Unlike a missing file, a damaged one does not keep the old text: "old count" is gone.
        QCOMPARE(lists::strokeCount, QByteArray());
        // The loaded texts hold GBK bytes, so the expected start has to be encoded before
        // comparing.
        QVERIFY(lists::strokeOrder.startsWith(gbk::encode(u"汉")));
        QVERIFY(lists::wubi.startsWith(gbk::encode(u"汉")));
    }

    // A missing key and a value that is no number both give 0, and a negative rate is kept as it
    // is.
    void readingRate_data()
    {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<int>("rate");
        QTest::newRow("default") << QString() << 0;
        QTest::newRow("set") << QStringLiteral("[tts]\r\nRate=-3\r\n") << -3;
        QTest::newRow("not a number is the default") << QStringLiteral("[tts]\r\nRate=fast\r\n") << 0;
    }
    void readingRate()
    {
        QFETCH(QString, ini);
        QFETCH(int, rate);
        QFile file(m_dir->path() + QStringLiteral("option.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ini.toLatin1());
        file.close();
        // The load must succeed even for "fast": a bad value is no error.
        QCOMPARE(test::errorOf([] { loadReadingRate(); }), QString());
        // Qualified because the test has the same name and would be called instead.
        QCOMPARE(mirulan::readingRate(), rate); // what every press of the read-aloud button sets
    }

    // Weaker than the test before a character search: two letters pass here, though one letter is
    // refused there. Just the empty input is turned away, with the same box.
    void relatedInput_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("no other test") << QStringLiteral("ab") << true;
    }
    void relatedInput()
    {
        QFETCH(QString, input);
        QFETCH(bool, accepted);
        RecordingMessages recorded;
        QCOMPARE(acceptRelatedInput(input), accepted);
        QCOMPARE(recorded.messages, accepted ? QList<Message>{} : QList<Message>{kEmpty});
    }
};

// Nothing here creates a widget, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(TestCharacterSearch)
#include "tst_charactersearch.moc"
