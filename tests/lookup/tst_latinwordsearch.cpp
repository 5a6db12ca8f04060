/*
 * Checks how Latin letters typed into the word search are understood as pinyin or English, and
 * which words they lead to. parseLatinInput() turns the input into a key of plain letters with
 * breaks and tones by position, and an English term; readingFits() holds such a result against one
 * reading; WordSearch::find() does the whole search on a database. The first two are tested from
 * tables alone, the last on an IndexedDictionary, where words found through the indexes come
 * before those found by the match mode. Two further tests cover the way back to an ordinary
 * search, when the indexes give nothing and when the database has none.
 */
#include "DatabaseWriter.h"
#include "LatinWordSearch.h"
#include "Messages.h"
#include "TestSupport.h"
#include "WordIndexes.h"
#include "WordSearch.h"

#include <QTest>

using namespace mirulan;

// Lets LatinInput be a column of test data. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(LatinInput)

namespace {

using Tones = QList<LatinInput::Tone>;

// Positions count letters in the key, from 0. A break stands before the letter at its position, so
// zhong guo has one at 5; a tone is a pair of letter position and tone number.
LatinInput pinyin(const QString &key, QList<int> breaks = {}, Tones tones = {}, const QString &english = {})
{
    return {key, breaks, tones, english};
}

// A small dictionary with its indexes: 西安 and 先 share the letters xian,
// 绿色 has a ü, 中国 a lesser namesake, and 学校/学院 an English gloss.
struct IndexedDictionary {
    // path is built from dir, which works because dir is declared before it and so initialised
    // first.
    IndexedDictionary() : path(dir.path() + "data.db")
    {
        // 西安 is stored before 先 and 学院 before 学校, the reverse of what the searches expect, so the
        // order of results has to come from the counts. 众过 shares its letters with 中国 and differs
        // in tones.
        const QStringList words = {"学院", "中国", "西安", "先", "学校", "绿色", "众过", "中", "中心", "卡拉ok", "好"};
        // Readings by character, needed for words such as 西安 that have no dictionary entry below.
        // 卡拉ok has no reading here, so only the match mode can find it.
        const QHash<QString, QString> main = {{"学", "xué"}, {"院", "yuàn"}, {"中", "zhōng"}, {"国", "guó"},
            {"西", "xī"}, {"安", "ān"}, {"先", "xiān"}, {"校", "xiào"}, {"绿", "lǜ"}, {"色", "sè"}, {"众", "zhòng"},
            {"过", "guò"}, {"心", "xīn"}};
        // 学校 and 学院 share the gloss school, and 好 has OK, which sets it against the letters in
        // 卡拉ok. The ü of 绿色 is written "u:" here.
        const QList<data::CedictEntry> cedict
            = {{"学校", "xue2 xiao4", {"school"}}, {"学院", "xue2 yuan4", {"college", "school"}},
                {"中国", "Zhong1 guo2", {"China"}}, {"绿色", "lu:4 se4", {"green"}}, {"好", "hao3", {"good", "OK"}}};
        const QHash<QString, qint64> counts = {{"中国", 900}, {"西安", 50}, {"先", 80}, {"学校", 300}, {"学院", 100}};
        // For a character without a reading the lambda returns an empty string, the default of
        // QHash::value().
        const data::WordIndexes indexes(
            words, {}, [&](const QString &ch) { return main.value(ch); }, cedict, counts);
        // Words first, then the indexes over them, then finish(). The tests open the file only
        // after all three.
        data::DatabaseWriter writer(path, databasePassword());
        for (const QString &w : words)
            writer.addCi(w, w + "的解释");
        writer.addWordIndexes(indexes);
        writer.finish();
    }
    test::ProgramDirFixture dir;
    QString path;
};

} // namespace

class TestLatinWordSearch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parsing_data();
    void parsing();
    void readingFits_data();
    void readingFits();
    void wordWindowFinds_data();
    void wordWindowFinds();
    void nothingFoundFallsBackToTheMode();
    void databaseWithoutIndexes();
};

void TestLatinWordSearch::parsing_data()
{
    QTest::addColumn<QString>("input");
    // Tells only whether the input counts as Latin. It can be true while nothing was understood,
    // as in the nonsense rows below.
    QTest::addColumn<bool>("latin");
    QTest::addColumn<LatinInput>("expected");
    QTest::newRow("joined") << "zhongguo" << true << pinyin("zhongguo", {}, {}, "zhongguo");
    QTest::newRow("capitals") << "ZhongGuo" << true << pinyin("zhongguo", {}, {}, "zhongguo");
    // The space leaves the key and becomes a break, but stays in the English term, where it parts
    // two words.
    QTest::newRow("spaced") << "zhong guo" << true << pinyin("zhongguo", {5}, {}, "zhong guo");
    QTest::newRow("spaces at the ends say nothing")
        << " zhong  guo " << true << pinyin("zhongguo", {5}, {}, "zhong guo");
    // A digit gives its tone to the letter before it, g at 4 and o at 7, and also ends the
    // syllable, hence the break at 5. None is noted at the very end, and with digits there is no
    // English term.
    QTest::newRow("tone digits") << "zhong1guo2" << true << pinyin("zhongguo", {5}, {{4, 1}, {7, 2}});
    // Both spellings come out as tone 5, so later comparisons need to know only one.
    QTest::newRow("neutral tone as 0 or 5") << "ma0ma5" << true << pinyin("mama", {2}, {{1, 5}, {3, 5}});
    // A mark sits on its vowel, o at 2 and o at 7, and unlike a digit it says nothing about where
    // the syllable ends.
    QTest::newRow("tone marks") << "zhōngguó" << true << pinyin("zhongguo", {}, {{2, 1}, {7, 2}});
    QTest::newRow("initials") << "zg" << true << pinyin("zg", {}, {}, "zg");
    QTest::newRow("one syllable") << "xian" << true << pinyin("xian", {}, {}, "xian");
    QTest::newRow("two syllables") << "xi an" << true << pinyin("xian", {2}, {}, "xi an");
    // The apostrophe breaks like a space and turns into one in the English term.
    QTest::newRow("apostrophe") << "xi'an" << true << pinyin("xian", {2}, {}, "xi an");
    QTest::newRow("v for u-umlaut") << "lvse" << true << pinyin("lvse", {}, {}, "lvse");
    // The key writes ü as v, so both spellings meet there, but a typed ü rules out English.
    QTest::newRow("u-umlaut") << "lüse" << true << pinyin("lvse");
    QTest::newRow("u-umlaut with a tone") << "lǜsè" << true << pinyin("lvse", {}, {{1, 4}, {3, 4}});
    QTest::newRow("english") << "School" << true << pinyin("school", {}, {}, "school");
    // Nothing is checked against real syllables at this stage; the key is just the letters put
    // together.
    QTest::newRow("english words") << "to study" << true << pinyin("tostudy", {2}, {}, "to study");
    // Nonsense: no pinyin, no English, nothing to search by either.
    QTest::newRow("punctuation") << "zh!ng@guo" << true << LatinInput{};
    QTest::newRow("tone digit 6") << "zhong6" << true << LatinInput{};
    QTest::newRow("digit first") << "1zhong" << true << LatinInput{};
    // Not Latin: searched as the modes say.
    QTest::newRow("chinese") << "中国" << false << LatinInput{};
    // One Chinese character is enough to make the input not Latin, and digits or spaces need at
    // least one letter beside them.
    QTest::newRow("mixed") << "中guo" << false << LatinInput{};
    QTest::newRow("digits alone") << "123" << false << LatinInput{};
    QTest::newRow("spaces alone") << "  " << false << LatinInput{};
    QTest::newRow("empty") << "" << false << LatinInput{};
}

void TestLatinWordSearch::parsing()
{
    QFETCH(QString, input);
    QFETCH(bool, latin);
    QFETCH(LatinInput, expected);
    QCOMPARE(isLatinInput(input), latin);
    const LatinInput parsed = parseLatinInput(input);
    // Compared field by field, so that a failure shows which part went wrong.
    QCOMPARE(parsed.pinyinKey, expected.pinyinKey);
    QCOMPARE(parsed.breaks, expected.breaks);
    QCOMPARE(parsed.tones, expected.tones);
    QCOMPARE(parsed.englishTerm, expected.englishTerm);
}

void TestLatinWordSearch::readingFits_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("reading");
    QTest::addColumn<bool>("fits");
    QTest::newRow("no breaks: one syllable") << "xian"
                                             << "xian1" << true;
    // Without a break in the input the borders are left open, so the same letters fit one syllable
    // or two.
    QTest::newRow("no breaks: two syllables") << "xian"
                                              << "xi1 an1" << true;
    QTest::newRow("break where the reading has one") << "xi an"
                                                     << "xi1 an1" << true;
    // A break in the input is a demand: the reading must have a border after the same two letters.
    QTest::newRow("break where the reading has none") << "xi an"
                                                      << "xian1" << false;
    QTest::newRow("tones agree") << "zhong1guo2"
                                 << "zhong1 guo2" << true;
    QTest::newRow("a tone differs") << "zhong4guo2"
                                    << "zhong1 guo2" << false;
    // A syllable typed without a tone fits any tone, here the 2 of guo2.
    QTest::newRow("one tone given") << "zhong1guo"
                                    << "zhong1 guo2" << true;
    // The mark is noted at letter 2 and a digit would be at letter 4, but both lie within zhong,
    // so both speak for that syllable.
    QTest::newRow("tone marks agree") << "zhōngguó"
                                      << "zhong1 guo2" << true;
    QTest::newRow("tone marks differ") << "zhòngguò"
                                       << "zhong1 guo2" << false;
    // The typed 0 was already turned into 5 by parsing, which is how the reading has it.
    QTest::newRow("neutral tone") << "ma1ma0"
                                  << "ma1 ma5" << true;
}

void TestLatinWordSearch::readingFits()
{
    QFETCH(QString, input);
    QFETCH(QString, reading);
    QFETCH(bool, fits);
    // The qualified name is needed because the test's own slot of the same name hides the function
    // inside this class.
    QCOMPARE(mirulan::readingFits(parseLatinInput(input), reading), fits);
}

void TestLatinWordSearch::wordWindowFinds_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("match");
    QTest::addColumn<QStringList>("words");
    // Without tones every tone is found, the commonest word first.
    for (const char *input : {"zhongguo", "zhong guo", "Zhongguo", "zg"})
        QTest::newRow(input) << input << int(Match::Prefix) << QStringList{"中国", "众过"};
    // One tone is enough to keep 众过 out, since its first syllable has tone 4.
    for (const char *input : {"zhong1guo2", "zhōngguó", "zhong1 guo", "zhōng guo"})
        QTest::newRow(input) << input << int(Match::Prefix) << QStringList{"中国"};
    // The match mode plays no part in the pinyin search: exact mode gives the same two words as
    // prefix mode.
    QTest::newRow("whatever the mode") << "zhongguo" << int(Match::Exact) << QStringList{"中国", "众过"};
    QTest::newRow("lesser namesake by its tones") << "zhong4guo4" << int(Match::Contains) << QStringList{"众过"};
    QTest::newRow("v") << "lvse" << int(Match::Prefix) << QStringList{"绿色"};
    QTest::newRow("u-umlaut") << "lüse" << int(Match::Prefix) << QStringList{"绿色"};
    // Commonest first: 先 (80) before 西安 (50); a break leaves only 西安.
    QTest::newRow("xian") << "xian" << int(Match::Prefix) << QStringList{"先", "西安"};
    QTest::newRow("xi an") << "xi an" << int(Match::Prefix) << QStringList{"西安"};
    QTest::newRow("xi'an") << "xi'an" << int(Match::Suffix) << QStringList{"西安"};
    // The 1 belongs to the letter n and sets no break, as it comes last. It therefore fits xian1
    // as well as the an1 of 西安.
    QTest::newRow("xian1") << "xian1" << int(Match::Prefix) << QStringList{"先", "西安"};
    // Here the digit stands inside and breaks after xi, which rules out 先.
    QTest::newRow("xi1an") << "xi1an" << int(Match::Prefix) << QStringList{"西安"};
    // Whole glosses; 学校 is the commoner.
    QTest::newRow("english") << "school" << int(Match::Prefix) << QStringList{"学校", "学院"};
    QTest::newRow("english in capitals") << "China" << int(Match::Prefix) << QStringList{"中国"};
    // What the mode finds comes after, as before: 卡拉ok ends with ok.
    QTest::newRow("then the mode's words") << "ok" << int(Match::Suffix) << QStringList{"好", "卡拉ok"};
    // 好 comes from its gloss OK, whatever the case of the letters; no word is exactly ok, and the
    // mode finding nothing brings no message.
    QTest::newRow("mode finds nothing") << "ok" << int(Match::Exact) << QStringList{"好"};
    QTest::newRow("contains") << "ok" << int(Match::Contains) << QStringList{"好", "卡拉ok"};
    QTest::newRow("mode only") << "k" << int(Match::Contains) << QStringList{"卡拉ok"};
}

void TestLatinWordSearch::wordWindowFinds()
{
    QFETCH(QString, input);
    QFETCH(int, match);
    QFETCH(QStringList, words);
    IndexedDictionary db;
    test::RecordingMessages messages;
    WordSearch search(db.path);
    search.find(input, Match(match));
    QCOMPARE(search.model()->words(), words);
    // Words from the indexes and from the match mode are counted together.
    QCOMPARE(search.countText(), QString::number(words.size()));
    QVERIFY(messages.messages.isEmpty());
}

void TestLatinWordSearch::nothingFoundFallsBackToTheMode()
{
    IndexedDictionary db;
    test::RecordingMessages messages;
    WordSearch search(db.path);
    // A good search first, so that there is a list for the failed ones to leave alone.
    search.find("xian", Match::Prefix);
    // Nonsense and readings of no word are searched as typed: nothing, and the list stays.
    for (const char *input : {"zh!ng@guo", "qwxz", "zhong3guo3", "zhong6", "xi an an"})
        search.find(input, Match::Contains);
    // zhong3guo3 and xi an an are well-formed but fit no reading, while zhong6 cannot be parsed;
    // all of them end the same way, with the old list in place.
    QCOMPARE(search.model()->words(), (QStringList{"先", "西安"}));
    // One message for each of the five inputs: trying the indexes and then the mode must not
    // report twice.
    QCOMPARE(messages.messages.size(), 5);
    QCOMPARE(messages.messages.front(), (Message{"没有你要查找的词语!", "错误", MessageIcon::Error}));
}

void TestLatinWordSearch::databaseWithoutIndexes()
{
    // An older data.db: a Latin input is an input like any other.
    test::ProgramDirFixture dir;
    const QString path = dir.path() + "data.db";
    {
        // The writer lives in a block of its own, so it is gone before the search opens the file.
        // addWordIndexes() is not called, which is the point of this test.
        data::DatabaseWriter writer(path, databasePassword());
        writer.addCi("中国", "国家");
        writer.addCi("AA制", "各付各的");
        writer.finish();
    }
    test::RecordingMessages messages;
    WordSearch search(path);
    search.find("AA", Match::Prefix);
    QCOMPARE(search.model()->words(), QStringList{"AA制"});
    search.find("zhongguo", Match::Prefix);
    // 中国 is in the table, but without indexes its reading is unknown, so zhongguo is only compared
    // as text and finds nothing.
    QCOMPARE(search.model()->words(), QStringList{"AA制"});
    QCOMPARE(messages.messages, QList<Message>({{"没有你要查找的词语!", "错误", MessageIcon::Error}}));
}

QTEST_GUILESS_MAIN(TestLatinWordSearch)
#include "tst_latinwordsearch.moc"
