/*
 * Drives the idiom window, and the advanced search window it opens, with simulated keys and clicks
 * over a small idiom database. Each test starts with a WindowFixture, which puts its own pinyin
 * table, voice factory, modal runner and window directory in place of the shared ones and takes
 * them back at the end. Searches begun with the button, the Return key, the explanation pane or
 * the advanced window all end in the model behind the idiom list, which listed() reads. Windows
 * that would run modally are only shown and noted in modal.shown, so the test goes on while they
 * are open.
 */
#include "FakeVoice.h"
#include "AdvancedSearchWindow.h"
#include "CharacterWindow.h"
#include "ExplanationPane.h"
#include "Gbk.h"
#include "Guard.h"
#include "IdiomFixture.h"
#include "IdiomWindow.h"
#include "ListFile.h"
#include "LookupWindows.h"
#include "ReadAloud.h"
#include "RecordingHelp.h"
#include "ShowOnlyModal.h"
#include "WindowDirectory.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using namespace mirulan;
using mirulan::ui::AdvancedSearchWindow;
using mirulan::ui::IdiomWindow;

namespace {

// A voice whose last words outlive it: the window that owns it is destroyed.
class WatchedVoice : public test::FakeVoice {
public:
    // The list is borrowed and has to outlive the voice, since the destructor still writes to it.
    explicit WatchedVoice(QStringList *outside) : m_outside(outside) { }
    ~WatchedVoice() override { *m_outside << "gone"; }
    void disconnectEngine() override
    {
        // The fake does its own part first, so the entry in the log means that the engine has been
        // let go.
        FakeVoice::disconnectEngine();
        *m_outside << "disconnect";
    }

private:
    QStringList *m_outside;
};

// A program directory with the idioms, the pinyin table, a fake voice and
// modal windows that are only shown.
struct WindowFixture {
    // The members, the database among them, are built before this body runs; the body then changes
    // state shared by the whole process, which the destructor restores.
    explicit WindowFixture(const QList<test::IdiomRow> &rows = test::patternRows()) : db(rows)
    {
        savedTable = lists::pinyinTable;
        // Stored as GBK bytes, each entry a character followed directly by its reading, with
        // spaces between entries.
        lists::pinyinTable = gbk::encode(u" 一yī 心xīn 高gāo 兴xìng ");
        setVoiceFactory([this] {
            // Emptied for each new voice, so the log tells only of the latest one.
            voiceLog.clear();
            auto v = std::make_unique<WatchedVoice>(&voiceLog);
            // The window takes ownership of the voice; this plain pointer is for looking at it and
            // is good only while that window lives.
            voice = v.get();
            return std::unique_ptr<Voice>(std::move(v));
        });
        // The saved entry outlives windows, so one left by an earlier test would show up in this
        // one.
        setSavedEntryText(PaneKind::Idiom, {});
        // The runner replaced is kept, to be put back by the destructor.
        previousModal = ui::setModalRunner(&modal);
        ui::addLookupWindows(ui::windows());
    }
    ~WindowFixture()
    {
        ui::windows().clear();
        ui::setModalRunner(previousModal);
        // The factory captures this fixture, so it must not stay registered once the fixture is
        // gone. The same goes for the modal runner, which is a member.
        setVoiceFactory({});
        lists::pinyinTable = savedTable;
    }
    void type(IdiomWindow &w, const QString &text)
    {
        // setText() fills the field in one go, since Chinese text has no key codes to click;
        // Return then starts the search as a user would.
        w.idiomEdit->setText(text);
        QTest::keyClick(w.idiomEdit, Qt::Key_Return);
    }
    // An idiom window as the launcher gets it: destroyed when it closes.
    IdiomWindow *openIdiom() { return static_cast<IdiomWindow *>(ui::windows().request(ui::WindowClass::Idiom)); }
    AdvancedSearchWindow *openAdvanced(IdiomWindow &w)
    {
        QTest::mouseClick(w.advancedSearchButton, Qt::LeftButton);
        // value() gives a null pointer for index -1, and the cast gives one for a window of
        // another class, so the caller can check the result.
        return qobject_cast<AdvancedSearchWindow *>(modal.shown.value(modal.shown.size() - 1));
    }
    test::IdiomFixture db;
    test::RecordingMessages messages;
    test::ShowOnlyModal modal;
    ui::ModalRunner *previousModal = nullptr;
    QByteArray savedTable;
    // Written to by the voice up to its end. A test therefore declares the fixture before its
    // window, so that the window, and its voice with it, is destroyed first.
    QStringList voiceLog;
    test::FakeVoice *voice = nullptr;
};

QStringList listed(IdiomWindow &w)
{
    return w.lookup().model()->names();
}

void clickItem(IdiomWindow &w, int row)
{
    const QModelIndex item = w.lookup().model()->index(row);
    // The click goes to the viewport because a list view draws its items there, and visualRect()
    // is measured in the viewport's coordinates.
    QTest::mouseClick(w.idiomList->viewport(), Qt::LeftButton, {}, w.idiomList->visualRect(item).center());
}

} // namespace

class TestIdiomWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void searchAndShowAnEntry();
    void databaseFailureIsShown();
    void paneLookupsRunTheSearch();
    void doubleClickInExactModeLooksForTheCharacter();
    void singleHitIsShownAtOnce();
    void matchButtonsInTheWordWindowsOrder();
    void closingDestroysAndSilences();
    void helpTopic();
    void advancedSearchFromTheWindow();
    void advancedSearchWithEmptyInput();
    void chainClosesTheAdvancedWindow();
    void closingTheIdiomWindowDuringARun();
    void pressingSearchAgainInTheWindow();
    void relatedIdiomsOfTheCharacterWindow();
    void presetSearchFailureStillOpens();
};

void TestIdiomWindow::searchAndShowAnEntry()
{
    WindowFixture f;
    IdiomWindow w;
    w.show();
    // Waits until the window is really on screen, so that the list is laid out before an item in
    // it is clicked.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.prefixMatchButton->isChecked());
    QVERIFY(w.countLabel->text().isEmpty());
    f.type(w, "一");
    QCOMPARE(listed(w), QStringList({"一心一意", "一五一十", "一一", "一心一意", "一举两得", "一_之见"}));
    QCOMPARE(w.countLabel->text(), QString("6"));
    clickItem(w, 0);
    const QString entry = "【成语】一心一意\r\n\r\n【拼音】yī xīn yī "
                          "yì\r\n\r\n【解释】只有一个心眼儿\r\n\r\n【示例】她一心一意地工作。";
    // The pane returns line ends as "\n", while the saved entry keeps "\r\n". The copy is needed
    // because replace() changes the string it is called on.
    QCOMPARE(w.explanationPane->toPlainText(), QString(entry).replace("\r\n", "\n"));
    QCOMPARE(savedEntryText(PaneKind::Idiom), entry);
    w.idiomList->setFocus();
    // Moving from row 0 to row 1 by keyboard has to show the entry just as a click does.
    QTest::keyClick(w.idiomList, Qt::Key_Down);
    QVERIFY(w.explanationPane->toPlainText().startsWith("【成语】一五一十\n"));

    w.suffixMatchButton->setChecked(true);
    w.idiomEdit->setText("耿耿");
    QTest::mouseClick(w.search, Qt::LeftButton);
    QCOMPARE(listed(w), QStringList({"忠心耿耿"}));
    // Two searches that bring nothing, one after the other: each adds its message, and the list
    // and count of 忠心耿耿 stay.
    f.type(w, "无此成语");
    f.type(w, "");
    QCOMPARE(f.messages.messages,
        QList<Message>({{"没有你要查找的成语!", "错误", MessageIcon::Error},
            {"请输入要查询的成语!", "提示", MessageIcon::Information}}));
    QCOMPARE(listed(w), QStringList({"忠心耿耿"}));
    QCOMPARE(w.countLabel->text(), QString("1"));
}

void TestIdiomWindow::databaseFailureIsShown()
{
    WindowFixture f;
    IdiomWindow w;
    f.type(w, "一");
    // Closes the database so that the next search opens the file again and meets the spoiled
    // contents.
    w.lookup().close();
    QFile db(f.db.path);
    // The file still exists but is no database any more, which is a different failure from a
    // missing one.
    QVERIFY(db.open(QIODevice::WriteOnly | QIODevice::Truncate));
    db.write(QByteArray(4096, 'x'));
    db.close();
    f.type(w, "高");
    QCOMPARE(f.messages.messages.size(), 1);
    QCOMPARE(f.messages.messages[0].icon, MessageIcon::Error);
    QCOMPARE(f.messages.messages[0].title, applicationTitle());
    // The wording is left open; there only has to be some text that tells what went wrong.
    QVERIFY(!f.messages.messages[0].text.isEmpty());
    QCOMPARE(listed(w).size(), 6); // list and count as they were
    QCOMPARE(w.countLabel->text(), QString("6"));
}

void TestIdiomWindow::paneLookupsRunTheSearch()
{
    WindowFixture f;
    IdiomWindow w;
    w.show();
    w.containsMatchButton->setChecked(true);
    w.explanationPane->showEntry("【成语】高高兴兴");
    QTextCursor c = w.explanationPane->textCursor();
    // The heading 【成语】 is four characters long, so position 4 is right before the first 高.
    c.setPosition(4);
    w.explanationPane->setTextCursor(c);
    w.explanationPane->lookUpSelectedCharacter(); // with the mode chosen
    QCOMPARE(w.idiomEdit->text(), QString("高"));
    QVERIFY(w.containsMatchButton->isChecked());
    QCOMPARE(listed(w), QStringList({"高高兴兴"}));

    // Quick lookup: the first character of the selection, prefix matching.
    w.explanationPane->showEntry("一心一意");
    c.setPosition(0);
    // Selects 一心, of which only 一 may be searched.
    c.setPosition(2, QTextCursor::KeepAnchor);
    w.explanationPane->setTextCursor(c);
    // Called by hand, because no context menu is opened here to bring the items up to date.
    w.explanationPane->enableMenuItems();
    for (QAction *item : {w.explanationPane->copyAction, w.explanationPane->quickLookupAction,
             w.explanationPane->readAloudAction, w.explanationPane->annotateAction, w.explanationPane->selectAllAction})
        QVERIFY(item->isEnabled());
    w.explanationPane->setFocus();
    QTest::keyClick(w.explanationPane, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(w.idiomEdit->text(), QString("一"));
    // Contains was the mode chosen above, so quick lookup has moved the choice to prefix itself.
    QVERIFY(w.prefixMatchButton->isChecked());
    QCOMPARE(w.countLabel->text(), QString("6"));
    // Nothing selected: every item still enabled.
    c.clearSelection();
    w.explanationPane->setTextCursor(c);
    w.explanationPane->enableMenuItems();
    QVERIFY(w.explanationPane->copyAction->isEnabled());
    QVERIFY(w.explanationPane->quickLookupAction->isEnabled());
}

void TestIdiomWindow::doubleClickInExactModeLooksForTheCharacter()
{
    WindowFixture f;
    IdiomWindow w;
    w.show();
    w.exactMatchButton->setChecked(true);
    w.explanationPane->showEntry("【成语】一心一意");
    QTextCursor c = w.explanationPane->textCursor();
    c.setPosition(4);
    w.explanationPane->setTextCursor(c);
    // Matched exactly, a single character would find nothing, so the lookup searches by prefix
    // while the button stays on exact.
    w.explanationPane->lookUpSelectedCharacter();
    QCOMPARE(w.idiomEdit->text(), QString("一"));
    QCOMPARE(listed(w), QStringList({"一心一意", "一五一十", "一一", "一心一意", "一举两得", "一_之见"}));
    QCOMPARE(w.countLabel->text(), QString("6"));
    QVERIFY(w.exactMatchButton->isChecked()); // the mode chosen stays
    QVERIFY(f.messages.messages.isEmpty());
    // "查词" itself still matches exactly.
    QTest::mouseClick(w.search, Qt::LeftButton);
    // The field still holds 一 from the pane lookup, and no idiom consists of that one character.
    QCOMPARE(f.messages.messages, QList<Message>({{"没有你要查找的成语!", "错误", MessageIcon::Error}}));
    // Quick lookup likewise, the mode chosen staying.
    w.explanationPane->showEntry("高高兴兴");
    c.setPosition(0);
    c.setPosition(2, QTextCursor::KeepAnchor);
    w.explanationPane->setTextCursor(c);
    // Calls the slot directly; the shortcut that leads to it is covered by
    // paneLookupsRunTheSearch().
    w.explanationPane->onQuickLookupTriggered();
    QCOMPARE(w.idiomEdit->text(), QString("高"));
    QCOMPARE(listed(w), QStringList({"高高兴兴"}));
    QVERIFY(w.exactMatchButton->isChecked());
    // Still the one message from the button, so the quick lookup added none.
    QCOMPARE(f.messages.messages.size(), 1);
}

void TestIdiomWindow::singleHitIsShownAtOnce()
{
    WindowFixture f;
    IdiomWindow w;
    w.show();
    w.suffixMatchButton->setChecked(true);
    f.type(w, "耿耿");
    QCOMPARE(listed(w), QStringList({"忠心耿耿"}));
    QCOMPARE(w.explanationPane->toPlainText(),
        QString("【成语】忠心耿耿\n\n【拼音】zhōng xīn gěng gěng\n\n【解释】形容非常忠诚"));
    // The hit is also selected in the list, so that list and pane agree.
    QVERIFY(w.idiomList->selectionModel()->isSelected(w.lookup().model()->index(0)));
    // Several found: nothing is shown until one is picked.
    w.explanationPane->clear();
    w.prefixMatchButton->setChecked(true);
    f.type(w, "一");
    QVERIFY(w.explanationPane->toPlainText().isEmpty());
}

void TestIdiomWindow::matchButtonsInTheWordWindowsOrder()
{
    WindowFixture f;
    IdiomWindow w;
    // 精确, 首位相符, 末尾相符, 模糊, left to right, as in the word window.
    QVERIFY(w.exactMatchButton->x() < w.prefixMatchButton->x());
    QVERIFY(w.prefixMatchButton->x() < w.suffixMatchButton->x());
    QVERIFY(w.suffixMatchButton->x() < w.containsMatchButton->x());
    QCOMPARE(w.exactMatchButton->text(), QString("精确查询"));
    QCOMPARE(w.containsMatchButton->text(), QString("模糊查询"));
    // The default is the second button from the left, not the first.
    QVERIFY(w.prefixMatchButton->isChecked());
}

void TestIdiomWindow::closingDestroysAndSilences()
{
    WindowFixture f;
    // The pointer turns null when the window is destroyed, which is how the test notices it.
    QPointer<IdiomWindow> w = f.openIdiom();
    w->show();
    f.type(*w, "高");
    // Making the row current shows and saves its entry, and the button then reads that entry
    // aloud.
    w->idiomList->setCurrentIndex(w->lookup().model()->index(0));
    QTest::mouseClick(w->readAloudButton, Qt::LeftButton);
    QCOMPARE(f.voice->speaking, "<LANG LANGID=\"804\">" + savedEntryText(PaneKind::Idiom));
    QCOMPARE(w->readAloudButton->text(), QString("停止"));
    // Drops what starting to speak may have logged, so only the effects of closing remain.
    f.voiceLog.clear();
    QTest::mouseClick(w->closeToolButton, Qt::LeftButton);
    // Deletion on close is left to the event loop, so the test has to wait for it and cannot check
    // at once.
    QTRY_VERIFY(w.isNull());
    // Read from the fixture's log, because f.voice points to a destroyed object by now.
    QCOMPARE(f.voiceLog, QStringList({"disconnect", "gone"})); // silenced, then released
    QVERIFY(!savedEntryText(PaneKind::Idiom).isEmpty()); // outlives the window
}

void TestIdiomWindow::helpTopic()
{
    WindowFixture f;
    test::RecordingHelp help;
    IdiomWindow w;
    QTest::mouseClick(w.helpToolButton, Qt::LeftButton);
    QCOMPARE(help.addresses, QStringList({f.db.dir.path() + "help.chm::/成语查询.htm"}));
    // The window passes itself as the owner of the help request.
    QCOMPARE(help.owners, QList<QObject *>({&w}));
}

void TestIdiomWindow::advancedSearchFromTheWindow()
{
    WindowFixture f;
    IdiomWindow w;
    w.show();
    f.type(w, "一心");
    AdvancedSearchWindow *a = f.openAdvanced(w);
    QVERIFY(a);
    QVERIFY(a->isVisible());
    QCOMPARE(a->windowTitle(), QString("高级搜索"));
    QVERIFY(a->patternAndConditionButton->isEnabled());
    QVERIFY(a->patternOnlyButton->isChecked());
    // The start of the chain is filled in from the first character of the input, 一 of 一心.
    QCOMPARE(a->chainStartEdit->text(), QString("一"));

    // patternOnlyButton scans the idiom window's last search; patternAndConditionButton its own condition.
    a->abacButton->setChecked(true);
    QTest::mouseClick(a->searchButton, Qt::LeftButton);
    // 一心一意 fits the ABAC pattern and is stored twice; 一五一十 fits as well but was not in the last
    // search, which was for 一心.
    QCOMPARE(listed(w), QStringList({"一心一意", "一心一意"}));
    QCOMPARE(w.countLabel->text(), QString("2"));
    // Mode and text are changed without pressing the idiom window's own button, so the next scan
    // must read them as they stand now.
    w.containsMatchButton->setChecked(true);
    w.idiomEdit->setText("一");
    a->patternAndConditionButton->setChecked(true);
    QTest::mouseClick(a->searchButton, Qt::LeftButton);
    // The new condition lets in 一五一十, which the last search had kept out. 一举两得 contains 一 too but
    // does not fit ABAC.
    QCOMPARE(listed(w), QStringList({"一心一意", "一五一十", "一心一意"}));
    QVERIFY(a->isVisible()); // a scan leaves it open

    // The start field takes one Chinese character, and clicking into it
    // selects the chain.
    a->chainStartEdit->clear();
    for (const QString typed : {"一", "二"}) {
        // The character travels as the event's text, because there is no Qt key for it. The field
        // is full after 一, so 二 is refused.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
        // sendEvent() delivers at once, which is why an event on the stack will do.
        QCoreApplication::sendEvent(a->chainStartEdit, &key);
    }
    QCOMPARE(a->chainStartEdit->text(), QString("一"));
    QTest::mouseClick(a->chainStartEdit, Qt::LeftButton);
    QVERIFY(a->chainButton->isChecked());
    QVERIFY(f.messages.messages.isEmpty());

    // Closing the idiom window hides the advanced one and cuts it loose.
    w.close();
    QVERIFY(!a->isVisible());
    // w is a local variable and still exists here, so it is the closing and not the destruction
    // that detaches the advanced window.
    QVERIFY(!a->logic().isAttached());
}

void TestIdiomWindow::advancedSearchWithEmptyInput()
{
    WindowFixture f;
    IdiomWindow w;
    AdvancedSearchWindow *a = f.openAdvanced(w);
    // With an empty input there is no condition to combine with the pattern, so that choice is
    // disabled.
    QVERIFY(!a->patternAndConditionButton->isEnabled());
    QVERIFY(a->chainStartEdit->text().isEmpty());
    QVERIFY(a->aabbButton->isChecked());
    QVERIFY(a->progressBar->isHidden());
    QTest::mouseClick(a->searchButton, Qt::LeftButton); // a fresh idiom window: every idiom
    // AABB is the pattern chosen at the start, and 高高兴兴 is the one idiom in the table that fits.
    QCOMPARE(listed(w), QStringList({"高高兴兴"}));
    QCOMPARE(w.countLabel->text(), QString("1"));
    // A second press of the idiom window's button gives a fresh window.
    AdvancedSearchWindow *second = f.openAdvanced(w);
    QVERIFY(second != a);
    // Opening the second window cuts the first one loose, so only one of them can act on the idiom
    // window.
    QVERIFY(!a->logic().isAttached());
}

void TestIdiomWindow::chainClosesTheAdvancedWindow()
{
    QList<test::IdiomRow> rows;
    // Each round adds one idiom that leads to the next character and two dead ends, since no idiom
    // begins with 戊 or 己. From 0x5000 the longest chain therefore takes one idiom from each round,
    // 50 in all.
    for (int i = 0; i < 50; ++i) {
        const QString from(QChar(char16_t(0x5000 + i)));
        const QString to(QChar(char16_t(0x5001 + i)));
        rows << test::IdiomRow(from + "甲乙" + to) << test::IdiomRow(from + "丙丁戊")
             << test::IdiomRow(from + "丙丁己");
    }
    WindowFixture f(rows);
    IdiomWindow w;
    w.show();
    AdvancedSearchWindow *a = f.openAdvanced(w);
    int largest = 0;
    // The bar is hidden again by the time the click returns, so its highest value has to be caught
    // while the run goes on.
    connect(a->progressBar, &QProgressBar::valueChanged, this, [&](int v) { largest = std::max(largest, v); });
    a->chainStartEdit->setText(QString(QChar(char16_t(0x5000))));
    a->chainButton->setChecked(true);
    QTest::mouseClick(a->searchButton, Qt::LeftButton);
    QCOMPARE(listed(w).size(), 50);
    QCOMPARE(w.countLabel->text(), QString("50"));
    QCOMPARE(largest, 100);
    // Unlike a pattern scan, which leaves the window open, a finished chain closes it.
    QVERIFY(a->isHidden());
    QVERIFY(a->progressBar->isHidden());
    // The field moves on to the last character reached: 0x5000 + 50 is 0x5032.
    QCOMPARE(a->chainStartEdit->text(), QString(QChar(char16_t(0x5032))));
    QVERIFY(f.messages.messages.isEmpty());
}

void TestIdiomWindow::closingTheIdiomWindowDuringARun()
{
    WindowFixture f;
    QPointer<IdiomWindow> w = f.openIdiom();
    w->show();
    AdvancedSearchWindow *a = f.openAdvanced(*w);
    // With no time allowed for a slice, the scan turns to the event handler so often that even
    // this small table gives several rounds.
    a->logic().setSliceMs(0);
    int rounds = 0;
    a->logic().setEventHandler([&] {
        // Closes the window from inside the scan that is filling its list, the hardest moment for
        // it.
        if (++rounds == 3)
            w->close();
        QCoreApplication::processEvents();
    });
    QTest::mouseClick(a->searchButton, Qt::LeftButton);
    // No fourth round: the run notices the closing as soon as the handler returns.
    QCOMPARE(rounds, 3);
    QVERIFY(!a->logic().isRunning());
    QVERIFY(!a->isVisible());
    QTRY_VERIFY(w.isNull());
    // The hidden window outlives it and runs nothing on it.
    QTest::mouseClick(a->searchButton, Qt::LeftButton);
    // The click started no scan, since a run would have called the handler and raised the number.
    QCOMPARE(rounds, 3);
}

void TestIdiomWindow::pressingSearchAgainInTheWindow()
{
    WindowFixture f;
    IdiomWindow w;
    AdvancedSearchWindow *a = f.openAdvanced(w);
    a->logic().setSliceMs(0);
    int rounds = 0;
    a->logic().setEventHandler([&] {
        // Only the second round presses the button. The handler also serves the run started from
        // here, and without this check each round would start another.
        if (++rounds != 2)
            return;
        a->abcbButton->setChecked(true);
        // Starts a scan while the first is still waiting for this handler to return, so the first
        // has to give way and must not add its own results.
        QTest::mouseClick(a->searchButton, Qt::LeftButton);
    });
    QTest::mouseClick(a->searchButton, Qt::LeftButton);
    // abab counts as ABCB, so the first and third characters may be the same.
    QCOMPARE(listed(w), QStringList({"得过且过", "abab"})); // the second press's pattern, over every row
    QVERIFY(!a->logic().isRunning());
}

void TestIdiomWindow::relatedIdiomsOfTheCharacterWindow()
{
    WindowFixture f;
    for (int n : {1, 2, 5, 8})
        f.db.dir.writeList(n, QString());
    ui::CharacterWindow character;
    character.characterEdit->setText("一");
    QTest::mouseClick(character.relatedIdiomsButton, Qt::LeftButton);
    // The window was only shown, so the click returned and the character window can be used again
    // below.
    QCOMPARE(f.modal.shown.size(), 1);
    auto *w = qobject_cast<IdiomWindow *>(f.modal.shown[0]);
    QVERIFY(w);
    QCOMPARE(w->idiomEdit->text(), QString("一"));
    QCOMPARE(listed(*w), QStringList({"一心一意", "一五一十", "一一", "一心一意", "一举两得", "一_之见"}));
    QCOMPARE(w->countLabel->text(), QString("6"));
    // The window opened this way deletes itself on closing.
    QVERIFY(w->testAttribute(Qt::WA_DeleteOnClose));
    character.characterEdit->setText("无");
    QTest::mouseClick(character.relatedIdiomsButton, Qt::LeftButton);
    QCOMPARE(f.messages.messages, QList<Message>({{"没有你要查找的成语!", "错误", MessageIcon::Error}}));
    // Finding nothing does not stop the window from opening; the user can then type something
    // else.
    QCOMPARE(f.modal.shown.size(), 2); // shown after its message
}

void TestIdiomWindow::presetSearchFailureStillOpens()
{
    WindowFixture f;
    // Spoiled before any window has opened the database, so nothing has to be closed first as in
    // databaseFailureIsShown().
    QFile db(f.db.path);
    QVERIFY(db.open(QIODevice::WriteOnly | QIODevice::Truncate));
    db.write(QByteArray(4096, 'x'));
    db.close();
    // The text passed along is searched while the window is being opened. An error escaping from
    // that search would end the test here.
    ui::windows().open(ui::WindowClass::Idiom, QStringLiteral("一"));
    QCOMPARE(f.messages.messages.size(), 1);
    QCOMPARE(f.messages.messages[0].icon, MessageIcon::Error);
    QCOMPARE(f.modal.shown.size(), 1); // shown after the error box, so it can be closed
}

// Widgets need a QApplication, which this macro creates and the guiless one does not.
QTEST_MAIN(TestIdiomWindow)
#include "tst_idiomwindow.moc"
