/*
 * Checks the radical lookup at two levels: RadicalWindowState alone, and the RadicalWindow that
 * shows it. Both start from the global lists::radical, a GBK text which init() sets anew before
 * each test. The path is the same in both: a stroke group gives the entries, a radical fills the
 * grid and the stroke labels, and a label narrows the grid to its characters. In the window a
 * chosen grid cell then passes its character to the current character window. The text must be in
 * place before a state or window is made, because it is kept from that moment.
 */
#include "CharacterWindow.h"
#include "CurrentWindows.h"
#include "Database.h"
#include "DatabaseWriter.h"
#include "Gbk.h"
#include "ListFile.h"
#include "LookupWindows.h"
#include "Modal.h"
#include "RadicalList.h"
#include "RadicalWindow.h"
#include "RadicalWindowState.h"
#include "FakeVoice.h"
#include "TestSupport.h"
#include "Voice.h"
#include "WindowDirectory.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QTableWidget>
#include <QtTest>

using namespace mirulan;
using namespace mirulan::test;

namespace {

// The same characters as the three groups of the 扌 line in kList, in order: 4 + 8 + 13 = 25.
const QString k25 = QStringLiteral("打扑扒扔托扛扣执扩扪扫扬扭扮扯扰扳扶批扼找技抄抉把");
// One line per radical: its name with any variant in round brackets, then groups of a stroke label
// and its characters. The lines cover the special cases: 上 and 以, which the grid of a whole
// radical leaves out, 礻, which is reached through the entry 示(见礻), and 王, where the label 1 comes
// twice.
const QString kList = QStringLiteral("[一部](0)一(1)丁七(2)三上下(3)与\r\n"
                                     "[人(入)部](2)从以仑(3)令\r\n"
                                     "[扌部](2)打扑扒扔(3)托扛扣执扩扪扫扬(4)扭扮扯扰扳扶批扼找技抄抉把\r\n"
                                     "[礻(示)部](1)礼(3)社祀(4)视\r\n"
                                     "[石部](2)矶(3)矾矿砀码\r\n"
                                     "[王部](0)王(1)玉(1)主(2)玎\r\n"
                                     "[难检字部](0)乂乃\r\n");

// Gives -1 for an entry that is not there. clickRadical() refuses that row, so a misspelt entry in
// a data row fails its test.
int rowOf(const QStringList &entries, const QString &entry)
{
    return int(entries.indexOf(entry));
}

// Reads the grid downwards, the way it is filled, and gives one string per column. A cell without
// an item or with empty text becomes ".", so leftovers of an earlier fill and a wrong number of
// rows or columns all show up in a comparison.
QStringList gridText(const QTableWidget *grid)
{
    QStringList columns;
    for (int c = 0; c < grid->columnCount(); ++c) {
        QString column;
        for (int r = 0; r < grid->rowCount(); ++r) {
            const QTableWidgetItem *item = grid->item(r, c);
            column += item && !item->text().isEmpty() ? item->text() : QStringLiteral(".");
        }
        columns << column;
    }
    return columns;
}

} // namespace

class TestRadicalWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row, which also restores the text
    // that ownCopyOfTheList() clears.
    void init() { lists::radical = gbk::encode(kList); }

    // The count includes the headings: of the 222 entries in the view of all radicals 13 are
    // headings, which leaves 209 to click. A single stroke group has no heading among its entries.
    void strokeGroupChoice_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("headings");
        QTest::newRow("三画") << QStringLiteral("三画") << 38 << 0;
        QTest::newRow("十二画以上") << QStringLiteral("十二画以上") << 6 << 0;
        QTest::newRow("所有部首") << QStringLiteral("所有部首") << 222 << 13;
    }
    void strokeGroupChoice()
    {
        QFETCH(QString, choice);
        QFETCH(int, count);
        QFETCH(int, headings);
        RadicalWindowState state;
        // A different group comes first, so the counts also show that choose() replaces the
        // entries and does not add to them.
        state.choose(QStringLiteral("一画"));
        state.choose(choice);
        QCOMPARE(state.entries().size(), count);
        int shown = 0;
        for (int i = 0; i < state.entries().size(); ++i)
            shown += state.isHeadingShown(i);
        QCOMPARE(shown, headings);
    }

    // The grid joins all groups of the radical in order, and the labels name the groups. For 一 the
    // groups 一, 丁七, 三上下 and 与 give 一丁七三下与, without 上. The entry 丨 has no line in kList: the click
    // is still accepted, but grid and labels are empty.
    void radicalClick_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("alias filed under its variant")
            << QStringLiteral("五画") << QStringLiteral("示(见礻)") << QStringLiteral("礼社祀视")
            << QStringList{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("4")};
        QTest::newRow("上 not among all characters")
            << QStringLiteral("一画") << QStringLiteral("一") << QStringLiteral("一丁七三下与")
            << QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
        QTest::newRow("以 not among all characters")
            << QStringLiteral("二画") << QStringLiteral("人(入)") << QStringLiteral("从仑令")
            << QStringList{QStringLiteral("2"), QStringLiteral("3")};
        QTest::newRow("hard to classify") << QStringLiteral("所有部首") << QStringLiteral("难检字")
                                          << QStringLiteral("乂乃") << QStringList{QStringLiteral("0")};
        QTest::newRow("a label that comes twice is listed once")
            << QStringLiteral("四画") << QStringLiteral("王") << QStringLiteral("王玉主玎")
            << QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};
        QTest::newRow("no line") << QStringLiteral("一画") << QStringLiteral("丨") << QString() << QStringList();
    }
    void radicalClick()
    {
        QFETCH(QString, choice);
        QFETCH(QString, entry);
        QFETCH(QString, grid);
        QFETCH(QStringList, labels);
        RadicalWindowState state;
        state.choose(choice);
        QVERIFY(state.clickRadical(rowOf(state.entries(), entry)));
        QCOMPARE(state.radicalCaption(), entry);
        QCOMPARE(state.gridCharacters(), grid);
        QCOMPARE(state.labels(), labels);
    }

    // The label is a position in labels(), not a number of strokes. For 人(入) the labels are "2"
    // and "3", so 0 means the group of two strokes, 从以仑. Here 上 and 以 do appear, unlike in the
    // grid of the whole radical. For 王 position 1 is the label "1", which gathers 玉 and 主 from two
    // groups.
    void labelClick_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("label");
        QTest::addColumn<QString>("grid");
        QTest::newRow("上 in its label") << QStringLiteral("一") << 2 << QStringLiteral("三上下");
        QTest::newRow("以 in its label") << QStringLiteral("人(入)") << 0 << QStringLiteral("从以仑");
        QTest::newRow("last label") << QStringLiteral("一") << 3 << QStringLiteral("与");
        QTest::newRow("label that comes twice: both groups") << QStringLiteral("王") << 1 << QStringLiteral("玉主");
    }
    void labelClick()
    {
        QFETCH(QString, entry);
        QFETCH(int, label);
        QFETCH(QString, grid);
        // No stroke group is chosen, so the entries are those of the starting view, which holds
        // all the radicals used here.
        RadicalWindowState state;
        QVERIFY(state.clickRadical(rowOf(state.entries(), entry)));
        QVERIFY(state.clickLabel(label));
        QCOMPARE(state.gridCharacters(), grid);
        QVERIFY(!state.clickLabel(-1)); // no label selected: the grid stays
        QCOMPARE(state.gridCharacters(), grid);
    }

    // The starting view has headings such as 二画 among its entries. A click on one, or on no row at
    // all, returns false and leaves the caption and the grid of the last radical as they were.
    void headingClickChangesNothing()
    {
        RadicalWindowState state;
        QVERIFY(state.clickRadical(rowOf(state.entries(), QStringLiteral("一"))));
        QVERIFY(!state.clickRadical(rowOf(state.entries(), QStringLiteral("二画"))));
        QVERIFY(!state.clickRadical(-1));
        QCOMPARE(state.radicalCaption(), QStringLiteral("一"));
        QCOMPARE(state.gridCharacters(), QStringLiteral("一丁七三下与"));
    }

    // The window works on the list text as it was when it was made.
    void ownCopyOfTheList()
    {
        RadicalWindowState state;
        // The state already exists here. Clearing the global any earlier would leave it no text to
        // find 一 in.
        lists::radical.clear();
        QVERIFY(state.clickRadical(rowOf(state.entries(), QStringLiteral("一"))));
        QCOMPARE(state.gridCharacters(), QStringLiteral("一丁七三下与"));
    }

    // 25 characters run down three columns of 11, 11 and 3; a later fill of
    // 5 leaves one column and nothing of the earlier one.
    void gridIsRewrittenWhole()
    {
        ui::RadicalWindow window;
        QTableWidget *grid = window.characterGrid;
        // These are the measures before any radical is chosen. The 11 rows stay, while the number
        // of columns changes with each fill.
        QCOMPARE(grid->rowCount(), 11);
        QCOMPARE(grid->columnCount(), 9);
        QCOMPARE(grid->columnWidth(0), 31);
        QCOMPARE(grid->rowHeight(0), 30);
        QListView *list = window.radicalList;
        // A row of the list's model is also an index into state().entries(), which is why rowOf()
        // can be used for the view.
        list->setCurrentIndex(list->model()->index(rowOf(window.state().entries(), QStringLiteral("扌")), 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->currentIndex()).center());
        QCOMPARE(window.radicalLabel->text(), QStringLiteral("扌"));
        QCOMPARE(window.state().gridCharacters(), k25);
        // Since gridText() gives one string per column, this also proves that the nine columns
        // have become three. The third begins at character 22, after two columns of 11, and holds
        // 3 characters and 8 empty cells.
        QCOMPARE(
            gridText(grid), (QStringList{k25.mid(0, 11), k25.mid(11, 11), k25.mid(22) + QStringLiteral("........")}));
        QCOMPARE(window.characterList->count(), 3);

        list->setCurrentIndex(list->model()->index(rowOf(window.state().entries(), QStringLiteral("石")), 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->currentIndex()).center());
        // 石 has the groups 矶 and 矾矿砀码, so 5 characters and 6 empty cells make up the one column.
        QCOMPARE(gridText(grid), QStringList{QStringLiteral("矶矾矿砀码......")});

        // Row 1 is the second label of 石, "3", so 矶 of the first group leaves the grid and the
        // other four move up.
        window.characterList->setCurrentRow(1);
        QTest::mouseClick(window.characterList->viewport(), Qt::LeftButton, {},
            window.characterList->visualItemRect(window.characterList->item(1)).center());
        QCOMPARE(gridText(grid), QStringList{QStringLiteral("矾矿砀码.......")});
    }

    // Keys move the selection in both lists, and the window follows them.
    void keysChooseRadicalAndLabel()
    {
        ui::RadicalWindow window;
        window.show();
        QListView *list = window.radicalList;
        list->setFocus();
        // Row 0 is the heading 一画, so the first radical stands in row 1. Making it current is
        // enough to choose it, without a click.
        list->setCurrentIndex(list->model()->index(1, 0)); // 一
        QCOMPARE(window.radicalLabel->text(), QStringLiteral("一"));
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(window.radicalLabel->text(), QStringLiteral("丨"));
        list->setCurrentIndex(list->model()->index(1, 0));
        // Keyboard focus takes effect only in an active window, so the test waits for that before
        // it moves the focus to the labels.
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.characterList->setFocus(); // focus alone chooses no label
        QCOMPARE(window.state().gridCharacters(), QStringLiteral("一丁七三下与"));
        // The starting row is set by hand so that the Down key has a known place to leave from. It
        // goes from label "0" to label "1", whose characters are 丁七.
        window.characterList->setCurrentRow(0);
        QTest::keyClick(window.characterList, Qt::Key_Down);
        QCOMPARE(window.state().gridCharacters(), QStringLiteral("丁七"));
    }

    // Headings red on sky blue in the all view, with the taller items from
    // then on; a single group in blue on white.
    void radicalListDrawing()
    {
        ui::RadicalWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QListView *list = window.radicalList;
        // Takes a fresh picture at each call and reads a pixel close to the top right corner of
        // the row, where the background is expected and not a glyph.
        const auto colourAt = [list](int row) {
            const QRect rect = list->visualRect(list->model()->index(row, 0));
            return list->viewport()->grab().toImage().pixelColor(rect.topLeft() + QPoint(rect.width() - 3, 2));
        };
        QCOMPARE(colourAt(0), QColor(166, 202, 240));
        QCOMPARE(colourAt(1), QColor(Qt::white));
        // The glyphs of the first column keep clear of the list's left border.
        const QImage shown = list->viewport()->grab().toImage();
        // In the first 12 rows the three leftmost pixels may have only one of the two background
        // colours. The edge of a glyph, even a blended one, would be a third colour and fail.
        for (int row = 0; row < 12; ++row) {
            const QRect rect = list->visualRect(list->model()->index(row, 0));
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                for (int x = rect.left(); x < rect.left() + 3; ++x) {
                    const QColor c = shown.pixelColor(x, y);
                    QVERIFY2(c == QColor(Qt::white) || c == QColor(166, 202, 240),
                        qPrintable(QStringLiteral("row %1 drawn at x %2").arg(row).arg(x)));
                }
        }
        // The new height need not be there at once, so both checks let events run and try again
        // until it is or the time runs out.
        QTRY_COMPARE(window.radicalItemHeight(), 23);
        QTRY_COMPARE(list->visualRect(list->model()->index(1, 0)).height(), 23);

        // A single group has no headings, so row 0, sky blue until now, holds a radical and has to
        // be white.
        window.strokeGroupChoice->setCurrentText(QStringLiteral("三画"));
        QCOMPARE(list->model()->rowCount(), 38);
        QCOMPARE(colourAt(0), QColor(Qt::white));
    }

    // A click on a character, or a move onto one with the arrow keys, hands it
    // to the current character window and hides the radical window; an empty
    // cell does nothing.
    void cellChoiceHandsOver_data()
    {
        QTest::addColumn<bool>("byKeyboard");
        QTest::newRow("click") << false;
        QTest::newRow("arrow key") << true;
    }
    void cellChoiceHandsOver()
    {
        QFETCH(bool, byKeyboard);
        ProgramDirFixture dir;
        for (int n : {1, 2, 5, 8})
            dir.writeList(n, QString());
        {
            // The writer is gone at the end of the block, before the character window is made and
            // looks anything up.
            data::DatabaseWriter writer(dir.path() + QStringLiteral("data.db"), databasePassword());
            writer.addZi(QStringLiteral("社"), QStringLiteral("社会。"));
            writer.finish();
        }
        // The voice is replaced only while the character window is being made. The other tests of
        // this class make no such window and need no factory.
        setVoiceFactory([] { return std::make_unique<FakeVoice>(); });
        RecordingMessages recorded;
        ui::addLookupWindows(ui::windows());
        // Clears the global directory of windows on every way out, also after a failed check, and
        // before recorded and dir are destroyed.
        const auto forget = qScopeGuard([] { ui::windows().clear(); });
        ui::windows().request(ui::WindowClass::Character);
        ui::CharacterWindow &character = *ui::currentCharacterWindow();
        setVoiceFactory({});
        // Set once more right before the window is made, so that it starts from kList whatever the
        // steps above have done to the global.
        lists::radical = gbk::encode(kList);
        ui::RadicalWindow window;
        window.show();
        QVERIFY(window.windowFlags() & Qt::WindowStaysOnTopHint);
        window.strokeGroupChoice->setCurrentText(QStringLiteral("五画"));
        QListView *list = window.radicalList;
        // In a single group row 0 is already a radical, here 示(见礻). Its grid is 礼社祀视 in rows 0 to
        // 3 of the first column, which makes row 5 an empty cell and row 1 the cell of 社.
        list->setCurrentIndex(list->model()->index(0, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->currentIndex()).center());
        QCOMPARE(window.radicalLabel->text(), QStringLiteral("示(见礻)"));

        QTableWidget *grid = window.characterGrid;
        const auto clickCell = [grid](int row, int column) {
            QTest::mouseClick(
                grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, column)).center());
        };
        clickCell(5, 0); // empty
        QVERIFY(window.isVisible());
        QCOMPARE(character.characterEdit->text(), QString());
        if (byKeyboard) {
            grid->setCurrentCell(0, 0); // the click on the empty cell moved the selection
            grid->setFocus();
            // Down from 礼 in row 0 arrives at 社 in row 1, the same cell that the other branch
            // clicks, so the checks below serve both.
            QTest::keyClick(grid, Qt::Key_Down);
        } else {
            clickCell(1, 0);
        }
        QCOMPARE(character.characterEdit->text(), QStringLiteral("社"));
        QCOMPARE(character.strokeCountField->text(), QString());
        QVERIFY(!window.isVisible());
        QVERIFY(recorded.messages.isEmpty());
    }
};

QTEST_MAIN(TestRadicalWindow)
#include "tst_radicalwindow.moc"
