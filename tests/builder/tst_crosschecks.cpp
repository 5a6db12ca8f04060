// The cross-checks of Wubi codes (two tables, the identification letter
// deciding) and of stroke orders against the orders of a character's parts.
#include "CharacterTable.h"
#include "ComponentOrders.h"
#include "DictionaryContent.h"
#include "ListTexts.h"
#include "OutsideGbkCodes.h"
#include "ReadingCoverage.h"
#include "Sources.h"
#include "SmallCharacterTable.h"
#include "WubiCheck.h"

#include <QtTest>
#include <optional>

using namespace mirulan::data;

// Data columns carry their values as QVariant, so both types are declared as metatypes. The macro
// has to stand outside every namespace and before the addColumn calls that use the types.
Q_DECLARE_METATYPE(WubiChoice::Outcome)
Q_DECLARE_METATYPE(mirulan::data::Composition)

namespace {
QByteArray readFile(const QString &path)
{
    // A file that cannot be opened gives an empty array and no error, so on a system without the
    // Unicode data a test fails later, at the radical it expects.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

Composition parts(const char *kind, const QStringList &p)
{
    return Composition{QString::fromLatin1(kind), p};
}

// The orders of the parts the cases use, as the sources give them.
QString orderOf(const QString &part)
{
    // Orders are digits for stroke classes: 1 横, 2 竖, 3 撇, 4 点 or 捺, 5 折. 车 is listed in its full
    // form, and its form at the left side is left to orderFromParts.
    static const QHash<QString, QString> orders = {
        {"女", "531"},
        {"子", "521"},
        {"木", "1234"},
        {"牛", "3121"},
        {"寺", "121124"},
        {"雨", "1452444"},
        {"彐", "511"},
        {"火", "4334"},
        {"只", "25134"},
        {"车", "1512"},
        {"仑", "3435"},
        {"王", "1121"},
        {"又", "54"},
    };
    // Radical forms are asked first, which is how 氵 and 艹 get an order without being listed above.
    if (const QString form = radicalFormStrokeOrder(part); !form.isEmpty())
        return form;
    // A part in neither place, such as 圣, gives an empty string, which orderFromParts takes as no
    // order.
    return orders.value(part);
}
// 拃 and 炸 with counts and orders that disagree, 𣲗 (the standard list's,
// outside GBK) and 𪚥 (outside both) from Unihan and rime.
struct SmallTable {
    // The sources are filled by build() and handed to the table by pointer, so they are members
    // here and live as long as it does. The order of the members matters, because the constructor
    // binds the last one to the result of build().
    XinhuaSource x;
    std::map<char32_t, UnihanCharacter> unihan;
    RimeSource rime;
    NpmSource npm;
    std::map<int, QString> kangxi, simplified;
    std::optional<RadicalFiling> filing;
    // Optional, because the table can be built only after the sources are filled, and the filing
    // above only after the radical maps are read.
    std::optional<CharacterTable> tableHolder;
    // This has to stay the last member: its initialiser runs build(), which writes to the members
    // above, and they must be constructed by then. A copy of the struct would still refer to the
    // table of the original.
    const CharacterTable &table;

    SmallTable() : table(build()) { }

    const CharacterTable &build()
    {
        for (const char *ch : {"拃", "炸"}) {
            XinhuaCharacter c;
            c.ch = QString::fromUtf8(ch);
            // Both get 9 strokes, which is right for 炸 and one too many for 拃, where Unihan below
            // says 8.
            c.moreStrokes = 9;
            x.characters.append(c);
        }
        XinhuaCharacter chang;
        chang.ch = "长";
        chang.moreStrokes = 4;
        chang.moreStrokeOrder = "3154";
        chang.moreRadical = "长";
        x.characters.append(chang);
        // 乍 serves two tests: its order completes that of 拃, and having no explanation of its own,
        // it shows Unihan's gloss.
        XinhuaCharacter zha;
        zha.ch = "乍";
        zha.moreStrokes = 5;
        zha.moreStrokeOrder = "31211";
        x.characters.append(zha);
        unihan[U'拃'].totalStrokes = 8;
        unihan[U'炸'].totalStrokes = 9;
        unihan[U'乍'].definition = "suddenly, abruptly";
        unihan[U'长'].totalStrokes = 4;
        unihan[U'长'].radicalNumber = 168;
        unihan[U'长'].simplifiedRadical = true;
        // The radical 丿 needs a count of its own: 4 strokes of 长 less 1 leave the 3 that
        // radicalWithoutLine expects.
        unihan[U'丿'].totalStrokes = 1;
        unihan[U'\U00023C97'].totalStrokes = 7;
        unihan[U'\U00023C97'].mandarin = {"wéi"};
        unihan[U'\U00023C97'].standardNumber = 6613;
        unihan[U'\U00023C97'].radicalNumber = 85;
        // 𪚥 has a count and a reading but no standardNumber, the difference from 𣲗 that keeps it
        // out of the table.
        unihan[U'\U0002A6A5'].totalStrokes = 64;
        unihan[U'\U0002A6A5'].mandarin = {"zhé"};
        rime.strokeOrder[U'\U00023C97'] = QStringList{"4441152"};
        // This order has 14 digits and cannot belong to a character of 8 strokes, so the table
        // must not show it.
        rime.strokeOrder[U'拃'] = QStringList{"25111212341252"};
        rime.strokeOrder[U'炸'] = QStringList{"433431211"};
        rime.wubiCodes[U'\U00023C97'] = {"ifnh"};
        // One digit short of the 9 strokes of 炸, so rime's order is the one that fits.
        npm.strokeOrder[U'炸'] = "43343121";
        // 扌 121 and 乍 31211 join to 12131211, exactly the 8 strokes that no source's order for 拃
        // has.
        npm.compositions.insert("拃", Composition{"a", {"扌", "乍"}});
        npm.compositions.insert(QString::fromUcs4(U"\U00023C97"), Composition{"a", {"氵", "韦"}});
        readKangxiRadicals(readFile("/usr/share/unicode/CJKRadicals.txt"), kangxi, simplified);
        filing.emplace(kangxi, simplified);
        // No second Wubi table and no standard readings are set, so the codes here come from rime
        // alone.
        SourceSet src;
        src.xinhua = &x;
        src.unihan = &unihan;
        src.rime = &rime;
        src.npm = &npm;
        src.radicals = &*filing;
        tableHolder.emplace(src);
        return *tableHolder;
    }
};
} // namespace

// Small pure functions are checked row by row, and beside them whole tables are built from
// hand-made sources, to see that CharacterTable applies those functions and counts what it found.
// The expected counts depend on every character put into the sources, so adding one to a test can
// shift several of them.
class TestCrossChecks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // 长 zhǎng is only in the structured entry: it reaches the character's
    // readings (the pinyin index); the report counts the entries that lack a
    // reading the standard and another table agree on (的 de here).
    void readingsOfTheCommonCharacters()
    {
        XinhuaSource x;
        XinhuaCharacter zhang;
        zhang.ch = "长";
        zhang.pinyin = "cháng";
        zhang.explanation = "长  chang\n同本义";
        // The pinyin field above names cháng alone, and zhǎng stands in this structured block.
        zhang.senses = parseCharacterSenses("长", "长\n(1)\n閘\nzhǎng\n(2)\n首领 [chief]\n");
        x.characters.append(zhang);
        std::map<char32_t, UnihanCharacter> unihan;
        unihan[U'长'].mandarin = {"cháng"};
        unihan[U'长'].xhc = {"cháng", "zhǎng"};
        // A reading of the standard out of current use that only rime keeps.
        unihan[U'他'].mandarin = {"tā"};
        unihan[U'他'].xhc = {"tā"};
        unihan[U'他'].standardNumber = 9;
        unihan[U'重'].xhc = {"zhòng", "chóng"};
        unihan[U'重'].standardNumber = 3;
        unihan[U'长'].standardNumber = 1;
        unihan[U'的'].mandarin = {"de"};
        unihan[U'的'].xhc = {"dí", "dì", "de"};
        unihan[U'的'].standardNumber = 2;
        // Taiwan's reading (kMandarin's second value, shared by rime), the
        // sandhi tones of 一 and a reading the standard abolished (框
        // kuāng) are no readings the entry lacks.
        unihan[U'帆'].mandarin = {"fān", "fán"};
        unihan[U'帆'].standardNumber = 4;
        unihan[U'一'].mandarin = {"yī"};
        unihan[U'一'].xhc = {"yī", "yí", "yì"};
        unihan[U'一'].standardNumber = 5;
        unihan[U'框'].mandarin = {"kuāng"};
        unihan[U'框'].xhc = {"kuāng", "kuàng"};
        unihan[U'框'].standardNumber = 6;
        unihan[U'铝'].mandarin = {"lǚ"};
        unihan[U'铝'].standardNumber = 7;
        unihan[U'龘'].mandarin = {"dá"};
        // The report looks at the common characters, so this one is in the rows below but not
        // among the 8 counted.
        unihan[U'龘'].standardNumber = 8105; // beyond the first level
        RimeSource rime;
        rime.readings = {{U'长', {"cháng", "zhǎng"}}, {U'的', {"de", "dí", "dì"}}, {U'重', {"zhòng", "chóng"}},
            {U'帆', {"fān", "fán"}}, {U'一', {"yī", "yí", "yì"}}, {U'框', {"kuāng", "kuàng"}}, {U'他', {"tā", "tuó"}}};
        const std::map<char32_t, QStringList> standard
            = {{U'的', {"de", "dì", "dí"}}, {U'重', {"zhòng", "chóng"}}, {U'长', {"cháng", "zhǎng"}}, {U'帆', {"fān"}},
                {U'一', {"yī"}}, {U'框', {"kuàng"}}, {U'铝', {"lǚ"}}, {U'他', {"tā", "tuó"}}};
        // Empty radical maps will do, as nothing in this test looks at a radical.
        const RadicalFiling filing({}, {});
        SourceSet src;
        src.xinhua = &x;
        src.unihan = &unihan;
        src.rime = &rime;
        src.radicals = &filing;
        src.standardReadings = &standard;
        const CharacterTable table(src);
        QVERIFY(table.find("长")->readings.contains("zhǎng"));

        // Each row shows one case: 的 lacks de in its header and has no senses under dí, 铝 has a
        // reading and English but no Chinese sense, and 重 and 长 are complete.
        const QList<TextRow> zi
            = {{"长", "长【拼音】cháng，zhǎng【基本释义】【cháng】\r\n⒈两端的距离。【zhǎng】\r\n⒈首领"},
                {"的", "的【拼音】dì，dí【dì】\r\n⒈箭靶的中心"},
                {"重", "重【拼音】zhòng，chóng【zhòng】\r\n⒈分量较大【chóng】\r\n⒈再"}, {"龘", "龘【拼音】dá"},
                {"帆", "帆【拼音】fān【fān】\r\n⒈船帆"}, {"一", "一【拼音】yī【yī】\r\n⒈数目"},
                {"框", "框【拼音】kuàng【kuàng】\r\n⒈门框"}, {"铝", "铝【拼音】lǚ【英文】aluminum"},
                {"他", "他【拼音】tā【tā】\r\n⒈别的人"}};
        const ReadingCoverage c = measureReadingCoverage(zi, table, unihan, rime);
        QCOMPARE(c.common, 8);
        // This is tuó of 他: the standard lists it, but beside it just rime does, so the entry is
        // not blamed for lacking it.
        QCOMPARE(c.outOfUseReadings, 1);
        // 铝, whose row has English and no senses.
        QCOMPARE(c.withoutSenses, 1);
        QCOMPARE(c.lackingSure, 1);
        // 的, 重 and 长. 他 is not among them, since its second reading is out of use, and 帆, 一 and 框
        // have one reading each in the standard.
        QCOMPARE(c.polyphones, 3);
        // 重 and 长 name their readings in the header and, as the next count shows, also have senses
        // under each; 的 fails both.
        QCOMPARE(c.polyphonesInHeader, 2);
        QCOMPARE(c.polyphonesWithSenses, 2);
        QCOMPARE(c.olderReadings, 3);
        // The table's own checks may report other lines, so the test picks its kind by the start
        // of the line.
        const QStringList entryLines = c.disagreements.filter(QRegularExpression("^entry reading"));
        QCOMPARE(entryLines.size(), 1);
        QVERIFY(entryLines.first().startsWith("entry reading\t的\tentry: dì dí\tmissing: de\twithout senses: dí"));
    }

    void wubiCode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("valid");
        QTest::newRow("full code") << "khk" << true;
        QTest::newRow("level-1 code") << "g" << true;
        // The letter z belongs to no Wubi key group, so a code with it is refused even at a legal
        // length.
        QTest::newRow("the wildcard key") << "zhk" << false;
        // A code has one to four lower-case letters.
        QTest::newRow("five letters") << "kbskk" << false;
        QTest::newRow("upper case") << "KHK" << false;
        QTest::newRow("empty") << "" << false;
    }
    void wubiCode()
    {
        QFETCH(QString, code);
        QFETCH(bool, valid);
        QCOMPARE(isWubiCode(code), valid);
    }

    void identification_data()
    {
        QTest::addColumn<int>("lastStroke");
        QTest::addColumn<QChar>("structure");
        QTest::addColumn<QChar>("letter");
        // The last stroke picks the key group and the shape picks the letter in it. For 横 the
        // letters are g, f, d: side by side gives g, one above the other f, anything else d.
        QTest::newRow("纽: 横, side by side") << 1 << QChar(u'a') << QChar(u'g');
        QTest::newRow("旁: 撇, one above the other") << 3 << QChar(u'b') << QChar(u'r');
        QTest::newRow("劳: 力 counts as 折, one above the other") << 5 << QChar(u'b') << QChar(u'b');
        QTest::newRow("丑: 横, a single body") << 1 << QChar(u'c') << QChar(u'd');
        // The letter d means half enclosed here, whereas in the composition lines below it means
        // one part above another; the two notations must not be mixed. Half enclosed and single
        // bodies share the third letter of the group.
        QTest::newRow("店: 横, half enclosed") << 1 << QChar(u'd') << QChar(u'd');
        // An unknown structure or stroke gives a null QChar, which chooseWubi takes as having no
        // letter to decide by.
        QTest::newRow("unknown structure") << 1 << QChar(u'z') << QChar();
        QTest::newRow("unknown stroke") << 0 << QChar(u'a') << QChar();
    }
    void identification()
    {
        QFETCH(int, lastStroke);
        QFETCH(QChar, structure);
        QFETCH(QChar, letter);
        QCOMPARE(identificationLetter(lastStroke, wubiShape(structure)), letter);
    }

    void hookedLastPart()
    {
        QHash<QString, Composition> c;
        // The number is a part without a code point and is looked up like a character: 劳 ends in
        // 37807, which ends in 力.
        c.insert("劳", parts("d", {"艹", "37807"}));
        c.insert("37807", parts("d", {"冖", "力"}));
        // 力 has a composition too, ending in 丿. The search must stop at 力, or going one step
        // further would lose the hooked part.
        c.insert("力", parts("lock", {"㇆", "丿"}));
        c.insert("旁", parts("d", {"37490", "方"}));
        c.insert("券", parts("d", {"龹", "刀"}));
        QVERIFY(endsWithHookedPart("劳", c));
        QVERIFY(endsWithHookedPart("券", c));
        QVERIFY(!endsWithHookedPart("旁", c));
        // 中 has no composition here, and the answer is then no.
        QVERIFY(!endsWithHookedPart("中", c));
    }

    // Real characters' codes from rime's table and the Haifeng table.
    void wubiChoice_data()
    {
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("second");
        QTest::addColumn<QChar>("identification");
        QTest::addColumn<QString>("code");
        QTest::addColumn<WubiChoice::Outcome>("outcome");
        QTest::addColumn<bool>("secondChosen");
        // The lists hold short codes as well, and the longest one is the code to show. Where the
        // tables agree, the null letter does no harm.
        QTest::newRow("中: the same") << QStringList{"k", "kh", "khk"} << QStringList{"k", "kh", "khk"} << QChar()
                                      << "khk" << WubiChoice::Agree << false;
        // The first table has two full codes, trnt and trny. The one the second table shares wins,
        // although it is not the first in the list.
        QTest::newRow("我: one of two full codes shared")
            << QStringList{"q", "trn", "trnt", "trny"} << QStringList{"q", "trn", "trny"} << QChar() << "trny"
            << WubiChoice::Agree << false;
        // kbs is the beginning of kbsk, so the second table does not contradict the first. This is
        // an outcome of its own and not a disagreement.
        QTest::newRow("啊: the second only gives the short code")
            << QStringList{"kbs", "kbsk"} << QStringList{"kbs"} << QChar(u'k') << "kbsk" << WubiChoice::ShorterOnly
            << false;
        QTest::newRow("劳: 力 ends in 折, the first fits") << QStringList{"apl", "aplb"} << QStringList{"apl", "aplr"}
                                                           << QChar(u'b') << "aplb" << WubiChoice::Disagree << false;
        // upyr ends in the letter r and upyb does not, so the second table wins; in the row above
        // the same rule keeps the first.
        QTest::newRow("旁: the second fits") << QStringList{"upy", "upyb"} << QStringList{"upy", "upyr"} << QChar(u'r')
                                             << "upyr" << WubiChoice::Disagree << true;
        // Both codes end in w and the letter is y, so nothing speaks for the second table, and the
        // first is the default.
        QTest::newRow("麸: neither fits, the first stays")
            << QStringList{"gtfw"} << QStringList{"gqfw"} << QChar(u'y') << "gtfw" << WubiChoice::Disagree << false;
        QTest::newRow("no identification letter")
            << QStringList{"upyb"} << QStringList{"upyr"} << QChar() << "upyb" << WubiChoice::Disagree << false;
        // secondChosen is true here without any contest: it tells where the code came from, not
        // that two codes were compared.
        QTest::newRow("only the second table")
            << QStringList{} << QStringList{"iag"} << QChar() << "iag" << WubiChoice::OneTable << true;
        QTest::newRow("only the first table")
            << QStringList{"iag"} << QStringList{} << QChar() << "iag" << WubiChoice::OneTable << false;
    }
    void wubiChoice()
    {
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);
        QFETCH(QChar, identification);
        QFETCH(QString, code);
        QFETCH(WubiChoice::Outcome, outcome);
        QFETCH(bool, secondChosen);
        const WubiChoice c = chooseWubi(first, second, identification);
        QCOMPARE(c.code, code);
        QCOMPARE(c.outcome, outcome);
        QCOMPARE(c.secondChosen, secondChosen);
    }

    void orderFromParts_data()
    {
        QTest::addColumn<Composition>("composition");
        QTest::addColumn<QString>("order");
        QTest::newRow("好 = 女 + 子 (子 narrowed: 提 counts as 横)") << parts("a", {"女", "子"}) << "531521";
        // 点 and 捺 share the digit 4, so a 木 narrowed on the left keeps its order 1234 and is
        // simply repeated.
        QTest::newRow("林 = 木 + 木 (点 for 捺)") << parts("a", {"木", "木"}) << "12341234";
        QTest::newRow("特: 牛 on the left is 3121") << parts("a", {"牛", "寺"}) << "3121121124";
        // The listed order of 车 is 1512. At the left its last two strokes change places, giving
        // 1521, and 仑 adds 3435.
        QTest::newRow("轮: 车 on the left is 1521") << parts("a", {"车", "仑"}) << "15213435";
        QTest::newRow("雪: 雨 on top") << parts("d", {"雨", "彐"}) << "14524444511";
        QTest::newRow("弄: 艹 below is written 132") << parts("d", {"王", "艹"}) << "1121132";
        QTest::newRow("炽 = 火 + 只") << parts("a", {"火", "只"}) << "433425134";
        QTest::newRow("汉: 氵 as a radical form") << parts("a", {"氵", "又"}) << "44154";
        // One part without an order leaves the whole order empty: a partial one would look like a
        // shorter character.
        QTest::newRow("a part without an order") << parts("a", {"氵", "圣"}) << "";
        // Kinds a and d write one part out before the next. In an enclosure the frame may be
        // closed last, so joining the orders would prove nothing.
        QTest::newRow("enclosing: not checked") << parts("s", {"囗", "玉"}) << "";
        QTest::newRow("a part without a code point") << parts("d", {"艹", "37807"}) << "";
        QTest::newRow("three parts") << parts("a", {"木", "木", "木"}) << "";
    }
    void orderFromParts()
    {
        QFETCH(Composition, composition);
        QFETCH(QString, order);
        // The qualified name reaches the function, which the slot of the same name would hide;
        // orderOf is passed as the lookup for the parts.
        QCOMPARE(mirulan::data::orderFromParts(composition, orderOf), order);
    }

    // The whole check on a few characters: agreeing ones, one whose sources
    // differ and whose parts decide (炽), one only reported (奕: its 亦 is
    // written in full, the top form would be 412234).
    void characterTable()
    {
        XinhuaSource x;
        auto addChar = [&x](const char *ch, const char *order) {
            XinhuaCharacter c;
            c.ch = QString::fromUtf8(ch);
            c.moreStrokeOrder = QString::fromLatin1(order);
            // The count is taken from the order's length, so this source never contradicts itself,
            // and a part added with an empty order has count 0.
            c.moreStrokes = static_cast<int>(c.moreStrokeOrder.size());
            x.characters.append(c);
        };
        addChar("炽", "433425134");
        addChar("奕", "413234134");
        addChar("好", "531521");
        // The parts get rows without orders, so their orders have to come from npm below.
        for (const char *part : {"火", "只", "亦", "大", "女", "子", "旁"})
            addChar(part, "");
        std::map<char32_t, UnihanCharacter> unihan;
        RimeSource rime;
        rime.wubiCodes[U'炽'] = {"okw", "okwy"};
        rime.wubiCodes[U'旁'] = {"upy", "upyb"};
        const std::map<char32_t, QStringList> haifeng = {{U'炽', {"okw"}}, {U'旁', {"upy", "upyr"}}};
        NpmSource npm;
        // npm writes 炽 as 433425144 against 433425134 in the first source. 火 4334 and 只 25134 join
        // to the latter, so the parts settle it.
        npm.strokeOrder
            = {{U'炽', "433425144"}, {U'火', "4334"}, {U'只', "25134"}, {U'奕', "413234134"}, {U'亦', "413234"},
                {U'大', "134"}, {U'好', "531521"}, {U'女', "531"}, {U'子', "521"}, {U'旁', "4145434153"}};
        // The 10 strokes of 旁 end in 3, and the structure b puts one part above the other, which
        // makes the identification letter r.
        npm.structure = {{U'旁', QChar(u'b')}, {U'炽', QChar(u'a')}};
        npm.compositions.insert("炽", parts("a", {"火", "只"}));
        npm.compositions.insert("奕", parts("d", {"亦", "大"}));
        npm.compositions.insert("好", parts("a", {"女", "子"}));
        // 37490 has no order, so 旁 is left out of the comparison with parts and figures in the
        // Wubi checks alone.
        npm.compositions.insert("旁", parts("d", {"37490", "方"}));
        const RadicalFiling filing({}, {});
        SourceSet src;
        src.xinhua = &x;
        src.unihan = &unihan;
        src.rime = &rime;
        src.npm = &npm;
        src.radicals = &filing;
        src.secondWubi = &haifeng;
        const CharacterTable table(src);

        QCOMPARE(table.find("炽")->strokeOrder, QString("433425134"));
        // The parts give 412234 and 134, which differs from the order in one stroke. Both sources
        // have the same order, so it stays and the difference is just reported.
        QCOMPARE(table.find("奕")->strokeOrder, QString("413234134"));
        const CharacterChecks &c = table.checks();
        // 炽, 奕 and 好 have orders for both parts. 好 agrees, 炽 is decided by its parts, and 奕 is the
        // one merely reported.
        QCOMPARE(c.partsCompared, 3);
        QCOMPARE(c.partsAgreeing, 1);
        QCOMPARE(c.partsDecided, 1);
        const QStringList reported = c.disagreements.filter("stroke order against parts");
        QCOMPARE(reported.size(), 2);
        QVERIFY(reported.filter("炽").first().endsWith("chosen: 433425134"));
        QVERIFY(reported.filter("奕").first().endsWith("chosen: 413234134"));

        // The second table has just okw, the beginning of okwy, so the full code stays and the
        // case counts as shorter only.
        QCOMPARE(table.find("炽")->wubi, QString("okwy"));
        // The letter r fits the second table's upyr and not upyb, so the second code is taken and
        // counted as both disagreeing and second chosen.
        QCOMPARE(table.find("旁")->wubi, QString("upyr"));
        QCOMPARE(c.wubiCompared, 2);
        QCOMPARE(c.wubiShorterOnly, 1);
        QCOMPARE(c.wubiDisagreeing, 1);
        QCOMPARE(c.wubiSecondChosen, 1);
        QCOMPARE(c.disagreements.filter("Wubi\t旁").size(), 1);
    }

    // The count two sources agree on decides; an order of another length is
    // never shown (拃: 8 strokes, and an order of 14 from one source).
    void strokeChoice_data()
    {
        QTest::addColumn<int>("standard");
        QTest::addColumn<QStringList>("witnesses"); // "source count order", in order of trust
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("order");
        QTest::addColumn<bool>("agreed");
        QTest::newRow("all agree") << 4 << QStringList{"cnchar 0 2512", "first 4 2512", "rime 0 2512"} << 4 << "2512"
                                   << true;
        // A count of 0 means the source states none and its order's length speaks for it. The
        // first order has 14 strokes and rime's 8, and with the standard's 8 that makes two.
        QTest::newRow("an order of another character")
            << 8 << QStringList{"cnchar 0 12135445353121", "rime 0 12132121"} << 8 << "12132121" << false;
        // The source's count and its own order are one voice, so 14 gets a single vote and cannot
        // beat the standard's 8. The order does not fit 8 and is left out.
        QTest::newRow("a source agreeing with itself")
            << 8 << QStringList{"first 14 12135445353121"} << 8 << "" << false;
        QTest::newRow("no two agree: the standard's count, no order")
            << 8 << QStringList{"cnchar 0 12135445353121"} << 8 << "" << false;
        // Two orders of 9 strokes outvote the standard's 16, and agreed is false because the
        // standard differs.
        QTest::newRow("two agree against the standard")
            << 16 << QStringList{"cnchar 0 123412343", "rime 0 123412343"} << 9 << "123412343" << false;
        // With no standard count a single source decides, and nothing contradicts it.
        QTest::newRow("no standard count") << 0 << QStringList{"rime 0 531"} << 3 << "531" << true;
        // The first order has 4 strokes and is passed over. Of the two with 3, the one listed
        // earlier wins, so the witnesses must stay in order of trust.
        QTest::newRow("the first order of the count")
            << 3 << QStringList{"cnchar 0 5311", "first 3 531", "rime 0 521"} << 3 << "531" << false;
    }
    void strokeChoice()
    {
        QFETCH(int, standard);
        QFETCH(QStringList, witnesses);
        QList<StrokeWitness> list;
        for (const QString &w : witnesses) {
            const QStringList f = w.split(' ');
            // value(2) gives an empty string where a row names no order, while the source and the
            // count have to be there.
            list.append({f[0], f[1].toInt(), f.value(2)});
        }
        const StrokeChoice choice = chooseStrokes(standard, list);
        QTEST(choice.count, "count");
        QTEST(choice.order, "order");
        QTEST(choice.agreed, "agreed");
    }

    // In the table: the count two sources agree on decides the order (拃:
    // no source's order has its 8 strokes, so its parts give it; 炸 takes
    // the order of its 9), and the disagreements are reported.
    void strokesInTheTable()
    {
        const SmallTable t;
        QCOMPARE(t.table.find("拃")->strokes, 8);
        QCOMPARE(t.table.find("拃")->strokeOrder, QString("12131211")); // 扌 and 乍
        QCOMPARE(t.table.checks().ordersFromParts, 1);
        QCOMPARE(t.table.find("炸")->strokes, 9);
        QCOMPARE(t.table.find("炸")->strokeOrder, QString("433431211"));
        // These are 拃, with 9 against 8, and 炸, where npm's order has 8 digits against 9. The
        // sources of the other characters agree on their counts.
        QCOMPARE(t.table.checks().strokeCountsDisagreeing, 2);
        QCOMPARE(t.table.checks().strokeOrdersLeftOut, 1);
        QCOMPARE(t.table.checks().disagreements.filter("stroke count\t拃").size(), 1);
    }

    // A character of the standard list that GBK lacks and the first source
    // has no row for (𣲗) is taken from Unihan with rime's order and Wubi
    // code, filed under the side form it is made of (氵, where Unihan
    // names 水), and gets a row; one outside the list (𪚥) does not.
    void standardCharacterOutsideGbk()
    {
        const SmallTable t;
        const CharacterFacts *w = t.table.find(QString::fromUcs4(U"\U00023C97"));
        // QVERIFY leaves the function when it fails, so the lines below never use a null pointer.
        QVERIFY(w);
        QVERIFY(w->gbk.isEmpty());
        QCOMPARE(w->strokes, 7);
        QCOMPARE(w->strokeOrder, QString("4441152"));
        QCOMPARE(w->wubi, QString("ifnh"));
        QCOMPARE(w->radicalLabel, QString("氵"));
        QCOMPARE(w->readings, QStringList{"wéi"});
        QVERIFY(!t.table.find(QString::fromUcs4(U"\U0002A6A5")));

        const QList<TextRow> zi = ziRows(t.table, &t.x, t.unihan);
        // Four rows come from the first source's characters, and 𣲗 is added behind them, which the
        // next check relies on.
        QCOMPARE(zi.size(), 5);
        QCOMPARE(zi.last().key, QString::fromUcs4(U"\U00023C97"));
        QVERIFY(zi.last().text.contains("wéi"));
    }

    // The codes of the characters GBK lacks, in their own list, read back as
    // the character window reads them; GBK characters stay in the GBK lists.
    void outsideGbkCodesList()
    {
        const SmallTable t;
        // The list is written by one side and read by the other, so a change of format on either
        // side alone fails here.
        const mirulan::OutsideGbkCodes codes(lists::outsideGbkCodes(t.table));
        QCOMPARE(codes.size(), 1);
        const std::optional<mirulan::CharacterCodes> w = codes.find(QString::fromUcs4(U"\U00023C97"));
        QVERIFY(w);
        QCOMPARE(w->radical, QString("氵部"));
        // The blank at the end is part of the value, as in the two fields below, and the Wubi code
        // is given in capitals.
        QCOMPARE(w->strokes, QString("7 "));
        QCOMPARE(w->wubi, QString("IFNH "));
        // The digits of 4441152 are spelled out one by one: 4 捺, 1 横, 5 折, 2 竖.
        QCOMPARE(w->strokeOrder, QString("捺捺捺横横折竖 "));
        QVERIFY(!codes.find("拃"));
    }

    // An entry of the first source that explains nothing (乍 here, 铝 in
    // the real source) shows Unihan's gloss; the others are left as they are.
    void entryWithoutExplanation()
    {
        const SmallTable t;
        const QList<TextRow> zi = ziRows(t.table, &t.x, t.unihan);
        const auto row = [&zi](const QString &ch) {
            const auto it = std::find_if(zi.cbegin(), zi.cend(), [&ch](const TextRow &r) { return r.key == ch; });
            // A character without a row gives an empty text, so a failing check prints nothing
            // instead of reading past the end of the list.
            return it == zi.cend() ? QString() : it->text;
        };
        QVERIFY2(row("乍").endsWith("【英文释义】suddenly, abruptly"), qPrintable(row("乍")));
        QVERIFY(entryExplains(row("乍")));
        // Unihan has no definition for 拃 in this table, so its row has nothing to fall back on.
        QVERIFY(!entryExplains(row("拃")));
        // Readings, the traditional form and related words do not count as an explanation; a sense
        // under a reading, as in the next line, does.
        QVERIFY(!entryExplains("长【拼音】cháng，zhǎng【繁体】長【相关词语】长城"));
        QVERIFY(entryExplains("长【拼音】cháng【cháng】⒈两端的距离"));
    }

    // A question in the source's text is written full-width, as Chinese
    // text has it; a "?" for a lost character stays for what shows it.
    void questionsFullWidth()
    {
        XinhuaSource x;
        XinhuaCharacter shi;
        shi.ch = "是";
        // The first question mark ends a sentence, the second stands inside quotation marks for a
        // character that was lost, and the two must be told apart.
        shi.explanation = "是 \n\n 是shì\n\n ⒈用于问句你～走了吗?\n\n ⒉亦作\"丢?\"。";
        x.characters.append(shi);
        std::map<char32_t, UnihanCharacter> unihan;
        unihan[U'是'].mandarin = {"shì"};
        const CharacterTable table = testing::smallCharacterTable(x, unihan);
        const QList<TextRow> zi = ziRows(table, &x, unihan);
        QCOMPARE(zi.size(), 1);
        QVERIFY2(zi[0].text.contains("你～走了吗？"), qPrintable(zi[0].text));
        QVERIFY2(zi[0].text.contains("丢?"), qPrintable(zi[0].text));
    }

    // 长's radical (长, the 2009 list's) has no line: it is filed under its
    // first stroke, not 难检字.
    void radicalWithoutLine()
    {
        const SmallTable t;
        // The order of 长 is 3154, and its first digit 3 means 撇, the line 丿.
        QCOMPARE(t.table.find("长")->radicalLabel, QString("丿"));
        QCOMPARE(t.table.find("长")->residualStrokes, 3);
    }

    // Where no source's radical has a line of the list: the character's own
    // form, a part, the first stroke; nothing without an order.
    void lineWithoutOwnRadical_data()
    {
        QTest::addColumn<QString>("ch");
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("line");
        // The character itself can be a form of a line's radical, and this is tried before its
        // parts and its strokes.
        QTest::newRow("a form of a line's radical") << "川" << QStringList() << "322"
                                                    << "巛";
        QTest::newRow("Kangxi form") << "肉" << QStringList() << "253434"
                                     << "月";
        // 至 has no line of its own and 攵 has one. The order begins with 1, so this row also shows
        // that a part goes before the first stroke.
        QTest::newRow("the part that has a line") << "致" << QStringList{"至", "攵"} << "1541213134"
                                                  << "攵";
        QTest::newRow("first stroke") << "长" << QStringList() << "3154"
                                      << "丿";
        // The line's label names several forms, and the whole label is returned because that is
        // the key of the line.
        QTest::newRow("first stroke 折") << "民" << QStringList() << "51515"
                                         << "乛(乚乙)";
        // With neither parts nor an order there is nothing to go by, and the answer is empty
        // rather than a guess.
        QTest::newRow("no order") << "长" << QStringList() << ""
                                  << "";
    }
    void lineWithoutOwnRadical()
    {
        QFETCH(QString, ch);
        // This local hides the helper parts() for the rest of the function.
        QFETCH(QStringList, parts);
        QFETCH(QString, order);
        std::map<int, QString> kangxi, simplified;
        readKangxiRadicals(readFile("/usr/share/unicode/CJKRadicals.txt"), kangxi, simplified);
        const RadicalFiling filing(kangxi, simplified);
        QTEST(filing.lineWithoutOwnRadical(ch, parts, order), "line");
    }

    void compositionLines()
    {
        const QHash<QString, Composition> c
            = parseCompositions("好:a(女,子)\n劳:d(艹,37807)\n我:a/m(手,戈)\n一:c\nbroken line\n");
        // Five lines give three entries: 一 has a kind but no bracketed parts, and the last line
        // has no colon. Both are passed over without an error.
        QCOMPARE(c.size(), 3);
        QCOMPARE(c.value("好").kind, QString("a"));
        QCOMPARE(c.value("好").parts, QStringList({"女", "子"}));
        QCOMPARE(c.value("劳").parts.last(), QString("37807"));
        // A kind made of two letters is kept whole, so a comparison with plain "a" does not match
        // it.
        QCOMPARE(c.value("我").kind, QString("a/m"));
    }
};

// Unlike the appless main of the other tests, this one creates a QCoreApplication, without needing
// a display.
QTEST_GUILESS_MAIN(TestCrossChecks)
#include "tst_crosschecks.moc"
