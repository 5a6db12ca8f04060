/*
 * Checks how characters are picked out of the pinyin index text, by plain syllable and by toned
 * pinyin. Expected items have the form character, space, toned pinyin, in the order in which the
 * text holds them. Each _data slot pairs an index text and a query with the expected list, and the
 * slot of the same name without the suffix runs once per row. Both lookups are tried on the two
 * index texts above the class, one closed by "[" and one not, because the end of the text is a
 * case of its own.
 */
#include "PinyinIndexReader.h"

#include <QTest>

using namespace mirulan;

namespace {
// Sections as the pinyin index text holds them: each ends where the next "["
// begins, a line break belongs to the last group, and the text ends with "[".
const QString kIndex = QStringLiteral("[a](ā)阿啊(á)啊(ǎ)啊(à)啊(a)啊阿\r\n"
                                      "[ai](āi)哀(ái)挨\r\n"
                                      "[shuang](shuāng)双霜\r\n"
                                      "[shui](shuí)谁(shuǐ)水\r\n"
                                      "[zhen](zhēn)真(zhěn)诊\r\n"
                                      "[en][eng](ēng)鞥\r\n"
                                      "[");
// The same without the closing "[": its last section lists nothing.
const QString kUnclosed = QStringLiteral("[a](ā)阿(a)阿\r\n[zuo](zuò)做作\r\n");
} // namespace

class TestPinyinIndex : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void syllable_data()
    {
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("syllable");
        QTest::addColumn<QStringList>("items");
        // 啊 stands in five groups and gives five items, each with the reading of its group;
        // nothing is merged. The CR and LF before "[ai]" count as characters, so they come out as
        // two items with the neutral reading.
        QTest::newRow("every group in order, line break included")
            << kIndex << "a" << QStringList{"阿 ā", "啊 ā", "啊 á", "啊 ǎ", "啊 à", "啊 a", "阿 a", "\r a", "\n a"};
        QTest::newRow("not confused with a longer syllable")
            << kIndex << "ai" << QStringList{"哀 āi", "挨 ái", "\r ái", "\n ái"};
        QTest::newRow("one group") << kIndex << "shuang"
                                   << QStringList{"双 shuāng", "霜 shuāng", "\r shuāng", "\n shuāng"};
        QTest::newRow("no section") << kIndex << "ba" << QStringList{};
        // The "[" of "[eng]" follows "[en]" directly, so the section has length zero. The list
        // must be empty and not run on to 鞥.
        QTest::newRow("empty section lists nothing of the next") << kIndex << "en" << QStringList{};
        // 做 and 作 are in the text, but without a closing "[" their section has no end and gives no
        // items.
        QTest::newRow("last section has no [ after it") << kUnclosed << "zuo" << QStringList{};
        QTest::newRow("a section before the last") << kUnclosed << "a" << QStringList{"阿 ā", "阿 a", "\r a", "\n a"};
        QTest::newRow("empty text") << QString() << "a" << QStringList{};
    }
    void syllable()
    {
        // QFETCH finds a column by the variable's name and type, so both must match the addColumn
        // calls.
        QFETCH(QString, index);
        QFETCH(QString, syllable);
        QFETCH(QStringList, items);
        QCOMPARE(pinyinindex::syllableItems(index, syllable), items);
    }

    void toned_data()
    {
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("toned");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("only its group") << kIndex << "ā" << QStringList{"阿 ā", "啊 ā"};
        QTest::newRow("a middle group") << kIndex << "ǎ" << QStringList{"啊 ǎ"};
        // Here "a" selects the group "(a)", not the section "[a]": syllableItems gives nine items
        // for the same query, this lookup four.
        QTest::newRow("neutral, last group with its line break")
            << kIndex << "a" << QStringList{"啊 a", "阿 a", "\r a", "\n a"};
        // The tree puts shuǐ under shuang; the group is found wherever it is.
        QTest::newRow("group in another section") << kIndex << "shuǐ" << QStringList{"水 shuǐ", "\r shuǐ", "\n shuǐ"};
        QTest::newRow("missing group") << kIndex << "bā" << QStringList{};
        QTest::newRow("last section has no [ after it") << kUnclosed << "zuò" << QStringList{};
        // The "(" of "(a)" ends this group, so the missing "[" at the end of the text has no
        // effect on it.
        QTest::newRow("group before the last section") << kUnclosed << "ā" << QStringList{"阿 ā"};
    }
    void toned()
    {
        QFETCH(QString, index);
        QFETCH(QString, toned);
        QFETCH(QStringList, items);
        QCOMPARE(pinyinindex::tonedItems(index, toned), items);
    }

    void twoReadings()
    {
        // 阿 is read ā and a: it is listed under both.
        QVERIFY(pinyinindex::tonedItems(kIndex, QStringLiteral("ā")).contains(QStringLiteral("阿 ā")));
        QVERIFY(pinyinindex::tonedItems(kIndex, QStringLiteral("a")).contains(QStringLiteral("阿 a")));
        // The reading is part of the item, so the two entries for 阿 are different strings and both
        // must be in the list.
        const QStringList all = pinyinindex::syllableItems(kIndex, QStringLiteral("a"));
        QVERIFY(all.contains(QStringLiteral("阿 ā")) && all.contains(QStringLiteral("阿 a")));
    }
};

QTEST_GUILESS_MAIN(TestPinyinIndex)
#include "tst_pinyinindex.moc"
