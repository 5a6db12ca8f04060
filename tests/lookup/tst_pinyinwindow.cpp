/*
 * Checks the pinyin lookup from the index text up to the window. An index text such as kIndex goes
 * either straight into the global lists::pinyinIndex, to drive PinyinWindowState alone, or into a
 * program directory as list 6, which a PinyinWindow loads when it is made. Choosing a tree node
 * fills characterList, and a click on an item there hands its character to the current character
 * window. The global outlives a test function, so a test sets it, clears it or writes list 6
 * before it depends on the text. The directory fixture must exist before the window that reads
 * from it.
 */
#include "CharacterWindow.h"
#include "CurrentWindows.h"
#include "Database.h"
#include "DatabaseWriter.h"
#include "ExplanationPane.h"
#include "ListFile.h"
#include "LookupWindows.h"
#include "Modal.h"
#include "PinyinWindow.h"
#include "PinyinWindowState.h"
#include "FakeVoice.h"
#include "ShowOnlyModal.h"
#include "TestSupport.h"
#include "Voice.h"
#include "WindowDirectory.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>
#include <QtTest>

using namespace mirulan;
using namespace mirulan::test;

namespace {

// a with five groups, 阿 read ā and ē, and a last section with no "[" after it.
const QString kIndex = QStringLiteral("[a](ā)啊阿(á)啊嗄(ǎ)啊(à)啊(a)啊阿\r\n"
                                      "[e](ē)阿婀(é)额\r\n"
                                      "[zuo](zuō)作(zuó)昨\r\n");

// Makes one entry per UTF-16 unit, so a line break in chars counts as two: "啊阿\r\n" with the label
// "a" gives four entries, the last two being \r and \n followed by " a".
QStringList items(const QString &chars, const QString &label)
{
    QStringList list;
    for (QChar c : chars)
        list << QString(c) + QLatin1Char(' ') + label;
    return list;
}

// Walks down from the top level, matching column 0 of one level for each text in path. The same
// text may stand at two levels, so {"a", "a", "ā"} means initial, syllable, toned syllable. A text
// that is not found, or an empty path, gives nullptr.
QTreeWidgetItem *findNode(QTreeWidget *tree, const QStringList &path)
{
    QTreeWidgetItem *item = nullptr;
    for (const QString &text : path) {
        QTreeWidgetItem *found = nullptr;
        const int count = item ? item->childCount() : tree->topLevelItemCount();
        for (int i = 0; i < count && !found; ++i) {
            QTreeWidgetItem *child = item ? item->child(i) : tree->topLevelItem(i);
            if (child->text(0) == text)
                found = child;
        }
        if (!found)
            return nullptr;
        item = found;
    }
    return item;
}

} // namespace

class TestPinyinWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Both hooks are global and stay in place for all tests of the class, so they are installed
    // before the first window is made.
    void initTestCase()
    {
        setVoiceFactory([] { return std::make_unique<FakeVoice>(); });
        ui::setModalRunner(&m_runner);
    }
    // The modal runner is a pointer to a member of this object, so it has to be withdrawn before
    // the object is destroyed.
    void cleanupTestCase()
    {
        ui::setModalRunner(nullptr);
        setVoiceFactory({});
    }

    // The level says which kind of node is meant, since the text alone can't: "a" is an initial at
    // level 0, a syllable at level 1, and also the neutral tone at level 2. The syllable row
    // expects 2 + 2 + 1 + 1 + 4 = 10 entries, the last four from "啊阿\r\n".
    void listsTheChosenNode_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("node");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("initial letter") << 0 << QStringLiteral("a") << QStringList();
        QTest::newRow("syllable: every group in order, line break included")
            << 1 << QStringLiteral("a")
            << items(QStringLiteral("啊阿"), QStringLiteral("ā")) + items(QStringLiteral("啊嗄"), QStringLiteral("á"))
                + items(QStringLiteral("啊"), QStringLiteral("ǎ")) + items(QStringLiteral("啊"), QStringLiteral("à"))
                + items(QStringLiteral("啊阿\r\n"), QStringLiteral("a"));
        QTest::newRow("toned: only its group")
            << 2 << QStringLiteral("ā") << items(QStringLiteral("啊阿"), QStringLiteral("ā"));
        QTest::newRow("second reading") << 2 << QStringLiteral("ē")
                                        << items(QStringLiteral("阿婀"), QStringLiteral("ē"));
        // kIndex does hold 作 and 昨 under zuo, but no "[" follows to end that section, and both
        // rows expect an empty list.
        QTest::newRow("last section: syllable") << 1 << QStringLiteral("zuo") << QStringList();
        QTest::newRow("last section: toned") << 2 << QStringLiteral("zuó") << QStringList();
        QTest::newRow("not in the index") << 1 << QStringLiteral("ba") << QStringList();
    }
    void listsTheChosenNode()
    {
        QFETCH(int, level);
        QFETCH(QString, node);
        QFETCH(QStringList, expected);
        lists::pinyinIndex = kIndex;
        PinyinWindowState state;
        // This first choice leaves entries behind, so the rows that expect an empty list show that
        // select() clears it and does not merely add nothing.
        state.select(1, QStringLiteral("e")); // a previous list goes away
        state.select(level, node);
        QCOMPARE(state.items(), expected);
    }

    void creationLoadsTheIndexAsUtf16()
    {
        ProgramDirFixture dir;
        dir.writeList(6, kIndex);
        // An earlier test may have left kIndex in the global. Without this the comparison would
        // hold even if nothing were read from the directory.
        lists::pinyinIndex.clear();
        loadPinyinIndex();
        QCOMPARE(lists::pinyinIndex, kIndex);
    }

    // No list 6 is written, so making the window is what raises the message, and the recorder has
    // to be there first. The 23 top-level nodes come up with an empty index, which means that the
    // tree does not take them from the index text.
    void missingIndexIsReported()
    {
        ProgramDirFixture dir;
        lists::pinyinIndex.clear();
        RecordingMessages recorded;
        ui::PinyinWindow window;
        QCOMPARE(recorded.messages.size(), 1);
        QVERIFY(recorded.messages[0].text
            == QStringLiteral(
                "找不到字典的数据文件“%1”，查询不到任何内容。请重新安装本程序，或把完整的程序目录复制回来。")
                   .arg(listFilePath(6)));
        QCOMPARE(recorded.messages[0].icon, MessageIcon::Error);
        window.show(); // the tree is filled at the first showing
        QVERIFY(window.pinyinTreeView->topLevelItemCount() == 23); // the window is still made
    }

    // Moves the selection down one branch and then to another. The branch stays open as long as it
    // leads to the selected node and closes once e is chosen. The list follows: the toned ā has
    // the two characters 啊阿, while e is an initial and lists nothing.
    void treeOpensTheSelectedNodeOnly()
    {
        ProgramDirFixture dir;
        dir.writeList(6, kIndex);
        ui::PinyinWindow window;
        window.show(); // the tree is filled at the first showing
        QTreeWidget *tree = window.pinyinTreeView;
        QTreeWidgetItem *a = findNode(tree, {QStringLiteral("a")});
        QTreeWidgetItem *syllable = findNode(tree, {QStringLiteral("a"), QStringLiteral("a")});
        QTreeWidgetItem *toned = findNode(tree, {QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("ā")});
        QTreeWidgetItem *e = findNode(tree, {QStringLiteral("e")});
        // The lookups come after show() because there are no nodes before it, and they are checked
        // here because the pointers are dereferenced below.
        QVERIFY(a && syllable && toned && e);
        tree->setCurrentItem(a);
        QVERIFY(a->isExpanded());
        tree->setCurrentItem(syllable);
        QVERIFY(syllable->isExpanded());
        tree->setCurrentItem(toned);
        QVERIFY(a->isExpanded() && syllable->isExpanded()); // they still lead to it
        QCOMPARE(window.characterList->count(), 2);
        tree->setCurrentItem(e);
        QVERIFY(e->isExpanded());
        QVERIFY(!a->isExpanded() && !syllable->isExpanded());
        QCOMPARE(window.characterList->count(), 0);
    }

    // 啊 ā goes to the current character window, which shows it; the pinyin
    // window hides and shows the same tree and list next time.
    void clickHandsOverAndKeepsState()
    {
        ProgramDirFixture dir;
        dir.writeList(6, kIndex);
        // A missing list can raise a message, as missingIndexIsReported() shows for list 6, and
        // this test ends by allowing none. These lists therefore exist, though empty.
        for (int n : {1, 2, 5, 8})
            dir.writeList(n, QString());
        {
            // The inner block ends the writer's life before any window is made, so the database is
            // complete by the time a lookup reads it.
            data::DatabaseWriter writer(dir.path() + QStringLiteral("data.db"), databasePassword());
            writer.addZi(QStringLiteral("啊"), QStringLiteral("叹词。"));
            writer.finish();
        }
        RecordingMessages recorded;
        ui::PinyinWindow window;
        ui::addLookupWindows(ui::windows());
        // Declared after dir, recorded and window, so it runs before they are destroyed, also when
        // a check fails and returns early. The directory of windows is global and would otherwise
        // carry its windows into the next test.
        const auto forget = qScopeGuard([] { ui::windows().clear(); });
        // This has to come before currentCharacterWindow(), whose result is dereferenced at once.
        ui::windows().request(ui::WindowClass::Character);
        ui::CharacterWindow &character = *ui::currentCharacterWindow();
        window.show();
        QTreeWidgetItem *toned
            = findNode(window.pinyinTreeView, {QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("ā")});
        window.pinyinTreeView->setCurrentItem(toned);
        QListWidget *list = window.characterList;
        QCOMPARE(list->item(0)->text(), QStringLiteral("啊 ā"));
        // visualItemRect() is in viewport coordinates, so the click goes to the viewport and not
        // to the list widget itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        QCOMPARE(character.characterEdit->text(), QStringLiteral("啊"));
        QCOMPARE(character.explanationPane->toPlainText(), QStringLiteral("叹词。\n\n"));
        QVERIFY(!window.isVisible());
        QVERIFY(recorded.messages.isEmpty());

        window.show();
        // Comparing with the node pointer from before the hiding checks that the second showing
        // keeps the selected node and does not fill the tree anew.
        QCOMPARE(window.pinyinTreeView->currentItem(), toned);
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(1)->text(), QStringLiteral("阿 ā"));
    }

    // Each item shows its whole pinyin, also the longest of the list.
    void itemsShowTheirWholePinyin_data()
    {
        QTest::addColumn<QStringList>("path");
        QTest::newRow("syllable") << QStringList{"z", "zhuang"};
        QTest::newRow("toned") << QStringList{"z", "zhong", "zhōng"};
    }
    void itemsShowTheirWholePinyin()
    {
        QFETCH(QStringList, path);
        ProgramDirFixture dir;
        // The zuo section is there to follow zhuang: the last section of an index lists nothing,
        // as the rows of listsTheChosenNode() show.
        dir.writeList(6,
            QStringLiteral("[zhong](zhōng)中钟忠(zhòng)重众\r\n"
                           "[zhuang](zhuāng)装庄(zhuàng)状壮撞(zhuǎng)奘\r\n[zuo](zuō)作\r\n"));
        ui::PinyinWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.pinyinTreeView->setCurrentItem(findNode(window.pinyinTreeView, path));
        QListWidget *list = window.characterList;
        // Keeps the loop below from passing on an empty list. The toned row reaches just three
        // items, 中钟忠.
        QVERIFY(list->count() >= 3);
        const QFontMetrics metrics(list->font());
        for (int i = 0; i < list->count(); ++i) {
            const QString text = list->item(i)->text();
            const int needed = metrics.horizontalAdvance(text);
            const QRect shown = list->visualItemRect(list->item(i));
            QVERIFY2(shown.width() >= needed,
                qPrintable(QStringLiteral("%1: %2 px shown, %3 px needed").arg(text).arg(shown.width()).arg(needed)));
            // Neighbours do not overlap.
            if (i > 0)
                QVERIFY(!shown.intersects(list->visualItemRect(list->item(i - 1))));
        }
    }

    // No node is chosen, and the click goes near the top left corner of the list. A click that
    // hits no item must not hide the window as a click on a character does.
    void clickBesideTheItemsDoesNothing()
    {
        ProgramDirFixture dir;
        dir.writeList(6, kIndex);
        ui::PinyinWindow window;
        window.show();
        QTest::mouseClick(window.characterList->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(window.isVisible());
    }

private:
    ShowOnlyModal m_runner;
};

QTEST_MAIN(TestPinyinWindow)
#include "tst_pinyinwindow.moc"
