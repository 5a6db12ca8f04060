/*
 * Drives a real WordWindow through its controls, with a small dictionary, a recording message
 * service and a fake voice around it. The usual path is text typed into wordEdit, a search that
 * fills the list and the count, then a picked word whose entry goes to the explanation pane and is
 * saved for later windows. The pinyin table, the voice factory, the help service and the saved
 * entry are shared by the whole process, so the fixtures set them before a window is built and put
 * back or clear what would otherwise leak into the next test.
 */
#include "FakeVoice.h"
#include "DatabaseWriter.h"
#include "ExplanationPane.h"
#include "Gbk.h"
#include "Guard.h"
#include "Help.h"
#include "ListFile.h"
#include "LookupWindows.h"
#include "ReadAloud.h"
#include "TestSupport.h"
#include "WindowDirectory.h"
#include "WordIndexes.h"
#include "WordWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using namespace mirulan;
using mirulan::ui::WordWindow;

namespace {

// Takes the place of the current help service for as long as it lives and keeps each request in
// place of showing it. setHelpService() hands back the service it replaces, which the destructor
// reinstates.
class RecordingHelp : public HelpService {
public:
    RecordingHelp() : m_previous(setHelpService(this)) { }
    ~RecordingHelp() override { setHelpService(m_previous); }
    void showTopic(QObject *owner, const QString &address) override { shown << std::make_pair(owner, address); }
    QList<std::pair<QObject *, QString>> shown;

private:
    HelpService *m_previous;
};

// A program directory with a data.db, the pinyin table and a fake voice.
struct WindowFixture {
    // Everything here has to be ready before a WordWindow is constructed, so each test declares
    // the fixture first. The window is then also destroyed before the fixture takes its directory
    // and factory away.
    WindowFixture()
    {
        data::DatabaseWriter writer(dir.path() + "data.db", databasePassword());
        writer.addCi("中国", "①国家。～人");
        writer.addCi("中心", "中间");
        writer.addCi("国中", "国家之中");
        writer.addCi("中国", "重复的一行");
        writer.addCi("中华", "中国的古称");
        writer.finish();
        savedTable = lists::pinyinTable;
        // Holds 中, 国 and 心 only. Other characters, such as 华, have no reading here and stay bare
        // when annotated.
        lists::pinyinTable = gbk::encode(u" 中zhōng 国guó 心xīn ");
        // The factory captures this fixture, so it must not be called after the fixture is gone;
        // the destructor replaces it with an empty one. voiceFails is read at the moment a voice
        // is made, so a test has to set it before opening the window.
        setVoiceFactory([this] {
            auto v = std::make_unique<test::FakeVoice>();
            v->failConnect = voiceFails;
            voice = v.get();
            return std::unique_ptr<Voice>(std::move(v));
        });
        // Entries shown in an earlier test would otherwise still be there for a new window to
        // annotate or read.
        setSavedEntryText(PaneKind::Word, {});
    }
    ~WindowFixture()
    {
        setVoiceFactory({});
        lists::pinyinTable = savedTable;
    }
    // Replaces the whole input and presses Return, as a user would. The search runs within the key
    // event, so callers can compare results straight after.
    void type(WordWindow &w, const QString &text)
    {
        w.wordEdit->setText(text);
        QTest::keyClick(w.wordEdit, Qt::Key_Return);
    }
    test::ProgramDirFixture dir;
    test::RecordingMessages messages;
    QByteArray savedTable;
    // Not owned: the factory gives the object away and keeps only this pointer to the latest one.
    // It is null until a voice has been made.
    test::FakeVoice *voice = nullptr;
    bool voiceFails = false;
};

QStringList listed(WordWindow &w)
{
    return w.lookup().model()->words();
}

} // namespace

class TestWordWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void controlsAsDesigned();
    void enterSearchesLikeTheButton();
    void messagesLeaveTheList();
    void clickAndArrowsShowEntries();
    void quickLookupSwitchesToPrefix_data();
    void quickLookupSwitchesToPrefix();
    void doubleClickSearchesWithTheCurrentMode();
    void doubleClickInExactModeLooksForTheCharacter();
    void singleHitIsShownAtOnce();
    void readAloudGoesOnAfterClose();
    void freshWindowUsesTheEarlierEntry();
    void help();
    void noVoiceNoWindow();
    void badFontSettingIsItsDefault();
    void databaseFailureShowingAnEntry();
    void wordOrderIsReadAtCreation_data();
    void wordOrderIsReadAtCreation();
};

void TestWordWindow::controlsAsDesigned()
{
    WindowFixture f;
    WordWindow w;
    QCOMPARE(w.size(), QSize(695, 504));
    QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(w.windowTitle(), QString("词语查询"));
    QCOMPARE(w.wordEdit->toolTip(), QString("请输入要查询的词语"));
    QCOMPARE(w.search->text(), QString("查词"));
    QCOMPARE(w.readAloudButton->text(), QString("朗读"));
    QCOMPARE(w.annotateButton->text(), QString("注音"));
    QCOMPARE(w.closeToolButton->toolTip(), QString("关闭"));
    QCOMPARE(w.helpToolButton->text(), QString("?"));
    QCOMPARE(w.helpToolButton->toolTip(), QString("帮助"));
    QCOMPARE(w.exactMatchButton->text(), QString("精确"));
    QCOMPARE(w.prefixMatchButton->text(), QString("首位相符"));
    QCOMPARE(w.suffixMatchButton->text(), QString("末尾相符"));
    QCOMPARE(w.containsMatchButton->text(), QString("模糊"));
    QVERIFY(w.prefixMatchButton->isChecked());
    QVERIFY(w.countLabel->text().isEmpty());
    QVERIFY(w.explanationPane->toPlainText().isEmpty());
    QCOMPARE(w.wordList->frameShape(), QFrame::NoFrame);
    QCOMPARE(w.wordList->gridSize().width(), (w.wordList->width() - 2) / 3); // three columns
    // Building the window alone already connects the voice, and does nothing else with it.
    QCOMPARE(f.voice->log, QStringList({"connect"}));
}

void TestWordWindow::enterSearchesLikeTheButton()
{
    WindowFixture f;
    WordWindow w;
    w.show();
    f.type(w, "中");
    // The prefix button is checked in a new window, so 国中 is not among the results.
    QCOMPARE(listed(w), QStringList({"中国", "中心", "中国", "中华"}));
    QCOMPARE(w.countLabel->text(), QString("4"));
    // Changing the mode does not need a new window: the next search reads the button that is
    // checked then.
    w.suffixMatchButton->setChecked(true);
    w.wordEdit->setText("中");
    QTest::mouseClick(w.search, Qt::LeftButton);
    QCOMPARE(listed(w), QStringList({"国中"}));
    QCOMPARE(w.countLabel->text(), QString("1"));
    QVERIFY(f.messages.messages.isEmpty());
}

void TestWordWindow::messagesLeaveTheList()
{
    WindowFixture f;
    WordWindow w;
    f.type(w, "中");
    // The leading space is kept, so no word matches and the first message appears. The empty input
    // after it gives the second.
    f.type(w, " 中");
    f.type(w, "");
    QCOMPARE(f.messages.messages,
        QList<Message>({{"没有你要查找的词语!", "错误", MessageIcon::Error},
            {"请输入要查询的词语!", "提示", MessageIcon::Information}}));
    QCOMPARE(listed(w).size(), 4);
    QCOMPARE(w.countLabel->text(), QString("4"));
}

void TestWordWindow::clickAndArrowsShowEntries()
{
    WindowFixture f;
    WordWindow w;
    w.show();
    // The click below is aimed at an item's rectangle, so the list has to be on screen and laid
    // out first.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    f.type(w, "中");
    const QModelIndex second = w.lookup().model()->index(1);
    QTest::mouseClick(w.wordList->viewport(), Qt::LeftButton, {}, w.wordList->visualRect(second).center());
    QCOMPARE(w.explanationPane->toPlainText(), QString("词语： 中心\n\n解释：中间"));
    // The saved entry keeps its \r\n line ends, while the pane's plain text gives \n for the same
    // breaks.
    QCOMPARE(savedEntryText(PaneKind::Word), QString("词语： 中心\r\n\r\n解释：中间"));
    w.wordList->setFocus();
    QTest::keyClick(w.wordList, Qt::Key_Down);
    // This is row 2, the second 中国, whose own explanation is 重复的一行. Entries are fetched by word
    // and not by row, so both copies show the first one's text.
    QCOMPARE(w.explanationPane->toPlainText(), QString("词语： 中国\n\n解释：①国家。～人")); // the first row of 中国
    QTest::keyClick(w.wordList, Qt::Key_Down);
    QCOMPARE(w.explanationPane->toPlainText(), QString("词语： 中华\n\n解释：中国的古称"));
    QVERIFY(f.messages.messages.isEmpty());
}

void TestWordWindow::quickLookupSwitchesToPrefix_data()
{
    QTest::addColumn<int>("chosen");
    QTest::addColumn<int>("checkedAfter");
    // Exact mode looks up as a prefix anyway and stays chosen.
    QTest::newRow("exact") << int(Match::Exact) << int(Match::Exact);
    QTest::newRow("suffix") << int(Match::Suffix) << int(Match::Prefix);
    // 中国 is listed twice under either mode, so only the checked button tells that the mode was
    // switched.
    QTest::newRow("contains") << int(Match::Contains) << int(Match::Prefix);
}

void TestWordWindow::quickLookupSwitchesToPrefix()
{
    QFETCH(int, chosen);
    QFETCH(int, checkedAfter);
    WindowFixture f;
    WordWindow w;
    w.show();
    const auto button = [&w](int match) {
        switch (Match(match)) {
        case Match::Exact: return w.exactMatchButton;
        case Match::Prefix: return w.prefixMatchButton;
        case Match::Suffix: return w.suffixMatchButton;
        case Match::Contains: return w.containsMatchButton;
        }
        // Not reached for the four modes; it gives the lambda a result on every path.
        return w.prefixMatchButton;
    };
    button(chosen)->setChecked(true);
    w.explanationPane->showEntry("词语： 中国");
    QTextCursor c = w.explanationPane->textCursor();
    // In "词语： 中国" the label, the colon and the space take positions 0 to 3, so 4 to 6 selects 中国.
    c.setPosition(4);
    c.setPosition(6, QTextCursor::KeepAnchor);
    w.explanationPane->setTextCursor(c);
    w.explanationPane->setFocus();
    // Ctrl+F in the pane copies the selection to the input box and searches at once.
    QTest::keyClick(w.explanationPane, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(w.wordEdit->text(), QString("中国"));
    QVERIFY(button(checkedAfter)->isChecked());
    QCOMPARE(listed(w), QStringList({"中国", "中国"}));
    QVERIFY(f.messages.messages.isEmpty());
}

void TestWordWindow::doubleClickSearchesWithTheCurrentMode()
{
    WindowFixture f;
    WordWindow w;
    w.containsMatchButton->setChecked(true);
    w.explanationPane->showEntry("词语： 国中");
    QTextCursor c = w.explanationPane->textCursor();
    // Position 5 lies between 国 and 中, with nothing selected; the character after the cursor, 中,
    // is the one looked up.
    c.setPosition(5);
    w.explanationPane->setTextCursor(c);
    w.explanationPane->lookUpSelectedCharacter();
    QCOMPARE(w.wordEdit->text(), QString("中"));
    QVERIFY(w.containsMatchButton->isChecked());
    // 国中 is in the list only because "contains" stayed in force; a switch to prefix would have
    // dropped it.
    QCOMPARE(listed(w), QStringList({"中国", "中心", "国中", "中国", "中华"}));
}

void TestWordWindow::doubleClickInExactModeLooksForTheCharacter()
{
    WindowFixture f;
    WordWindow w;
    w.exactMatchButton->setChecked(true);
    w.explanationPane->showEntry("词语： 国中");
    QTextCursor c = w.explanationPane->textCursor();
    c.setPosition(5);
    w.explanationPane->setTextCursor(c);
    w.explanationPane->lookUpSelectedCharacter();
    QCOMPARE(w.wordEdit->text(), QString("中"));
    // No stored word is 中 alone, so these are the words it begins, although the exact button
    // remains checked.
    QCOMPARE(listed(w), QStringList({"中国", "中心", "中国", "中华"}));
    QCOMPARE(w.countLabel->text(), QString("4"));
    QVERIFY(w.exactMatchButton->isChecked()); // the mode chosen stays
    QVERIFY(f.messages.messages.isEmpty());
    // "查词" itself still matches exactly.
    QTest::mouseClick(w.search, Qt::LeftButton);
    QCOMPARE(f.messages.messages, QList<Message>({{"没有你要查找的词语!", "错误", MessageIcon::Error}}));
}

void TestWordWindow::singleHitIsShownAtOnce()
{
    WindowFixture f;
    WordWindow w;
    w.show();
    f.type(w, "中华");
    QCOMPARE(listed(w), QStringList({"中华"}));
    QCOMPARE(w.explanationPane->toPlainText(), QString("词语： 中华\n\n解释：中国的古称"));
    QCOMPARE(savedEntryText(PaneKind::Word), QString("词语： 中华\r\n\r\n解释：中国的古称"));
    // Several found: nothing is shown until one is picked.
    w.explanationPane->clear();
    // Four words match, so the pane, cleared just before, must stay empty.
    f.type(w, "中");
    QVERIFY(w.explanationPane->toPlainText().isEmpty());
    // A search that finds nothing leaves the one word listed and the pane alone.
    f.type(w, "中华");
    // The single hit has just filled the pane again. Clearing it shows whether the failed search,
    // which leaves 中华 as the only listed word, wrongly shows that entry once more.
    w.explanationPane->clear();
    f.type(w, "无此词");
    QVERIFY(w.explanationPane->toPlainText().isEmpty());
}

void TestWordWindow::readAloudGoesOnAfterClose()
{
    WindowFixture f;
    WordWindow w;
    w.show();
    f.type(w, "中");
    w.wordList->setCurrentIndex(w.lookup().model()->index(0));
    QTest::mouseClick(w.readAloudButton, Qt::LeftButton);
    // What is spoken differs from what is shown: a language tag goes in front, ① is said as 1, and
    // ～ is replaced by 中. The stored \r\n line ends are kept.
    QCOMPARE(f.voice->speaking, QString("<LANG LANGID=\"804\">词语： 中国\r\n\r\n解释：1国家。中人"));
    QCOMPARE(w.readAloudButton->text(), QString("停止"));
    QCOMPARE(w.readAloudButton->palette().color(QPalette::ButtonText), QColor(Qt::red));
    QTest::mouseClick(w.closeToolButton, Qt::LeftButton);
    QVERIFY(w.isHidden());
    QVERIFY(!f.voice->speaking.isEmpty()); // hidden, still speaking
    f.voice->finishSpeaking();
    // QTRY_COMPARE keeps running the event loop until the label changes or time runs out, so the
    // button need not be reset within finishSpeaking() itself.
    QTRY_COMPARE(w.readAloudButton->text(), QString("朗读"));
    QCOMPARE(w.readAloudButton->palette().color(QPalette::ButtonText), QColor(Qt::black));
}

void TestWordWindow::freshWindowUsesTheEarlierEntry()
{
    WindowFixture f;
    {
        // The inner block destroys this window before the second is built, so the entry can only
        // reach the second through the saved text.
        WordWindow first;
        f.type(first, "中华");
        first.wordList->setCurrentIndex(first.lookup().model()->index(0));
    }
    WordWindow second;
    QTest::mouseClick(second.annotateButton, Qt::LeftButton);
    // No word was picked in this window: the text comes from the saved entry. 中 and 国 get their
    // readings, and 华 has none in the fixture's table.
    QCOMPARE(second.explanationPane->toPlainText(), QString("词语： 中zhōng华\n\n解释：中zhōng国guó的古称"));
    second.explanationPane->onReadAloudTriggered();
    // The plain entry is spoken, without the readings now shown in the pane.
    QCOMPARE(f.voice->speaking, QString("<LANG LANGID=\"804\">词语： 中华\r\n\r\n解释：中国的古称"));
}

void TestWordWindow::help()
{
    WindowFixture f;
    // Declared before the window, so it is still the current service when the window is destroyed.
    RecordingHelp help;
    WordWindow w;
    QTest::mouseClick(w.helpToolButton, Qt::LeftButton);
    QCOMPARE(help.shown.size(), 1);
    QCOMPARE(help.shown[0].first, &w);
    QCOMPARE(help.shown[0].second, f.dir.path() + "help.chm::/词语查询.htm");
}

void TestWordWindow::noVoiceNoWindow()
{
    WindowFixture f;
    f.voiceFails = true;
    ui::addLookupWindows(ui::windows());
    // The failed connection raises an exception while the window is being built; guarded() turns
    // it into the single message checked below, and no half-built window is left in the directory.
    guarded([] { ui::windows().open(ui::WindowClass::Word); }); // as the launcher's handler runs it
    QCOMPARE(ui::windows().newest(ui::WindowClass::Word), nullptr);
    ui::windows().clear();
    QCOMPARE(f.messages.messages.size(), 1);
    QCOMPARE(f.messages.messages[0].text, QString("speech engine not available"));
    QCOMPARE(f.messages.messages[0].icon, MessageIcon::Error);
    QCOMPARE(f.messages.messages[0].title, applicationTitle());
}

// A size that is no number is the default size, with no box; the colour
// after it is the one stored.
void TestWordWindow::badFontSettingIsItsDefault()
{
    WindowFixture f;
    // Both settings are written before the window is built, because the pane's font and colour are
    // checked directly after construction.
    SettingsFile::program().WriteString("font", "size", "big");
    SettingsFile::program().WriteString("font", "color", "clRed");
    auto w = std::make_unique<WordWindow>();
    QCOMPARE(f.messages.messages, QList<Message>());
    QCOMPARE(w->explanationPane->pointSize(), 12);
    QCOMPARE(w->explanationPane->palette().color(QPalette::Text), QColor(Qt::red));
}

void TestWordWindow::databaseFailureShowingAnEntry()
{
    WindowFixture f;
    WordWindow w;
    w.show();
    f.type(w, "中");
    // Lets go of the data file, so that the next entry has to be read from the overwritten one.
    // The words already listed stay in the model and can still be picked.
    w.lookup().close();
    QFile db(f.dir.path() + "data.db");
    QVERIFY(db.open(QIODevice::WriteOnly | QIODevice::Truncate));
    db.write(QByteArray(4096, 'x'));
    db.close();
    // Old text is put in the pane so that the last check proves it was cleared: an entry that
    // cannot be read must not leave another word's text standing.
    w.explanationPane->setPlainText("old");
    w.wordList->setCurrentIndex(w.lookup().model()->index(1));
    QCOMPARE(f.messages.messages.size(), 1);
    QCOMPARE(f.messages.messages[0].icon, MessageIcon::Error);
    QVERIFY(w.explanationPane->toPlainText().isEmpty());
}

void TestWordWindow::wordOrderIsReadAtCreation_data()
{
    QTest::addColumn<QString>("wordOrder");
    QTest::addColumn<QStringList>("words");
    // An empty value means that nothing is written to the settings. 中华 counts 50 and 中国 10, so
    // they lead, and 中心, which has no count, comes last.
    QTest::newRow("default: commonest first") << QString() << QStringList{"中华", "中国", "中国", "中心"};
    QTest::newRow("stored order") << "2" << QStringList{"中国", "中心", "中国", "中华"};
}

void TestWordWindow::wordOrderIsReadAtCreation()
{
    QFETCH(QString, wordOrder);
    QFETCH(QStringList, words);
    WindowFixture f;
    {
        const QStringList stored = {"中国", "中心", "国中", "中国", "中华"};
        const data::WordIndexes indexes(stored, {}, {}, {}, {{"中华", 50}, {"中国", 10}});
        // Writes over the fixture's data.db, which has no word indexes and so could not show a
        // ranking. The block ends before the window is built, so the writer is gone by the time
        // the file is searched.
        data::DatabaseWriter writer(f.dir.path() + "data.db", databasePassword());
        for (const QString &w : stored)
            writer.addCi(w, w);
        writer.addWordIndexes(indexes);
        writer.finish();
    }
    if (!wordOrder.isEmpty())
        SettingsFile::program().WriteString("option", "wordorder", wordOrder);
    WordWindow w;
    w.show();
    f.type(w, "中");
    QCOMPARE(listed(w), words);
}

QTEST_MAIN(TestWordWindow)
#include "tst_wordwindow.moc"
