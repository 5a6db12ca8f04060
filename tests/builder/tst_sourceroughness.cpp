// How the builder copes with the sources' roughness.
#include "DictionaryContent.h"
#include "MisassignedRows.h"
#include "Readings.h"
#include "Sources.h"
#include "TextCleanup.h"
#include "WordMerge.h"
#include "ZiText.h"

#include <QtTest>

using namespace mirulan::data;

// Runs short samples of rough dictionary text through the builder's cleaning, parsing and layout
// functions and compares the results with exact expected values. Where a slot has a twin ending in
// _data, the twin fills a table and Qt Test runs the slot once per row, so the column names and
// types in QFETCH must match those in addColumn. The class has no fields and every slot builds its
// own input, so the slots do not depend on their order. Character entries take two steps, parsing
// into blocks by reading and then layout, and the finished text is also held against the
// broken-text check.
class TestSourceRoughness : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void quotes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cleaned");
        QTest::newRow("lost opening quote") << "同啊”。表示"
                                            << "同啊。表示";
        QTest::newRow("matched pair kept") << "叫“中国”。"
                                           << "叫“中国”。";
        // Straight quotes carry no direction, so their order decides it: the first becomes “ and
        // the second ”.
        QTest::newRow("ascii pair") << "见\"阿\"。"
                                    << "见“阿”。";
        // Of three straight quotes the first two make a pair; the third has no partner left and
        // goes.
        QTest::newRow("odd ascii quote dropped") << "亦作\"阿\"和\""
                                                 << "亦作“阿”和";
        // Pairing ends with the line: the ” on the second line finds no opener there and is
        // removed, while the “ on the first line stays.
        QTest::newRow("quote open across lines does not match") << "“甲\n乙”"
                                                                << "“甲\n乙";
    }
    void quotes()
    {
        QFETCH(QString, text);
        QFETCH(QString, cleaned);
        QCOMPARE(cleanup::quotes(text), cleaned);
    }

    void lostCharacters_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("lost");
        QTest::newRow("single letter") << "发j" << true;
        QTest::newRow("letter inside") << "蝉腹j肠" << true;
        // Letters mixed with a digit count as a lost character here, whereas the two plain letters
        // of 卡拉ok below do not.
        QTest::newRow("hex code") << "斗fda6" << true;
        QTest::newRow("at sign") << "膚@病" << true;
        // The question mark stands in brackets as part of a date, so it must not cost the word its
        // row.
        QTest::newRow("unknown year") << "董卓(?-192)" << false;
        QTest::newRow("reading in brackets") << "闯将(-ｊｉàｎｇ)" << false;
        QTest::newRow("loan word") << "卡拉ok" << false;
        QTest::newRow("plain word") << "中国" << false;
    }
    void lostCharacters()
    {
        QFETCH(QString, word);
        QFETCH(bool, lost);
        QCOMPARE(cleanup::hasLostCharacter(word), lost);
    }

    void wordRows()
    {
        // The reading callback returns nothing, so the expected texts have no 【拼音】 line. Keys are
        // cleaned too: the spaces around 丙 and the stray quote in 左”派 disappear.
        const MergedWords merged = mergeWords({{"甲", "1.一。"}, {"乙", ""}, {"甲", "2.二。"}, {"甲", "1.一。"},
                                                  {"  丙 ", "三\n\n 四 "}, {"丁q", "五"}, {"左”派", "派别"}},
            {}, {}, {}, [](const QString &) { return QStringList(); });
        const QList<TextRow> &rows = merged.rows;
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].key, QStringLiteral("甲"));
        QCOMPARE(rows[0].text, QStringLiteral("1.一。\r\n2.二。"));
        QCOMPARE(rows[1].key, QStringLiteral("丙"));
        QCOMPARE(rows[1].text, QStringLiteral("三\r\n四"));
        QCOMPARE(rows[2].key, QStringLiteral("左派"));
        // Both later rows of 甲 count, the one whose text was appended and the one that repeated
        // known text. With three rows kept and two dropped, that accounts for all seven inputs.
        QCOMPARE(merged.stats.duplicates, 2);
        QCOMPARE(merged.stats.dropped, 2); // no explanation, a lost character
    }

    void characterExplanation_data()
    {
        QTest::addColumn<QString>("ch");
        QTest::addColumn<QString>("explanation");
        QTest::addColumn<QStringList>("readings");
        QTest::addColumn<QString>("laidOut");
        // The text names no reading, so the parsed list is empty and the block is headed by the
        // reading the test supplies.
        QTest::newRow("opens with its character")
            << "嗄"
            << "嗄〈叹〉\n\n 同啊”。" << QStringList() << "嗄【拼音】á【á】\r\n〈叹〉\r\n同啊。";
        // The line with 中 alone opens no block; 中 followed by pinyin does. ⒉ has no text after it
        // and leaves no trace.
        QTest::newRow("readings open blocks, bare numbers dropped")
            << "中"
            << "中 \n\n 中zhōng\n\n ⒈里。\n\n ⒉\n\n 中zhòng ⒈正对。" << QStringList{"zhōng", "zhòng"}
            << "中【拼音】zhōng，zhòng【zhōng】\r\n⒈里。【zhòng】\r\n⒈正对。";
        // The bracketed form between character and reading is skipped, the script ɡ becomes a
        // plain g, and senses written on one line get a line each.
        QTest::newRow("traditional form in brackets, numbered senses")
            << "鲧"
            << "鲧（鮬）ɡǔn 1.大鱼。 2.人名。" << QStringList{"gǔn"} << "鲧【拼音】gǔn【gǔn】\r\n1.大鱼。\r\n2.人名。";
        // The second line also starts with 中, but no pinyin follows, so it is text and not a new
        // block.
        QTest::newRow("a quotation that begins with the character keeps it")
            << "中"
            << "中zhōng\n中山峨冠。" << QStringList{"zhōng"} << "中【拼音】zhōng【zhōng】\r\n中山峨冠。";
        // A quoted word after 见 becomes a 【】 reference, and the line break before a 【】 heading is
        // dropped.
        QTest::newRow("references and headings of the source")
            << "阿"
            << "阿ē\n①见\"阿谀\"。\n【阿谀】迎合。" << QStringList{"ē"}
            << "阿【拼音】ē【ē】\r\n①见【阿谀】。【阿谀】迎合。";
        // The source puts the detailed part first; the layout moves it behind the block with the
        // reading and gives both parts a title. The quotation ending in an open 《 goes as a whole
        // line, as do the lines holding only sense numbers.
        QTest::newRow("detailed senses after the basic ones, broken quotations and empty numbers gone")
            << "国"
            << "国 \n\n (会意)\n\n 国,邦也。--《说文》\n\n 九国之师。--汉·贾谊《\n\n 国guó\n\n ⒈国家。\n\n ⒍\n\n ⒎ ⒏"
            << QStringList{"guó"}
            << "国【拼音】guó【基本释义】【guó】\r\n⒈国家。【详细释义】\r\n(会意)\r\n国,邦也。--《说文》";
        // Three ways to open a block: the character directly before the reading, a variant after 、
        // in between, and a dot before a neutral syllable, which is not kept in the reading.
        QTest::newRow("a variant before the reading, the neutral tone's dot")
            << "吗"
            << "吗má〈方〉什么\n吗、么ma\n⒈助词。\n吗 ·de放在后面" << QStringList{"má", "ma", "de"}
            << "吗【拼音】má，ma，de【má】\r\n〈方〉什么【ma】\r\n⒈助词。【de】\r\n放在后面";
        // The expected text has a space between 见 and the line break, and 甲 stays on its own line.
        QTest::newRow("a line ending in 见 is not joined")
            << "乙"
            << "乙yǐ\n又见\n甲" << QStringList{"yǐ"} << "乙【拼音】yǐ【yǐ】\r\n又见 \r\n甲";
    }
    void characterExplanation()
    {
        QFETCH(QString, ch);
        QFETCH(QString, explanation);
        QFETCH(QStringList, readings);
        QFETCH(QString, laidOut);
        const ZiParsed parsed = parseCharacterExplanation(ch, explanation);
        QCOMPARE(parsed.readings, readings);
        // Layout takes the readings to show separately from the parsed ones, so an entry without
        // any still needs one from the caller.
        const QStringList shownReadings = readings.isEmpty() ? QStringList{"á"} : readings;
        QCOMPARE(layoutCharacter(ch, shownReadings, parsed, {}), laidOut);
        // At this point the layout equals the expected text, so this ties the two functions
        // together: no row may expect a layout that the broken-text check would reject.
        QVERIFY(!hasBrokenText(laidOut));
    }

    void sectionsOfAnEntry()
    {
        // The text covers only fā while the header lists fā and fà: the header shows both, but
        // only fā gets a block.
        const ZiParsed parsed = parseCharacterExplanation("发", "发fā\n⒈长出。");
        QCOMPARE(layoutCharacter("发", {"fā", "fà"}, parsed, {"發", "髮"}, {"发展", "发现"}),
            QStringLiteral("发【拼音】fā，fà【繁体】發 髮【fā】\r\n⒈长出。【相关词语】发展　发现"));
    }

    void brokenText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("broken");
        QTest::newRow("whole") << "国【guó】\r\n国,邦也。--《说文》" << false;
        QTest::newRow("unclosed title") << "国【guó】\r\n九国之师。--汉·贾谊《" << true;
        QTest::newRow("quotation ends in its dash") << "诞\r\n非诞说矣。--" << true;
        QTest::newRow("unclosed quotation mark") << "甲\r\n叫做“甲" << true;
        QTest::newRow("empty sense numbers") << "学【xué】\r\n⒍ ⒎ ⒏" << true;
        QTest::newRow("a sense number with its text") << "学【xué】\r\n⒍指学科" << false;
    }
    void brokenText()
    {
        QFETCH(QString, text);
        QFETCH(bool, broken);
        QCOMPARE(hasBrokenText(text), broken);
    }

    void moreTail()
    {
        XinhuaCharacter c;
        // The tail repeats strokes, radical and order for both readings; the record holds them
        // once. The order string has 13 digits, one for each stroke.
        parseMoreTail(
            "嗄1\nshà\n笔画数13，部首口，笔顺编号2511325111354\n嗄2\ná\n笔画数13，部首口，笔顺编号2511325111354", c);
        QCOMPARE(c.moreStrokes, 13);
        QCOMPARE(c.moreRadical, QStringLiteral("口"));
        QCOMPARE(c.moreStrokeOrder, QStringLiteral("2511325111354"));
        XinhuaCharacter none;
        parseMoreTail("没有笔画", none);
        QCOMPARE(none.moreStrokes, 0);
    }

    void unihanLines()
    {
        std::map<char32_t, UnihanCharacter> all;
        // Lines for the same code point fill different fields of one record. The samples include a
        // comment, a CRLF ending and a line without the expected fields, which must add no record.
        parseUnihanLines("# comment\n"
                         "U+548C\tkMandarin\thé\r\n"
                         "U+548C\tkHanyuPinlu\thé(9513) huo(38) hè(9)\n"
                         "U+548C\tkXHC1983\t0473.040:hé 0475.020:hè\n"
                         "U+7EA2\tkRSUnicode\t120'.3\n"
                         "U+7EA2\tkTotalStrokes\t6 9\n"
                         "U+7D05\tkSimplifiedVariant\tU+7EA2<kLau\n"
                         "U+53D1\tkTraditionalVariant\tU+767C U+9AEE\n"
                         "U+4E00\tkDefinition\tone; a, an; alone\n"
                         "broken line\n",
            all);
        QCOMPARE(all[0x548C].mandarin, QStringList{"hé"});
        // The frequency in brackets is cut off and the order kept; in the next field the position
        // before the colon goes instead.
        QCOMPARE(all[0x548C].pinlu, (QStringList{"hé", "huo", "hè"}));
        QCOMPARE(all[0x548C].xhc, (QStringList{"hé", "hè"}));
        // In 120'.3 the number before the dot is the radical, the apostrophe sets the simplified
        // flag, and 3 is the residual stroke count.
        QCOMPARE(all[0x7EA2].radicalNumber, 120);
        QVERIFY(all[0x7EA2].simplifiedRadical);
        QCOMPARE(all[0x7EA2].residualStrokes, 3);
        // The line gives 6 and 9; the first value is taken.
        QCOMPARE(all[0x7EA2].totalStrokes, 6);
        // The source tag after < is cut before U+7EA2 is turned into its character.
        QCOMPARE(all[0x7D05].simplifiedVariant, QStringLiteral("红"));
        // Every traditional form; the heading shows them all, never the character itself.
        QCOMPARE(all[0x53D1].traditionalVariants, (QStringList{"發", "髮"}));
        QCOMPARE(traditionalForms("发", all[0x53D1]), (QStringList{"發", "髮"}));
        UnihanCharacter own;
        own.traditionalVariants = {"干", "乾", "幹"};
        QCOMPARE(traditionalForms("干", own), (QStringList{"乾", "幹"}));
        QVERIFY(traditionalForms("中", all[0x4E2D]).isEmpty());
        QCOMPARE(all[0x4E00].definition, QStringLiteral("one; a, an; alone"));
        // The lines above fill five records; the sixth is the empty one that all[0x4E2D] inserted
        // in the check on 中. Moving or removing that check changes this number.
        QCOMPARE(all.size(), size_t(6));
    }

    void lexicon()
    {
        // Only the line marked = gives a synonym group, not those marked # or @. Antonyms are
        // split at either kind of double dash; a line without one, and a pair of identical words,
        // are skipped.
        const LexiconSource lex
            = parseLexicon("Aa01A01= 人 士\nAa01A02# 甲 乙\nAa01A03@ 独\n\n", "前——后\n死──活\n坏行\n同——同\n");
        QCOMPARE(lex.synonymGroups, QList<QStringList>{(QStringList{"人", "士"})});
        QCOMPARE(lex.antonyms.size(), 2);
        QCOMPARE(lex.antonyms[1].first, QStringLiteral("死"));
        QCOMPARE(lex.antonyms[1].second, QStringLiteral("活"));
    }

    void readings_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("numbered");
        QTest::addColumn<QString>("normalized");
        QTest::newRow("script g") << "ɡǔn" << false << "gǔn";
        QTest::newRow("upper case") << "Zhōng" << false << "zhōng";
        QTest::newRow("umlaut") << "lǜ" << false << "lǜ";
        // Two tone marks mean two syllables, so the result is empty, the sign that a reading is
        // refused.
        QTest::newRow("two marks") << "hǎilǐ" << false << "";
        QTest::newRow("not a syllable") << "xyz" << false << "";
        QTest::newRow("numbered") << "zhong1" << true << "zhōng";
        // v stands for ü, and tone 4 goes on the e: lve4 becomes lüè.
        QTest::newRow("numbered v") << "lve4" << true << "lüè";
        QTest::newRow("numbered neutral") << "ma5" << true << "ma";
        QTest::newRow("numbered bad") << "zzz1" << true << "";
    }
    void readings()
    {
        QFETCH(QString, text);
        QFETCH(bool, numbered);
        QFETCH(QString, normalized);
        QCOMPARE(numbered ? readings::fromNumbered(text) : readings::normalizeMarked(text), normalized);
    }

    void misassignedRows_data()
    {
        QTest::addColumn<QStringList>("rows"); // character:reading
        QTest::addColumn<QStringList>("kept");
        // Unihan knows 駆 qū, 桛 nothing, 裞 shuì.
        QTest::newRow("a second row's reading confirmed: the other goes")
            << QStringList{"駆:ài", "駆:qū"} << QStringList{"駆:qū"};
        QTest::newRow("the confirmed row first") << QStringList{"裞:shuì", "裞:ā"} << QStringList{"裞:shuì"};
        QTest::newRow("an only row stays, confirmed or not") << QStringList{"駆:ài"} << QStringList{"駆:ài"};
        QTest::newRow("no row confirmed: all stay") << QStringList{"桛:ā", "桛:kāsè"} << QStringList{"桛:ā", "桛:kāsè"};
        // Comparison falls back to the syllable without its tone: qu matches qū, so the ài row
        // goes.
        QTest::newRow("a lost tone mark still confirms the syllable")
            << QStringList{"駆:qu", "駆:ài"} << QStringList{"駆:qu"};
        QTest::newRow("other characters keep their places")
            << QStringList{"桛:ā", "駆:ài", "裞:shuì", "駆:qū"} << QStringList{"桛:ā", "裞:shuì", "駆:qū"};
    }
    void misassignedRows()
    {
        QFETCH(QStringList, rows);
        QFETCH(QStringList, kept);
        std::map<char32_t, UnihanCharacter> unihan;
        // The two characters get their readings through different fields, so the rows also show
        // that either field can confirm a reading.
        unihan[U'駆'].mandarin = QStringList{QStringLiteral("qū")};
        unihan[U'裞'].xhc = QStringList{QStringLiteral("shuì")};
        QList<XinhuaCharacter> source;
        for (const QString &r : rows) {
            XinhuaCharacter c;
            c.ch = r.section(QLatin1Char(':'), 0, 0);
            c.pinyin = r.section(QLatin1Char(':'), 1);
            source.append(c);
        }
        // The list is changed in place and the number of removed rows returned; both are checked
        // against the same expected list.
        const int dropped = dropMisassignedRows(source, unihan);
        QStringList result;
        for (const XinhuaCharacter &c : source)
            result << c.ch + QLatin1Char(':') + c.pinyin;
        QCOMPARE(result, kept);
        QCOMPARE(dropped, int(rows.size() - kept.size()));
    }

    void strokeLetters_data()
    {
        QTest::addColumn<QString>("letters");
        QTest::addColumn<bool>("rime");
        QTest::addColumn<QString>("digits");
        // 横 and 提 1, 竖 and 竖钩 2, 撇 3, 点 and 捺 4, turning strokes 5.
        QTest::newRow("水 mainland") << "gesl" << false << "2534";
        QTest::newRow("字 mainland") << "kdeegj" << false << "445521";
        QTest::newRow("rime") << "hspnz" << true << "12345";
        // One unknown letter empties the whole result: h alone would give 1, but a partial stroke
        // order is not returned.
        QTest::newRow("rime unknown letter") << "hx" << true << "";
        QTest::newRow("cnchar unknown") << "j1" << false << "";
    }
    void strokeLetters()
    {
        QFETCH(QString, letters);
        QFETCH(bool, rime);
        QFETCH(QString, digits);
        // The two letter sets need their own tables, since a letter can differ between them: s is
        // 3 in gesl but 2 in hspnz.
        QCOMPARE(rime ? rimeStrokeDigits(letters) : cncharStrokeDigits(letters), digits);
    }
};

QTEST_GUILESS_MAIN(TestSourceRoughness)
#include "tst_sourceroughness.moc"
