/*
 * Checks how tagged readme lines are parsed and how the scroll position loops, with no window
 * involved. Literal strings go through parseReadmeLine and parseReadme first, then the text that
 * dictionaryReadme returns. The scroll cases give a ScrollState its heights before the first step
 * and follow textTop from there. Each case builds its own objects, so the order of the cases does
 * not matter.
 */
#include "ProductInfo.h"
#include "ReadmeText.h"
#include "ScrollState.h"

#include <QTest>

using namespace mirulan::launcher;

// The test table keeps its cells by meta type, which addColumn<ReadmeFont> and QTEST need; the
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(mirulan::launcher::ReadmeFont)
Q_DECLARE_METATYPE(mirulan::launcher::ReadmeAlign)

class TestReadmeText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lineTags_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("text");
        QTest::addColumn<ReadmeFont>("font");
        QTest::addColumn<ReadmeAlign>("align");
        QTest::newRow("untagged") << "正文"
                                  << "正文" << ReadmeFont::Text1 << ReadmeAlign::Left;
        QTest::newRow("heading") << "<Title1><Center>版本说明"
                                 << "版本说明" << ReadmeFont::Title1 << ReadmeAlign::Center;
        QTest::newRow("alignment first") << "<Right><Title4>右"
                                         << "右" << ReadmeFont::Title4 << ReadmeAlign::Right;
        QTest::newRow("body") << "<Text3><Left>1. 新增"
                              << "1. 新增" << ReadmeFont::Text3 << ReadmeAlign::Left;
        QTest::newRow("any case") << "<title2><CENTER>x"
                                  << "x" << ReadmeFont::Title2 << ReadmeAlign::Center;
        // Tags of the same kind are all consumed, and the last one counts: Text2 gives way to
        // Title3 and Left to Right, with only "y" left as text.
        QTest::newRow("later tag wins") << "<Text2><Title3><Left><Right>y"
                                        << "y" << ReadmeFont::Title3 << ReadmeAlign::Right;
        // Reading of tags stops at the first one it does not know, so <b> stays in the text while
        // the Title1 before it still applies.
        QTest::newRow("unknown tag is text") << "<Title1><b>z"
                                             << "<b>z" << ReadmeFont::Title1 << ReadmeAlign::Left;
        QTest::newRow("tags only at line start") << "a<Title1>b"
                                                 << "a<Title1>b" << ReadmeFont::Text1 << ReadmeAlign::Left;
        QTest::newRow("unclosed tag is text") << "<Title1"
                                              << "<Title1" << ReadmeFont::Text1 << ReadmeAlign::Left;
        QTest::newRow("tags without text") << "<Text2><Center>"
                                           << "" << ReadmeFont::Text2 << ReadmeAlign::Center;
        QTest::newRow("empty line") << ""
                                    << "" << ReadmeFont::Text1 << ReadmeAlign::Left;
    }
    void lineTags()
    {
        QFETCH(QString, line);
        const ReadmeLine parsed = parseReadmeLine(line);
        QTEST(parsed.text, "text");
        QTEST(parsed.font, "font");
        QTEST(parsed.align, "align");
    }

    void linesEndAtEveryLineBreak()
    {
        // The \r\n counts as one break and a lone \r as another. The \n\n leaves an empty line
        // between c and d, and the last \n ends d without opening a sixth line.
        const QList<ReadmeLine> lines = parseReadme(QStringLiteral("<Title1>a\r\nb\rc\n\nd\n"));
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines[0], (ReadmeLine{QStringLiteral("a"), ReadmeFont::Title1, ReadmeAlign::Left}));
        QCOMPARE(lines[1].text, QStringLiteral("b"));
        QCOMPARE(lines[2].text, QStringLiteral("c"));
        QCOMPARE(lines[3].text, QString());
        QCOMPARE(lines[4].text, QStringLiteral("d"));
    }

    void dictionaryReadmeHasItsHeadingsAndVersion()
    {
        const QList<ReadmeLine> lines = parseReadme(dictionaryReadme());
        QStringList headings;
        QStringList body;
        for (const ReadmeLine &line : lines) {
            // Title1 alone marks a heading. Blank lines are skipped whatever their font, so the
            // counts below see lines with words only.
            if (line.font == ReadmeFont::Title1) {
                QCOMPARE(line.align, ReadmeAlign::Center);
                headings << line.text;
            } else if (!line.text.isEmpty()) {
                QCOMPARE(line.font, ReadmeFont::Text3);
                QCOMPARE(line.align, ReadmeAlign::Left);
                body << line.text;
            }
        }
        QCOMPARE(headings,
            (QStringList{QStringLiteral("感谢您使用Mirulan汉语电子字典软件"), QStringLiteral("版本说明"),
                QStringLiteral("升级功能")}));
        QVERIFY(body.contains(QStringLiteral("版    本：Mirulan汉语电子字典V") + mirulan::product::version()));
        QVERIFY(body.contains(QStringLiteral("发布时间：2005年4月13日")));
        // The change list: two items of this version, then thirteen of 4.0 to 4.2.
        const qsizetype v43 = body.indexOf(QStringLiteral("V") + mirulan::product::version() + QStringLiteral("："));
        const qsizetype v40 = body.indexOf(QStringLiteral("V4.0～V4.2："));
        // indexOf gives -1 for a missing line, which would make the differences below meaningless.
        QVERIFY(v43 >= 0 && v40 > v43);
        // The 1 taken off is the version line itself: with version lines at 5 and 8, the items are
        // 6 and 7, and 8 - 5 - 1 = 2.
        QCOMPARE(v40 - v43 - 1, 2);
        QCOMPARE(body.size() - v40 - 1, 13);
    }

    // The text enters at the bottom, leaves at the top and enters again.
    void scrollingLoopsFromBottomToTop()
    {
        ScrollState s;
        // The view is 100 high and the text 40, so one loop is 140 long and textTop is 100 minus
        // the offset.
        s.setHeights(100, 40);
        QCOMPARE(s.textTop(), 100);
        s.step(30);
        QCOMPARE(s.textTop(), 70);
        s.step(110); // offset 140: the last line just left the top
        QCOMPARE(s.textTop(), -40);
        // Offset 141 is past the loop, and the text starts again at offset 0.
        s.step(1);
        QCOMPARE(s.textTop(), 100);
    }

    void pausedScrollingStandsStill()
    {
        ScrollState s;
        s.setHeights(100, 40);
        QVERIFY(s.isRunning());
        s.toggle();
        QVERIFY(!s.isRunning());
        // A step taken while paused is dropped, not saved up: the later step of 10 leads to 90,
        // not 80.
        s.step(10);
        QCOMPARE(s.textTop(), 100);
        s.toggle();
        s.step(10);
        QCOMPARE(s.textTop(), 90);
    }

    void shrinkingTheViewKeepsThePositionInTheLoop()
    {
        ScrollState s;
        s.setHeights(300, 100);
        // 350 is still inside the first loop of 300 + 100, with the top at -50.
        s.step(350);
        s.setHeights(100, 100); // 350 is past 100 + 100: starts over
        QCOMPARE(s.textTop(), 100);
    }
};

QTEST_GUILESS_MAIN(TestReadmeText)
#include "tst_readmetext.moc"
