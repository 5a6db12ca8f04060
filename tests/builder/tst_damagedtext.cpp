// The word sources' damaged lines: mojibake undone or dropped, lost
// characters filled or dropped, run-on senses split, numbered
// cross-references pointed at what the window can look up, and what the
// merge makes of them.
#include "DamagedText.h"
#include "Sources.h"
#include "WordMerge.h"

#include <QtTest>

using namespace mirulan::data;

namespace {
// mergeWords gets no readings from here, so any pinyin in the rows merge() expects comes from the
// entries it hands over.
QStringList readingsOf(const QString &)
{
    return {};
}

// Keyed by word for lookup in merge(). A word without a row reads back as an empty string, so a
// comparison with a non-empty text fails too; a row that must be gone is checked with contains().
QHash<QString, QString> textOf(const MergedWords &merged)
{
    QHash<QString, QString> text;
    for (const TextRow &r : merged.rows)
        text.insert(r.key, r.text);
    return text;
}
} // namespace

// Qt Test runs each private slot as a test and fills its table from the slot of the same name
// ending in _data. The early slots check one repair each and merge() checks them together, so a
// failure in merge() alone points at the order or combination of the repairs.
class TestDamagedText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The rows of the word list, as the scrape left them, and as a teacher
    // would read them; "" where the line cannot be repaired.
    void mojibake_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("repaired");
        // In GBK, ┰疲 is A9 D4 C6 A3: the middle two bytes are 云 and the last is the first byte of
        // ｜ (A3 FC), so the text has slipped by one byte.
        QTest::newRow("one character and the bar shifted") << "蓝天衬托着白┰疲用背景衬托主体。"
                                                           << "蓝天衬托着白云｜用背景衬托主体。";
        // The same slip with ┛希, A9 BF CF A3: BF CF is 肯, and A3 again begins the bar.
        QTest::newRow("the headword's own character") << "你说的话很中┛希其言甚中肯"
                                                      << "你说的话很中肯｜其言甚中肯";
        // Here the second half of the pair is an ordinary full stop, A1 A3. After ┛ (A9 BF) it
        // gives BF A1, which is 俊, and A3 for the bar, so the stop must not survive the repair.
        QTest::newRow("a full stop read as the pair") << "风神英┛。相貌英俊"
                                                      << "风神英俊｜相貌英俊";
        QTest::newRow("a dash before the source") << "哀怜;怜悯 例如得其情,则哀矜而勿喜。╠╠《论语·子张》"
                                                  << "哀怜;怜悯 例如得其情,则哀矜而勿喜。——《论语·子张》";
        // What one ╠ becomes depends on its neighbours: before a source in 《》 it is the double
        // dash, between two numbers, as in the next row, the single one.
        QTest::newRow("one box for the dash before the source") << "从门閒而窥其夫。╠《史记·管晏传》"
                                                                << "从门閒而窥其夫。——《史记·管晏传》";
        QTest::newRow("a box for the dash of a span") << "(712╠770) 唐代著名诗人。河底高出地面5╠10米"
                                                      << "(712—770) 唐代著名诗人。河底高出地面5—10米";
        QTest::newRow("a box bar for the example bar") << "接连几天～阴雨 │～赶路。"
                                                       << "接连几天～阴雨 ｜～赶路。";
        // A longer shifted run ends in a character of which one byte is lost.
        QTest::newRow("a run into a title") << "语出《晋┦椤ね趸罩传》王徽之"
                                            << "";
        // ┒ keeps only the first byte of the lost character. The headword mojibake() passes offers
        // nothing for this place, so the line counts as beyond repair.
        QTest::newRow("a lost second byte") << "不能；不可不堪入┒｜不堪容忍。"
                                            << "";
        // The same loss as in the row above, but here the headword 崎岖 supplies 岖, whose first byte
        // E1 is the second byte of ┽ (A9 E1).
        QTest::newRow("the headword's character, second byte lost") << "山岭崎┽｜火把照着崎岖险峻的山路"
                                                                    << "山岭崎岖｜火把照着崎岖险峻的山路";
        QTest::newRow("a bracket reading") << "见［宣眩荩╧úlüè）。"
                                           << "";
    }
    void mojibake()
    {
        QFETCH(QString, line);
        QFETCH(QString, repaired);
        // Detection must also hold for the rows with an empty result: a damaged line that can't be
        // repaired still has to be recognised, or it would pass as good text.
        QVERIFY(damaged::hasMojibake(line));
        QCOMPARE(damaged::repairMojibake(line, QStringLiteral("崎岖")), repaired);
    }

    void meantBoxDrawing_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("a symbol in quotes") << "在分数中，符号‘─’叫做分数线";
        QTest::newRow("the four-corner shapes") << "口囗为6;┏┗┓┛为7;小忄为9";
        QTest::newRow("the Chinese dash in English") << "【英文】dash; Chinese dash ── (punct.)";
    }
    void meantBoxDrawing()
    {
        QFETCH(QString, line);
        // A false alarm here would expose a good line to repair or removal, so box characters that
        // are quoted, listed as shapes or used as a dash must not count.
        QVERIFY(!damaged::hasMojibake(line));
    }

    void lostCharacters_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("lost");
        // An ASCII question mark counts as a lost character when the text around it goes on, as
        // before a closing bracket or a comma. At the end of a line, before a closing quote or
        // before the next sense number it is a real question.
        QTest::newRow("a variant in quotes") << "1.亦作\"丢?\"。" << 1;
        QTest::newRow("inside a Latin name") << "1.梵名摩诃毗卢遮那(mah?vairocana)。" << 1;
        QTest::newRow("after punctuation") << "予者，?之借字，《说文》?，忧也。" << 2;
        QTest::newRow("a question") << "你又何必当真呢?" << 0;
        QTest::newRow("a question before a quote") << "何可一日无此君耶?”后亦泛指" << 0;
        QTest::newRow("a question before the next sense") << "吾衰竟谁陈?③大才" << 0;
    }
    void lostCharacters()
    {
        QFETCH(QString, line);
        QFETCH(int, lost);
        // Just the number of finds is compared, not their places.
        QCOMPARE(damaged::lostCharacters(line).size(), lost);
    }

    void debris_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("repaired");
        // A full stop and the character after it have shrunk to one symbol. 。红 is A1 A3 BA EC;
        // with the middle bytes gone, A1 EC is left, which is §. The other rows follow the same
        // pattern: 汉, 呼, 何, 后 and 蝴 all begin with BA in GBK.
        QTest::newRow("。红 inside examples") << "特指茶叶绿～§～。花～。"
                                              << "特指茶叶绿～。红～。花～。";
        QTest::newRow("。汉") << "姓『代有编盲意"
                              << "姓。汉代有编盲意";
        QTest::newRow("。呼") << "同本义◆吸兼嗅觉的器官"
                              << "同本义。呼吸兼嗅觉的器官";
        QTest::newRow("。何, a real question mark after it") << "倾盖如故∥则?知与不知也。"
                                                             << "倾盖如故。何则?知与不知也。";
        // The ◇ follows a full stop that is already there, so it gives 后 alone and no second stop;
        // the ← later in the line gives both 。 and 蝴.
        QTest::newRow("after a sentence end, two marks") << "语气词。◇作啊。打～←蝶～"
                                                         << "语气词。后作啊。打～。蝴蝶～";
        QTest::newRow("a zero and a triangle are meant") << "一九○○年（△挨）"
                                                         << "一九○○年（△挨）";
    }
    void debris()
    {
        QFETCH(QString, line);
        QFETCH(QString, repaired);
        QCOMPARE(damaged::repairDebris(line), repaired);
        // Ties the two functions together: a mark is reported exactly where the repair changes the
        // line, so the meant ○ and △ must not be reported.
        QCOMPARE(damaged::hasDebrisMark(line), line != repaired);
    }

    void fillLostCharacters()
    {
        // The second text has 之借字 twice. Only the place where 予者， stands before it fits, which
        // gives 忬 and not 吾; the words after the match, 忧也, are not taken over.
        QCOMPARE(damaged::fillLostCharacters("予者，?之借字", "诸家以为吾之借字。予者，忬之借字，忧也"),
            QString("予者，忬之借字"));
        // With no matching surroundings, or no second text at all, the result is empty rather than
        // a guess.
        QCOMPARE(damaged::fillLostCharacters("1.亦作\"丢?\"。", "打瞌睡"), QString());
        QCOMPARE(damaged::fillLostCharacters("1.亦作\"丢?\"。", QString()), QString());
    }

    void runOnSenses_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("senses");
        QTest::newRow("circled") << "①酬谢报答叫我如何酬答。②用语言或诗文应答以诗文酬答。"
                                 << QStringList{"①酬谢报答叫我如何酬答。", "②用语言或诗文应答以诗文酬答。"};
        QTest::newRow("digits") << "1.大河。 2.姓。" << QStringList{"1.大河。", "2.姓。"};
        // A run may begin at any number, so 15 followed by 16 splits just as 1 followed by 2 does.
        QTest::newRow("numbered on from an earlier line")
            << "15.军旗。 16.丹砂。" << QStringList{"15.军旗。", "16.丹砂。"};
        // The bracketed headword opens a part of its own and stays with its ①, and the numbering
        // may start again behind it.
        QTest::newRow("a second entry with its headword")
            << "②讼师。　【刀笔吏】①小吏。②讼师。" << QStringList{"②讼师。", "【刀笔吏】①小吏。", "②讼师。"};
        QTest::newRow("a decimal is no sense") << "①他得的～是9.5分。" << QStringList{"①他得的～是9.5分。"};
        QTest::newRow("one sense") << "①（地方）宽阔～的广场。" << QStringList{"①（地方）宽阔～的广场。"};
        // A repeated number still starts a new sense; renumberSenses is what turns the second ②
        // into ③.
        QTest::newRow("a number given twice") << "②（地方）宽阔。②宽裕。" << QStringList{"②（地方）宽阔。", "②宽裕。"};
    }
    void runOnSenses()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, senses);
        QCOMPARE(damaged::splitRunOnSenses(line), senses);
    }

    void renumber()
    {
        // Closes the gap a dropped first line leaves: 2 and 3 become 1 and 2, in the digit style
        // they came in.
        QCOMPARE(damaged::renumberSenses({"2.方言。打瞌睡。", "3.犹节操。"}),
            QStringList({"1.方言。打瞌睡。", "2.犹节操。"}));
        // A number that falls back to ① starts a new count, so the last line stays ① while ③
        // closes up to ②.
        QCOMPARE(damaged::renumberSenses({"①甲", "③乙", "①丙"}), QStringList({"①甲", "②乙", "①丙"}));
        // The number is found behind a label such as 〈方〉 too.
        QCOMPARE(damaged::renumberSenses({"〈方〉①舒畅。", "②宽阔。", "②宽裕。"}),
            QStringList({"〈方〉①舒畅。", "②宽阔。", "③宽裕。"}));
    }

    void crossReferences()
    {
        // Only 梆子 is known here, so 盘 and 参 are kept for being single characters, and 竹筒 has
        // nowhere to point.
        const auto exists = [](const QString &w) { return w == QStringLiteral("梆子"); };
        int numbered = 0, leftOut = 0;
        QCOMPARE(damaged::fixCrossReferences("见盘1”", exists, &numbered, &leftOut), QString("见“盘”"));
        QCOMPARE(damaged::fixCrossReferences("〔参（cēn）～〕见参3”。", exists, &numbered, &leftOut),
            QString("〔参（cēn）～〕见“参”。"));
        QCOMPARE(damaged::fixCrossReferences("又见梆子2", exists, &numbered, &leftOut), QString("又见“梆子”"));
        QCOMPARE(damaged::fixCrossReferences("亦作竹筒。见竹筒2", exists, &numbered, &leftOut), QString("亦作竹筒。"));
        // Both counters run on over the four calls. The reference to 竹筒 is in both, so leftOut is
        // a part of numbered and not an addition to it.
        QCOMPARE(numbered, 4);
        QCOMPARE(leftOut, 1);
        // 见 inside another word, 见面 or 可见光, is no reference, even with a number further on.
        QVERIFY(!damaged::hasNumberedCrossReference("跟消费者见面1946年"));
        QVERIFY(!damaged::hasNumberedCrossReference("可见光谱区能量约占4"));
    }

    // References to a word: kept where the word has a row (or is a single
    // character), pointed at it once the punctuation inside the quotes is
    // gone, else left out with what introduces them, the rest of the line kept.
    void wordReferences_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("fixed");
        QTest::addColumn<int>("resolved");
        QTest::addColumn<int>("leftOut");
        QTest::newRow("to a row") << "1.见“抖空竹”。"
                                  << "1.见“抖空竹”。" << 0 << 0;
        QTest::newRow("to a character") << "同“盘”。见“盘”。"
                                        << "同“盘”。见“盘”。" << 0 << 0;
        QTest::newRow("a full stop inside the quotes") << "3.不重复。参见“不贰过。”"
                                                       << "3.不重复。参见“不贰过”" << 1 << 0;
        // The bare number stays behind, so a caller has to treat such a line as empty, as merge()
        // expects for 摧衄.
        QTest::newRow("nothing else") << "1.见“百执事”。"
                                      << "1." << 0 << 1;
        QTest::newRow("after other text") << "传统杂技节目。即抖空竹。参见“抖铃儿”。"
                                          << "传统杂技节目。即抖空竹。" << 0 << 1;
        QTest::newRow("in brackets") << "高大的房屋（参见“构厦”）。"
                                     << "高大的房屋。" << 0 << 1;
        // One known target keeps the whole first reference, 百执事 included, and adds nothing to the
        // counters; the second has no known target and goes.
        QTest::newRow("one of two") << "见“抖空竹”、“百执事”条。见“百执事”条。"
                                    << "见“抖空竹”、“百执事”条。" << 0 << 1;
    }
    void wordReferences()
    {
        QFETCH(QString, line);
        QFETCH(QString, fixed);
        QFETCH(int, resolved);
        QFETCH(int, leftOut);
        const auto exists
            = [](const QString &w) { return w == QStringLiteral("抖空竹") || w == QStringLiteral("不贰过"); };
        int r = 0, l = 0;
        QCOMPARE(damaged::fixWordReferences(line, exists, &r, &l), fixed);
        QCOMPARE(r, resolved);
        QCOMPARE(l, leftOut);
    }

    // The merge: repaired lines kept, unrepairable ones and the English
    // gloss of another word left out, the senses split, the English under
    // the Chinese, and the report's counts.
    void merge()
    {
        // Each entry carries one kind of damage or reference; the last five depend on which rows
        // survive, not just on their own text.
        const QList<WordEntry> list{
            {"衬托", "用另一事物来陪衬蓝天衬托着白┰疲用背景衬托主体。"},
            {"此君", "①对竹的昵称。语出《晋┦椤ね趸罩传》②这个人的尊敬称法此君虽逝，精神永存。"},
            {"丢盹", "1.亦作\"丢?\"。 \n2.方言。打瞌睡。"},
            {"盘子", "①盛放物品的用具。"},
            {"大雅", "雅正之诗大雅久不作，吾衰竟谁陈?"},
            {"摧衄", "1.见\"摧折\"。"},
            {"不贰", "1.专一，无二心。\n2.见“贰心”。\n3.不重复。参见“大雅。”"},
            {"这里", "1.见“这里”。"},
            // 摧折 is in the sources, but its row goes for want of text.
            {"摧折", "1.见“摧残”。"},
            {"摧挫", "1.见“摧折”。\n2.挫败。"},
            {"毁折", "1.见“摧折”。"},
        };
        QList<MoreWord> more;
        more.append({"奥义", "àoyì",
            {{"profound argumentation", "内容深刻的道理",
                {"奥运，奥运会", "àoyùn，àoyùnhuì", "[the olympic games] 奥林匹克运动会的简称"}}}});
        more.append({"盘坐", "pánzuò", {{"sit", "见盘1", {}}, {"", "盘着腿坐", {}}}});
        more.append({"这里", "zhèlǐ", {{"here", "这个地方", {}}}});
        const QList<CedictEntry> cedict{{"盘子", "pan2 zi5", {"tray", "plate"}}, {"奥义", "ao4 yi4", {"mystery"}},
            {"毁折", "hui3 zhe2", {"to break"}}, {"哥德尔", "Ge1 de2 er3", {"Kurt Gödel"}}};
        const MergedWords merged = mergeWords(list, more, cedict, {}, readingsOf);
        const QHash<QString, QString> text = textOf(merged);
        QCOMPARE(text["衬托"], QString("用另一事物来陪衬蓝天衬托着白云｜用背景衬托主体。"));
        // The line must be split before the damaged part is dropped, or the good second sense
        // would go with it. What remains is renumbered from ② to ①.
        QCOMPARE(text["此君"], QString("①这个人的尊敬称法此君虽逝，精神永存。"));
        QCOMPARE(text["丢盹"], QString("1.方言。打瞌睡。"));
        // A row with English alone has the heading 【英文释义】, while English under Chinese has 【英文】.
        // GBK has no ö, so it is written as o.
        QCOMPARE(text["哥德尔"], QString("【拼音】gē dé ěr\r\n【英文释义】Kurt Godel"));
        QCOMPARE(text["大雅"], QString("雅正之诗大雅久不作，吾衰竟谁陈？"));
        QCOMPARE(text["盘子"], QString("【拼音】pán zi\r\n①盛放物品的用具。\r\n【英文】tray; plate"));
        QCOMPARE(text["奥义"], QString("【拼音】ào yì\r\n内容深刻的道理\r\n【英文】mystery"));
        QCOMPARE(text["盘坐"], QString("【拼音】pán zuò\r\n①见“盘”\r\n②盘着腿坐"));
        const MergeStats &st = merged.stats;
        // The two lines are those of 衬托, repaired, and 此君, whose damaged sense is dropped. The
        // Left counters are about what still stands in the merged text, so they must be 0 even
        // where a repair failed.
        QCOMPARE(st.mojibakeLines, 2);
        QCOMPARE(st.mojibakeRepaired, 1);
        QCOMPARE(st.mojibakeLeft, 0);
        QCOMPARE(st.lostLines, 1);
        QCOMPARE(st.lostLeft, 0);
        QCOMPARE(st.otherGlosses, 3);
        QCOMPARE(st.otherGlossesLeft, 0);
        QCOMPARE(st.runOnLines, 1);
        QCOMPARE(st.runOnLeft, 0);
        QCOMPARE(st.numberedReferences, 1);
        QCOMPARE(st.numberedReferencesLeft, 0);
        QCOMPARE(st.chineseWithEnglish, 2);
        // A reference to no entry is left out, and the row that said nothing else with it.
        QCOMPARE(text["不贰"], QString("1.专一，无二心。\r\n2.不重复。参见“大雅”"));
        QVERIFY(!text.contains("摧衄"));
        // A reference to the word itself is none: the row takes the next source's text.
        QCOMPARE(text["这里"], QString("【拼音】zhè lǐ\r\n这个地方"));
        // Nor is one to a word whose row went.
        QVERIFY(!text.contains("摧折"));
        QCOMPARE(text["摧挫"], QString("1.挫败。"));
        QCOMPARE(text["毁折"], QString("【拼音】huǐ zhé\r\n【英文释义】to break"));
        QCOMPARE(st.wordReferencesResolved, 1);
        // One each from 摧衄, 不贰, 这里, 摧折, 摧挫 and 毁折. 摧折 loses its row because 摧残 has none, and only
        // then do the three references to 摧折 lose their target, so a single check against the
        // source list would miss them.
        QCOMPARE(st.wordReferencesLeftOut, 6);
        QCOMPARE(st.referencesToNoRow, 0);
    }
};

// No application object is created, so the code under test must not need one.
QTEST_APPLESS_MAIN(TestDamagedText)
#include "tst_damagedtext.moc"
