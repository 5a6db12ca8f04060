/*
 * Pins two fixed tables, the pinyin tree and the radical list, to exact expected contents, so a
 * changed, dropped, added or reordered entry fails a check. The tree tests walk letters, then
 * syllables, then toned forms; the row-driven one finds its node with a helper that can tell apart
 * sibling syllables of the same text. The radical tests check the flat entry list and its heading
 * positions first, then the groups that can be picked out of it by heading text. The tests share
 * no state and can run in any order.
 */
#include "PinyinTree.h"
#include "RadicalList.h"

#include <QTest>

using namespace mirulan;

namespace {
// Returns the syllable node with this text under the given letter, where occurrence is zero-based
// among equal texts. The && lowers the counter only on a text match: for "zhen" with 2, the first
// two matches take it to 1 and 0, and the third is returned. Too few matches give nullptr. The
// pointer refers into the tree's own list, so it is usable only while that list lives unchanged.
const PinyinNode *syllable(const QString &letter, const QString &text, int occurrence = 0)
{
    for (const PinyinNode &l : pinyinTree()) {
        if (l.text != letter)
            continue;
        for (const PinyinNode &s : l.children)
            if (s.text == text && occurrence-- == 0)
                return &s;
    }
    return nullptr;
}

// Keeps child order and repeats. A null node gives an empty list, just like a node without
// children, so callers must check for null themselves.
QStringList childTexts(const PinyinNode *node)
{
    QStringList texts;
    if (node)
        for (const PinyinNode &c : node->children)
            texts.append(c.text);
    return texts;
}
} // namespace

class TestFixedTables : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void treeCounts()
    {
        const QList<PinyinNode> &tree = pinyinTree();
        int syllables = 0, toned = 0;
        QStringList letters;
        for (const PinyinNode &l : tree) {
            letters.append(l.text);
            syllables += l.children.size();
            for (const PinyinNode &s : l.children) {
                toned += s.children.size();
                // Toned forms must be leaves, which fixes the depth at letter, syllable, toned
                // form.
                for (const PinyinNode &t : s.children)
                    QVERIFY2(t.children.isEmpty(), qPrintable(t.text));
            }
        }
        // No i, u or v, since no pinyin syllable starts with them.
        QCOMPARE(letters.join(QLatin1Char(' ')), QStringLiteral("a b c d e f g h j k l m n o p q r s t w x y z"));
        QCOMPARE(syllables, 417);
        // Repeated forms count separately, so "gai" adds five here although three of them are the
        // same text.
        QCOMPARE(toned, 1349);
    }

    // Qt Test calls this first, then runs tonedForms() once per row. Values must be streamed in
    // the order and type of the columns.
    void tonedForms_data()
    {
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QString>("syllable");
        QTest::addColumn<int>("occurrence");
        QTest::addColumn<QString>("children");
        QTest::newRow("a with neutral") << "a"
                                        << "a" << 0 << "ā á ǎ à a";
        QTest::newRow("listed literally, repeats kept") << "g"
                                                        << "gai" << 0 << "gāi gǎi gài gài gài";
        QTest::newRow("listed with a two-syllable form") << "h"
                                                         << "hai" << 0 << "hāi hái hǎi hǎilǐ hài";
        QTest::newRow("listed with unmarked forms") << "s"
                                                    << "shuang" << 0 << "shuāng shuǎng shui shuí shuǐ shuì";
        QTest::newRow("u umlaut") << "l"
                                  << "lü" << 0 << "lǘ lǚ lǜ";
        QTest::newRow("u umlaut before e") << "l"
                                           << "lüe" << 0 << "lüè";
        QTest::newRow("mark on the o of ou") << "o"
                                             << "ou" << 0 << "ōu ǒu òu";
        QTest::newRow("mark on the last vowel of iu") << "l"
                                                      << "liu" << 0 << "liū liú liǔ liù";
        QTest::newRow("mark on the last vowel of ui") << "h"
                                                      << "hui" << 0 << "huī huí huǐ huì";
        QTest::newRow("mark on a before o") << "b"
                                            << "bao" << 0 << "bāo báo bǎo bào";
        QTest::newRow("mark on e before i") << "b"
                                            << "bei" << 0 << "bēi běi bèi bei";
        QTest::newRow("neutral only") << "m"
                                      << "me" << 0 << "me";
        QTest::newRow("no vowel") << "h"
                                  << "hng" << 0 << "hng";
        QTest::newRow("literal child without vowel") << "n"
                                                     << "ng" << 0 << "ng2";
        // Here the syllable's own text carries a tone mark, so the lookup key must carry it too.
        QTest::newRow("toned syllable node") << "l"
                                             << "lǐng" << 0 << "lìng";
        QTest::newRow("toned syllable node, two children") << "t"
                                                           << "tián" << 0 << "tiǎn tiàn";
        QTest::newRow("zhen first") << "z"
                                    << "zhen" << 0 << "zhēn";
        QTest::newRow("zhen second") << "z"
                                     << "zhen" << 1 << "zhěn";
        QTest::newRow("zhen third") << "z"
                                    << "zhen" << 2 << "zhèn";
        QTest::newRow("ying first") << "y"
                                    << "ying" << 0 << "yīng";
        QTest::newRow("yingli") << "y"
                                << "yingli" << 0 << "yīnglǐ";
        // Occurrence 1 is the third node of the run, because "yingli" in between does not match
        // and is not counted.
        QTest::newRow("ying second") << "y"
                                     << "ying" << 1 << "yīng yíng yǐng yìng";
        QTest::newRow("last syllable") << "z"
                                       << "zuo" << 0 << "zuō zuó zuǒ zuò";
    }
    void tonedForms()
    {
        QFETCH(QString, letter);
        QFETCH(QString, syllable);
        QFETCH(int, occurrence);
        QFETCH(QString, children);
        // The :: is needed because QFETCH has declared a local QString named syllable that hides
        // the function.
        const PinyinNode *node = ::syllable(letter, syllable, occurrence);
        QVERIFY2(node, qPrintable(syllable));
        QCOMPARE(childTexts(node).join(QLatin1Char(' ')), children);
    }

    void syllableOrder()
    {
        // zhen 1, zhen 3, zhen 4 are three neighbouring nodes; so are ying, yingli, ying.
        QStringList z, y;
        for (const PinyinNode &l : pinyinTree()) {
            for (const PinyinNode &s : l.children) {
                if (l.text == QLatin1String("z"))
                    z.append(s.text);
                if (l.text == QLatin1String("y"))
                    y.append(s.text);
            }
        }
        // indexOf finds the first of the run, and the window starts one entry earlier to pin both
        // neighbours. If "zhen" were missing, -1 would make this mid(-2, 5), which yields at most
        // three entries, so the comparison still fails.
        const qsizetype zhen = z.indexOf(QStringLiteral("zhen"));
        QCOMPARE(z.mid(zhen - 1, 5), (QStringList{"zhei", "zhen", "zhen", "zhen", "zheng"}));
        const qsizetype ying = y.indexOf(QStringLiteral("ying"));
        QCOMPARE(y.mid(ying - 1, 5), (QStringList{"yin", "ying", "yingli", "ying", "yo"}));
    }

    void radicalList()
    {
        const QStringList &entries = radicallist::entries();
        QCOMPARE(entries.size(), 222);
        // Gaps between headings give the group sizes: 6 - 0 - 1 = 5 entries for the first and 33 -
        // 6 - 1 = 26 for the second, the counts expected in choices_data().
        const QList<int> headings{0, 6, 33, 72, 113, 139, 162, 183, 194, 203, 207, 214, 221};
        QList<int> found;
        for (int i = 0; i < entries.size(); ++i)
            if (radicallist::isHeading(i))
                found.append(i);
        QCOMPARE(found, headings);
        QCOMPARE(entries.at(0), QStringLiteral("一画"));
        QCOMPARE(entries.at(5), QStringLiteral("乛(乚乙)"));
        QCOMPARE(entries.at(113), QStringLiteral("五画"));
        QCOMPARE(entries.at(114), QStringLiteral("示(见礻)"));
        QCOMPARE(entries.at(214), QStringLiteral("十二画以上"));
        QCOMPARE(entries.at(220), QStringLiteral("龍(见龙)"));
        QCOMPARE(entries.at(221), QStringLiteral("难检字"));
        // Indexes just outside 0 to 221 must be answered with false.
        QVERIFY(!radicallist::isHeading(-1));
        QVERIFY(!radicallist::isHeading(222));
    }

    void choices_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::newRow("一画") << "一画" << 5 << "一"
                              << "乛(乚乙)";
        QTest::newRow("二画") << "二画" << 26 << "二"
                              << "廴";
        QTest::newRow("三画") << "三画" << 38 << "工"
                              << "巛";
        QTest::newRow("四画") << "四画" << 40 << "王"
                              << "毋(母)";
        QTest::newRow("十画") << "十画" << 3 << "鬥"
                              << "馬(见马)";
        // The group ends at the heading at index 221: 221 - 214 - 1 = 6 entries.
        QTest::newRow("last group, without 难检字") << "十二画以上" << 6 << "黽(见黾)"
                                                    << "龍(见龙)";
        // This choice returns the whole list, headings included, hence 222 entries beginning with
        // a heading.
        QTest::newRow("all") << "所有部首" << 222 << "一画"
                             << "难检字";
        QTest::newRow("unknown") << "十三画" << 0 << ""
                                 << "";
    }
    void choices()
    {
        QFETCH(QString, choice);
        QFETCH(int, count);
        QFETCH(QString, first);
        QFETCH(QString, last);
        const QStringList list = radicallist::entriesFor(choice);
        QCOMPARE(list.size(), count);
        // value(0) tolerates the empty list of the unknown choice, whereas last() must not be
        // called on one, hence the guard below.
        QCOMPARE(list.value(0), first);
        QCOMPARE(list.isEmpty() ? QString() : list.last(), last);
        // A single group must not contain a stroke heading. 难检字 has no 画 and would pass this loop;
        // the count and last entry catch it instead.
        for (const QString &e : list)
            QVERIFY(choice == QStringLiteral("所有部首") || !e.contains(QStringLiteral("画")));
    }

    // The choices are the stroke headings in list order plus 所有部首; 难检字 is a heading but not a
    // choice.
    void choiceList()
    {
        QCOMPARE(radicallist::choices(),
            (QStringList{"一画", "二画", "三画", "四画", "五画", "六画", "七画", "八画", "九画", "十画", "十一画",
                "十二画以上", "所有部首"}));
    }
};

// Runs the slots without a GUI application. The moc include has to follow because the Q_OBJECT
// class is defined in this source file rather than in a header.
QTEST_GUILESS_MAIN(TestFixedTables)
#include "tst_fixedtables.moc"
