/*
 * Checks the lookup of a character's pinyin in a GBK table and the annotation of a text with the
 * pinyins found. Tables are written as readable strings, encoded to GBK and given to PinyinTable,
 * whose answers are compared with fixed results and with scanPinyin and scanAnnotate, which take
 * the raw table bytes. A second table with a word list checks that the reading of a character
 * within a word comes before its single reading. The last test swaps the global list text, which
 * the other tests leave alone, and puts it back at the end.
 */
#include "Gbk.h"
#include "ListFile.h"
#include "PinyinTable.h"
#include "WordReadings.h"

#include <QTest>

using namespace mirulan;

namespace {

// Entries as the list file holds them, with line breaks and a repeated
// character (the first occurrence wins) and pinyins around the 12-byte limit.
const QString kTable = QStringLiteral(" 词cí 语yǔ 解jiě 释shì 中zhōng 国guó\r\n"
                                      " 行xíng 长cháng 行háng\r\n"
                                      " 甲abcdefghijkl 乙abcdefghijklm 丙abcdefghijkā 丁dīng");

// Encoded because the table is read as GBK bytes: a Chinese character or a toned letter takes two
// bytes, a plain letter one. The 12-byte limit on a pinyin is counted in these bytes.
QByteArray table()
{
    return gbk::encode(kTable);
}

} // namespace

// Qt Test runs the slots in the order declared here and calls the matching _data slot first to
// fill the rows.
class TestPinyinTable : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lookup_data();
    void lookup();
    void annotationEqualsTheScan_data();
    void annotationEqualsTheScan();
    void annotationOfAnEntry_data();
    void annotationOfAnEntry();
    void wordAwareAnnotation_data();
    void wordAwareAnnotation();
    void wordReadingsList();
    void eventsBetweenCharacters();
    void emptyTable();
    void wholeSelectionAfterSpace_data();
    void wholeSelectionAfterSpace();
    void programTableFollowsTheListText();
};

void TestPinyinTable::lookup_data()
{
    QTest::addColumn<QString>("ch");
    QTest::addColumn<bool>("hasEntry");
    QTest::addColumn<QString>("pinyin");
    QTest::newRow("plain") << "中" << true << "zhōng";
    // A pinyin runs up to the next space, and the next space comes after the line break, so CR LF
    // belongs to the value.
    QTest::newRow("before a line break") << "国" << true << "guó\r\n";
    QTest::newRow("first occurrence wins") << "行" << true << "xíng";
    QTest::newRow("12 bytes fit") << "甲" << true << "abcdefghijkl";
    QTest::newRow("13 bytes: empty") << "乙" << true << "";
    // Eleven plain letters and the two-byte ā make 13 bytes, though the pinyin has just 12
    // characters. A limit counted in characters would let it through.
    QTest::newRow("13 bytes ending in a double-byte letter") << "丙" << true << "";
    // The entry exists, but its pinyin has no closing space and comes back empty. That differs
    // from "no entry", where there is no value at all.
    QTest::newRow("last entry has no space after it") << "丁" << true << "";
    QTest::newRow("no entry") << "他" << false << "";
    QTest::newRow("Latin letter") << "z" << false << "";
    QTest::newRow("line feed") << "\n" << false << "";
    QTest::newRow("outside GBK") << "\u20AC" << false << "";
    QTest::newRow("surrogate pair") << QString::fromUcs4(U"\U0001F600") << false << "";
}

void TestPinyinTable::lookup()
{
    QFETCH(QString, ch);
    QFETCH(bool, hasEntry);
    QFETCH(QString, pinyin);
    const PinyinTable indexed(table());
    const auto fromIndex = indexed.pinyin(ch);
    // The index and the scan must agree both on whether an entry exists and on its pinyin, so each
    // is checked against the expected values.
    const auto fromScan = scanPinyin(table(), ch);
    QCOMPARE(fromIndex.has_value(), hasEntry);
    QCOMPARE(fromScan.has_value(), hasEntry);
    // Without an entry both optionals are empty and must not be dereferenced.
    if (hasEntry) {
        QCOMPARE(*fromIndex, pinyin);
        QCOMPARE(*fromScan, pinyin);
    }
}

// These rows hold no expected text: the scan's result is the reference. They cover what could make
// the two ways differ, such as line breaks, characters GBK cannot hold, and pinyins over the
// limit.
void TestPinyinTable::annotationEqualsTheScan_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("entry with heading") << "词语： 中国\r\n\r\n解释：中国行长";
    QTest::newRow("line feeds only") << "中\n国\n";
    QTest::newRow("spaces and Latin letters") << " 中 a b 国  ";
    QTest::newRow("long pinyins") << "甲乙丙丁";
    QTest::newRow("outside GBK and surrogates") << QString("中\u20AC") + QString::fromUcs4(U"\U0001F600") + "国";
    QTest::newRow("circled numbers") << "①中②";
    QTest::newRow("empty") << "";
}

void TestPinyinTable::annotationEqualsTheScan()
{
    QFETCH(QString, text);
    QCOMPARE(PinyinTable(table()).annotate(text), scanAnnotate(table(), text));
}

void TestPinyinTable::annotationOfAnEntry_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("annotated");
    // 国's pinyin runs into the table's own line break, which comes along.
    QTest::newRow("heading and explanation") << "词语： 中国\r\n\r\n解释：行"
                                             << "词cí语yǔ： 中zhōng国guó\r\n\r\n\r\n解jiě释shì：行xíng";
    // 丁 has an entry with an empty pinyin, so it is copied with nothing after it, just like the
    // spaces and the CR.
    QTest::newRow("spaces and carriage returns pass") << " 中 \r丁"
                                                      << " 中zhōng \r丁";
    QTest::newRow("a pinyin over 12 bytes is empty") << "甲乙丙"
                                                     << "甲abcdefghijkl乙丙";
    QTest::newRow("no entry, Latin letters, line feeds") << "他a\n中"
                                                         << "他a\n中zhōng";
}

void TestPinyinTable::annotationOfAnEntry()
{
    QFETCH(QString, entry);
    QFETCH(QString, annotated);
    const PinyinTable t(table());
    QCOMPARE(t.annotate(entry), annotated);
}

namespace {
// Word readings as data9.dat holds them (GBK lines "word syllable ...").
std::shared_ptr<const WordReadings> words()
{
    // Ten lines, of which nine become words: 坏行 has two characters but one syllable and is
    // dropped.
    return std::make_shared<const WordReadings>(gbk::encode(
        QStringLiteral("地区 dì qū\r\n为了 wèi le\r\n中国 zhōng guó\r\n银行 yín háng\r\n行长 háng zhǎng\r\n"
                       "银行行长 yín háng háng zhǎng\r\n了 le\r\n国家 guó jiā\r\n家长 jiā zhǎng\r\n坏行 bad\r\n")));
}

QByteArray wordTable()
{
    // Several single readings differ from the word readings on purpose, such as 区 ōu against qū in
    // 地区 and 了 liǎo against le, so the result shows which source was used. 在 and 坏 have no entry.
    // The closing space is needed to end the last pinyin, that of 他.
    return gbk::encode(QStringLiteral(" 地de 区ōu 为wéi 了liǎo 中zhōng 国guó 银yín 行xíng 长cháng 家jiā 人rén 他tā "));
}
} // namespace

void TestPinyinTable::wordAwareAnnotation_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("annotated");
    QTest::newRow("地区") << "地区"
                          << "地dì区qū";
    QTest::newRow("为了") << "为了他"
                          << "为wèi了le他tā";
    // 在 is in neither the table nor a word and stays bare, while 中国 is still matched up to the
    // last character of the text.
    QTest::newRow("a word at the end of the text") << "他在中国"
                                                   << "他tā在中zhōng国guó";
    QTest::newRow("a character in no word") << "他"
                                            << "他tā";
    // 区 and 长 each occur in a word, but 区长 is not one, so both take the table's reading.
    QTest::newRow("the table's reading outside words") << "区长"
                                                       << "区ōu长cháng";
    // A word may be a single character: le from the word list replaces liǎo from the table.
    QTest::newRow("a one-character word") << "了"
                                          << "了le";
    QTest::newRow("the longest word wins") << "银行行长"
                                           << "银yín行háng行háng长zhǎng";
    // 国家 and 家长 are as long: the earlier one reads 家; 长 only 家长 covers.
    QTest::newRow("overlapping words") << "国家长"
                                       << "国guó家jiā长zhǎng";
    // The line break is not skipped when words are matched, so 地 and 区 do not join to 地区 and are
    // read alone.
    QTest::newRow("a line break ends no word early") << "地\r\n区"
                                                     << "地de\r\n区ōu";
    QTest::newRow("a line with a syllable missing is no word") << "坏行"
                                                               << "坏行xíng";
}

void TestPinyinTable::wordAwareAnnotation()
{
    QFETCH(QString, text);
    QFETCH(QString, annotated);
    PinyinTable t(wordTable());
    // The words must be set before annotate is called, as they change its result.
    t.setWordReadings(words());
    QCOMPARE(t.annotate(text), annotated);
    // Without word readings every character is read alone.
    PinyinTable alone(wordTable());
    // With no words set, the result must equal the plain scan of the same table.
    QCOMPARE(alone.annotate(text), scanAnnotate(wordTable(), text));
}

void TestPinyinTable::wordReadingsList()
{
    const std::shared_ptr<const WordReadings> w = words();
    QCOMPARE(w->size(), qsizetype(9)); // 坏行 has one syllable for two characters
    // The longest word is 银行行长 with four characters.
    QCOMPARE(w->maxLength(), 4);
    QVERIFY(w->startsWord(u'银'));
    // 区 occurs in the list as the second character of 地区, which does not make it the start of a
    // word.
    QVERIFY(!w->startsWord(u'区'));
    const qsizetype at = w->find(u"行长");
    QVERIFY(at >= 0);
    // Syllables are counted from 0, so 1 is the reading of 长 in 行长. An unknown word such as 长行
    // gives the position -1.
    QCOMPARE(w->syllable(at, 1).toString(), QString("zhǎng"));
    QCOMPARE(w->find(u"长行"), qsizetype(-1));
    QVERIFY(WordReadings(QByteArray()).isEmpty());
}

void TestPinyinTable::eventsBetweenCharacters()
{
    const PinyinTable t(table());
    int calls = 0;
    // The callback runs between characters, not after each one. The text has five UTF-16 units, so
    // counting units instead of characters would give four calls.
    t.annotate(QStringLiteral("中国行") + QString::fromUcs4(U"\U0001F600"), [&calls] { ++calls; });
    QCOMPARE(calls, 3); // four characters, the surrogate pair being one
}

void TestPinyinTable::emptyTable()
{
    // The braces matter: with parentheses this line would declare a function instead of a table.
    const PinyinTable t{QByteArray()};
    QVERIFY(t.isEmpty());
    QVERIFY(!t.hasEntry(u"中"));
    QCOMPARE(t.annotate(u"词语： 中国"), QString("词语： 中国"));
}

void TestPinyinTable::wholeSelectionAfterSpace_data()
{
    QTest::addColumn<QString>("selection");
    QTest::addColumn<bool>("found");
    QTest::newRow("one character") << "中" << true;
    // The selection is compared with the table text itself: " 中zh" is the start of the entry "
    // 中zhōng ", but " 中国" occurs nowhere, since a pinyin follows 中.
    QTest::newRow("character and start of its pinyin") << "中zh" << true;
    QTest::newRow("two characters") << "中国" << false;
    QTest::newRow("no entry") << "他" << false;
    QTest::newRow("outside GBK") << "\u20AC" << false;
}

void TestPinyinTable::wholeSelectionAfterSpace()
{
    QFETCH(QString, selection);
    QFETCH(bool, found);
    QCOMPARE(PinyinTable(table()).containsAfterSpace(selection), found);
}

void TestPinyinTable::programTableFollowsTheListText()
{
    // The list text is global, so it is kept here and restored at the end for whatever runs later.
    const QByteArray saved = lists::pinyinTable;
    lists::pinyinTable = gbk::encode(u" 中zhōng ");
    QCOMPARE(*PinyinTable::program().pinyin(u"中"), QString("zhōng"));
    // The second text differs from the first in the tone alone. A table kept from the first call
    // would still answer zhōng, and after the clear below it would still have an entry.
    lists::pinyinTable = gbk::encode(u" 中zhòng ");
    QCOMPARE(*PinyinTable::program().pinyin(u"中"), QString("zhòng"));
    lists::pinyinTable.clear();
    QVERIFY(!PinyinTable::program().hasEntry(u"中"));
    lists::pinyinTable = saved;
}

QTEST_GUILESS_MAIN(TestPinyinTable)
#include "tst_pinyintable.moc"
