/*
 * Checks the rules behind the explanation panes without creating a widget: zoom steps, font
 * settings, menu states, double clicks and the text handed to quick lookup. The rules are plain
 * functions that take a selection, a size or a pinyin table and return a result, so most tests
 * only compare values row by row. Font settings are the exception: they are read from an ini file
 * in a temporary program directory and passed on through three callbacks.
 */
#include "AppError.h"
#include "Gbk.h"
#include "PaneLogic.h"
#include "TestSupport.h"

#include <QTest>

using namespace mirulan;

namespace {
// A table with entries for 中, 国 and 长 only. Entries are separated by spaces or a line break, and
// the text begins and ends with a space. Any other character in the tests below counts as having
// no entry.
PinyinTable table()
{
    return PinyinTable(gbk::encode(u" 中zhōng 国guó \r\n 长cháng "));
}
} // namespace

class TestPaneLogic : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void zoom_data();
    void zoom();
    void fontSettings_data();
    void fontSettings();
    void popupRules_data();
    void popupRules();
    void doubleClick_data();
    void doubleClick();
    void quickLookupText_data();
    void quickLookupText();
    void windowsDiffer();
};

// A step is 5 points. Enlarging works up to 80 and shrinking down to 7, so sizes reached by
// zooming stay within 2 and 85.
void TestPaneLogic::zoom_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("enlarged");
    QTest::addColumn<int>("shrunk");
    QTest::newRow("12") << 12 << 17 << 7;
    QTest::newRow("80 still grows") << 80 << 85 << 75;
    // The check is on the size before the step: 81 would become 86, so it stays, while 80 may
    // still go to 85.
    QTest::newRow("81 stays") << 81 << 81 << 76;
    QTest::newRow("85 stays") << 85 << 85 << 80;
    QTest::newRow("7 still shrinks") << 7 << 12 << 2;
    // One more step from 6 would give 1, below the smallest size of 2.
    QTest::newRow("6 stays") << 6 << 11 << 6;
    QTest::newRow("2 stays") << 2 << 7 << 2;
}

void TestPaneLogic::zoom()
{
    QFETCH(int, size);
    QFETCH(int, enlarged);
    QFETCH(int, shrunk);
    QCOMPARE(enlargedSize(size), enlarged);
    QCOMPARE(shrunkSize(size), shrunk);
    QCOMPARE(kRestoredSize, 12);
}

void TestPaneLogic::fontSettings_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QStringList>("applied");
    QTest::addColumn<QString>("error");
    // All three values are applied even without a file, in the order name, size, colour.
    QTest::newRow("no file: defaults") << QByteArray() << QStringList{"name 宋体", "size 12", "color 0"} << "";
    // Section and key names match in any case. A colour may be written in hexadecimal with a
    // dollar sign: $00FF0000 is 16711680.
    QTest::newRow("all set") << QByteArray("[Font]\r\nname=Noto Serif CJK SC\r\nSIZE=20\r\ncolor=$00FF0000\r\n")
                             << QStringList{"name Noto Serif CJK SC", "size 20", "color 16711680"} << "";
    // The name clRed stands for 255, so red sits in the lowest byte of a colour value.
    QTest::newRow("named colour in any case")
        << QByteArray("[font]\r\ncolor=CLRED\r\n") << QStringList{"name 宋体", "size 12", "color 255"} << "";
    // A value that does not convert is its default alone, with no error.
    QTest::newRow("bad size is 12, the rest as stored")
        << QByteArray("[font]\r\nname=黑体\r\nsize=big\r\ncolor=clRed\r\n")
        << QStringList{"name 黑体", "size 12", "color 255"} << "";
    QTest::newRow("bad colour is black, the rest as stored")
        << QByteArray("[font]\r\nsize=9\r\ncolor=purpleish\r\n") << QStringList{"name 宋体", "size 9", "color 0"} << "";
    // Whole numbers outside the zoom range come in at its ends.
    QTest::newRow("huge size") << QByteArray("[font]\r\nsize=5000\r\n")
                               << QStringList{"name 宋体", "size 85", "color 0"} << "";
    // The largest int still converts and is then brought down to 85, before a zoom step could
    // overflow it.
    QTest::newRow("largest int size") << QByteArray("[font]\r\nsize=2147483647\r\n")
                                      << QStringList{"name 宋体", "size 85", "color 0"} << "";
    QTest::newRow("negative size") << QByteArray("[font]\r\nsize=-5\r\n")
                                   << QStringList{"name 宋体", "size 2", "color 0"} << "";
    QTest::newRow("zero size") << QByteArray("[font]\r\nsize=0\r\n") << QStringList{"name 宋体", "size 2", "color 0"}
                               << "";
    // One more than the largest int does not convert, so the default of 12 applies, not the upper
    // end of 85.
    QTest::newRow("past int is no number")
        << QByteArray("[font]\r\nsize=2147483648\r\n") << QStringList{"name 宋体", "size 12", "color 0"} << "";
}

void TestPaneLogic::fontSettings()
{
    QFETCH(QByteArray, ini);
    QFETCH(QStringList, applied);
    QFETCH(QString, error);
    // Has to exist before SettingsFile::program() is called, so that the settings come from this
    // directory.
    test::ProgramDirFixture dir;
    if (!ini.isEmpty()) {
        QFile f(dir.path() + "option.ini");
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The rows hold UTF-8 from the source text, while the settings file is stored as GBK. The
        // file object goes out of scope at the end of this block, which flushes and closes it
        // before the settings are read.
        f.write(gbk::encode(QString::fromUtf8(ini)));
    }
    QStringList log;
    // Each callback appends a line to the log, so both the values and their order can be compared.
    const PaneFontTarget target{
        [&log](const QString &family) { log << "name " + family; },
        [&log](int size) { log << "size " + QString::number(size); },
        [&log](ColorValue color) { log << "color " + QString::number(color); },
    };
    // Stays empty unless an AppError is thrown. As no row expects an error, a bad value must never
    // raise one.
    QString raised;
    try {
        applyPaneFont(SettingsFile::program(), target);
    } catch (const AppError &e) {
        raised = e.message();
    }
    QCOMPARE(log, applied);
    QCOMPARE(raised, error);
}

// Copy needs only a non-empty selection. Rule B asks whether the first character has an entry,
// rule C whether the selection as a whole fits the start of one.
void TestPaneLogic::popupRules_data()
{
    QTest::addColumn<QString>("selection");
    QTest::addColumn<bool>("copy");
    QTest::addColumn<bool>("ruleB");
    QTest::addColumn<bool>("ruleC");
    QTest::newRow("nothing selected") << "" << false << false << false;
    QTest::newRow("one character") << "中" << true << true << true;
    // 中 has an entry, which is enough for rule B, but no entry starts with 中国, so rule C refuses
    // it.
    QTest::newRow("a word") << "中国" << true << true << false;
    // The entry 中zhōng starts with 中zh, so the whole selection fits as well.
    QTest::newRow("character with pinyin start") << "中zh" << true << true << true;
    QTest::newRow("first character has no entry") << "他中" << true << false << false;
    // Spaces and carriage returns occur in the table text as separators, yet they must not count
    // as entries.
    QTest::newRow("a lone space") << " " << true << false << false;
    QTest::newRow("a lone carriage return") << "\r" << true << false << false;
    QTest::newRow("Latin letters") << "ab" << true << false << false;
}

void TestPaneLogic::popupRules()
{
    QFETCH(QString, selection);
    QFETCH(bool, copy);
    QFETCH(bool, ruleB);
    QFETCH(bool, ruleC);
    const PinyinTable t = table();
    QCOMPARE(copyEnabled(selection), copy);
    QCOMPARE(quickLookupEnabledByFirstCharacter(t, selection), ruleB);
    QCOMPARE(quickLookupEnabledByWholeSelection(t, selection), ruleC);
    // popupState has to agree with the single functions above, so the menu and the separate rules
    // cannot drift apart.
    const PopupState word = popupState(PopupRules::FirstCharacter, t, selection);
    QCOMPARE(word.copy, copy);
    QCOMPARE(word.quickLookup, ruleB);
    const PopupState character = popupState(PopupRules::WholeSelection, t, selection);
    QCOMPARE(character.quickLookup, ruleC);
    // This rule set ignores the selection: both items are enabled even when nothing is selected.
    const PopupState idiom = popupState(PopupRules::AllEnabled, t, selection);
    QVERIFY(idiom.copy && idiom.quickLookup);
    // An empty table keeps quick lookup disabled.
    QVERIFY(!popupState(PopupRules::FirstCharacter, PinyinTable(), selection).quickLookup);
}

void TestPaneLogic::doubleClick_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("character");
    const QString text = "词语： 中国a\r\n长"; // positions: 词0 语1 ：2 space3 中4 国5 a6 CR7 LF8 长9
    QTest::newRow("a character with an entry") << 4 << "中";
    QTest::newRow("the last character") << 9 << "长";
    QTest::newRow("a space") << 3 << "";
    QTest::newRow("a Latin letter") << 6 << "";
    QTest::newRow("a carriage return") << 7 << "";
    QTest::newRow("a line feed") << 8 << "";
    QTest::newRow("no entry") << 0 << "";
    // The text has ten characters at positions 0 to 9, so 10 is the first position without one.
    QTest::newRow("past the end") << 10 << "";
}

void TestPaneLogic::doubleClick()
{
    QFETCH(int, position);
    QFETCH(QString, character);
    const auto c = doubleClickCharacter(table(), u"词语： 中国a\r\n长", position);
    QCOMPARE(c.value_or(QString()), character);
    // Tells a missing result from an empty string, which value_or alone would make look the same.
    QCOMPARE(c.has_value(), !character.isEmpty());
}

void TestPaneLogic::quickLookupText_data()
{
    // The enum travels as an int, so it needs no metatype declaration; the test converts it back.
    QTest::addColumn<int>("input");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole selection") << int(QuickLookupInput::WholeSelection) << "中国"
                                     << "中国";
    QTest::newRow("first character") << int(QuickLookupInput::FirstCharacter) << "中国"
                                     << "中";
    QTest::newRow("first character, empty") << int(QuickLookupInput::FirstCharacter) << ""
                                            << "";
    // U+20000 takes two UTF-16 units. Cutting after one unit would hand over half a character.
    QTest::newRow("first character, surrogate pair")
        << int(QuickLookupInput::FirstCharacter) << QString::fromUcs4(U"\U00020000中")
        << QString::fromUcs4(U"\U00020000");
}

void TestPaneLogic::quickLookupText()
{
    QFETCH(int, input);
    QFETCH(QString, selection);
    QFETCH(QString, text);
    // Needs the namespace, because the test slot has the same name and would otherwise hide the
    // function.
    QCOMPARE(mirulan::quickLookupText(QuickLookupInput(input), selection), text);
}

// Fixes how the three kinds of pane differ. The idiom pane is the one that does not reset before
// annotating and that looks up just the first character; the character pane is the one that does
// not select a prefix.
void TestPaneLogic::windowsDiffer()
{
    const PaneConfig word = paneConfig(PaneKind::Word);
    const PaneConfig idiom = paneConfig(PaneKind::Idiom);
    const PaneConfig character = paneConfig(PaneKind::Character);
    QVERIFY(word.resetBeforeAnnotation && !idiom.resetBeforeAnnotation && character.resetBeforeAnnotation);
    QCOMPARE(word.popupRules, PopupRules::FirstCharacter);
    QCOMPARE(idiom.popupRules, PopupRules::AllEnabled);
    QCOMPARE(character.popupRules, PopupRules::WholeSelection);
    QCOMPARE(idiom.quickLookupInput, QuickLookupInput::FirstCharacter);
    QVERIFY(word.quickLookupSelectsPrefix && idiom.quickLookupSelectsPrefix && !character.quickLookupSelectsPrefix);
}

QTEST_GUILESS_MAIN(TestPaneLogic)
#include "tst_panelogic.moc"
