/*
 * Searches a small password-protected database of sayings and checks the listed rows, the messages
 * shown and the row copied to the clipboard. Each test builds its own DatabaseFixture, which
 * writes kSayings to a file before an XiehouyuSearch is given its path. RecordingMessages and
 * RecordingClipboard catch what would otherwise reach the user, so they are set up before the call
 * whose effect they record.
 */
#include "Clipboard.h"
#include "DamagedDataFile.h"
#include "RecordingClipboard.h"
#include "DatabaseWriter.h"
#include "TestSupport.h"
#include "XiehouyuSearch.h"

#include <QFile>
#include <QTest>

// Match travels as a test column, so the meta-type system has to know it; the macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(mirulan::Match)

using namespace mirulan;

namespace {

// Stored order, a duplicate, and sayings holding the wildcard characters as text.
const QStringList kSayings = {
    "猫哭老鼠——假慈悲",
    "老鼠过街——人人喊打",
    "猫捉老鼠——本分",
    "老鼠过街——人人喊打",
    "百分之百——100%猫",
    "下划线_猫——一划而过",
};

struct DatabaseFixture {
    DatabaseFixture() : path(dir.path() + "data.db")
    {
        // The writer lives only inside the constructor, so it is finished and destroyed before a
        // test opens the file.
        data::DatabaseWriter writer(path, databasePassword());
        for (const QString &saying : kSayings)
            writer.addXhy(saying);
        writer.finish();
    }
    // Declared before path, which is built from it: members are initialised in the order of
    // declaration.
    test::ProgramDirFixture dir;
    QString path;
};

} // namespace

class TestXiehouyuSearch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void modes_data();
    void modes();
    void emptyText();
    void notFoundKeepsRows();
    void missingAndDamagedDatabasesAreSaid();
    void copySelectedRow();
};

void TestXiehouyuSearch::modes_data()
{
    QTest::addColumn<Match>("match");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("首位相符") << Match::Prefix << "猫" << QStringList{kSayings[0], kSayings[2]};
    QTest::newRow("末尾相符") << Match::Suffix << "喊打" << QStringList{kSayings[1], kSayings[3]};
    QTest::newRow("模糊, duplicates kept")
        << Match::Contains << "老鼠" << QStringList{kSayings[0], kSayings[1], kSayings[2], kSayings[3]};
    // The % takes up "捉老鼠——" of kSayings[2]. kSayings[0] begins with 猫 too but has no 本分, so it
    // stays out.
    QTest::newRow("percent stays a wildcard") << Match::Prefix << "猫%本分" << QStringList{kSayings[2]};
    // The _ stands for exactly one character, here the % before the last 猫 of kSayings[4].
    // kSayings[5] holds "_猫" literally, but not at its end.
    QTest::newRow("underscore stays a wildcard") << Match::Suffix << "_猫" << QStringList{kSayings[4]};
    QTest::newRow("statement syntax is text") << Match::Contains << "' OR ''='" << QStringList{};
}

void TestXiehouyuSearch::modes()
{
    QFETCH(Match, match);
    QFETCH(QString, text);
    QFETCH(QStringList, rows);
    DatabaseFixture db;
    test::RecordingMessages messages;
    XiehouyuSearch search(db.path);
    search.find(text, match);
    QCOMPARE(search.model()->stringList(), rows);
    if (rows.isEmpty())
        QCOMPARE(messages.messages, QList<Message>({{"没有你要查找的歇后语!", "错误", MessageIcon::Error}}));
    else
        QVERIFY(messages.messages.isEmpty());
}

void TestXiehouyuSearch::emptyText()
{
    DatabaseFixture db;
    test::RecordingMessages messages;
    XiehouyuSearch search(db.path);
    search.find("", Match::Contains);
    QCOMPARE(messages.messages, QList<Message>({{"请输入要查询的歇后语!", "提示", MessageIcon::Information}}));
}

void TestXiehouyuSearch::notFoundKeepsRows()
{
    DatabaseFixture db;
    test::RecordingMessages messages;
    XiehouyuSearch search(db.path);
    search.find("猫", Match::Prefix);
    search.find("狗", Match::Contains);
    QCOMPARE(messages.messages.size(), 1);
    QCOMPARE(search.model()->stringList(), (QStringList{kSayings[0], kSayings[2]}));
}

void TestXiehouyuSearch::missingAndDamagedDatabasesAreSaid()
{
    DatabaseFixture db;
    test::RecordingMessages messages;
    XiehouyuSearch search(db.path);
    search.find("猫", Match::Prefix);

    // The file turns into no database under the open connection: the search
    // says that the dictionary is damaged and keeps its rows.
    QFile file(db.path);
    // ReadWrite keeps the old length; WriteOnly would truncate the file, and file.size() below
    // would then give no bytes to overwrite.
    QVERIFY(file.open(QIODevice::ReadWrite));
    file.write(QByteArray(file.size(), 'x'));
    file.close();
    QVERIFY_THROWS_EXCEPTION(DamagedDataFile, search.find("老鼠", Match::Contains));
    // A missing file too: no list would pass for "no such saying".
    XiehouyuSearch missing(db.dir.path() + "none.db");
    // The constructor stands outside the check: a missing file has to show itself in find(), as an
    // exception and not as a message.
    QVERIFY_THROWS_EXCEPTION(DamagedDataFile, missing.find("猫", Match::Prefix));
    QVERIFY(messages.messages.isEmpty());
    QCOMPARE(search.model()->stringList(), (QStringList{kSayings[0], kSayings[2]}));
    QCOMPARE(missing.model()->rowCount(), 0);
}

void TestXiehouyuSearch::copySelectedRow()
{
    DatabaseFixture db;
    test::RecordingClipboard clipboard;
    XiehouyuSearch search(db.path);
    // An empty model gives an invalid index here, and copying it must leave the clipboard alone.
    copyRow(search.model()->index(0, 0)); // nothing listed yet
    QVERIFY(clipboard.copies.isEmpty());
    search.find("喊打", Match::Suffix);
    copyRow(search.model()->index(1, 0));
    QCOMPARE(clipboard.copies, QStringList{kSayings[3]});
}

QTEST_GUILESS_MAIN(TestXiehouyuSearch)
#include "tst_xiehouyusearch.moc"
