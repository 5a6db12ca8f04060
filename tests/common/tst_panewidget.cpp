/*
 * Drives real explanation panes through menus, shortcuts, zoom and mouse clicks. PaneFixture joins
 * a pane to a small pinyin table and to hooks that write to a log, so a test can see which calls
 * the surrounding window would get and in which order. Showing an entry also saves its text per
 * pane kind, outside the pane; annotation starts from that saved text rather than from what is on
 * screen. Since the saved text outlives a pane, it is cleared before each test.
 */
#include "ExplanationPane.h"
#include "Gbk.h"
#include "TestSupport.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

using namespace mirulan;
using mirulan::ui::ExplanationPane;

namespace {

// Positions used below: 中 is at 4, 国 at 5 and the space at 3. The CR LF pairs become single line
// breaks in the document, so later positions differ between string and pane.
const QString kEntry = "词语： 中国\r\n\r\n解释：长";

// A pane with a small table and hooks that record what the window would do.
struct PaneFixture {
    // The pane keeps a pointer to the table and the hooks capture this, so a fixture must stay
    // where it was built and must not be copied.
    explicit PaneFixture(PaneKind kind = PaneKind::Word) : table(gbk::encode(u" 中zhōng 国guó 长cháng ")), pane(kind)
    {
        pane.setPinyinTable(&table);
        // The hooks receive, in order, the lookup text, the request to select a prefix, the search
        // and the reading aloud. The last one is left empty.
        pane.setHooks({
            [this](const QString &text) { log << "input " + text; },
            [this] { log << "prefix"; },
            [this] { log << "search"; },
            [this] { log << "read aloud"; },
            {},
        });
        pane.resize(300, 200);
        pane.show();
        // Key events and shortcuts need the focus to be in the pane.
        pane.setFocus();
    }
    // Sets the anchor at start and the cursor at the end of the range. Positions count document
    // characters, with a line break as one.
    void select(int start, int length)
    {
        QTextCursor c = pane.textCursor();
        c.setPosition(start);
        c.setPosition(start + length, QTextCursor::KeepAnchor);
        pane.setTextCursor(c);
    }
    // Declared before the pane, so it is built first and destroyed last; the pane never outlives
    // the table it points to.
    PinyinTable table;
    ExplanationPane pane;
    QStringList log;
};

// Viewport point over the middle of the character at index of the pane text,
// or (pastEnd) on its row near the pane's right edge, past the row's end.
QPoint pointOver(const ExplanationPane &pane, int index, bool pastEnd = false)
{
    QTextCursor cursor(pane.document());
    cursor.setPosition(index);
    const QRect before = pane.cursorRect(cursor);
    const int width = pane.fontMetrics().horizontalAdvance(pane.toPlainText().mid(index, 1));
    const int x = pastEnd ? pane.viewport()->width() - 4 : before.left() + width / 2;
    return {x, before.center().y()};
}

} // namespace

class TestPaneWidget : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function and each data row. Without it an entry saved by
    // one test would be annotated in the next.
    void init()
    {
        setSavedEntryText(PaneKind::Word, {});
        setSavedEntryText(PaneKind::Idiom, {});
    }
    void looksAsDesigned();
    void annotationStartsFromTheSavedEntry_data();
    void annotationStartsFromTheSavedEntry();
    void zoomBounds();
    void fontFromSettings();
    void popupRulesOnTheMenu();
    void shortcutsFollowTheRules();
    void quickLookupSelectsPrefix();
    void doubleClick_data();
    void doubleClick();
    void doubleClickUnderThePointer_data();
    void doubleClickUnderThePointer();
    void fontSizeKeptInTheZoomRange_data();
    void fontSizeKeptInTheZoomRange();
    void savedEntrySharedByTwoPanes();
};

void TestPaneWidget::looksAsDesigned()
{
    PaneFixture f;
    QCOMPARE(f.pane.frameShape(), QFrame::NoFrame);
    QCOMPARE(f.pane.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // 12 points are 16 pixels at 96 dots per inch: 12 * 96 / 72.
    QCOMPARE(f.pane.font().pixelSize(), 16);
    QCOMPARE(f.pane.pointSize(), 12);
    // Turns the menu into a list of texts and shortcuts, with a dash for a separator, so one
    // comparison covers items, order and keys.
    QStringList items;
    for (QAction *a : f.pane.contextMenu->actions())
        items << (a->isSeparator() ? "-" : a->text() + " " + a->shortcut().toString());
    QCOMPARE(items, QStringList({"复制 Ctrl+C", "全选 Ctrl+A", "-", "速查 Ctrl+F", "朗读 Ctrl+R", "注音 Ctrl+P"}));
}

void TestPaneWidget::annotationStartsFromTheSavedEntry_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("word") << int(PaneKind::Word);
    QTest::newRow("idiom") << int(PaneKind::Idiom);
}

void TestPaneWidget::annotationStartsFromTheSavedEntry()
{
    QFETCH(int, kind);
    PaneFixture f{PaneKind(kind)};
    f.pane.showEntry(kEntry);
    // The saved text keeps its CR LF breaks, although the pane shows single line feeds.
    QCOMPARE(savedEntryText(PaneKind(kind)), kEntry);
    // Changes what is shown but not the saved entry, so the result below shows which of the two
    // annotation reads.
    f.pane.setPlainText("typed over by the user");
    // Counts the changes to the document, to catch an annotation that writes its result piece by
    // piece.
    QSignalSpy written(f.pane.document(), &QTextDocument::contentsChanged);
    f.pane.annotate();
    QCOMPARE(f.pane.toPlainText(), QString("词语： 中zhōng国guó\n\n解释：长cháng"));
    // Word and character panes show the saved entry first, then the result once.
    QVERIFY(written.count() <= (PaneKind(kind) == PaneKind::Word ? 2 : 1));
    // A second run must give the same text. Starting from the annotated text would add the pinyin
    // again after each character.
    f.pane.onAnnotateTriggered();
    QCOMPARE(f.pane.toPlainText(), QString("词语： 中zhōng国guó\n\n解释：长cháng"));
    QCOMPARE(savedEntryText(PaneKind(kind)), kEntry); // reading aloud still gets the plain entry
}

// From 12, fourteen steps of 5 reach 82, where the remaining calls do nothing. Going down, 12
// becomes 7 and then 2, and three more calls change nothing.
void TestPaneWidget::zoomBounds()
{
    PaneFixture f;
    for (int i = 0; i < 20; ++i)
        f.pane.enlarge();
    QCOMPARE(f.pane.pointSize(), 82);
    f.pane.restoreSize();
    QCOMPARE(f.pane.pointSize(), 12);
    for (int i = 0; i < 5; ++i)
        f.pane.shrink();
    QCOMPARE(f.pane.pointSize(), 2);
    f.pane.restoreSize();
    QCOMPARE(f.pane.pointSize(), 12);
}

void TestPaneWidget::fontFromSettings()
{
    test::ProgramDirFixture dir;
    SettingsFile ini = SettingsFile::program();
    ini.WriteString("font", "size", "20");
    ini.WriteString("font", "color", "clRed");
    PaneFixture f;
    f.pane.applyFontSettings(ini);
    QCOMPARE(f.pane.pointSize(), 20);
    // The stored value of clRed is 255, which must arrive as red and not as blue, so the byte
    // order is converted on the way.
    QCOMPARE(f.pane.palette().color(QPalette::Text), QColor(Qt::red));
    // "=" goes back to the size of the settings, from above and from below.
    f.pane.enlarge();
    // The size to go back to is the one from the settings, 20 here, and not the built-in 12 that a
    // pane without settings returns to.
    f.pane.restoreSize();
    QCOMPARE(f.pane.pointSize(), 20);
    f.pane.shrink();
    f.pane.shrink();
    f.pane.restoreSize();
    QCOMPARE(f.pane.pointSize(), 20);
    QCOMPARE(f.pane.palette().color(QPalette::Text), QColor(Qt::red));
}

void TestPaneWidget::popupRulesOnTheMenu()
{
    PaneFixture f;
    f.pane.showEntry(kEntry);
    // Opening the menu runs the rules first.
    f.select(4, 2);
    // Enables the items first. Otherwise they might be disabled already, and the check after
    // opening the menu would prove nothing.
    f.pane.enableMenuItems();
    f.select(0, 0);
    // Goes to the viewport, where a scroll area receives its mouse and menu events. The event
    // needs the same point in local and in global coordinates.
    QContextMenuEvent open(QContextMenuEvent::Mouse, QPoint(5, 5), f.pane.mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(f.pane.viewport(), &open);
    QVERIFY(f.pane.contextMenu->isVisible());
    QVERIFY(!f.pane.copyAction->isEnabled());
    QVERIFY(!f.pane.quickLookupAction->isEnabled());
    // An open popup would take the input meant for later steps.
    f.pane.contextMenu->close();
    f.select(4, 2); // 中国
    f.pane.enableMenuItems();
    QVERIFY(f.pane.copyAction->isEnabled());
    QVERIFY(f.pane.quickLookupAction->isEnabled());
    // A space can be copied but has no entry, so the two items differ.
    f.select(3, 1); // the space
    f.pane.enableMenuItems();
    QVERIFY(f.pane.copyAction->isEnabled());
    QVERIFY(!f.pane.quickLookupAction->isEnabled());
    QVERIFY(f.pane.readAloudAction->isEnabled() && f.pane.annotateAction->isEnabled()
        && f.pane.selectAllAction->isEnabled());
}

// The rules also have to hold for shortcuts while the menu stays closed, so the actions must be
// brought up to date without it.
void TestPaneWidget::shortcutsFollowTheRules()
{
    PaneFixture f;
    f.pane.showEntry(kEntry);
    // No selection: quick lookup is disabled and its shortcut does nothing.
    QTest::keyClick(&f.pane, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(f.log.isEmpty());
    QTest::keyClick(&f.pane, Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(f.log, QStringList({"read aloud"}));
    f.log.clear();
    QTest::keyClick(&f.pane, Qt::Key_A, Qt::ControlModifier);
    // The whole selection comes back with ordinary line feeds in place of the CR LF pairs of the
    // entry.
    QCOMPARE(f.pane.selectionText(), QString("词语： 中国\n\n解释：长"));
    // The selection made just before does not limit annotation, which covers the whole saved
    // entry.
    QTest::keyClick(&f.pane, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(f.pane.toPlainText(), QString("词语： 中zhōng国guó\n\n解释：长cháng"));
}

void TestPaneWidget::quickLookupSelectsPrefix()
{
    PaneFixture f;
    f.pane.showEntry(kEntry);
    f.select(4, 2);
    QTest::keyClick(&f.pane, Qt::Key_F, Qt::ControlModifier);
    // The order matters: the input is filled first, then its prefix is selected, then the search
    // runs.
    QCOMPARE(f.log, QStringList({"input 中国", "prefix", "search"}));

    PaneFixture idiom(PaneKind::Idiom);
    idiom.pane.showEntry("一心一意");
    // Three characters are selected, yet the idiom pane hands over only the first. The slot is
    // called directly, so the menu rules play no part.
    idiom.select(0, 3);
    idiom.pane.onQuickLookupTriggered();
    QCOMPARE(idiom.log, QStringList({"input 一", "prefix", "search"}));

    PaneFixture character(PaneKind::Character);
    // An empty selection is still passed on and searched for, and the character pane skips the
    // prefix step.
    character.pane.onQuickLookupTriggered(); // empty selection: the window's empty-input message
    QCOMPARE(character.log, QStringList({"input ", "search"}));
}

void TestPaneWidget::doubleClick_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QStringList>("log");
    // A double click fills the input and searches without selecting a prefix, unlike quick lookup
    // in the same kind of pane.
    QTest::newRow("a character with an entry") << 5 << QStringList{"input 国", "search"};
    QTest::newRow("a space") << 3 << QStringList{};
    QTest::newRow("a Latin letter") << 13 << QStringList{};
}

void TestPaneWidget::doubleClick()
{
    QFETCH(int, position);
    QFETCH(QStringList, log);
    PaneFixture f;
    f.pane.showEntry("词语： 中国\r\n\r\nab 长"); // a at 13
    // Stands in for the platform's own selection, so the lookup can be tested apart from the
    // mouse.
    f.select(position, 1);
    f.pane.lookUpSelectedCharacter();
    QCOMPARE(f.log, log);

    // Through the mouse: the platform selects the word, the pane looks up its start.
    f.log.clear();
    // With only spaces under the pointer there is no entry to look up, so the double click must
    // log nothing.
    f.pane.setPlainText("   ");
    QTest::mouseDClick(f.pane.viewport(), Qt::LeftButton, {}, f.pane.cursorRect(f.pane.textCursor()).center());
    QVERIFY(f.log.isEmpty());
}

void TestPaneWidget::doubleClickUnderThePointer_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("pastEnd");
    QTest::addColumn<QStringList>("log");
    // Uses single line feeds, so an index into this string is also a position in the document.
    const QString entry = QStringLiteral("词语： 华夏\n\n解释：或指华夏族，\n手掌");
    // Searching for both characters finds 夏 in the second paragraph, not the one in the heading.
    // The character under the pointer must be looked up, not the start of the word.
    QTest::newRow("second character of a word")
        << entry << int(entry.indexOf("夏族")) << false << QStringList{"input 夏", "search"};
    QTest::newRow("first character of a word")
        << entry << int(entry.indexOf("手")) << false << QStringList{"input 手", "search"};
    QTest::newRow("line end") << entry << int(entry.size() - 1) << false << QStringList{"input 掌", "search"};
    QTest::newRow("after a label") << entry << int(entry.indexOf("或")) << false << QStringList{"input 或", "search"};
    QTest::newRow("before punctuation") << entry << int(entry.indexOf("，") - 1) << false
                                        << QStringList{"input 族", "search"};
    QTest::newRow("in a heading, after the space")
        << entry << int(entry.indexOf("华")) << false << QStringList{"input 华", "search"};
    QTest::newRow("on the punctuation") << entry << int(entry.indexOf("，")) << false << QStringList{};
    // Same row as the case above, but to the right of its text. The nearest character must not be
    // taken instead.
    QTest::newRow("past the end of a line") << entry << int(entry.indexOf("，")) << true << QStringList{};
    QTest::newRow("past the end of the text") << entry << int(entry.size() - 1) << true << QStringList{};
    // A line the pane wraps: the last character drawn on its first row.
    const QString longLine = QStringLiteral("解释：") + QString(40, QChar(0x6307)) + QStringLiteral("甲");
    // The index -1 asks the test to find the end of the first row itself, since it depends on font
    // and width. The run of 40 equal characters makes the expected answer the same wherever the
    // row breaks within it.
    QTest::newRow("end of a wrapped row") << longLine << -1 << false << QStringList{"input 指", "search"};
}

void TestPaneWidget::doubleClickUnderThePointer()
{
    QFETCH(QString, text);
    QFETCH(int, index);
    QFETCH(bool, pastEnd);
    QFETCH(QStringList, log);
    PaneFixture f;
    // Replaces the contents of the table in place. The pane follows its pointer and sees the new
    // entries without being told.
    f.table = PinyinTable(gbk::encode(u" 华huá 夏xià 族zú 或huò 指zhǐ 手shǒu 掌zhǎng 甲jiǎ 解jiě 释shì "));
    // The layout and the viewport must have their real sizes before points are computed from them.
    QVERIFY(QTest::qWaitForWindowExposed(&f.pane));
    f.pane.showEntry(text);
    if (index < 0) { // the last character of the first row
        const QTextLayout *layout = f.pane.document()->firstBlock().layout();
        QVERIFY(layout->lineCount() > 1);
        // Start plus length is the first position of the next row, so one is taken off to stay on
        // this one.
        index = layout->lineAt(0).textStart() + layout->lineAt(0).textLength() - 1;
    }
    const QPoint at = pointOver(f.pane, index, pastEnd);
    // Checks the hit test by itself before the click, so a failure shows whether finding the
    // character or looking it up went wrong.
    QCOMPARE(f.pane.characterIndexAt(at), pastEnd ? -1 : index);
    QTest::mouseDClick(f.pane.viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(f.log, log);
    if (!log.isEmpty())
        QCOMPARE(f.pane.selectionText(), text.mid(index, 1)); // the looked-up character is the one selected
}

// Sizes from the settings are brought into the range of 2 to 85 before use, and the zoom steps go
// on from there: 5000 becomes 85, shrinks to 80 and cannot grow.
void TestPaneWidget::fontSizeKeptInTheZoomRange_data()
{
    QTest::addColumn<QString>("size");
    QTest::addColumn<int>("applied");
    QTest::addColumn<int>("shrunk");
    QTest::addColumn<int>("enlarged");
    QTest::newRow("5000") << "5000" << 85 << 80 << 85;
    QTest::newRow("2147483647") << "2147483647" << 85 << 80 << 85;
    // -5 becomes 2, which cannot shrink further but grows to 7.
    QTest::newRow("-5") << "-5" << 2 << 2 << 7;
    QTest::newRow("30 as set") << "30" << 30 << 25 << 35;
}

void TestPaneWidget::fontSizeKeptInTheZoomRange()
{
    QFETCH(QString, size);
    QFETCH(int, applied);
    QFETCH(int, shrunk);
    QFETCH(int, enlarged);
    test::ProgramDirFixture dir;
    SettingsFile ini = SettingsFile::program();
    ini.WriteString("font", "size", size);
    PaneFixture f;
    f.pane.applyFontSettings(ini);
    f.pane.showEntry(kEntry);
    QCOMPARE(f.pane.pointSize(), applied);
    // The pane draws its text: the first line has a height it can show.
    const QTextLine firstLine = f.pane.document()->firstBlock().layout()->lineAt(0);
    QVERIFY(firstLine.isValid() && firstLine.height() > 1 && firstLine.height() < 200);
    f.pane.shrink();
    QCOMPARE(f.pane.pointSize(), shrunk);
    f.pane.restoreSize();
    // Applies the settings again so that enlarging starts from the same size as shrinking did.
    f.pane.applyFontSettings(ini);
    f.pane.enlarge();
    QCOMPARE(f.pane.pointSize(), enlarged);
}

// The saved entry belongs to the kind of pane, not to a single pane. A new pane of that kind can
// annotate it without having shown it.
void TestPaneWidget::savedEntrySharedByTwoPanes()
{
    QString text;
    {
        PaneFixture first;
        first.pane.showEntry(kEntry);
    } // its window is gone; the entry stays
    PaneFixture second;
    // The new pane does not show the saved entry by itself; its text appears only through
    // annotate.
    QVERIFY(second.pane.toPlainText().isEmpty());
    second.pane.annotate();
    QCOMPARE(second.pane.toPlainText(), QString("词语： 中zhōng国guó\n\n解释：长cháng"));
    QVERIFY(savedEntryText(PaneKind::Idiom).isEmpty()); // kinds do not share
}

// Widgets need a full QApplication, which this macro creates; the variant without a GUI would not
// do.
QTEST_MAIN(TestPaneWidget)
#include "tst_panewidget.moc"
