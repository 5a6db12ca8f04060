/*
 * Checks which address an appendix entry leads to and what the appendix window does with it,
 * without loading a web engine. init() installs a factory that gives windows a RecordingBrowser,
 * so selecting a row ends in a list of addresses that a test can read back. Whether the computer
 * counts as connected is set by an OnlineScope, and messages to the user are gathered by
 * RecordingMessages. A load failure is played by calling the browser's loadFailed by hand. Many
 * tests use entry numbers, which rest on the order fixed in entriesInOrderWithTheirPages().
 */
#include "AppendixBrowser.h"
#include "AppendixEntries.h"
#include "AppendixWindow.h"
#include "OtherWindows.h"
#include "FakeOnline.h"
#include "Platform.h"
#include "ProgramDir.h"
#include "ShowOnlyModal.h"
#include "TestSupport.h"
#include "WindowDirectory.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QPalette>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace mirulan;
using test::offline;
using test::online;
using test::OnlineScope;
using namespace mirulan::ui;

namespace {

// Stands in for the web view: records the addresses it is given; counts the
// browsers alive so that a test sees when a window lets its browser go.
struct RecordingBrowser : AppendixBrowser {
    // The view is a child of the window's widget but is deleted by this object. Deleting it takes
    // it out of its parent's list of children, so it is not deleted twice.
    explicit RecordingBrowser(QWidget *parent) : view(new QWidget(parent)) { ++alive; }
    ~RecordingBrowser() override
    {
        delete view;
        --alive;
    }
    QWidget *widget() override { return view; }
    void open(const QUrl &address) override { opened.append(address); }
    void showHtml(const QString &html) override { shown.append(html); }

    QWidget *view;
    // Addresses in the order they were opened, repeats included, so the size tells how often the
    // window asked for a page.
    QList<QUrl> opened;
    QStringList shown;
    // Shared by all instances, because the window makes the browser through the factory and a test
    // may need the count after that browser is gone. init() sets it back to zero.
    static inline int alive = 0;
};

// The cast holds because init() installs a factory that makes nothing else. A window without a
// browser gives null, so a test selects an entry before it reads the lists.
RecordingBrowser *recording(const AppendixWindow &window)
{
    return static_cast<RecordingBrowser *>(window.browser());
}

// Cleaned so that a doubled slash or a dot in the joined path does not make equal files compare
// unequal.
QString pagePath(const QString &programDir, const QString &page)
{
    return QDir::cleanPath(programDir + page);
}

} // namespace

class TestAppendixWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        setAppendixBrowserFactory([](QWidget *parent) { return std::make_unique<RecordingBrowser>(parent); });
        RecordingBrowser::alive = 0;
        QVERIFY(m_dir.isValid());
        // The name has Chinese characters and a space, so every local address built in these tests
        // goes through URL encoding and back. The directory is not created: the recording browser
        // reads no files.
        setProgramDir(m_dir.path() + QStringLiteral("/米兰字典 程序/"));
    }
    // The factory is static state outside the test object, so it is emptied after each test.
    void cleanup() { setAppendixBrowserFactory({}); }

    void entriesInOrderWithTheirPages()
    {
        // Caption and page are joined by a colon; 历史上的今天 has no page, so nothing follows its
        // colon. Other tests rely on these positions, for example 4 for 万年历 and 14 for 历史上的今天, and
        // must change with any insertion.
        const QStringList expected = {
            QStringLiteral("网站首页:fulu/yl.htm"),
            QStringLiteral("邮政编码:fulu/yb.htm"),
            QStringLiteral("电话区号:fulu/dhqh.htm"),
            QStringLiteral("常用电话:fulu/cydh.htm"),
            QStringLiteral("万年历:fulu/wnl.htm"),
            QStringLiteral("汉语拼音方案:fulu/hypy.htm"),
            QStringLiteral("二十四节气表:fulu/jieqi.htm"),
            QStringLiteral("中国历史简表:fulu/lsndb.htm"),
            QStringLiteral("干支次序表:fulu/gzcx.htm"),
            QStringLiteral("元素周期表:fulu/yszqb.htm"),
            QStringLiteral("常用计量单位:fulu/danwei.htm"),
            QStringLiteral("世界货币名称:fulu/huobi.htm"),
            QStringLiteral("少数民族简表:fulu/ssmz.htm"),
            QStringLiteral("中外节日简表:fulu/jieri.htm"),
            QStringLiteral("历史上的今天:"),
            QStringLiteral("计量单位换算:fulu/dwhs.htm"),
            QStringLiteral("世界时间:fulu/worldtime.htm"),
            QStringLiteral("生肖属相查询:fulu/sxsh.htm"),
            QStringLiteral("计算器:fulu/jsq.htm"),
        };
        QStringList actual;
        for (const AppendixEntry &e : appendixEntries())
            actual.append(e.caption + QLatin1Char(':') + e.page);
        QCOMPARE(actual, expected);

        AppendixWindow window;
        QCOMPARE(window.entryList->count(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(window.entryList->item(i)->text(), expected.at(i).section(QLatin1Char(':'), 0, 0));
    }

    void onlineEntries_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("connected");
        // Three forms: a full web address, a page under the program directory marked with local:,
        // or nothing.
        QTest::addColumn<QString>("opens"); // "" = nothing
        QTest::addColumn<bool>("hint");
        QTest::newRow("网站首页 online") << 0 << true << appendixWebSite().toString() << false;
        QTest::newRow("网站首页 offline") << 0 << false << QStringLiteral("local:fulu/yl.htm") << false;
        QTest::newRow("历史上的今天 online") << 14 << true << todayInHistoryPage().toString() << false;
        // The one case without an address: there is no local page to fall back on, so the user
        // gets a hint. 网站首页 offline has fulu/yl.htm and needs none.
        QTest::newRow("历史上的今天 offline") << 14 << false << QString() << true;
    }
    void onlineEntries()
    {
        QFETCH(int, position);
        QFETCH(bool, connected);
        QFETCH(QString, opens);
        QFETCH(bool, hint);
        // The scope puts the former probe back when the function is left, also when a failed check
        // returns early.
        OnlineScope scope(connected ? online : offline);
        test::RecordingMessages messages;
        const std::optional<QUrl> address = appendixAddress(position);
        if (opens.isEmpty())
            QVERIFY(!address);
        else if (opens.startsWith(QStringLiteral("local:")))
            QCOMPARE(address->toLocalFile(), pagePath(programDir(), opens.mid(6)));
        else
            QCOMPARE(address->toString(), opens);
        // The list is compared even when no hint is due, so an unexpected message fails the row as
        // well.
        const QList<Message> expected = hint
            ? QList<Message>{{QStringLiteral("查看历史上的今天需要先连接上网，请检查网络是否畅通!"),
                QStringLiteral("提示"), MessageIcon::Information, MessageButtons::Ok}}
            : QList<Message>{};
        QCOMPARE(messages.messages, expected);
    }

    // An online page that cannot be loaded gives the window's own Chinese
    // page, naming the entry, the reason and the address, and saying that
    // the page needs the internet; the failure is logged with its cause.
    void onlinePageThatFailsShowsTheWindowsOwnPage_data()
    {
        QTest::addColumn<int>("position");
        // The kind is carried as an int and cast back when the failure is reported. Its meaning
        // decides how code is read: 503 is an HTTP status, the negative numbers are the engine's
        // connection errors.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("reason");
        using K = AppendixLoadFailure::Kind;
        QTest::newRow("网站首页, unknown host")
            << 0 << int(K::Connection) << -105 << QStringLiteral("找不到网站的服务器");
        QTest::newRow("网站首页, no connection")
            << 0 << int(K::Connection) << -106 << QStringLiteral("电脑没有连接上网");
        QTest::newRow("历史上的今天, refused") << 14 << int(K::Connection) << -102 << QStringLiteral("拒绝了连接");
        QTest::newRow("历史上的今天, timed out") << 14 << int(K::Connection) << -118 << QStringLiteral("连接网站超时");
        QTest::newRow("历史上的今天, server error") << 14 << int(K::Http) << 503 << QStringLiteral("HTTP 503");
    }
    void onlinePageThatFailsShowsTheWindowsOwnPage()
    {
        QFETCH(int, position);
        QFETCH(int, kind);
        QFETCH(int, code);
        QFETCH(QString, reason);
        OnlineScope scope(online);
        AppendixWindow window;
        // Making the row current is enough to open the page; no click is needed.
        window.entryList->setCurrentRow(position);
        RecordingBrowser *browser = recording(window);
        QCOMPARE(browser->opened.size(), 1);
        QVERIFY(browser->loadFailed);

        const QUrl address = browser->opened.first();
        // The expected warning has to be announced before it is logged, and the test fails if it
        // does not come. The address is escaped because dots and question marks have a meaning in
        // the pattern.
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(QStringLiteral("appendix entry .* could not load %1 - "
                                              "net::ERR_SOMETHING \\(code %2\\)")
                                   .arg(QRegularExpression::escape(address.toString()))
                                   .arg(code)));
        // Reports the failure as the engine's browser would, for the very address the window has
        // just opened.
        browser->loadFailed({address, AppendixLoadFailure::Kind(kind), code, QStringLiteral("net::ERR_SOMETHING")});
        QCOMPARE(browser->shown.size(), 1);
        const QString page = browser->shown.first();
        const QString entry = appendixEntries().at(position).caption;
        for (const QString &part : {QStringLiteral("<title>无法打开“%1”</title>").arg(entry), reason,
                 QStringLiteral("需要先连接上网"), address.toString()})
            QVERIFY2(page.contains(part), qPrintable(part + QStringLiteral(" missing in ") + page));
        // The same text was handed over in the failure and must be in the log line, so this shows
        // that it is kept apart from what the user reads.
        QVERIFY2(!page.contains(QStringLiteral("ERR_")), "the engine's words are for the log");
    }

    void todayInHistoryOfflineKeepsThePage()
    {
        OnlineScope scope(offline);
        test::RecordingMessages messages;
        AppendixWindow window;
        window.entryList->setCurrentRow(4);
        // Offline this entry has no address, so the window gives the hint and leaves the browser
        // alone: opened still has one address, that of 万年历.
        window.entryList->setCurrentRow(14);
        QCOMPARE(recording(window)->opened.size(), 1);
        QCOMPARE(
            recording(window)->opened.last().toLocalFile(), pagePath(programDir(), QStringLiteral("fulu/wnl.htm")));
        QCOMPARE(messages.messages.size(), 1);
    }

    void noEntrySelectedOpensNothing()
    {
        // With 19 entries the valid positions are 0 to 18. The list reports -1 when no row is
        // current, and 19 is the first number past the end.
        QVERIFY(!appendixAddress(-1));
        QVERIFY(!appendixAddress(19));
    }

    void postcodesInADirectoryWithChineseCharacters()
    {
        AppendixWindow window;
        window.entryList->setCurrentRow(1);
        // value(0) gives an empty address if nothing was opened, so the next check fails in order
        // instead of reading past the end of the list.
        const QUrl url = recording(window)->opened.value(0);
        QVERIFY(url.isLocalFile());
        QCOMPARE(url.toLocalFile(), m_dir.path() + QStringLiteral("/米兰字典 程序/fulu/yb.htm"));
    }

    // The rows alternate; the selected one shows in the highlight colour,
    // with the focus in the list or elsewhere.
    void rowsAlternateAndTheSelectedOneIsHighlighted()
    {
        OnlineScope scope(offline);
        AppendixWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.entryList->setCurrentRow(3);
        const QColor light = QApplication::palette().color(QPalette::Midlight);
        const QColor highlight = window.entryList->palette().color(QPalette::Active, QPalette::Highlight);
        // If the palette gave two of the three colours the same value, the comparison below could
        // pass without showing anything, so they are checked first.
        QVERIFY2(light != QColor(Qt::white), "the light 3-D colour must differ from white for this test");
        QVERIFY2(highlight != light && highlight != QColor(Qt::white), "the highlight must differ from the rows");
        // The active highlight colour is expected in both rounds; many styles paint a selection
        // paler once the list has lost the focus.
        for (const bool listFocused : {true, false}) {
            if (listFocused)
                window.entryList->setFocus();
            else
                window.entryList->clearFocus();
            const QImage picture = window.entryList->viewport()->grab().toImage();
            // Rows are taken to be 20 pixels high, and a partly visible last row is left out by
            // the division. Row 3, for instance, is sampled at y = 3 × 20 + 10 = 70, its middle.
            const int rows = picture.height() / 20;
            QVERIFY(rows >= 10);
            for (int row = 0; row < rows; ++row) {
                // The far right of the row carries no text.
                const QColor c = picture.pixelColor(picture.width() - 3, row * 20 + 10);
                // The selected row is tested first because 3 is odd and would otherwise be
                // expected in the light colour. The rows from 0 run white, light, white,
                // highlight, white.
                const QColor expected = row == 3 ? highlight : row % 2 ? light : QColor(Qt::white);
                QVERIFY2(c.rgb() == expected.rgb(),
                    qPrintable(QStringLiteral("row %1 (list focused: %2): %3, not %4")
                                   .arg(row)
                                   .arg(listFocused)
                                   .arg(c.name(), expected.name())));
            }
        }
    }

    void arrowKeysOpenEachPageInTurn()
    {
        OnlineScope scope(offline);
        test::RecordingMessages messages;
        AppendixWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.entryList->setFocus();
        window.entryList->setCurrentRow(0);
        // Row 0 was opened by setCurrentRow(), so 18 presses reach the remaining entries. Of the
        // 19 selections 18 open a local page and one gives the offline hint.
        for (int i = 1; i < appendixEntries().size(); ++i)
            QTest::keyClick(window.entryList, Qt::Key_Down);
        QStringList opened;
        // Turns the full local path back into the form of the entry table, such as fulu/yl.htm.
        for (const QUrl &url : recording(window)->opened)
            opened.append(QDir(programDir()).relativeFilePath(url.toLocalFile()));
        QStringList expected;
        for (const AppendixEntry &e : appendixEntries())
            if (e.kind != AppendixEntry::Kind::TodayInHistory)
                expected.append(e.page);
        QCOMPARE(opened, expected);
        QCOMPARE(messages.messages.size(), 1); // 历史上的今天, offline
    }

    void aClickOpensOnce()
    {
        AppendixWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QRect row = window.entryList->visualItemRect(window.entryList->item(9));
        // The first click both changes the current row and counts as a click, yet the page must be
        // opened once. The second changes no row, so there the click itself has to open it.
        QTest::mouseClick(window.entryList->viewport(), Qt::LeftButton, {}, row.center());
        QCOMPARE(recording(window)->opened.size(), 1);
        QTest::mouseClick(window.entryList->viewport(), Qt::LeftButton, {}, row.center());
        QCOMPARE(recording(window)->opened.size(), 2); // a second click opens it again
    }

    void freshWindowEmptyHiddenWindowWithoutPage()
    {
        {
            AppendixWindow first;
            first.show();
            first.entryList->setCurrentRow(4);
            QCOMPARE(RecordingBrowser::alive, 1);
            first.close();
            QVERIFY(first.isHidden());
            // The browser goes when the window is closed, not when it is destroyed: first is still
            // alive here.
            QVERIFY(!first.browser());
            QCOMPARE(RecordingBrowser::alive, 0);
        }
        AppendixWindow second;
        second.show();
        QVERIFY(QTest::qWaitForWindowExposed(&second));
        // A current row without a selection is not a choice by the user, so it must neither create
        // a browser nor open a page.
        second.entryList->setFocus(); // the list makes a row current, selecting none
        QVERIFY(!second.browser());
        QVERIFY(second.entryList->selectedItems().isEmpty());
        QCOMPARE(second.windowTitle(), QStringLiteral("附录"));
        QCOMPARE(second.size(), QSize(695, 504));
    }

    void theLauncherOpensAFreshWindowEachTime()
    {
        test::ShowOnlyModal modal;
        ModalRunner *previous = setModalRunner(&modal);
        addOtherWindows(windows());
        windows().open(WindowClass::Appendix);
        windows().open(WindowClass::Appendix);
        // Put back before the checks, because a failed check leaves the function and the runner
        // would then point to the destroyed modal.
        setModalRunner(previous);
        QCOMPARE(modal.shown.size(), 2);
        QVERIFY(dynamic_cast<AppendixWindow *>(modal.shown.at(0)));
        QVERIFY(modal.shown.at(0) != modal.shown.at(1));
        // Comes last because the checks above still use the pointers to the opened windows.
        windows().clear();
    }

private:
    QTemporaryDir m_dir;
};

QTEST_MAIN(TestAppendixWindow)
#include "tst_appendixwindow.moc"
