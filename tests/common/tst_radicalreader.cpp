/*
 * Checks the steps that lead from a radical in the tree to a grid of its characters. A tree entry
 * becomes a label, the label selects one line of the GBK list, and that line is split into stroke
 * labels and groups of characters. The characters are then laid out in columns that are filled
 * from top to bottom. Each step is tested on its own with written input, so a failure points to
 * the step and not to the one before it.
 */
#include "Gbk.h"
#include "RadicalListReader.h"

#include <QTest>

using namespace mirulan;
using namespace mirulan::radicals;

namespace {
// The list is searched as GBK bytes, while labels and results are QString, so the tests encode the
// list here.
QByteArray g(const QString &text)
{
    return gbk::encode(text);
}

// One radical to a line: the name in brackets ending in 部, then groups, each a stroke label in
// parentheses followed by its characters. Labels can be a number, a range such as 5-6, or
// open-ended such as 10以上.
const QString kList = QStringLiteral("[一部](1)丁七(2)三上(3)丰\r\n"
                                     "[礻(示)部](1)礼(3)社祀(4)视(5-6)祥\r\n"
                                     "[人(入)部](0)人(2)以(10以上)儡\r\n"
                                     "[难检字部](0)乐\r\n");

// 乕 is 81 5B: its trail byte is "[", so "乕氵部]" holds the bytes of "[氵部]".
const QString kStraddlingLabel = QStringLiteral("乕氵部](1)错\r\n[氵部](2)汉\r\n");
} // namespace

class TestRadicalReader : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void labelOf_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("label");
        // 见 as the first character in the parentheses marks a reference: the variant after it
        // moves to the front and the entry's own character goes into the parentheses.
        QTest::newRow("filed under its variant") << "示(见礻)"
                                                 << "礻(示)";
        // Just the first 见 is the mark; the second is the radical itself. Removing both would
        // leave no label.
        QTest::newRow("traditional under simplified") << "見(见见)"
                                                      << "见(見)";
        QTest::newRow("plain") << "氵"
                               << "氵";
        QTest::newRow("with variants") << "乛(乚乙)"
                                       << "乛(乚乙)";
        // The parentheses do not begin with 见, so the entry passes unchanged.
        QTest::newRow("with a note") << "廾(在下)"
                                     << "廾(在下)";
        QTest::newRow("two characters") << "左阝"
                                        << "左阝";
    }
    void labelOf()
    {
        QFETCH(QString, entry);
        QFETCH(QString, label);
        QCOMPARE(radicals::labelOf(entry), label);
    }

    void section_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("section");
        QTest::newRow("first line") << kList << "一"
                                    << "(1)丁七(2)三上(3)丰";
        // The list has "[礻(示)部]" but no line for the tree's spelling, so the lookup depends on
        // labelOf having run first.
        QTest::newRow("alias rewritten") << kList << radicals::labelOf(QStringLiteral("示(见礻)"))
                                         << "(1)礼(3)社祀(4)视(5-6)祥";
        QTest::newRow("hard to classify") << kList << "难检字"
                                          << "(0)乐";
        QTest::newRow("missing line") << kList << "氵"
                                      << "";
        QTest::newRow("empty list") << QString() << "一"
                                    << "";
        // The byte match inside "乕氵部]" comes first in the list but starts in the middle of a
        // character. It must be passed over, or the result would be "(1)错".
        QTest::newRow("on a character boundary only") << kStraddlingLabel << "氵"
                                                      << "(2)汉";
        // The CR LF must lie within the 1500 bytes after "部]".
        QTest::newRow("line end within 1500 bytes")
            << (QStringLiteral("[一部]") + QString(749, QChar(u'丁')) + QStringLiteral("\r\n")) << "一"
            << QString(749, QChar(u'丁'));
        // 749 characters of two bytes make 1498, and CR LF brings that to exactly 1500. The added
        // x moves the line end to byte 1501, and the result is empty, not a shortened line.
        QTest::newRow("line end past 1500 bytes")
            << (QStringLiteral("[一部]") + QString(749, QChar(u'丁')) + QStringLiteral("x\r\n")) << "一"
            << "";
        QTest::newRow("no line end") << "[一部](1)丁"
                                     << "一"
                                     << "";
    }
    void section()
    {
        QFETCH(QString, list);
        QFETCH(QString, label);
        QFETCH(QString, section);
        QCOMPARE(radicals::section(g(list), label), section);
    }

    void charactersAndLabels_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("all");
        QTest::addColumn<QStringList>("labels");
        // 上 is missing from the result although it stands in group 2 as a character: 以 and 上 are
        // left out wherever they occur. The group lookup below does keep them.
        QTest::newRow("以 and 上 go with the labels") << "(1)丁七(2)三上(3)丰"
                                                      << "丁七三丰" << QStringList{"1", "2", "3"};
        QTest::newRow("ranges and open ends") << "(0)人(2)以(10以上)儡"
                                              << "人儡" << QStringList{"0", "2", "10以上"};
        QTest::newRow("dash") << "(5-6)祥"
                              << "祥" << QStringList{"5-6"};
        QTest::newRow("empty") << ""
                               << "" << QStringList{};
        // A label without ")" is neither listed as a label nor are its digits taken as characters.
        QTest::newRow("unclosed label") << "(1)丁(2"
                                        << "丁" << QStringList{"1"};
    }
    void charactersAndLabels()
    {
        QFETCH(QString, section);
        QFETCH(QString, all);
        QFETCH(QStringList, labels);
        QCOMPARE(allCharacters(section), all);
        QCOMPARE(strokeLabels(section), labels);
    }

    void group_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("chars");
        QTest::newRow("first group") << "(1)丁七(2)三上(3)丰"
                                     << "1"
                                     << "丁七";
        QTest::newRow("上 stays in its group") << "(1)丁七(2)三上(3)丰"
                                               << "2"
                                               << "三上";
        QTest::newRow("以 stays in its group") << "(0)人(2)以(10以上)儡"
                                               << "2"
                                               << "以";
        // A group ends at the next "(". The last one has none after it, so the caller must append
        // one to the section, as the test slot does.
        QTest::newRow("last group, closed by the appended (") << "(1)丁七(2)三上(3)丰"
                                                              << "3"
                                                              << "丰";
        QTest::newRow("label with 以上") << "(0)人(2)以(10以上)儡"
                                         << "10以上"
                                         << "儡";
        // The label is matched with its parentheses: "(1)" does not occur in "(10)", so the
        // earlier group is not taken.
        QTest::newRow("1 is not 10") << "(10)甲(1)乙"
                                     << "1"
                                     << "乙";
        QTest::newRow("missing label") << "(1)丁"
                                       << "4"
                                       << "";
        // 299 characters is the longest group that comes back. With one more the result is empty
        // and not cut to fit.
        QTest::newRow("299 characters") << ("(1)" + QString(299, QChar(u'丁'))) << "1" << QString(299, QChar(u'丁'));
        QTest::newRow("300 characters are too many") << ("(1)" + QString(300, QChar(u'丁'))) << "1"
                                                     << "";
    }
    void group()
    {
        QFETCH(QString, section);
        QFETCH(QString, label);
        QFETCH(QString, chars);
        QCOMPARE(radicals::group(section + QLatin1Char('('), label), chars);
    }

    void grid_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("columnHeights");
        // There is at least one column even with no characters, and its cells are all empty.
        QTest::newRow("empty: one empty column") << 0 << QList<int>{0};
        QTest::newRow("one") << 1 << QList<int>{1};
        QTest::newRow("one full column") << 11 << QList<int>{11};
        QTest::newRow("one more") << 12 << QList<int>{11, 1};
        QTest::newRow("25") << 25 << QList<int>{11, 11, 3};
        // A shorter list after a longer one must leave nothing of the earlier layout.
        QTest::newRow("5 after 25") << 5 << QList<int>{5};
    }
    void grid()
    {
        QFETCH(int, count);
        QFETCH(QList<int>, columnHeights);
        QString chars;
        // Consecutive code points make each character differ from the others, so a cell's content
        // tells which index it was read from.
        for (int i = 0; i < count; ++i)
            chars.append(QChar(0x4E00 + i));
        // This must hold before the loop, which uses the column number as an index into
        // columnHeights.
        QCOMPARE(gridColumns(count), columnHeights.size());
        for (int c = 0; c < gridColumns(count); ++c) {
            int height = 0;
            for (int r = 0; r < gridRows; ++r) {
                const QString cell = gridCell(chars, c, r);
                if (r < columnHeights[c]) {
                    // With 25 characters, column 2 and row 2 give 2 * 11 + 2 = 24, the last index;
                    // the row below it is empty.
                    QCOMPARE(cell, QString(QChar(0x4E00 + c * gridRows + r))); // down the column
                    ++height;
                } else {
                    QVERIFY(cell.isEmpty());
                }
            }
            QCOMPARE(height, columnHeights[c]);
        }
        // One row past the end must be empty and not continue in the next column: index 11 exists
        // once there are 12 characters.
        QVERIFY(gridCell(chars, 0, gridRows).isEmpty());
        // A negative column gives an empty cell as well, not a read before the start of the
        // string.
        QVERIFY(gridCell(chars, -1, 0).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestRadicalReader)
#include "tst_radicalreader.moc"
