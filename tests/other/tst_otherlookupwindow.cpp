/*
 * Drives the window for antonyms, synonyms, xiehouyu and translation through its own widgets, with
 * small data files and no network. A WindowFixture writes the lists and the database first and
 * then makes the window, which reads them from the program directory. The translation client is a
 * RecordingHttp that keeps the request bodies and gives a fixed reply or waits to be cancelled.
 * Messages and copied text are recorded, so a test can also show that none appeared.
 */
#include "DatabaseWriter.h"
#include "HttpClient.h"
#include "ListFile.h"
#include "OtherLookupWindow.h"
#include "OtherWindows.h"
#include "Platform.h"
#include "RecordingClipboard.h"
#include "ShowOnlyModal.h"
#include "TestSupport.h"
#include "WindowDirectory.h"

#include <QComboBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace mirulan;
using mirulan::ui::OtherLookupWindow;

namespace {

bool online()
{
    return true;
}

// Records the bodies it is sent; a post can be made to wait until cancel().
class RecordingHttp : public TranslationHttp {
public:
    // The body is recorded before anything else, so it is there even if the post ends in an
    // exception. The waiting branch runs an event loop of its own, which lets timers and window
    // events arrive while the caller is still inside post().
    QByteArray post(const QUrl &, const QByteArray &body, const QByteArray &) override
    {
        bodies << body;
        if (onPost)
            onPost();
        if (waitForCancel) {
            QEventLoop loop;
            m_loop = &loop;
            QTimer::singleShot(5000, &loop, &QEventLoop::quit); // fail rather than hang without a cancel
            loop.exec();
            // Reset before loop goes out of scope, so a later cancel() does not reach a destroyed
            // loop. The post then throws whether cancel() or the time limit ended it; cancels
            // tells the two apart.
            m_loop = nullptr;
            throw HttpError(QStringLiteral("Request cancelled"));
        }
        return reply;
    }
    QByteArray get(const QUrl &) override { throw HttpError(QStringLiteral("not expected")); }
    QString location() const override { return {}; }
    void cancel() override
    {
        // Counted even when no post is waiting, so a needless cancel shows up too.
        ++cancels;
        if (m_loop)
            m_loop->quit();
    }

    QList<QByteArray> bodies;
    QByteArray reply;
    bool waitForCancel = false;
    std::function<void()> onPost;
    int cancels = 0;

private:
    QEventLoop *m_loop = nullptr;
};

// The order of the members matters: window comes last and is therefore destroyed first, while the
// program directory and the message recorder still exist. The probe is replaced before the window
// is made.
struct WindowFixture {
    explicit WindowFixture(bool withLists = true) : previousProbe(setOnlineProbe(&online))
    {
        // The lists are shared by the whole process. Without clearing them, entries read by an
        // earlier test would remain and a missing file could go unnoticed.
        lists::antonyms.clear();
        lists::synonyms.clear();
        if (withLists) {
            // List 4 feeds the synonym mode and list 3 the antonym mode, one pair to a line.
            dir.writeList(4, "美丽~漂亮\r\n");
            dir.writeList(3, "提高~降低\r\n高~低\r\n大~小\r\n");
        }
        data::DatabaseWriter writer(dir.path() + "data.db", databasePassword());
        // 老鼠 stands inside the first saying and at the start of the second, so searching by prefix
        // and searching by content give different results.
        writer.addXhy("猫哭老鼠——假慈悲");
        writer.addXhy("老鼠过街——人人喊打");
        writer.finish();
        auto recording = std::make_unique<RecordingHttp>();
        // The window takes ownership of the client, so the plain pointer is taken before the move
        // and is valid only while the window keeps it.
        http = recording.get();
        window = std::make_unique<OtherLookupWindow>(std::move(recording), QStringLiteral("translate.test"));
    }
    ~WindowFixture() { setOnlineProbe(previousProbe); }

    OnlineProbe previousProbe;
    test::ProgramDirFixture dir;
    test::RecordingMessages messages;
    RecordingHttp *http = nullptr;
    std::unique_ptr<OtherLookupWindow> window;
};

// Reads the model, so rows that are scrolled out of view are included.
QStringList rows(const QListView *list)
{
    QStringList out;
    for (int r = 0; r < list->model()->rowCount(); ++r)
        out << list->model()->index(r, 0).data().toString();
    return out;
}

// The rectangle is in the viewport's coordinates, so the events go there and not to the list. The
// window has to be shown first, or the row may have no proper place yet.
void doubleClickRow(QListView *list, int row)
{
    const QRect rect = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

} // namespace

class TestOtherLookupWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void freshWindowInAntonymMode();
    void modeButtonsFollowAndRefill();
    void enterLooksUp();
    void missingListStillMakesTheWindow();
    void xiehouyuAndCopy();
    void translateButtonFollowsTheSource();
    void enterInSourceTranslatesFirst();
    void closingCancelsTheRequest();
    void madeOnceStateKept();
};

void TestOtherLookupWindow::freshWindowInAntonymMode()
{
    WindowFixture f;
    // No message means that both lists and the database were found.
    QVERIFY(f.messages.messages.isEmpty());
    QVERIFY(f.window->antonymButton->isChecked());
    QVERIFY(!f.window->synonymButton->isChecked());
    QCOMPARE(f.window->synonymSearchButton->text(), QString("查反义词"));
    QCOMPARE(rows(f.window->synonymList), (QStringList{"提高~降低", "高~低", "大~小"}));
    QVERIFY(f.window->xiehouyuContainsButton->isChecked());
    QCOMPARE(f.window->glossaryChoice->currentText(), QString("一般"));
    QCOMPARE(f.window->sourceLanguageChoice->currentText(), QString("简体中文"));
    QCOMPARE(f.window->targetLanguageChoice->currentText(), QString("英语"));
    QVERIFY(f.window->translateButton->isEnabled());
}

void TestOtherLookupWindow::modeButtonsFollowAndRefill()
{
    WindowFixture f;
    f.window->synonymButton->click();
    QCOMPARE(f.window->synonymSearchButton->text(), QString("查近义词"));
    QCOMPARE(rows(f.window->synonymList), QStringList{"美丽~漂亮"});
    QVERIFY(f.window->xiehouyuContainsButton->isChecked()); // the two groups are apart
    f.window->xiehouyuPrefixButton->click();
    QVERIFY(f.window->synonymButton->isChecked());
    f.window->antonymButton->click();
    QCOMPARE(f.window->synonymSearchButton->text(), QString("查反义词"));
    // The list is filled again with the three antonym pairs, not added to the synonym pair shown
    // before.
    QCOMPARE(f.window->synonymList->model()->rowCount(), 3);
}

void TestOtherLookupWindow::enterLooksUp()
{
    WindowFixture f;
    // 提高~降低 comes first in the list and contains 高, but the answer must come from the pair whose
    // word is exactly 高, which gives 低.
    f.window->synonymEdit->setText("高");
    QTest::keyClick(f.window->synonymEdit, Qt::Key_Return);
    QCOMPARE(f.window->synonymAnswerEdit->text(), QString("低"));
    // Not found: a hint, the answer stays.
    f.window->synonymEdit->setText("好");
    f.window->synonymSearchButton->click();
    QCOMPARE(f.window->synonymAnswerEdit->text(), QString("低"));
    QCOMPARE(f.messages.messages.size(), 1);
    QCOMPARE(f.messages.messages[0].text, QString("没有查找到 好 的反义词!"));
}

void TestOtherLookupWindow::missingListStillMakesTheWindow()
{
    WindowFixture f(false);
    // Both list files are missing, yet there is one message, and it names data4.dat.
    QCOMPARE(f.messages.messages.size(), 1);
    QVERIFY(f.messages.messages[0].text.startsWith("找不到字典的数据文件“"));
    QVERIFY(f.messages.messages[0].text.contains("data4.dat"));
    QCOMPARE(f.messages.messages[0].icon, MessageIcon::Error);
    QCOMPARE(f.window->synonymList->model()->rowCount(), 0);
}

void TestOtherLookupWindow::xiehouyuAndCopy()
{
    WindowFixture f;
    test::RecordingClipboard clipboard;
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    doubleClickRow(f.window->synonymList, 1);
    // One copy, although doubleClickRow() sends a plain click first: a single click must not copy.
    QCOMPARE(clipboard.copies, QStringList{"高~低"});

    f.window->xiehouyuEdit->setText("老鼠");
    f.window->xiehouyuPrefixButton->click();
    QTest::keyClick(f.window->xiehouyuEdit, Qt::Key_Return);
    QCOMPARE(rows(f.window->xiehouyuList), QStringList{"老鼠过街——人人喊打"});
    f.window->xiehouyuContainsButton->click();
    // The search is started again because the test does not expect the list to follow the mode
    // button by itself. Both sayings contain 老鼠 and come in the order they were written.
    f.window->xiehouyuSearchButton->click();
    QCOMPARE(rows(f.window->xiehouyuList), (QStringList{"猫哭老鼠——假慈悲", "老鼠过街——人人喊打"}));
    doubleClickRow(f.window->xiehouyuList, 0);
    QCOMPARE(clipboard.copies, (QStringList{"高~低", "猫哭老鼠——假慈悲"}));
    QVERIFY(f.messages.messages.isEmpty());
}

void TestOtherLookupWindow::translateButtonFollowsTheSource()
{
    WindowFixture f;
    f.window->sourceTextEdit->setPlainText("abc");
    QVERIFY(f.window->translateButton->isEnabled());
    f.window->sourceTextEdit->clear();
    QVERIFY(!f.window->translateButton->isEnabled());
    f.window->sourceTextEdit->setPlainText("abc");
    f.window->translationTextEdit->setPlainText("old");
    f.window->clearButton->click();
    QVERIFY(f.window->sourceTextEdit->toPlainText().isEmpty());
    QVERIFY(f.window->translationTextEdit->toPlainText().isEmpty());
    QVERIFY(!f.window->translateButton->isEnabled());
}

void TestOtherLookupWindow::enterInSourceTranslatesFirst()
{
    WindowFixture f;
    // The translation is placed 114 characters after the marker and ends at the closing tag. Its
    // CR LF must arrive in the pane as one line break.
    f.http->reply = "\"wl_result\"" + QByteArray(114, ' ') + "Hi\r\nthere</textarea>";
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    f.window->sourceTextEdit->setFocus();
    QTest::keyClicks(f.window->sourceTextEdit, "ab");
    QTest::keyClick(f.window->sourceTextEdit, Qt::Key_Return);
    QCOMPARE(f.http->bodies.size(), 1);
    // The text is posted before Return adds its line break: a and b are sent as %61 and %62 with
    // nothing after them, while the pane then holds "ab\n".
    QVERIFY(f.http->bodies[0].startsWith("wl_url=&wl_text=%61%62&"));
    QCOMPARE(f.window->sourceTextEdit->toPlainText(), QString("ab\n"));
    QCOMPARE(f.window->translationTextEdit->toPlainText(), QString("Hi\nthere"));
    // Also with the button disabled: an empty pane is posted.
    f.window->clearButton->click();
    QTest::keyClick(f.window->sourceTextEdit, Qt::Key_Return);
    QCOMPARE(f.http->bodies.size(), 2);
    QVERIFY(f.http->bodies[1].startsWith("wl_url=&wl_text=&"));
}

void TestOtherLookupWindow::closingCancelsTheRequest()
{
    WindowFixture f;
    f.http->waitForCancel = true;
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    f.window->translationTextEdit->setPlainText("kept");
    // Has to be set up before the click, because click() does not return until the post has ended.
    // The timer fires inside the loop that post() runs, and closing the window there must lead to
    // cancel().
    QTimer::singleShot(50, f.window.get(), [&] { f.window->close(); });
    f.window->translateButton->click();
    QCOMPARE(f.http->cancels, 1);
    QVERIFY(f.window->isHidden());
    QCOMPARE(f.window->translationTextEdit->toPlainText(), QString("kept"));
    // The exception of a cancelled request is not reported to the user, and the earlier
    // translation is left as it was.
    QVERIFY(f.messages.messages.isEmpty());
}

void TestOtherLookupWindow::madeOnceStateKept()
{
    WindowFixture f;
    // The fixture serves here for its data files; the window under test is another one, made by
    // the directory.
    test::ShowOnlyModal modal;
    ui::setModalRunner(&modal);
    ui::addOtherWindows(ui::windows());
    ui::windows().createStartupWindows();
    auto *window = ui::windows().newest<OtherLookupWindow>(ui::WindowClass::OtherLookups);
    QVERIFY(window);
    ui::windows().open(ui::WindowClass::OtherLookups);
    window->synonymEdit->setText("大");
    window->synonymSearchButton->click();
    window->close();
    ui::windows().open(ui::WindowClass::OtherLookups);
    // The same pointer twice shows that closing hid the window and that opening did not make a new
    // one, so the word and its answer are still there.
    QCOMPARE(modal.shown, (QList<QWidget *>{window, window}));
    QCOMPARE(window->synonymEdit->text(), QString("大"));
    QCOMPARE(window->synonymAnswerEdit->text(), QString("小"));
    ui::windows().clear();
    // The runner is a pointer to the local modal, so it is removed before modal is destroyed.
    ui::setModalRunner(nullptr);
}

QTEST_MAIN(TestOtherLookupWindow)
#include "tst_otherlookupwindow.moc"
