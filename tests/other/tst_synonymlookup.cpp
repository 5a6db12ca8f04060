/*
 * Checks word lookup in two lists, the antonyms of data file 3 and the synonyms of data file 4. A
 * fixture writes the files into a program directory, load() reads them into the globals
 * lists::antonyms and lists::synonyms, and the current mode decides which list the model shows and
 * lookup() searches. A word without an entry gives no value and a recorded message, while a file
 * that cannot be read makes load() raise an error. As the lists are global and the files must
 * exist first, a test builds its fixture before it calls load().
 */
#include "Clipboard.h"
#include "RecordingClipboard.h"
#include "ListFile.h"
#include "SynonymLookup.h"
#include "TestSupport.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

// notFound_data() has a column of this type, and QTest needs the metatype to store and fetch it.
Q_DECLARE_METATYPE(mirulan::Message)

using namespace mirulan;

namespace {

// 提高~降低 comes before 高~低: looking up 高 must not land on the tail of 提高.
const QString kAntonyms = QStringLiteral("提高~降低\r\n高~低\r\n大方~小气\r\n美丽~一二三四五六七八\r\n"
                                         "漂亮~一二三四五六七八a\r\n 前~后\r\n");
// 美丽 is an entry but 丽 is not, and 大方 stands in the antonyms alone; notFound_data() relies on
// both.
const QString kSynonyms = QStringLiteral("美丽~漂亮 好看\r\n高~高大\r\n");

struct ListsFixture {
    explicit ListsFixture(bool writeSynonyms = true, bool writeAntonyms = true)
    {
        // The lists outlive a test. Without this, missingListFile() could find the text that an
        // earlier test had loaded.
        lists::antonyms.clear();
        lists::synonyms.clear();
        if (writeSynonyms)
            dir.writeList(4, kSynonyms);
        if (writeAntonyms)
            dir.writeList(3, kAntonyms);
    }
    // Members are built before the constructor body runs, so the directory is there when
    // writeList() is called.
    test::ProgramDirFixture dir;
};

// A lookup starts in antonym mode, so a switch is needed for the synonyms alone.
void loadInMode(SynonymLookup &lookup, bool synonyms)
{
    lookup.load();
    if (synonyms)
        lookup.setMode(SynonymLookup::Mode::Synonym);
}

// Goes through index() and data() as a view would, so it compares the decoded text and not the
// stored bytes.
QStringList rows(const ListTextModel &model)
{
    QStringList out;
    for (int r = 0; r < model.rowCount(); ++r)
        out << model.index(r).data().toString();
    return out;
}

} // namespace

class TestSynonymLookup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void freshLookupShowsAntonyms();
    void modeSwitchRefillsOnce();
    void lookup_data();
    void lookup();
    void notFound_data();
    void notFound();
    void missingListFile_data();
    void missingListFile();
    void damagedListIsSaidAtEveryLookup_data();
    void damagedListIsSaidAtEveryLookup();
    void listModel_data();
    void listModel();
    void copyRow();
};

void TestSynonymLookup::freshLookupShowsAntonyms()
{
    ListsFixture fixture;
    SynonymLookup lookup;
    lookup.load();
    QCOMPARE(lookup.mode(), SynonymLookup::Mode::Antonym);
    QCOMPARE(lookup.buttonCaption(), QString("查反义词"));
    // The text ends with a line end, and SkipEmptyParts drops the empty piece after it. Six lines
    // remain, and the model must not add a blank seventh row.
    QCOMPARE(rows(*lookup.model()), kAntonyms.split("\r\n", Qt::SkipEmptyParts));
}

void TestSynonymLookup::modeSwitchRefillsOnce()
{
    ListsFixture fixture;
    SynonymLookup lookup;
    lookup.load();
    // Attached after load(), so the filling done there is not counted.
    QSignalSpy resets(lookup.model(), &QAbstractItemModel::modelReset);
    lookup.setMode(SynonymLookup::Mode::Synonym);
    lookup.setMode(SynonymLookup::Mode::Synonym);
    // Setting the mode that is already set must not reset the model, because a reset makes
    // attached views drop their selection and current row.
    QCOMPARE(resets.size(), 1);
    QCOMPARE(lookup.buttonCaption(), QString("查近义词"));
    QCOMPARE(rows(*lookup.model()), kSynonyms.split("\r\n", Qt::SkipEmptyParts));
    lookup.setMode(SynonymLookup::Mode::Antonym);
    lookup.setMode(SynonymLookup::Mode::Antonym);
    // The spy keeps its count: one reset for the switch to synonyms and one for the switch back.
    QCOMPARE(resets.size(), 2);
    QCOMPARE(lookup.buttonCaption(), QString("查反义词"));
    QCOMPARE(lookup.model()->rowCount(), 6);
}

void TestSynonymLookup::lookup_data()
{
    QTest::addColumn<bool>("synonyms");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("answer");
    QTest::newRow("exact answer, no separator or line end") << false << "大方"
                                                            << "小气";
    // 提高~降低 also contains 高~ and comes earlier, so a plain text search would answer 降低.
    QTest::newRow("the word's own line, not the tail of 提高") << false << "高"
                                                               << "低";
    QTest::newRow("the first line") << false << "提高"
                                    << "降低";
    // Eight characters of two GBK bytes each make 16 bytes, which still come back whole.
    QTest::newRow("16 bytes after a two-character word") << false << "美丽"
                                                         << "一二三四五六七八";
    // Eight characters and the letter a make 8 * 2 + 1 = 17 bytes. The entry still counts as
    // found: the answer is an empty string, not a missing value, and no message appears.
    QTest::newRow("17 bytes: line end past the budget") << false << "漂亮"
                                                        << "";
    // The stored line is " 前~后", so the space belongs to the word and has to be typed as well.
    QTest::newRow("a leading space when the line has one") << false << " 前"
                                                           << "后";
    QTest::newRow("synonym list") << true << "高"
                                  << "高大";
    QTest::newRow("answer with a space") << true << "美丽"
                                         << "漂亮 好看";
}

void TestSynonymLookup::lookup()
{
    QFETCH(bool, synonyms);
    QFETCH(QString, word);
    QFETCH(QString, answer);
    ListsFixture fixture;
    test::RecordingMessages messages;
    SynonymLookup lookup;
    loadInMode(lookup, synonyms);
    const std::optional<QString> result = lookup.lookup(word);
    QVERIFY(messages.messages.isEmpty());
    // Must stand before the dereference below: a failed QVERIFY leaves the function, and reading
    // an empty optional is undefined.
    QVERIFY(result.has_value());
    QCOMPARE(*result, answer);
}

void TestSynonymLookup::notFound_data()
{
    QTest::addColumn<bool>("synonyms");
    QTest::addColumn<QString>("word");
    QTest::addColumn<Message>("message");
    const auto hint = [](const QString &text) { return Message{text, "提示", MessageIcon::Information}; };
    QTest::newRow("empty") << false << "" << hint("请输入要查询的词!");
    QTest::newRow("antonym") << false << "好" << hint("没有查找到 好 的反义词!");
    // The antonyms do hold 大方, so this row also shows that the mode selects the list searched.
    QTest::newRow("synonym") << true << "大方" << hint("没有查找到 大方 的近义词!");
    // The word is trimmed neither for the search nor for the message, hence two spaces before 的.
    QTest::newRow("trailing space is searched") << false << "高 " << hint("没有查找到 高  的反义词!");
    QTest::newRow("leading space is searched") << false << " 高" << hint("没有查找到  高 的反义词!");
    // 丽~ occurs inside 美丽~, but not at the start of a line.
    QTest::newRow("the tail of a word is no entry") << true << "丽" << hint("没有查找到 丽 的近义词!");
    // What the input box takes at most: the message repeats its beginning.
    QTest::newRow("a long word is elided")
        << false << QString(32767, QChar(u'大')) << hint("没有查找到 " + QString(20, QChar(u'大')) + "… 的反义词!");
    // This is the limit of the elision: 20 characters appear unchanged, while the longer word
    // above is cut to its first 20 and an ellipsis.
    QTest::newRow("twenty characters are repeated whole")
        << true << QString(20, QChar(u'大')) << hint("没有查找到 " + QString(20, QChar(u'大')) + " 的近义词!");
}

void TestSynonymLookup::notFound()
{
    QFETCH(bool, synonyms);
    QFETCH(QString, word);
    QFETCH(Message, message);
    ListsFixture fixture;
    test::RecordingMessages messages;
    SynonymLookup lookup;
    loadInMode(lookup, synonyms);
    QVERIFY(!lookup.lookup(word).has_value());
    // Comparing the whole list also fails the test when a second message appears.
    QCOMPARE(messages.messages, QList<Message>{message});
}

void TestSynonymLookup::missingListFile_data()
{
    QTest::addColumn<bool>("synonymsPresent");
    QTest::addColumn<int>("missing");
    QTest::addColumn<int>("antonymRows");
    // The synonyms load first: without them the antonyms are not read either.
    QTest::newRow("data4 missing") << false << 4 << 0;
    QTest::newRow("data3 missing") << true << 3 << 0;
}

void TestSynonymLookup::missingListFile()
{
    QFETCH(bool, synonymsPresent);
    QFETCH(int, missing);
    QFETCH(int, antonymRows);
    // Neither row writes the antonyms. With the synonyms absent too, the error names file 4, which
    // shows that this file is tried first.
    ListsFixture fixture(synonymsPresent, false);
    SynonymLookup lookup;
    const QString path = QDir::toNativeSeparators(fixture.dir.path() + QStringLiteral("data/data%1.dat").arg(missing));
    const QString error = test::errorOf([&] { lookup.load(); });
    QVERIFY2(error
            == QStringLiteral(
                "找不到字典的数据文件“%1”，查询不到任何内容。请重新安装本程序，或把完整的程序目录复制回来。")
                   .arg(path),
        qPrintable(error));
    QCOMPARE(lookup.model()->rowCount(), antonymRows);
    QCOMPARE(lists::antonyms, QByteArray());
    // A failure at the antonyms leaves the synonyms that were already read in place.
    QCOMPARE(lists::synonyms.isEmpty(), !synonymsPresent);
    test::RecordingMessages messages;
    // After the failed load a lookup runs on an empty list, so it gives the ordinary message for a
    // word not found.
    QVERIFY(!lookup.lookup("高").has_value());
    QCOMPARE(messages.messages.size(), 1);
    QCOMPARE(messages.messages[0].text, QString("没有查找到 高 的反义词!"));
}

void TestSynonymLookup::damagedListIsSaidAtEveryLookup_data()
{
    QTest::addColumn<int>("damaged");
    QTest::newRow("antonyms") << 3;
    QTest::newRow("synonyms") << 4;
}

// A damaged list is said at its load and at every lookup in it, not taken
// for a list without the word; the other list loads and answers.
void TestSynonymLookup::damagedListIsSaidAtEveryLookup()
{
    QFETCH(int, damaged);
    ListsFixture fixture;
    // WriteOnly truncates the file, so the 64 zero bytes replace the list written by the fixture.
    QFile file(listFilePath(damaged));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(64, '\0'));
    // Closing flushes the bytes, which load() would otherwise not be sure to see.
    file.close();
    const QString said
        = QStringLiteral("列表文件 data/data%1.dat 已损坏，无法读取。请重新安装或升级本程序。").arg(damaged);
    SynonymLookup lookup;
    QCOMPARE(test::errorOf([&] { lookup.load(); }), said);
    test::RecordingMessages messages;
    const bool antonymsDamaged = damaged == 3;
    QCOMPARE(lookup.lookup("高").has_value(), !antonymsDamaged);
    QCOMPARE(messages.messages.size(), antonymsDamaged ? 1 : 0);
    lookup.setMode(SynonymLookup::Mode::Synonym);
    QCOMPARE(lookup.lookup("高").has_value(), antonymsDamaged);
    // One message in total for both rows. With damaged = 3 the first lookup fails and the second
    // finds 高大; with damaged = 4 the first finds 低 and the second fails.
    QCOMPARE(messages.messages.size(), 1);
    QCOMPARE(messages.messages[0].text, said);
    QCOMPARE(messages.messages[0].icon, MessageIcon::Error);
}

void TestSynonymLookup::listModel_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("empty") << QByteArray() << QStringList{};
    QTest::newRow("one line") << QByteArray("a~b\r\n") << QStringList{"a~b"};
    // Three line ends give three rows: the blank line counts, but the last line end does not open
    // a fourth.
    QTest::newRow("empty line kept") << QByteArray("a~b\r\n\r\nc~d\r\n") << QStringList{"a~b", "", "c~d"};
    QTest::newRow("GBK") << QByteArray("\xb8\xdf~\xb5\xcd\r\n") << QStringList{"高~低"};
}

void TestSynonymLookup::listModel()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, rows);
    ListTextModel model;
    // Attached before the text is set, so it watches the change as it happens and reports a broken
    // model rule as a test failure.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setListText(text);
    // The fetched variable hides the helper of the same name, hence the leading colons.
    QCOMPARE(::rows(model), rows);
}

void TestSynonymLookup::copyRow()
{
    ListsFixture fixture;
    test::RecordingClipboard clipboard;
    SynonymLookup lookup;
    lookup.load();
    // Inside the class, copyRow alone would name this test slot, so the namespace is needed.
    mirulan::copyRow(lookup.model()->index(1));
    QCOMPARE(clipboard.copies, QStringList{"高~低"});
    // An invalid index copies nothing: the record keeps its single entry and gains no empty one.
    mirulan::copyRow(QModelIndex());
    QCOMPARE(clipboard.copies, QStringList{"高~低"});
    ListTextModel empty;
    // A model that was never given a text has no row 0, so this index must be harmless as well.
    mirulan::copyRow(empty.index(0));
    QCOMPARE(clipboard.copies, QStringList{"高~低"});
}

QTEST_GUILESS_MAIN(TestSynonymLookup)
#include "tst_synonymlookup.moc"
