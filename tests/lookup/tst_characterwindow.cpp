/*
 * Drives the character window as a user would, by its buttons, keys and selections, and checks
 * what it shows, says, reads aloud and opens. A recording voice and a modal runner that notes the
 * windows it is given are installed once for all tests, so no speech engine is needed and the
 * tests can inspect the opened windows. Before each test a new program directory gets a small
 * dictionary and its lists, the logs are emptied and the lookup windows are registered. A new
 * window loads the lists and the settings itself, so a test has to write option.ini or remove a
 * list before it creates one. Voice log, window directory and list texts are shared by the process
 * and have to be reset between tests.
 */
#include "CharacterWindow.h"
#include "CurrentWindows.h"
#include "Database.h"
#include "DatabaseWriter.h"
#include "ExplanationPane.h"
#include "Gbk.h"
#include "Guard.h"
#include "Help.h"
#include "IdiomWindow.h"
#include "ListFile.h"
#include "LookupWindows.h"
#include "Modal.h"
#include "PinyinWindow.h"
#include "RadicalWindow.h"
#include "RecordingHelp.h"
#include "SavedEntryText.h"
#include "ShowOnlyModal.h"
#include "TestSupport.h"
#include "Voice.h"
#include "WindowDirectory.h"
#include "WordWindow.h"

#include <QAbstractButton>
#include <QToolButton>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

using namespace mirulan;
using namespace mirulan::test;

namespace {

// Kept outside the voice because the factory hands each voice over to its user, and the tests have
// no pointer to it. Calls from all voices land here in order.
struct VoiceLog {
    QList<int> rates;
    QStringList spoken;
};
VoiceLog g_voice;

// Writes each rate and text to g_voice and speaks nothing. Just the connected state belongs to the
// single voice.
class RecordingVoice : public Voice {
public:
    void connectEngine() override { m_connected = true; }
    void disconnectEngine() override { m_connected = false; }
    bool isConnected() const override { return m_connected; }
    void setRate(int rate) override
    {
        // Setting a rate counts as connecting, so isConnected() is true afterwards even without
        // connectEngine().
        m_connected = true;
        g_voice.rates << rate;
    }
    void speak(const QString &text) override { g_voice.spoken << text; }

private:
    bool m_connected = false;
};

} // namespace

class TestCharacterWindow : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ProgramDirFixture> m_dir;
    // Lent to the ui code by pointer for the whole run, so cleanupTestCase() withdraws it before
    // this object goes.
    ShowOnlyModal m_runner;

    // Replaces the whole file, so a second call also drops keys that it does not repeat. The file
    // is closed when the function returns, and a window created next can read it.
    void writeSettings(const QString &ini)
    {
        QFile file(m_dir->path() + QStringLiteral("option.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(gbk::encode(ini));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A new voice for each request; they share nothing but the log.
        setVoiceFactory([] { return std::make_unique<RecordingVoice>(); });
        ui::setModalRunner(&m_runner);
    }
    void cleanupTestCase()
    {
        ui::setModalRunner(nullptr);
        setVoiceFactory({});
    }
    // The lists are written but not loaded here, because creating a character window does that.
    // The pinyin table is the exception and is set directly in memory.
    void init()
    {
        m_dir = std::make_unique<ProgramDirFixture>();
        {
            // The inner block destroys the writer before any window opens the database.
            data::DatabaseWriter writer(m_dir->path() + QStringLiteral("data.db"), databasePassword());
            // Holds ～ and circled digits for the read-aloud test, which expects them replaced.
            writer.addZi(QStringLiteral("汉"), QStringLiteral("①～水。⑦⑨"));
            writer.addZi(QStringLiteral("宁"), QStringLiteral("安宁。"));
            // The one word of the dictionary, and so the one row that a related-words search for 汉
            // can find.
            writer.addCi(QStringLiteral("汉字"), QStringLiteral("记录汉语的文字。"));
            writer.finish();
        }
        m_dir->writeList(1, QStringLiteral("[氵部](2)汉\r\n[宀部](2)宁\r\n"));
        m_dir->writeList(8, QStringLiteral("汉 5 宁 5 "));
        m_dir->writeList(2, QStringLiteral("汉44154 宁44512 "));
        m_dir->writeList(5, QStringLiteral("汉icy 宁psj "));
        lists::pinyinTable = gbk::encode(QStringLiteral(" 汉hàn 宁níng 安ān"));
        g_voice = {};
        m_runner.shown.clear();
        ui::addLookupWindows(ui::windows());
    }
    // The windows go first, while the directory they work on still exists.
    void cleanup()
    {
        ui::windows().clear();
        lists::pinyinTable.clear();
        m_dir.reset();
    }

    // The first column is the object name by which the button is looked up. An empty hint means
    // that the button must have no tooltip.
    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("hint");
        QTest::newRow("search") << "searchButton"
                                << "查字"
                                << "";
        QTest::newRow("close") << "closeToolButton"
                               << "×"
                               << "关闭";
        QTest::newRow("help") << "helpToolButton"
                              << "?"
                              << "帮助";
        QTest::newRow("read aloud") << "readAloudButton"
                                    << "朗读"
                                    << "";
        QTest::newRow("annotate") << "annotateButton"
                                  << "注音"
                                  << "";
        QTest::newRow("pinyin index") << "pinyinLookupButton"
                                      << "拼音查字"
                                      << "";
        QTest::newRow("radical index") << "radicalLookupButton"
                                       << "部首查字"
                                       << "";
        QTest::newRow("related words") << "relatedWordsButton"
                                       << "相关词语"
                                       << "";
        QTest::newRow("related idioms") << "relatedIdiomsButton"
                                        << "相关成语"
                                        << "";
    }
    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, hint);
        ui::CharacterWindow window;
        // Searching by the common base class finds push buttons and tool buttons alike.
        auto *button = window.findChild<QAbstractButton *>(name);
        QVERIFY(button);
        QCOMPARE(button->text(), caption);
        QCOMPARE(button->toolTip(), hint);
        QCOMPARE(window.windowTitle(), QStringLiteral("单字查询"));
        QCOMPARE(window.size(), QSize(695, 504));
        QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(window.wubiField->toolTip(), QStringLiteral("86版本的五笔字型"));
        QCOMPARE(window.strokeOrderField->toolTip(), QStringLiteral("点为捺，提为横"));
    }

    void creationAppliesRateAndFont()
    {
        writeSettings(QStringLiteral("[tts]\r\nRate=3\r\n[font]\r\nsize=20\r\n"));
        RecordingMessages recorded;
        ui::CharacterWindow window;
        QVERIFY(recorded.messages.isEmpty());
        // Exactly one entry: creating the window sets the rate once, to the stored value.
        QCOMPARE(g_voice.rates, QList<int>{3});
        QCOMPARE(window.explanationPane->pointSize(), 20);
    }

    // A value that does not convert is its key's default, with no box: the
    // window opens, with the other values as stored.
    void unconvertibleSettingIsItsDefault_data()
    {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("size");
        // "fast" falls back to rate 0 while size 20 is kept; in the next row "big" falls back to
        // 12 points while rate 3 is kept. The colour is valid in both and must survive either
        // fault.
        QTest::newRow("rate") << QStringLiteral("[tts]\r\nRate=fast\r\n[font]\r\nsize=20\r\ncolor=clRed\r\n") << 0
                              << 20;
        QTest::newRow("size") << QStringLiteral("[tts]\r\nRate=3\r\n[font]\r\nsize=big\r\ncolor=clRed\r\n") << 3 << 12;
    }
    void unconvertibleSettingIsItsDefault()
    {
        QFETCH(QString, ini);
        writeSettings(ini);
        RecordingMessages recorded;
        // Opened through the window directory, so the modal runner sees it. An exception on the
        // way would become a box, which the next check rules out.
        guarded([] { ui::windows().open(ui::WindowClass::Character); }); // as the launcher's handler runs it
        QCOMPARE(recorded.messages, QList<Message>());
        auto *window = ui::windows().newest<ui::CharacterWindow>(ui::WindowClass::Character);
        QVERIFY(window);
        QCOMPARE(m_runner.shown, QList<QWidget *>{window});
        QFETCH(int, rate);
        QCOMPARE(g_voice.rates, QList<int>{rate});
        QTEST(window->explanationPane->pointSize(), "size");
        QCOMPARE(window->explanationPane->palette().color(QPalette::Text), QColor(Qt::red));
    }

    // The error box of the missing file; the later lists, the rate and the
    // font are left as they were, and the window still opens.
    void missingListAtCreation()
    {
        // Both values differ from their defaults of 0 and 12, so it would show if they were
        // applied in spite of the failed load.
        writeSettings(QStringLiteral("[tts]\r\nRate=3\r\n[font]\r\nsize=20\r\n"));
        lists::strokeCount = "old count";
        lists::strokeOrder = "old order";
        lists::wubi = "old wubi";
        QFile::remove(listFilePath(8));
        RecordingMessages recorded;
        ui::CharacterWindow window;
        QCOMPARE(recorded.messages.size(), 1);
        const Message &m = recorded.messages[0];
        QVERIFY2(m.text
                == QStringLiteral(
                    "找不到字典的数据文件“%1”，查询不到任何内容。请重新安装本程序，或把完整的程序目录复制回来。")
                       .arg(listFilePath(8)),
            qPrintable(m.text));
        QCOMPARE(m.title, applicationTitle());
        QCOMPARE(m.icon, MessageIcon::Error);
        QCOMPARE(lists::strokeCount, QByteArray("old count"));
        QCOMPARE(lists::strokeOrder, QByteArray("old order"));
        QCOMPARE(lists::wubi, QByteArray("old wubi"));
        // The lists are loaded before the rate and the font are applied, and the failure at data8
        // ends the sequence. No rate has reached the voice.
        QVERIFY(g_voice.rates.isEmpty());
        QVERIFY(window.explanationPane->pointSize() != 20);
        // The failure was reported inside the constructor and did not leave it, so the window is
        // complete enough to show.
        window.show();
        QVERIFY(window.isVisible());
    }

    void enterSearchesAndShowsTheFields()
    {
        RecordingMessages recorded;
        ui::CharacterWindow window;
        window.show();
        window.characterEdit->setText(QStringLiteral("宁"));
        QTest::keyClick(window.characterEdit, Qt::Key_Return);
        // The text widget gives its line ends as \n, while the saved entry text keeps \r\n; the
        // same entry is therefore expected in two forms.
        QCOMPARE(window.explanationPane->toPlainText(), QStringLiteral("安宁。\n\n"));
        QCOMPARE(savedEntryText(PaneKind::Character), QStringLiteral("安宁。\r\n\r\n"));
        QCOMPARE(window.radicalField->text(), QStringLiteral("宀部"));
        QCOMPARE(window.strokeCountField->text(), QStringLiteral("5 "));
        QCOMPARE(window.wubiField->text(), QStringLiteral("PSJ "));
        QCOMPARE(window.strokeOrderField->toPlainText(), QStringLiteral("捺捺折横竖 "));

        // Not found: the pane empties, the fields stay.
        window.characterEdit->setText(QStringLiteral("它"));
        window.searchButton->click();
        QCOMPARE(recorded.messages.size(), 1);
        QCOMPARE(recorded.messages[0].text, QStringLiteral("没有你要查找的单字!"));
        QCOMPARE(window.explanationPane->toPlainText(), QString());
        QCOMPARE(window.radicalField->text(), QStringLiteral("宀部"));
        QCOMPARE(window.strokeOrderField->toPlainText(), QStringLiteral("捺捺折横竖 "));
    }

    void helpFromButtonAndF1()
    {
        RecordingHelp help;
        ui::CharacterWindow window;
        window.show();
        window.helpToolButton->click();
        // The key goes to the input and not to the window, yet the help must open with the window
        // as its owner, just as from the button.
        window.characterEdit->setFocus();
        QTest::keyClick(window.characterEdit, Qt::Key_F1);
        const QString address = m_dir->path() + QStringLiteral("help.chm::/单字查询.htm");
        QCOMPARE(help.addresses, (QStringList{address, address}));
        QCOMPARE(help.owners, (QList<QObject *>{&window, &window}));
    }

    // The rate text of the latest creation is set before every press; the
    // entry is read with ～ as the input and ① to ⑨ as digits.
    void readAloud()
    {
        writeSettings(QStringLiteral("[tts]\r\nRate=2\r\n"));
        ui::CharacterWindow window;
        window.characterEdit->setText(QStringLiteral("汉"));
        window.searchButton->click();
        // The file is read when a window is created, so this rate takes effect through the second
        // window and not by the writing itself.
        writeSettings(QStringLiteral("[tts]\r\nRate=-4\r\n"));
        ui::CharacterWindow later;
        // Creating the two windows has already logged their rates. Cleared here, the log holds
        // just what the press does.
        g_voice = {};
        window.readAloudButton->click();
        // The press is on the first window, created with rate 2, and still uses -4: the rate is
        // shared and not kept for each window.
        QCOMPARE(g_voice.rates, QList<int>{-4});
        // The entry ①～水。⑦⑨ is spoken as 1汉水。79: ～ becomes the input 汉 and the circled digits
        // become plain ones. The two line breaks of the pane are spoken along with it, after the
        // markup.
        QCOMPARE(g_voice.spoken, QStringList{kMandarinMarkup + QStringLiteral("1汉水。79\r\n\r\n")});
        QCOMPARE(window.readAloudButton->text(), QStringLiteral("停止"));
    }

    // Double-click and quick lookup put their character into the input and search.
    void paneLookups()
    {
        ui::CharacterWindow window;
        window.show();
        window.characterEdit->setText(QStringLiteral("宁"));
        window.searchButton->click();
        // textCursor() returns a copy, so a selection made on it counts just after
        // setTextCursor(). The first setPosition() drops the anchor, and the second extends the
        // selection from there.
        QTextCursor cursor = window.explanationPane->textCursor();
        cursor.setPosition(1); // 宁 of 安宁
        cursor.setPosition(2, QTextCursor::KeepAnchor);
        window.explanationPane->setTextCursor(cursor);
        window.explanationPane->lookUpSelectedCharacter();
        QCOMPARE(window.characterEdit->text(), QStringLiteral("宁"));

        window.explanationPane->setPlainText(QStringLiteral("汉宁"));
        // Fetched again because the text has been replaced.
        cursor = window.explanationPane->textCursor();
        cursor.setPosition(0);
        cursor.setPosition(1, QTextCursor::KeepAnchor);
        window.explanationPane->setTextCursor(cursor);
        // Called by hand, since no menu is opened here; it sets the action according to the
        // present selection.
        window.explanationPane->enableMenuItems();
        QVERIFY(window.explanationPane->quickLookupAction->isEnabled());
        window.explanationPane->onQuickLookupTriggered();
        QCOMPARE(window.characterEdit->text(), QStringLiteral("汉"));
        // The radical changes from 宀部 to 氵部, which shows that the lookup searched and did not just
        // fill in the input.
        QCOMPARE(window.radicalField->text(), QStringLiteral("氵部"));

        // The pane now shows the entry of 汉, so positions 0 to 2 cover its first two characters,
        // ①～. Quick lookup needs exactly one.
        cursor.setPosition(0);
        cursor.setPosition(2, QTextCursor::KeepAnchor);
        window.explanationPane->setTextCursor(cursor);
        window.explanationPane->enableMenuItems();
        QVERIFY(!window.explanationPane->quickLookupAction->isEnabled()); // two characters
    }

    void findersAreShownModally()
    {
        // Creates the pinyin window in advance. Its button must show that same object, while the
        // radical button makes a new window at each press.
        ui::windows().createStartupWindows();
        auto *pinyin = ui::windows().newest<ui::PinyinWindow>(ui::WindowClass::Pinyin);
        QVERIFY(pinyin);
        ui::CharacterWindow window;
        window.pinyinLookupButton->click();
        window.radicalLookupButton->click();
        window.radicalLookupButton->click();
        QCOMPARE(m_runner.shown.size(), 3);
        QCOMPARE(m_runner.shown[0], pinyin);
        QVERIFY(dynamic_cast<ui::RadicalWindow *>(m_runner.shown[1]));
        QVERIFY(dynamic_cast<ui::RadicalWindow *>(m_runner.shown[2]));
        QVERIFY(m_runner.shown[1] != m_runner.shown[2]); // a fresh one each time
    }

    void relatedWords_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("opens");
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("character") << QStringLiteral("汉") << true;
        QTest::newRow("no test beyond empty") << QStringLiteral("ab") << true;
    }
    // An input that is refused ends the test early, as there is no window to look at. Otherwise
    // the new word window must carry the input and have searched for it already.
    void relatedWords()
    {
        QFETCH(QString, input);
        QFETCH(bool, opens);
        RecordingMessages recorded;
        ui::CharacterWindow window;
        window.characterEdit->setText(input);
        window.relatedWordsButton->click();
        QCOMPARE(m_runner.shown.size(), opens ? 1 : 0);
        if (!opens) {
            QCOMPARE(recorded.messages.size(), 1);
            QCOMPARE(recorded.messages[0].text, QStringLiteral("请输入要查询的单字!"));
            QCOMPARE(recorded.messages[0].title, QStringLiteral("提示"));
            return;
        }
        auto *word = dynamic_cast<ui::WordWindow *>(m_runner.shown[0]);
        QVERIFY(word);
        QCOMPARE(word->wordEdit->text(), input);
        // 汉 finds the one word 汉字. "ab" finds nothing, but its window opens all the same with an
        // empty list.
        QCOMPARE(word->lookup().model()->rowCount(), input == QStringLiteral("汉") ? 1 : 0);
    }

    // The input is checked; then an idiom window opens, preset and searched
    // (the fixture has no idioms: its own message comes first).
    void relatedIdiomsChecksTheInput()
    {
        RecordingMessages recorded;
        ui::CharacterWindow window;
        window.relatedIdiomsButton->click();
        QCOMPARE(recorded.messages.size(), 1);
        QCOMPARE(recorded.messages[0].text, QStringLiteral("请输入要查询的单字!"));
        // The refused press must not reach the modal runner, so the window counted below comes
        // from the second press alone.
        QVERIFY(m_runner.shown.isEmpty());
        window.characterEdit->setText(QStringLiteral("汉"));
        window.relatedIdiomsButton->click();
        QCOMPARE(m_runner.shown.size(), 1);
        auto *idiom = dynamic_cast<ui::IdiomWindow *>(m_runner.shown[0]);
        QVERIFY(idiom);
        QCOMPARE(idiom->idiomEdit->text(), QStringLiteral("汉"));
        QCOMPARE(recorded.messages.size(), 2);
        QCOMPARE(recorded.messages[1].text, QStringLiteral("没有你要查找的成语!"));
    }

    // Closing just hides the window: the object can still be asked for its visibility. A later
    // open makes another one, which then counts as the current window.
    void closeHidesAndNewestIsCurrent()
    {
        ui::windows().open(ui::WindowClass::Character);
        auto *first = ui::currentCharacterWindow();
        QVERIFY(first && first->isVisible());
        first->closeToolButton->click();
        QVERIFY(!first->isVisible());
        ui::windows().open(ui::WindowClass::Character);
        auto *second = ui::currentCharacterWindow();
        QVERIFY(second != first);
        // Goes to the newest window and searches at once, as its stroke count shows; the hidden
        // first one is passed over.
        ui::handOverCharacter(QStringLiteral("宁"));
        QCOMPARE(second->characterEdit->text(), QStringLiteral("宁"));
        QCOMPARE(second->strokeCountField->text(), QStringLiteral("5 "));
        ui::windows().clear();
        // Once the directory is cleared there is no current window, and the result is null, not a
        // pointer to a destroyed one.
        QCOMPARE(ui::currentCharacterWindow(), nullptr);
    }
};

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(TestCharacterWindow)
#include "tst_characterwindow.moc"
