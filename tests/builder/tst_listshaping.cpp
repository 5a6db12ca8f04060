// The list texts fit their readers' windows and bounds.
#include "AppError.h"
#include "BuilderSettings.h"
#include "CharacterFields.h"
#include "Gbk.h"
#include "ListTexts.h"
#include "PinyinIndexReader.h"
#include "PinyinTable.h"
#include "RadicalList.h"
#include "RadicalListReader.h"
#include "Report.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace mirulan;
using namespace mirulan::data;

namespace {
// Distinct GBK characters: GB2312 level 1 from B0A1 on, or characters
// outside GB2312 (the GBK extension rows 81-A0 and beyond).
QList<CharacterFacts> characters(int count, bool gb2312, const QString &label, int groups)
{
    // Comes back shorter than count if the byte range runs out. GBK has over 14000 characters
    // outside GB2312, enough for the 12000 asked for below.
    QList<CharacterFacts> out;
    for (int hi = gb2312 ? 0xB0 : 0x81; hi <= 0xFE && out.size() < count; ++hi)
        for (int lo = 0x40; lo <= 0xFE && out.size() < count; ++lo) {
            const char pair[2] = {static_cast<char>(hi), static_cast<char>(lo)};
            CharacterFacts c;
            c.gbk = QByteArray(pair, 2);
            c.ch = gbk::decode(c.gbk);
            // The loops also produce pairs that are no characters, so this keeps single letters
            // that survive decoding and encoding unchanged. The size is tested before ch[0] is
            // read.
            if (isGb2312(c.gbk) != gb2312 || c.ch.size() != 1 || c.ch[0] == QChar::ReplacementCharacter
                || c.ch[0].category() != QChar::Letter_Other || gbk::encode(c.ch) != c.gbk)
                continue;
            c.radicalLabel = label;
            // Stroke counts go round from 0 to groups - 1 in the order of the kept characters, so
            // the first one always lands in group 0.
            c.residualStrokes = static_cast<int>(out.size()) % groups;
            out.append(c);
        }
    return out;
}

QList<const CharacterFacts *> pointers(const QList<CharacterFacts> &list)
{
    // The pointers lead into the caller's list, which must outlive them and must not grow or be
    // changed in between.
    QList<const CharacterFacts *> out;
    for (const CharacterFacts &c : list)
        out.append(&c);
    return out;
}
} // namespace

class TestListShaping : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void answerBudget_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("fitted");
        // 20 - L bytes after "~", the CR LF among them: 16 bytes for two characters.
        QTest::newRow("two characters, 16 bytes fit")
            << "高兴" << QStringList{"快乐", "愉快", "欢喜", "开心"} << "快乐 愉快 欢喜";
        // Two characters of headword leave 20 - 2 - 2 = 16 bytes for the answer, L being counted
        // in characters and not bytes. Eight characters fill that exactly. In the row above, three
        // words with their spaces take 14, and a fourth would make 19.
        QTest::newRow("eight characters exactly") << "高兴" << QStringList{"一二三四五六七八"} << "一二三四五六七八";
        QTest::newRow("one over the budget") << "高兴" << QStringList{"一二三四五六七八九"} << "";
        // An answer that is too long is passed over without ending the search, so a later, shorter
        // one still gets in.
        QTest::newRow("a long word skipped, a short one kept")
            << "高兴" << QStringList{"一二三四五六七八九", "快乐"} << "快乐";
        QTest::newRow("one character, 17 bytes") << "高" << QStringList{"一二三四五六七八", "低"} << "一二三四五六七八";
        // Eight characters leave 20 - 8 - 2 = 10 bytes. 甲乙丙 takes 6, 丁戊 with its space would make
        // 11 and is skipped, 己 makes 9.
        QTest::newRow("long headword") << "一二三四五六七八" << QStringList{"甲乙丙", "丁戊", "己"} << "甲乙丙 己";
        QTest::newRow("GBK lacks it") << "高" << QStringList{"𠀀", "低"} << "低";
    }
    void answerBudget()
    {
        QFETCH(QString, word);
        QFETCH(QStringList, answers);
        QFETCH(QString, fitted);
        const QByteArray answer = lists::fitAnswer(word, answers);
        QCOMPARE(gbk::decode(answer), fitted);
        // Read back the way the lookup reads it.
        const QByteArray list = lists::relationList({{word, answers}});
        QCOMPARE(gbk::decode(relationAnswer(list, word)), fitted);
    }

    void shorterWordsComeFirst()
    {
        // The lookup is not anchored: "高~" inside "提高~" would answer 高.
        const QByteArray list = lists::relationList({{"提高", {"降低"}}, {"高", {"低"}}, {"升", {"降"}}});
        // The longer headword moves behind both single characters although it was handed over
        // first.
        QCOMPARE(gbk::decode(list), QStringLiteral("高~低\r\n升~降\r\n提高~降低\r\n"));
        QCOMPARE(gbk::decode(relationAnswer(list, "高")), QStringLiteral("低"));
        QCOMPARE(gbk::decode(relationAnswer(list, "提高")), QStringLiteral("降低"));
    }

    void relationsMerge()
    {
        // Each group relates its members to one another. 甲 is in both groups, so its answers are
        // joined in the order met, under one entry.
        const QList<lists::Relation> syn = lists::synonymRelations({{"甲", "乙", "丙"}, {"甲", "丁"}});
        QCOMPARE(syn.first().word, QStringLiteral("甲"));
        QCOMPARE(syn.first().answers, (QStringList{"乙", "丙", "丁"}));
        const QList<lists::Relation> ant = lists::antonymRelations({{"冷", "热"}, {"冷", "凉"}});
        // Pairs are read both ways: 冷 gets both opposites, 热 and 凉 each get 冷, which makes three
        // entries. Two opposites of one word are not related to each other.
        QCOMPARE(ant.size(), 3);
        QCOMPARE(ant[0].answers, (QStringList{"热", "凉"}));
        QCOMPARE(ant[1].word, QStringLiteral("热"));
        QCOMPARE(ant[1].answers, QStringList{"冷"});
    }

    void crowdedRadicalKeepsCommonCharacters()
    {
        const RadicalFiling filing({}, {});
        // GB2312 characters come first in the list handed over, as commonFirst orders them.
        QList<CharacterFacts> chars = characters(1000, true, "口", 20) + characters(1000, false, "口", 20);
        CharacterFacts own; // the radical itself, handed over last
        own.ch = "口";
        own.gbk = gbk::encode(own.ch);
        own.radicalLabel = "口";
        chars.append(own);
        const lists::RadicalListResult r = lists::radicalList(pointers(chars), filing);
        // The section comes back decoded and is encoded again so that it can be searched for GBK
        // bytes.
        const QByteArray section = gbk::encode(radicals::section(r.text, "口"));
        QVERIFY(!section.isEmpty());
        // The heading takes 6 bytes in GBK, two brackets and two characters of two bytes each, so
        // start is the first byte behind it. The bound below includes the closing CR LF.
        const qsizetype start = r.text.indexOf(gbk::encode(u"[口部]")) + 6;
        QVERIFY(r.text.indexOf("\r\n", start) + 2 - start <= lists::kRadicalLineBytes);
        // Guards against meeting the bound by dropping far more than needed.
        QVERIFY(r.listed > 600);
        // Each character counts once, as listed or as skipped: 1000 + 1000 + the radical itself.
        QCOMPARE(r.listed + r.skipped, 2001);
        // The radical keeps its place although it comes last in a list that overflows.
        QVERIFY(gbk::find(section, own.gbk) >= 0);
        QVERIFY(section.startsWith(QByteArray("(0)") + chars[0].gbk)); // the group keeps the order given
        // The line is full before the common characters run out, so not one of the rarer ones may
        // appear.
        for (int i = 0; i < 1000; ++i)
            QCOMPARE(gbk::find(section, chars[1000 + i].gbk) >= 0, false);
        QVERIFY(gbk::find(section, chars[0].gbk) >= 0);
    }

    void radicalListStaysWithinTheWalk()
    {
        const RadicalFiling filing({}, {});
        QList<CharacterFacts> chars;
        const QStringList labels = filing.labels();
        QList<CharacterFacts> all = characters(12000, false, QString(), 12);
        // Deals the characters out in turn: with 189 labels each gets 63 or 64, and the stroke
        // count moves on by one per round, so no radical is crowded by itself and the bound on the
        // whole list has to do the cutting.
        for (qsizetype i = 0; i < all.size(); ++i) {
            all[i].radicalLabel = labels[i % labels.size()];
            all[i].residualStrokes = static_cast<int>(i / labels.size()) % 12;
        }
        const lists::RadicalListResult r = lists::radicalList(pointers(all), filing);
        const QString text = gbk::decode(r.text);
        const QStringList lines = text.split("\r\n", Qt::SkipEmptyParts);
        // Cutting takes characters, not lines: every label must still have its own.
        QCOMPARE(lines.size(), labels.size());
        QVERIFY(lines.size() <= lists::kRadicalWalkLines);
        // The length is measured from the first line feed, in characters of the decoded text and
        // not in GBK bytes.
        const qsizetype firstLf = text.indexOf("\r\n") + 1;
        QVERIFY(text.size() - firstLf <= lists::kRadicalWalkChars);
        // Shows that the bound was really reached; without this the checks above could pass on a
        // list that was merely short.
        QVERIFY(r.skipped > 0);
        // Every line is found by the radical window, and the last line's
        // characters by the character window's walk.
        for (const QString &label : labels)
            QVERIFY2(!radicals::section(r.text, label).isEmpty(), qPrintable(label));
        const QString lastLine = lines.last();
        const QString lastChar = lastLine.right(1);
        QCOMPARE(fields::radical(text, lastChar), QStringLiteral("难检字部"));
    }

    // 长, whose radical has no line, is filed under 丿 (the character
    // window's field shows 丿部) and stands under 难检字 too, by its total
    // strokes, where the radical window's 难检字 finds it.
    void characterWithoutRadicalLineIsAlsoHardToClassify()
    {
        std::map<int, QString> kangxi, simplified;
        // Read from the system's Unicode data, so the test fails here on a machine without that
        // file.
        QFile radicalsFile("/usr/share/unicode/CJKRadicals.txt");
        QVERIFY(radicalsFile.open(QIODevice::ReadOnly));
        readKangxiRadicals(radicalsFile.readAll(), kangxi, simplified);
        const RadicalFiling filing(kangxi, simplified);
        QList<CharacterFacts> chars(2);
        chars[0].ch = "长";
        chars[0].radicalLabel = "丿";
        chars[0].residualStrokes = 3;
        chars[0].strokes = 4;
        chars[0].alsoHardToClassify = true;
        chars[1].ch = "乏";
        chars[1].radicalLabel = "丿";
        chars[1].residualStrokes = 3;
        chars[1].strokes = 4;
        for (CharacterFacts &c : chars)
            c.gbk = gbk::encode(c.ch);
        const lists::RadicalListResult r = lists::radicalList(pointers(chars), filing);
        // The second place under 难检字 is not counted, so two characters give 2 and not 3.
        QCOMPARE(r.listed, 2);
        // The number in brackets is the strokes beside the radical here, 3, but the total strokes
        // under 难检字, 4.
        QCOMPARE(radicals::section(r.text, "丿"), QStringLiteral("(3)长乏"));
        QCOMPARE(radicals::section(r.text, RadicalFiling::hardToClassify()), QStringLiteral("(4)长"));
        // 长 now stands in two lines, and the character window must still answer with 丿, whose line
        // comes before 难检字, the last one.
        QCOMPARE(fields::radical(gbk::decode(r.text), "长"), QStringLiteral("丿部"));

        // Rarer characters behind it that fill the readers' bounds do not
        // push its second place out.
        const QStringList labels = filing.labels();
        QList<CharacterFacts> many = chars;
        QList<CharacterFacts> rare = characters(12000, false, QString(), 12);
        for (qsizetype i = 0; i < rare.size(); ++i) {
            // Leaves out the last label, 难检字, so that nothing but 长 is filed there and its second
            // place competes with the other lines for room.
            rare[i].radicalLabel = labels[i % (labels.size() - 1)];
            rare[i].residualStrokes = static_cast<int>(i / labels.size()) % 12;
        }
        many.append(rare);
        const lists::RadicalListResult full = lists::radicalList(pointers(many), filing);
        QVERIFY(full.skipped > 0);
        QVERIFY(radicals::section(full.text, RadicalFiling::hardToClassify()).startsWith(QStringLiteral("(4)长")));
    }

    void radicalLabelsFollowTheWindowsList()
    {
        const RadicalFiling filing({}, {});
        const QStringList labels = filing.labels();
        // The labels do not depend on the two maps, which are empty here.
        QCOMPARE(labels.size(), 189);
        QCOMPARE(labels.first(), QStringLiteral("一"));
        QCOMPARE(labels.last(), QStringLiteral("难检字"));
        QVERIFY(labels.contains("左阝") && labels.contains("右阝"));
        QVERIFY(labels.contains("乛(乚乙)") && labels.contains("礻(示)"));
        // An entry that merely points to another label gets no line; labelFor follows it, so 示 is
        // filed under 礻(示).
        QVERIFY(!labels.contains("示(见礻)"));
        QCOMPARE(filing.labelFor("示"), QStringLiteral("礻(示)"));
        QCOMPARE(filing.labelFor("言"), QStringLiteral("讠(訁)"));
        // 阝 alone is ambiguous. The Kangxi number decides: 170, 阜, is the left form and 163, 邑,
        // the right one; without a number there is no label.
        QCOMPARE(filing.labelFor("阝", 170), QStringLiteral("左阝"));
        QCOMPARE(filing.labelFor("阝", 163), QStringLiteral("右阝"));
        QCOMPARE(filing.labelFor("阝"), QString());
        QCOMPARE(filing.labelFor("在"), QString()); // 廾(在下) is a placing note
        QCOMPARE(filing.ownLine("业"), QStringLiteral("业"));
        QCOMPARE(filing.ownLine("丷"), QString());
    }

    void entriesFitTheirWindows()
    {
        CharacterFacts a, b;
        a.ch = "中";
        a.gbk = gbk::encode(a.ch);
        a.readings = {"zhōng"};
        a.strokes = 4;
        a.strokeOrder = "2512";
        a.wubi = "khk";
        b.ch = "瓩";
        b.gbk = gbk::encode(b.ch);
        b.readings = {"ḿ", "qiānwǎ"}; // the first has no GBK form
        b.strokeOrder = QString(50, u'1'); // beyond the reader's 50 bytes
        b.wubi = "gntn";
        const QList<const CharacterFacts *> list{&a, &b};
        QCOMPARE(fields::strokeCount(lists::strokeCounts(list), a.gbk), QByteArray("4 "));
        // b.strokes is not set, so the character gets no entry and the reader finds nothing.
        QCOMPARE(fields::strokeCount(lists::strokeCounts(list), b.gbk), QByteArray());
        // An order that is too long for the reader is left out whole, not cut, since a shortened
        // one would look like a valid answer.
        QCOMPARE(fields::strokeOrderDigits(lists::strokeOrders(list), b.gbk), QByteArray());
        // The codes are given in lower case and written in capitals.
        QCOMPARE(fields::wubi(lists::wubiCodes(list), b.gbk), QByteArray("GNTN "));
        QCOMPARE(scanPinyin(lists::pinyinTable(list), u"中"), std::optional<QString>("zhōng"));
        // The reading that cannot be encoded is passed over and the next one takes its place.
        QCOMPARE(scanPinyin(lists::pinyinTable(list), u"瓩"), std::optional<QString>("qiānwǎ"));
    }

    void pinyinIndexHasEveryNode()
    {
        CharacterFacts a, l, y;
        a.ch = "啊";
        a.gbk = gbk::encode(a.ch);
        a.readings = {"ā", "a"};
        l.ch = "领";
        l.gbk = gbk::encode(l.ch);
        l.readings = {"lǐng"}; // a second-level node of the tree, no toned node
        y.ch = "英";
        y.gbk = gbk::encode(y.ch);
        y.readings = {"yīng"}; // the tree names yīng twice
        const QString index = gbk::decode(lists::pinyinIndex({&a, &l, &y}));
        // A lone bracket closes the text, so the last node too is followed by one, as the check on
        // zuo at the end shows.
        QVERIFY(index.endsWith("["));
        QCOMPARE(pinyinindex::tonedItems(index, "ā"), QStringList{"啊 ā"});
        // The plain syllable gathers all its tones, with one item for each reading, so 啊 appears
        // twice.
        QCOMPARE(pinyinindex::syllableItems(index, "a"), (QStringList{"啊 ā", "啊 a"}));
        QCOMPARE(pinyinindex::syllableItems(index, "lǐng"), QStringList{"领 lǐng"});
        QCOMPARE(pinyinindex::syllableItems(index, "ying"), QStringList{"英 yīng"});
        QCOMPARE(pinyinindex::tonedItems(index, "yīng"), QStringList{"英 yīng"});
        // Although the tree names it twice, the node is written once.
        QCOMPARE(index.count("[ying]"), 1);
        QVERIFY(index.startsWith("[a](ā)"));
        // Nodes without characters are written too: none of the three characters is read zuo.
        QVERIFY(index.contains("[zuo](zuō)(zuó)(zuǒ)(zuò)["));
    }

    void settingsFile_data()
    {
        QTest::addColumn<QByteArray>("text");
        // A part of the message the reader must raise; empty where the file must load.
        QTest::addColumn<QString>("error");
        const QByteArray good = "list_key = qvk27\npinyin_key = kolvat5\ndb_password = stay'clear\n"
                                "jieshi_low_mask = 0x5A\njieshi_high_mask_zi = 0x3C\njieshi_high_mask_ci = 0x71\n";
        QTest::newRow("good") << good << QString();
        QTest::newRow("comments and spaces") << "; comment\n# other\n\n" + good << QString();
        // Works on a copy, so the good text stays whole for the rows after it. The message has to
        // name the key at fault.
        QTest::newRow("missing key") << QByteArray(good).replace("pinyin_key = kolvat5\n", "") << "\"pinyin_key\"";
        QTest::newRow("mask too big") << QByteArray(good).replace("0x5A", "0x15A") << "\"jieshi_low_mask\"";
        QTest::newRow("same high masks") << QByteArray(good).replace("0x71", "0x3C") << "must differ";
    }
    void settingsFile()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, error);
        QTemporaryDir dir;
        QFile f(dir.filePath("s.ini"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
        // Closing writes the buffered text out before the reader opens the file by name.
        f.close();
        try {
            const BuilderSettings s = readBuilderSettings(f.fileName());
            // Reached only when nothing was thrown, so a row that expects an error fails here if
            // the file loads.
            QVERIFY2(error.isEmpty(), "no error raised");
            QCOMPARE(s.listKey, QByteArray("qvk27"));
            // The quote inside the value must come through unchanged, not be taken as the end of a
            // string.
            QCOMPARE(s.dbPassword, QByteArray("stay'clear"));
            QCOMPARE(int(s.ziMasks.low), 0x5A);
            QCOMPARE(int(s.ciMasks.high), 0x71);
        } catch (const AppError &e) {
            // Fails for a good file that throws as well as for the wrong message, and shows the
            // message received.
            QVERIFY2(!error.isEmpty() && e.message().contains(error), qPrintable(e.message()));
        }
    }
};

// Gives the tests a core application without a GUI, so none of the code under test may need
// windows or fonts.
QTEST_GUILESS_MAIN(TestListShaping)
#include "tst_listshaping.moc"
