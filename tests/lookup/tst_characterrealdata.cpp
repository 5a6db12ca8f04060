// The character finders on the data the build made: the character window's
// fields, the radical window's aliases and hidden label characters, the
// pinyin window's groups.  Skipped while the program directory holds no data.
#include "CharacterSearch.h"
#include "Database.h"
#include "ListFile.h"
#include "PinyinWindowState.h"
#include "ProgramDir.h"
#include "RadicalList.h"
#include "RadicalWindowState.h"
#include "TestSupport.h"
#include "buildsettings.h"

#include <QFile>
#include <QtTest>

using namespace mirulan;
using namespace mirulan::test;

namespace {

// The trailing slash is part of the result, so callers append a relative name directly, as in
// builtDir() + "data.db".
QString builtDir()
{
    return QString::fromUtf8(build::programDir) + QLatin1Char('/');
}

// Reduces items such as "啊 ā" to their labels. mid(2) drops the character and the space, so the
// character has to be a single UTF-16 unit. Just neighbouring repeats are merged: ā, ā, á gives ā,
// á, but ā, á, ā stays three labels. A comparison with the result therefore checks that each group
// is unbroken as well as the order of the groups.
QStringList labelsOf(const QStringList &items)
{
    QStringList labels;
    for (const QString &item : items) {
        const QString label = item.mid(2);
        if (labels.isEmpty() || labels.last() != label)
            labels << label;
    }
    return labels;
}

} // namespace

class TestCharacterRealData : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A skip here skips all the tests of the class. The program directory has to be set before the
    // two loads, because they take no path of their own.
    void initTestCase()
    {
        if (!QFile::exists(builtDir() + QStringLiteral("data.db"))
            || !QFile::exists(builtDir() + QStringLiteral("data/data6.dat")))
            QSKIP("the program directory holds no built data");
        // The expected values below belong to the full dictionary, so this marker file rules the
        // tests out even where both data files exist.
        if (QFile::exists(builtDir() + QStringLiteral("data/reduced-dictionary.txt")))
            QSKIP("the program directory holds the smaller dictionary (精简词库), built without the source data");
        setProgramDir(builtDir());
        loadCharacterLists();
        loadPinyinIndex();
    }
    void cleanupTestCase() { setProgramDir(QString()); }

    // Expected texts are as the window shows them: counts, codes and stroke names end in a space,
    // and Wubi codes are in capitals. The stroke order has one name for each digit, so 44512 for 宁
    // reads 捺捺折横竖: 4 is 捺, 5 is 折, 1 is 横 and 2 is 竖.
    void fields_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("radical");
        QTest::addColumn<QString>("strokes");
        QTest::addColumn<QString>("wubi");
        QTest::addColumn<QString>("strokeOrder");
        QTest::newRow("汉") << QStringLiteral("汉") << QStringLiteral("氵部") << QStringLiteral("5 ")
                            << QStringLiteral("ICY ") << QStringLiteral("捺捺横折捺 ");
        QTest::newRow("宁 44512") << QStringLiteral("宁") << QStringLiteral("宀部") << QStringLiteral("5 ")
                                  << QStringLiteral("PSJ ") << QStringLiteral("捺捺折横竖 ");
        QTest::newRow("一 in the first line") << QStringLiteral("一") << QStringLiteral("一部") << QStringLiteral("1 ")
                                              << QStringLiteral("GGLL ") << QStringLiteral("横 ");
    }
    // The outcome is compared first, so a character that is not found stops the test before its
    // fields are looked at. The pane is checked by its ending alone, since the wording of the
    // entry belongs to the data.
    void fields()
    {
        QFETCH(QString, input);
        RecordingMessages recorded;
        CharacterSearch search(builtDir() + QStringLiteral("data.db"));
        QCOMPARE(search.search(input), CharacterSearch::Outcome::Found);
        QVERIFY(search.view().pane.endsWith(QStringLiteral("\r\n\r\n")));
        QTEST(search.view().radical, "radical");
        QTEST(search.view().strokes, "strokes");
        QTEST(search.view().wubi, "wubi");
        QTEST(search.view().strokeOrder, "strokeOrder");
    }

    // A stroke-count choice fills the entries, and a click by index fills the grid. The caption
    // keeps the whole entry with its alias, while the grid lists 示 and 礻 as characters of their
    // own ahead of 礼.
    void radicalAlias()
    {
        RadicalWindowState state;
        state.choose(QStringLiteral("五画"));
        QCOMPARE(state.entries().first(), QStringLiteral("示(见礻)"));
        QVERIFY(state.clickRadical(0));
        QCOMPARE(state.radicalCaption(), QStringLiteral("示(见礻)"));
        QVERIFY(state.gridCharacters().startsWith(QStringLiteral("示礻礼")));
        QVERIFY(state.gridCharacters().contains(QStringLiteral("社")));
    }

    void labelCharactersHidden_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("character");
        QTest::newRow("上 under 一") << QStringLiteral("一画") << QStringLiteral("一") << QStringLiteral("上");
        QTest::newRow("以 under 人") << QStringLiteral("二画") << QStringLiteral("人(入)") << QStringLiteral("以");
    }
    // The character must be missing from the grid right after the radical is clicked, and must
    // turn up under at least one label. Which label holds it is left open.
    void labelCharactersHidden()
    {
        QFETCH(QString, choice);
        QFETCH(QString, entry);
        QFETCH(QString, character);
        RadicalWindowState state;
        state.choose(choice);
        // indexOf compares whole strings, so the data row has to give the entry with its alias, as
        // in 人(入).
        QVERIFY(state.clickRadical(int(state.entries().indexOf(entry))));
        QVERIFY(!state.gridCharacters().contains(character));
        bool inALabel = false;
        for (int l = 0; l < state.labels().size(); ++l) {
            state.clickLabel(l);
            // The grid is read again after each click, and one label that shows the character is
            // enough.
            inALabel |= state.gridCharacters().contains(character);
        }
        QVERIFY(inALabel);
    }

    void pinyinGroups()
    {
        PinyinWindowState state;
        // Level 1 takes the bare syllable and lists its readings by tone, the neutral one last.
        // Level 2, used below, takes one toned reading.
        state.select(1, QStringLiteral("a"));
        QCOMPARE(labelsOf(state.items()),
            (QStringList{QStringLiteral("ā"), QStringLiteral("á"), QStringLiteral("ǎ"), QStringLiteral("à"),
                QStringLiteral("a")}));
        state.select(2, QStringLiteral("ā"));
        QCOMPARE(state.items().first(), QStringLiteral("啊 ā"));
        QCOMPARE(labelsOf(state.items()), QStringList{QStringLiteral("ā")});
        QVERIFY(state.items().contains(QStringLiteral("阿 ā")));
        state.select(2, QStringLiteral("ē"));
        QVERIFY(state.items().contains(QStringLiteral("阿 ē"))); // a second reading
    }

    // Polyphones whose second reading the entry and the index used to lose.
    void everyReadingOfAPolyphone_data()
    {
        QTest::addColumn<QString>("character");
        QTest::addColumn<QString>("reading");
        // True where the entry also has a numbered block of senses under the reading itself; false
        // where the reading is just listed under 【拼音】, as for 吗 and 大.
        QTest::addColumn<bool>("ownSenses");
        QTest::newRow("长 zhǎng") << "长"
                                  << "zhǎng" << true;
        QTest::newRow("重 chóng") << "重"
                                  << "chóng" << true;
        QTest::newRow("地 de") << "地"
                               << "de" << true;
        QTest::newRow("得 de") << "得"
                               << "de" << true;
        QTest::newRow("的 de") << "的"
                               << "de" << true;
        QTest::newRow("行 háng") << "行"
                                 << "háng" << true;
        QTest::newRow("朝 zhāo") << "朝"
                                 << "zhāo" << true;
        QTest::newRow("当 dàng") << "当"
                                 << "dàng" << true;
        QTest::newRow("吗 ma") << "吗"
                               << "ma" << false;
        QTest::newRow("大 dài") << "大"
                                << "dài" << false;
    }
    // Follows a reading along two separate paths: through the text of the dictionary entry, and
    // through the pinyin index. Either could lack it while the other has it.
    void everyReadingOfAPolyphone()
    {
        QFETCH(QString, character);
        QFETCH(QString, reading);
        QFETCH(bool, ownSenses);
        // The row is read directly with an exact match, so that the decoded text is tested before
        // any layout, and rows that merely contain the character stay out.
        DictQuery query(Table::Zi, builtDir() + QStringLiteral("data.db"));
        query.openMatch(QStringLiteral("hanzi"), Match::Exact, character);
        QVERIFY(!query.eof());
        const QString text = DecodeJieshi(Table::Zi, query.bytes(QStringLiteral("jieshi")));
        const qsizetype header = text.indexOf(QStringLiteral("【拼音】"));
        QVERIFY(header >= 0);
        // 【拼音】 is four units long, so the readings start at header + 4 and run to the next 【. That
        // search starts at header + 1 to pass over the heading's own bracket. With the heading at
        // 10 and the next bracket at 20, six units are taken from 14.
        const QString readings = text.mid(header + 4, text.indexOf(u'【', header + 1) - header - 4);
        // Splitting at the full-width comma compares whole readings, so a short one cannot pass as
        // a piece of a longer one.
        QVERIFY2(readings.split(u'，').contains(reading), qPrintable(readings));
        if (ownSenses)
            QVERIFY(text.contains(QStringLiteral("【") + reading + QStringLiteral("】\r\n⒈")));

        PinyinWindowState state;
        state.select(2, reading);
        QVERIFY2(state.items().contains(character + u' ' + reading), qPrintable(state.items().join(u' ')));
    }
};

// No widgets are created here, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(TestCharacterRealData)
#include "tst_characterrealdata.moc"
