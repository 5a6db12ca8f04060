// The structured senses of a character, read from the shapes the first
// source's "more" text takes.
#include "CharacterSenses.h"
#include "ReadingCorrections.h"
#include "ZiText.h"

#include <QtTest>

using namespace mirulan::data;

namespace {
// "reading: sense | sense; reading: …", basic blocks before detailed ones.
QString summary(const CharacterSenses &parsed)
{
    QStringList parts;
    // The loop holds pointers, so one body serves both lists, and the address comparison below
    // picks the prefix: a basic 重 zhòng block prints as "B zhòng: …", a detailed one as "D …".
    // Basic blocks come first even when the text has the detailed ones first. An empty parse gives
    // an empty string.
    for (const auto *list : {&parsed.basic, &parsed.detailed}) {
        for (const CharacterReadingSenses &r : *list) {
            QStringList texts;
            for (const CharacterSense &s : r.senses)
                texts.append(s.text);
            parts.append((list == &parsed.basic ? QStringLiteral("B ") : QStringLiteral("D ")) + r.reading
                + QStringLiteral(": ") + texts.join(QStringLiteral(" | ")));
        }
    }
    return parts.join(QStringLiteral("; "));
}
} // namespace

// Most slots feed a source text to parseCharacterSenses and compare either summary's flat string
// or single fields. The later ones pass the parsed senses on to correctReadings and
// layoutStructuredCharacter and compare the finished entry text, so a change in the parser can
// fail rows of both kinds.
class TestCharacterSenses : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void senses_data()
    {
        QTest::addColumn<QString>("ch");
        QTest::addColumn<QString>("more");
        QTest::addColumn<QString>("parsed");
        // In these rows the blocks expected as B have zhuyin after the pinyin, those expected as D
        // have the pinyin alone. The lines from 郑码 down to the next headword, English included,
        // give no sense. The tilde stays inside a sense, but 〔～庆〕 becomes 【重庆】, and the unpaired
        // quotation mark after 轻 goes.
        QTest::newRow("basic blocks of two readings, sub-entry keeps its headword")
            << "重"
            << "重1\nzhòng　ㄓㄨㄥ╝\n(1)\n分（fèn）量较大，与轻”相对～负。\n(2)\n程度深～色。\n郑码mekb，u91cd\n"
               "笔画数9，部首里，笔顺编号312511211\nagain；layer；\n重2\nchóng　ㄔㄨㄥˊ\n(1)\n再～复。\n(2)\n层～叠。\n"
               "〔～庆〕地名，在中国四川省。\n郑码mekb\n笔画数9，部首里，笔顺编号312511211"
            << "B zhòng: 分（fèn）量较大，与轻相对～负。 | 程度深～色。; B chóng: 再～复。 | 层～叠。 | "
               "【重庆】地名，在中国四川省。";
        // With no (1) to open it, the line after the reading is itself the sense.
        QTest::newRow("basic block without numbers, traditional form before the reading")
            << "地"
            << "地2\nde　ㄉㄜ\n结构助词，用在词或词组之后表示修饰后面的谓语慢慢～走。\n郑码b/byi\n"
            << "B de: 结构助词，用在词或词组之后表示修饰后面的谓语慢慢～走。";
        // Sense (2) ends without a full stop and no 郑码 line follows, so it counts as cut and is
        // dropped, while (1), which ends in 。, stays.
        QTest::newRow("a basic block the scrape cut off loses its cut sense")
            << "茶"
            << "茶\n（荼）\nchá　ㄔㄚˊ\n(1)\n常绿木本植物。\n(2)\n用茶叶做成的饮料，某些饮料"
            << "B chá: 常绿木本植物。";
        // Five things must not turn into senses: the bracketed English, the "pron." label, the 又如
        // line, the etymology in (形声…) and the word entry 的当 standing between 的2 and 的3. The label
        // [口]∶ is kept, but as 〈口〉.
        QTest::newRow("detailed: English, etymology, part of speech and examples")
            << "的"
            << "的 de、di 部首 白\nof； target；\n的1\nde\n(1)\n用在定语后,表示修饰关系 [-ic,-ve…]。如红色的气球\n(2)\n"
               " pron. 附着在词或短语之后,构成的字结构\n(3)\n[口]∶表示相乘。如五米的三米\n另见dí；dì\n的2\ndí\n(1)\n"
               "确实;实在 [really;indeed]\n不因霜叶辞林去,的当山翁未觉秋。--秦观《淮海集》\n(2)\n又如的对\n另见de；dì\n"
               "的当\ndídàng\n[proper] 恰当;合适\n的3\ndì\n(1)\n(形声。本作昦”,从日,勺声)\n(2)\n"
               "[centre of target for archery]∶箭靶的中心目标。如众矢之的\n另见 de，dí"
            << "D de: 用在定语后,表示修饰关系。如红色的气球 | 附着在词或短语之后,构成的字结构 | "
               "〈口〉表示相乘。如五米的三米; "
               "D dí: 确实;实在; D dì: 箭靶的中心目标。如众矢之的";
        // The first two detailed headings both read cháng, so their senses form one block. The
        // etymology and the 同本义 line after it add none, which leaves 长度. 长辈 ends the zhǎng block,
        // or its explanation would be counted among the senses of 长.
        QTest::newRow("detailed: parts of speech of one reading merge, words end the block")
            << "长"
            << "长1\n(1)\n閘\ncháng\n(2)\n(象形。本义两点距离大)\n(3)\n同本义 [be long in space]\n巽为长。--《易》\n"
               "长\n(1)\n閘\ncháng\n(2)\n长度 [length]\n长\n(1)\n閘\nzhǎng\n(2)\n首领 [chief;head]\n(3)\n又如科长\n"
               "另见cháng\n长辈\nzhǎngbèi\n[elder member of a family] "
               "辈分高的人\n长1\n（閘）\ncháng　ㄔㄤˊ\n(1)\n两端的距离～度。\n"
               "郑码ch，u957f\n笔画数4，部首长，笔顺编号3154"
            << "B cháng: 两端的距离～度。; D cháng: 长度; D zhǎng: 首领";
        // The line with ⑩噹 has to be passed over as a traditional form, so that the next line is
        // still found as the reading.
        QTest::newRow("a traditional form with a sense number")
            << "当"
            << "当1\n（⑩噹）\ndāng　ㄉㄤˉ\n(1)\n充任，担任充～。\n郑码koxb"
            << "B dāng: 充任，担任充～。";
        // The dash inside the Chinese belongs to the sense and stays. The quotation with its own
        // dash before 《论语》 and the 另见 line are kept out of the sense text.
        QTest::newRow("a block's one sense without a number, its English and dash kept apart")
            << "子"
            << "子\nzǐ\n你--尊称对方,通常为男性 [you]\n陈亢问于伯鱼曰子亦有异闻乎?”--《论语》\n另见zi"
            << "D zǐ: 你--尊称对方,通常为男性";
        // The bracket goes as a whole although it has Chinese in it, and the text behind it,
        // 。如办得了, is joined on. The bracket that never closes is cut to the end of its line,
        // leaving 完全.
        QTest::newRow("English with Chinese inside, English the scrape cut off")
            << "了"
            << "了\nliǎo\n(1)\n放在动词之后,与得”或不”连用,表示可能 [used after a verb with得”or不”to "
               "indicate]。如办得了\n(2)\n完全 [entirely"
            << "D liǎo: 放在动词之后,与得或不连用,表示可能。如办得了 | 完全";
        // Five numbers give three senses: (1) keeps what follows the comma after 同本义, (3) what
        // stands in its brackets, and (5) loses its leading dash. The 如 line of (2) is an example,
        // and the bare 同本义 of (4) says nothing by itself.
        QTest::newRow("同本义 without its etymology, 如 lines as examples")
            << "地"
            << "地\ndì\n(1)\n同本义,与天相对\n(2)\n如落地;天地\n(3)\n同本义(本来没有而争取得来)\n(4)\n同本义 [earth]\n"
               "(5)\n--译音字"
            << "D dì: 与天相对 | 本来没有而争取得来 | 译音字";
        // The (2) is glued to the end of the damaged line, so it must be recognised there and not
        // just on a line of its own. Sense (1) is dropped whole, and (2) and (3) survive intact.
        QTest::newRow("a sense ending in a lost character that ate the next number goes")
            << "方"
            << "方\nfāng　ㄈㄤˉ\n(1)\n四个角都是90暗乃谋咝位蛄个面～材。～舟?(2)\n数学上指某数自乘的积～根。\n(3)\n"
               "人的品行端正～正。\n郑码yzvv"
            << "B fāng: 数学上指某数自乘的积～根。 | 人的品行端正～正。";
        // One mark stands for two characters here: § gives 。红, so ～§～ reads ～。红～, and 『 gives 。汉,
        // so 姓『代 reads 姓。汉代.
        QTest::newRow("a debris mark becomes the full stop and character it stands for")
            << "茶"
            << "茶\nchá　ㄔㄚˊ\n(1)\n特指茶叶绿～§～。花～。\n(2)\n姓『代有编盲意\n郑码ekv"
            << "B chá: 特指茶叶绿～。红～。花～。 | 姓。汉代有编盲意";
        // In (3) the words after 本义 up to the line's end become the sense, and the 《说文》 line below
        // is not part of it. The etymology in (4) names no 本义 and gives nothing, nor does the 又如
        // line of (7).
        QTest::newRow("an etymology that runs on into the old text is the original sense it names")
            << "后"
            << "后\n(1)\n後\nhòu\n(2)\n姓。如后缗\n(3)\n(会意。金文,从彳。)。段玉裁…本义迟到,走在后\n"
               "後,迟也。--《说文》\n(4)\n(指事。字形不明)。段玉裁曰\n(5)\n会合\n(6)\n如此,这样 "
               "[so]\n(7)\n又如一床(全部[乐器])"
            << "D hòu: 姓。如后缗 | 迟到,走在后 | 会合 | 如此,这样";
        // The lone 助 is kept as an item of its own, 〈助〉, in front of the sense it heads.
        QTest::newRow("a part of speech whose brackets were lost heads its senses")
            << "地"
            << "地\nde\n(1)\n助\n(2)\n用在状语和中心词之间。如认真地学习"
            << "D de: 〈助〉 | 用在状语和中心词之间。如认真地学习";
        // The mark becomes 呼, and 同本义 is then taken off the front, which leaves the definition.
        QTest::newRow("a repaired mark before 同本义 is read as the sense")
            << "鼻"
            << "鼻\nbí\n(1)\n同本义◆吸兼嗅觉的器官 [nose]"
            << "D bí: 呼吸兼嗅觉的器官";
    }
    void senses()
    {
        QFETCH(QString, ch);
        QFETCH(QString, more);
        QFETCH(QString, parsed);
        // Comparing the whole summary checks order, grouping and reading at once, so a sense filed
        // under the wrong reading fails even if its text is right.
        QCOMPARE(summary(parseCharacterSenses(ch, more)), parsed);
    }

    void readingsAndTheirSenses()
    {
        const CharacterSenses parsed = parseCharacterSenses("长",
            "长\n(1)\n閘\nzhǎng\n(2)\n首领 "
            "[chief]\n另见cháng\n长1\n（閘）\ncháng　ㄔㄤˊ\n(1)\n两端的距离～度。\n郑码ch");
        // cháng comes first because its block is a basic one, though zhǎng stands first in the
        // text.
        QCOMPARE(parsed.readings(), (QStringList{"cháng", "zhǎng"}));
        QCOMPARE(parsed.sensesOf("zhǎng").size(), 1);
        QCOMPARE(parsed.sensesOf("cháng").first().text, QStringLiteral("两端的距离～度。"));
        // A reading the character lacks gives an empty list, so callers may ask for one without
        // checking readings() first.
        QVERIFY(parsed.sensesOf("de").isEmpty());
    }

    void examplesStayWithTheirSense()
    {
        const CharacterSenses parsed = parseCharacterSenses(
            "的", "的2\ndí\n(1)\n确实 [really]\n的当山翁未觉秋。--秦观《淮海集》\n(2)\n又如的对");
        // 又如的对 has a number of its own, (2), yet opens no sense: it joins the examples of the
        // sense before it.
        QCOMPARE(parsed.detailed.first().senses.first().examples,
            (QStringList{"的当山翁未觉秋。--秦观《淮海集》", "又如的对"}));
    }

    void damagedExamplesRepairedOrLeftOut()
    {
        const CharacterSenses parsed = parseCharacterSenses("白",
            "白\nbái\n(1)\n明亮 [bright]\n谚曰有白头如新,倾盖如故∥则?知与不知也。--《史记》\n(2)\n清楚\n"
            "(3)\n又如mah?vairocana\n(4)\n又如明白");
        // The mark ∥ is repaired to 。何, so 如故∥则 reads 如故。何则, while the question mark that really
        // asks stays.
        QCOMPARE(parsed.detailed.first().senses.first().examples,
            QStringList{"谚曰有白头如新,倾盖如故。何则?知与不知也。--《史记》"});
        // The example with a lost character inside mah?vairocana is left out. 又如明白 under (4) still
        // reaches 清楚, the last real sense.
        QCOMPARE(parsed.detailed.first().senses.last().examples, QStringList{"又如明白"});
    }

    void quotationsGoWithTheirSense()
    {
        const CharacterSenses parsed = parseCharacterSenses("于",
            "于\nyú\n(1)\n在 [in]\n捐金于野。--《后汉书》\n(2)\n又\n射于家圃。--《归田录》\n(3)\n(形声。)\n"
            "非敢後也。--《论语》\n(4)\n同本义 [late]\n又如后来");
        // The bare 又 of (2) opens no sense, so its quotation goes back to 在. The quotation under
        // the etymology and the 又如 line under 同本义 illustrate a sense the text never states, and
        // are dropped rather than credited to 在.
        QCOMPARE(parsed.detailed.first().senses.size(), 1);
        QCOMPARE(parsed.detailed.first().senses.first().examples,
            (QStringList{"捐金于野。--《后汉书》", "射于家圃。--《归田录》"}));
        const CharacterSenses late = parseCharacterSenses(
            "后", "后\nhòu\n(1)\n(会意。)。段玉裁…本义迟到\n(2)\n同本义 [late]\n後,迟也。--《说文》");
        // Here the etymology does name its sense, 迟到, so the quotation below 同本义 has somewhere to
        // go.
        QCOMPARE(late.detailed.first().senses.first().examples, QStringList{"後,迟也。--《说文》"});
    }

    // The plural senses of 们 stand under mén in the source, a row of
    // another character's under 瞭 hóu.
    void sensesMovedToTheirReading()
    {
        CharacterSenses men = parseCharacterSenses("们",
            "们\n（們）\nmén　ㄇㄣˊ\n(1)\n加在名词或代词后，表示复数我～。\n郑码ntl\n们\nmen\n(1)\n用在代词后,"
            "表示复数");
        ZiParsed menFlat = parseCharacterExplanation("们", "们men词尾。\n们mén 1.词的后缀。");
        // Both the structured and the flattened senses are changed in place, which is why neither
        // is const.
        correctReadings("们", readingCorrections(), men, menFlat);
        QCOMPARE(summary(men), QStringLiteral("B men: 加在名词或代词后，表示复数我～。; D men: 用在代词后,表示复数"));
        QCOMPARE(menFlat.readings, QStringList{"men"});
        // The two flattened blocks keep apart although both now read men; just the list of
        // readings is merged.
        QCOMPARE(menFlat.blocks.size(), 2);
        QCOMPARE(menFlat.blocks.last().reading, QStringLiteral("men"));

        // An empty structured side is allowed: the correction then works on the flattened one
        // alone, and here it removes the block together with its reading.
        CharacterSenses liao;
        ZiParsed liaoFlat = parseCharacterExplanation("瞭", "瞭hóu 1.半盲。");
        correctReadings("瞭", readingCorrections(), liao, liaoFlat);
        QVERIFY(liaoFlat.blocks.isEmpty());
        QVERIFY(liaoFlat.readings.isEmpty());
        // Other characters keep the readings the source gives.
        ZiParsed bei = parseCharacterExplanation("北", "北bèi 1.败逃。");
        correctReadings("北", readingCorrections(), liao, bei);
        QCOMPARE(bei.readings, QStringList{"bèi"});
    }

    // The flattened text of 长 names only cháng and files its detailed
    // senses under it; the structured text gives zhǎng its own block.
    void entryFromTheStructuredSenses()
    {
        const QString more = QStringLiteral(
            "长\n(1)\n閘\ncháng\n(2)\n长度 "
            "[length]\n舟首尾长约八分有奇。--明·魏学洢《核舟记》\n长\n(1)\n閘\nzhǎng\n(2)\n"
            "首领 "
            "[chief;head]\n另见cháng\n长1\n（閘）\ncháng　ㄔㄤˊ\n(1)\n两端的距离～度。\n(2)\n优点～处。\n郑码ch\n");
        const ZiParsed flattened = parseCharacterExplanation("长", "长  chang\n\n 同本义。与短相对\n\n 时间久");
        // The namespace has to be spelled out, because the slot headerReadings of this class hides
        // the function of the same name.
        const QStringList readings
            = mirulan::data::headerReadings({"cháng", "zhǎng"}, parseCharacterSenses("长", more).readings(), {});
        // zhǎng has no basic block, so its detailed sense 首领 fills the place in the basic section
        // and appears again in the detailed one. The quotation follows its sense unnumbered and in
        // the detailed section alone.
        QCOMPARE(layoutStructuredCharacter("长", readings, parseCharacterSenses("长", more), flattened, {"長"}),
            QStringLiteral(
                "长【拼音】cháng，zhǎng【繁体】長【基本释义】【cháng】\r\n⒈两端的距离～度。\r\n⒉优点～处。"
                "【zhǎng】\r\n⒈首领【详细释义】\r\ncháng\r\n⒈长度\r\n舟首尾长约八分有奇。--明·魏学洢《核舟记》"
                "\r\nzhǎng\r\n⒈首领"));
        // Without structured senses the flattened layout stays.
        QVERIFY(layoutStructuredCharacter("长", readings, {}, flattened, {}).isEmpty());
        // A further reading with nothing to show leaves the header (那 nè),
        // unless the current standard gives it.
        const QStringList withEmpty{"cháng", "zhǎng", "zhàng"};
        const CharacterSenses senses = parseCharacterSenses("长", more);
        QVERIFY(
            layoutStructuredCharacter("长", withEmpty, senses, flattened, {}).startsWith("长【拼音】cháng，zhǎng【"));
        // The empty arguments just reach the last one, the current readings. zhǎng is missing from
        // that list but keeps its place because it has senses.
        QVERIFY(layoutStructuredCharacter("长", withEmpty, senses, flattened, {}, {}, {}, {}, {"cháng", "zhàng"})
                    .startsWith("长【拼音】cháng，zhǎng，zhàng【"));
    }

    // What an entry shows where the structured text falls short, and the
    // detailed dictionary's marks in the entry's own.
    void layoutOfTheSenses_data()
    {
        QTest::addColumn<QStringList>("readings");
        QTest::addColumn<QString>("more");
        QTest::addColumn<QString>("explanation");
        QTest::addColumn<QStringList>("bianWords");
        QTest::addColumn<QStringList>("english");
        QTest::addColumn<QString>("entry");
        // mó has no structured block and takes the flattened senses, where 1. becomes ⒈ and the
        // repeated 细小 is shown once. An entry without a detailed section has no 【基本释义】 heading
        // either, as in the next two rows.
        QTest::newRow("the flattened senses of a reading numbered as the entry numbers")
            << QStringList{"me", "mó"} << "么1\n（麽）\nme　ㄇㄜ\n(1)\n词尾怎～。\n郑码mzs"
            << "么mó 1.细小。 2.微小。\n么mó 1.细小。" << QStringList{} << QStringList{}
            << "么【拼音】me，mó【me】\r\n⒈词尾怎～。【mó】\r\n⒈细小。\r\n⒉微小。";
        // 同地2 becomes 同“地” with quotation marks, while 上2(shàng) just loses its number, since the
        // reading already tells which 上 is meant.
        QTest::newRow("a homograph number the window cannot look up goes, a doubled full stop too")
            << QStringList{"dà"}
            << "大1\ndà　ㄉㄚˋ\n(1)\n副词尾，同地2。\n(2)\n指上声，上2(shàng)的又音，如简谱的3。。\n郑码"
            << "" << QStringList{} << QStringList{}
            << "大【拼音】dà【dà】\r\n⒈副词尾，同“地”。\r\n⒉指上声，上(shàng)的又音，如简谱的3。";
        QTest::newRow("a reading without senses shows the words it is read so in")
            << QStringList{"biān", "bian"} << "边\n（邊）\nbiān　ㄅㄧㄢˉ\n(1)\n物体的周围部分。\n郑码wym"
            << "" << QStringList{"前边", "后边"} << QStringList{}
            << "边【拼音】biān，bian【biān】\r\n⒈物体的周围部分。【bian】\r\n用于词语：前边、后边。";
        // The dash between Chinese words becomes ——, but the one before a cited title stays --.
        // The 又如 line loses its trailing semicolon and follows the examples of ⒈, and the lone
        // semicolon of (3) gives nothing.
        QTest::newRow("the detailed dictionary's dash and ASCII marks, English under the Chinese")
            << QStringList{"dà"}
            << "大\ndà\n(1)\n经常--加不大则表示不经常。如不大吃面;不大回家 [often]\n"
               "大,天大地大人亦大。--《说文》\n(2)\n又如大手术;大反攻(大规模反攻);\n(3)\n;"
            << "" << QStringList{} << QStringList{"dà: big; large"}
            << "大【拼音】dà【基本释义】【dà】\r\n⒈经常——加不大则表示不经常。如不大吃面；不大回家"
               "【详细释义】\r\ndà\r\n⒈经常——加不大则表示不经常。如不大吃面；不大回家\r\n"
               "大，天大地大人亦大。--《说文》\r\n又如大手术；大反攻(大规模反攻)【英文】\r\ndà: big; large";
        // Numbering skips the label, so the source's (2) and (3) become ⒈ and ⒉. The basic section
        // leaves 〈形〉 out, [动] has no sense after it, and nè has nothing but its label, so the
        // reading goes altogether.
        QTest::newRow("a part of speech heads its detailed senses, unnumbered; one without senses goes, "
                      "from the header too")
            << QStringList{"nuó", "nè"}
            << "那\nnuó\n(1)\n[形]\n(2)\n多 [many]\n(3)\n安闲的样子\n(4)\n[动]\n那\nnè\n(1)\n[代]"
            << "" << QStringList{} << QStringList{}
            << "那【拼音】nuó【基本释义】【nuó】\r\n⒈多\r\n⒉安闲的样子【详细释义】\r\nnuó\r\n〈形〉"
               "\r\n⒈多\r\n⒉安闲的样子";
        QTest::newRow("the detailed senses in the header's order of readings")
            << QStringList{"zhòng", "chóng"} << "重\nchóng\n(1)\n重复 [repeat]\n重\nzhòng\n(1)\n大 [big]"
            << "" << QStringList{} << QStringList{}
            << "重【拼音】zhòng，chóng【基本释义】【zhòng】\r\n⒈大【chóng】\r\n⒈重复【详细释义】\r\nzhòng\r\n⒈大"
               "\r\nchóng\r\n⒈重复";
    }
    void layoutOfTheSenses()
    {
        QFETCH(QStringList, readings);
        QFETCH(QString, more);
        QFETCH(QString, explanation);
        QFETCH(QStringList, bianWords);
        QFETCH(QStringList, english);
        QFETCH(QString, entry);
        // The character is found by the first letter of the row's first reading, "me" giving m and
        // so 么. A row with a new initial needs an entry here, and rows sharing an initial must
        // share the character.
        const QHash<QString, QString> characters = {{"m", "么"}, {"b", "边"}, {"d", "大"}, {"n", "那"}, {"z", "重"}};
        const QString ch = characters.value(readings.first().left(1));
        const QHash<QString, QStringList> wordsOf = {{"bian", bianWords}};
        QCOMPARE(layoutStructuredCharacter(ch, readings, parseCharacterSenses(ch, more),
                     parseCharacterExplanation(ch, explanation), {}, {}, english, wordsOf),
            entry);
    }

    void flattenedSensesRenumbered()
    {
        // ①细小。 repeats the first line once its number is off and is dropped, so 量词 moves up from
        // 3. to ⒊ without a gap. The example line takes no number.
        QCOMPARE(renumbered({"1.细小。", "又如百家姓", "2.姓", "①细小。", "3.量词"}),
            (QStringList{"⒈细小。", "又如百家姓", "⒉姓", "⒊量词"}));
    }

    void cutLinesOfTheDetailedSenses()
    {
        // The three are the lines ending in a comma, in an open 《 and in a bare dash. The comma
        // after ⒈哭 stands before the detailed section and the semicolon after the English heading,
        // so neither counts, and a line that merely lacks a full stop is not cut.
        QCOMPARE(cutDetailedLines("哭【拼音】kū【kū】\r\n⒈哭，【详细释义】\r\nkū\r\n⒈有声有泪\r\n则哭以厌之。--《汉书》"
                                  "\r\n又如哭先祖，\r\n见于《\r\n其声--【英文】\r\nkū: to cry;"),
            3);
        QCOMPARE(cutDetailedLines("哭【拼音】kū【kū】\r\n⒈哭，"), 0);
    }

    void headerReadings_data()
    {
        QTest::addColumn<QStringList>("standard");
        QTest::addColumn<QStringList>("entry");
        QTest::addColumn<QStringList>("confirmed");
        QTest::addColumn<QStringList>("current");
        QTest::addColumn<QStringList>("header");
        QTest::newRow("the standard's order, the neutral tone first where it is the commonest")
            << QStringList{"de", "dì", "dí"} << QStringList{"dí", "dì", "de"} << QStringList{} << QStringList{}
            << QStringList{"de", "dì", "dí"};
        // dài is not in the entry but stays because the current list has it; tài is not in the
        // standard and is added behind the standard's readings.
        QTest::newRow("a reading the standard lacks that a modern dictionary gives")
            << QStringList{"dà", "dài"} << QStringList{"tài", "dà"} << QStringList{"tài"} << QStringList{"dài", "tài"}
            << QStringList{"dà", "dài", "tài"};
        QTest::newRow("a historical reading only an old table confirms (大 tài)")
            << QStringList{"dà", "dài"} << QStringList{"tài", "dà"} << QStringList{"tài"} << QStringList{"dà", "dài"}
            << QStringList{"dà", "dài"};
        // With the current list empty, confirmation alone is enough for tài, while dài, which
        // neither the entry nor a table gives, goes.
        QTest::newRow("no modern table has the character: any table's reading counts") << QStringList{"dà",
            "dài"} << QStringList{"tài", "dà"} << QStringList{"tài"} << QStringList{} << QStringList{"dà", "tài"};
        QTest::newRow("a slip of the entry that nothing confirms")
            << QStringList{"bǎo"} << QStringList{"bā", "bǎo"} << QStringList{"bǎo"} << QStringList{}
            << QStringList{"bǎo"};
        // Confirmation does not save tuó: the current list is not empty and lacks it, and so does
        // the entry.
        QTest::newRow("a reading of the standard nothing else gives (他 tuó)")
            << QStringList{"tā", "tuó"} << QStringList{"tā"} << QStringList{"tā", "tuó"} << QStringList{"tā"}
            << QStringList{"tā"};
    }
    void headerReadings()
    {
        QFETCH(QStringList, standard);
        QFETCH(QStringList, entry);
        QFETCH(QStringList, confirmed);
        QFETCH(QStringList, current);
        QFETCH(QStringList, header);
        QCOMPARE(mirulan::data::headerReadings(standard, entry, confirmed, current), header);
    }
};

QTEST_APPLESS_MAIN(TestCharacterSenses)
#include "tst_charactersenses.moc"
