/*
 * Looks up a character's stroke count, stroke order, Wubi code and radical in small hand-made
 * lists and compares each result with the expected text. Each _data slot fills a table, and the
 * slot of the same name without _data then runs once per row, fetching the columns by name. The
 * first three lookups work on GBK bytes, so their lists and characters pass through g() first; the
 * radical lookup takes QString directly and its limits count characters. Many rows come in pairs
 * that put a space or a line end just inside and just outside a search limit.
 */
#include "CharacterFields.h"
#include "Gbk.h"

#include <QTest>

using namespace mirulan;

namespace {
// GBK stores a Chinese character in two bytes and an ASCII digit, letter or space in one, so the
// digit runs in the rows below count as bytes one for one.
QByteArray g(const QString &text)
{
    return gbk::encode(text);
}

// 昂谩 is B0BA C3A1: its middle bytes BA C3 spell 好, which must not be found there.
const QString kStraddlesHao = QStringLiteral("昂谩");

// Lines are numbered from 0 and each ends in CR LF. The number is also put in the label, so the
// returned label tells which line matched: hitLine 191 gives 部191部.
QString radicalLines(int lines, int hitLine, const QString &ch)
{
    QString text;
    // The first arg() fills %1 and the second fills %2, as arg() replaces the lowest marker left.
    for (int i = 0; i < lines; ++i)
        text += QStringLiteral("[部%1部](1)%2\r\n").arg(i).arg(i == hitLine ? ch : QStringLiteral("一"));
    return text;
}
} // namespace

class TestCharacterFields : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // An entry is the character, a space, the count and a closing space, and the result keeps that
    // closing space. Two limits apply: one on the distance to the first space, one on the length
    // of the count.
    void strokeCount_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("ch");
        QTest::addColumn<QString>("shown");
        QTest::newRow("listed") << "字 6 汉 5 "
                                << "汉"
                                << "5 ";
        QTest::newRow("first entry") << "汉 5 字 6 "
                                     << "汉"
                                     << "5 ";
        QTest::newRow("two digits") << "齉 36 "
                                    << "齉"
                                    << "36 ";
        QTest::newRow("missing character") << "字 6 汉 5 "
                                           << "好"
                                           << "";
        QTest::newRow("empty list") << ""
                                    << "汉"
                                    << "";
        // 21 digits put the closing space at byte 22, so the result is empty and not a count cut
        // short.
        QTest::newRow("no space after the count within 20 bytes") << "汉 123456789012345678901"
                                                                  << "汉"
                                                                  << "";
        // 19 digits and the space make exactly 20 bytes, so the space itself counts towards the
        // limit.
        QTest::newRow("space as the 20th byte") << "汉 1234567890123456789 "
                                                << "汉"
                                                << "1234567890123456789 ";
        // The space after 4990 fillers is byte 4991 after the character. The result starts behind
        // it, so the fillers are dropped.
        QTest::newRow("first space is far but within 5000 bytes")
            << (QStringLiteral("汉") + QString(4990, QLatin1Char('x')) + QStringLiteral(" 7 ")) << "汉"
            << "7 ";
        // Here the space is byte 5001 after the character, too far away, although a count follows
        // it.
        QTest::newRow("no space within 5000 bytes")
            << (QStringLiteral("汉") + QString(5000, QLatin1Char('x')) + QStringLiteral(" 7 ")) << "汉"
            << "";
        // A plain byte search would hit at offset 1, inside 昂谩, and go on to return "99 ". Only a
        // search that keeps to whole characters reaches the real entry and its "6 ".
        QTest::newRow("not across a character boundary") << (kStraddlesHao + QStringLiteral(" 99 好 6 ")) << "好"
                                                         << "6 ";
    }
    void strokeCount()
    {
        QFETCH(QString, list);
        QFETCH(QString, ch);
        QFETCH(QString, shown);
        QCOMPARE(fields::strokeCount(g(list), g(ch)), g(shown));
    }

    // The digits follow the character with no space between. 1 to 5 stand for 横竖撇捺折, so 44512
    // reads 捺捺折横竖.
    void strokeOrder_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("ch");
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("names");
        QTest::newRow("every kind") << "字44512 汉44512 "
                                    << "汉"
                                    << "44512 "
                                    << "捺捺折横竖 ";
        QTest::newRow("all five in order") << "一1 丨2 丿3 丶4 乙5 他12345 "
                                           << "他"
                                           << "12345 "
                                           << "横竖撇捺折 ";
        QTest::newRow("missing character") << "字44512 "
                                           << "汉"
                                           << ""
                                           << "";
        // The space is byte 51 after the character, so both the digits and the names are empty.
        QTest::newRow("no space within 50 bytes")
            << (QStringLiteral("汉") + QString(50, QLatin1Char('1')) + QStringLiteral(" ")) << "汉"
            << ""
            << "";
        QTest::newRow("space as the 50th byte")
            << (QStringLiteral("汉") + QString(49, QLatin1Char('1')) + QStringLiteral(" ")) << "汉"
            << (QString(49, QLatin1Char('1')) + QStringLiteral(" "))
            << (QString(49, QChar(u'横')) + QStringLiteral(" "));
        // The list stops right after the character, so there is nothing left to read and the
        // result must be empty.
        QTest::newRow("at the very end") << "汉"
                                         << "汉"
                                         << ""
                                         << "";
        // A hit at offset 1 would return the stray byte A1 followed by "1 " instead of "531 ".
        QTest::newRow("not across a character boundary") << (kStraddlesHao + QStringLiteral("1 好531 ")) << "好"
                                                         << "531 "
                                                         << "折撇横 ";
    }
    void strokeOrder()
    {
        QFETCH(QString, list);
        QFETCH(QString, ch);
        QFETCH(QString, digits);
        QFETCH(QString, names);
        // The names are made from the digits just looked up, not from the expected column, so the
        // two calls are tested as a chain. The closing space passes through both.
        const QByteArray shown = fields::strokeOrderDigits(g(list), g(ch));
        QCOMPARE(shown, g(digits));
        QCOMPARE(fields::strokeOrderNames(gbk::decode(shown)), names);
    }

    // Codes are lower case in the list and upper case in the result. The limit of 6 bytes includes
    // the closing space, so five letters fit and six do not.
    void wubi_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("ch");
        QTest::addColumn<QString>("shown");
        QTest::newRow("upper case with its space") << "字pbf 汉icy "
                                                   << "汉"
                                                   << "ICY ";
        QTest::newRow("four letters") << "戆ujtn "
                                      << "戆"
                                      << "UJTN ";
        QTest::newRow("space as the 6th byte") << "汉abcde "
                                               << "汉"
                                               << "ABCDE ";
        QTest::newRow("no space within 6 bytes") << "汉abcdef "
                                                 << "汉"
                                                 << "";
        QTest::newRow("missing character") << "字pbf "
                                           << "汉"
                                           << "";
        QTest::newRow("not across a character boundary") << (kStraddlesHao + QStringLiteral("zz 好vbg ")) << "好"
                                                         << "VBG ";
    }
    void wubi()
    {
        QFETCH(QString, list);
        QFETCH(QString, ch);
        QFETCH(QString, shown);
        QCOMPARE(fields::wubi(g(list), g(ch)), g(shown));
    }

    // A line is a label in square brackets followed by the characters filed under it. The result
    // is the label without its brackets, or empty when no line holds the character.
    void radical_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("ch");
        QTest::addColumn<QString>("label");
        const QString sample
            = QStringLiteral("[乛(乚乙)部](1)乜九(2)乞也\r\n[氵部](2)汉(3)江池\r\n[难检字部](0)乐\r\n");
        // The label has round brackets of its own, so it must be read up to the square bracket and
        // not to the first closing one.
        QTest::newRow("first line gives its full label") << sample << "乞"
                                                         << "乛(乚乙)部";
        QTest::newRow("a later line") << sample << "池"
                                      << "氵部";
        // 氵 occurs in the sample only inside a label, and labels are not searched.
        QTest::newRow("a label alone files no character") << sample << "氵"
                                                          << "";
        QTest::newRow("左 is filed under 工, not named by [左阝部]") << "[左阝部](3)阶\r\n[工部](2)左\r\n"
                                                                     << "左"
                                                                     << "工部";
        // Searching the labels too would stop at the first line and return 一部.
        QTest::newRow("部 stands in every label") << "[一部](1)丁\r\n[右阝部](8)部\r\n"
                                                  << "部"
                                                  << "右阝部";
        QTest::newRow("last line") << sample << "乐"
                                   << "难检字部";
        QTest::newRow("in no line") << sample << "好"
                                    << "";
        QTest::newRow("empty list") << ""
                                    << "好"
                                    << "";
        QTest::newRow("first match wins") << "[一部](1)丁\r\n[丨部](1)丁\r\n"
                                          << "丁"
                                          << "一部";

        QTest::newRow("192nd line is looked at") << radicalLines(200, 191, QStringLiteral("好")) << "好"
                                                 << "部191部";
        QTest::newRow("193rd line is not") << radicalLines(200, 192, QStringLiteral("好")) << "好"
                                           << "";

        // The window begins at the LF of the first line: a second line of m
        // characters ends (CR LF) within the 20000 characters when m <= 19997.
        const QString first = QStringLiteral("[一部](1)丁\r\n");
        // The label takes 4 characters, the filler 19992 and 好 one: m is 19997. With the LF before
        // and the CR LF after, that fills the window exactly.
        QTest::newRow("second line ending at the window's end")
            << (first + QStringLiteral("[女部]") + QString(19992, QChar(u'丁')) + QStringLiteral("好\r\n")) << "好"
            << "女部";
        // One more filler makes m 19998, which pushes the closing LF out of the window, so the
        // whole line is ignored even though 好 itself lies inside.
        QTest::newRow("second line ending one past the window")
            << (first + QStringLiteral("[女部]") + QString(19993, QChar(u'丁')) + QStringLiteral("好\r\n")) << "好"
            << "";
        // The window starts only at the end of the first line, so that line may be longer than
        // 20000 characters.
        QTest::newRow("a long first line is always looked at")
            << (QStringLiteral("[一部]") + QString(30000, QChar(u'丁')) + QStringLiteral("好\r\n")) << "好"
            << "一部";
        // The third line runs on through the lone CR and the lone LF to the next CR LF, so 乙 still
        // belongs to 三部.
        QTest::newRow("a lone CR or LF does not end a line") << "[一部](1)丁\r\n[二部]\r\n[三部]\r丙\n乙\r\n"
                                                             << "乙"
                                                             << "三部";
        // A line counts only when CR LF closes it, so 好 is not found here.
        QTest::newRow("text after the last line break") << (first + QStringLiteral("[女部]好")) << "好"
                                                        << "";
    }
    void radical()
    {
        QFETCH(QString, list);
        QFETCH(QString, ch);
        QFETCH(QString, label);
        QCOMPARE(fields::radical(list, ch), label);
    }
};

// No window or GUI class is used, so a core application is enough and no display is needed.
QTEST_GUILESS_MAIN(TestCharacterFields)
#include "tst_characterfields.moc"
