// The updater's window wired to its run: the server page, the version labels
// in one row, the automatic start, and the close that erases the automatic flag.
#include "Preferences.h"
#include "SettingsFile.h"
#include "UpdaterWindow.h"
#include "TestSupport.h"
#include "UpdateFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>

using namespace mirulan;
using namespace mirulan::update;
using namespace mirulan::test;

// Each test builds its own fixture, closer and window, so no settings, server requests or window
// state carry over from one test to the next.
class UpdaterWindowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void serverPage();
    void automaticStartRunsAtOnce();
    void closingErasesTheAutomaticFlag();
};

// The window is constructed but not shown, so the page, the selected server and the label
// positions compared here must be in place once the constructor returns.
void UpdaterWindowTest::serverPage()
{
    UpdateFixture f;
    f.writeSettings(QStringLiteral("[version]\r\nver=4.3\r\n"));
    FakeCloser closer;
    ui::UpdaterWindow window(f.environment(&closer));
    QCOMPARE(window.windowTitle(), QStringLiteral("Mirulan汉语电子字典在线升级"));
    QVERIFY(window.windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(window.size(), QSize(495, 335));
    QCOMPARE(window.stepPages->currentIndex(), 0);
    QCOMPARE(window.serverList->count(), 3);
    // An entry reads as its one-based number, a dot, then host and port, so row 2 starts with
    // "3.".
    QCOMPARE(window.serverList->item(2)->text(), QStringLiteral("3.127.0.0.1:%1").arg(f.server.port()));
    QCOMPARE(window.serverList->currentRow(), 0);
    QCOMPARE(window.addressEdit->text(), f.baseAddress());
    QCOMPARE(window.currentVersionLabel->text(), QStringLiteral("4.3"));
    // One row: 5 pixels after the label, 25 after the old version, 5 after the second label.
    QCOMPARE(window.currentVersionLabel->x(), window.currentVersionCaption->geometry().right() + 1 + 5);
    // QRect::right() is the last column inside the rectangle, so 1 is added to reach the first
    // free one. A label at x 100 and 20 wide has right() 119, and the next caption starts at 145.
    QCOMPARE(window.latestVersionCaption->x(), window.currentVersionLabel->geometry().right() + 1 + 25);
    QCOMPARE(window.latestVersionLabel->x(), window.latestVersionCaption->geometry().right() + 1 + 5);
    // Clearing the selection first empties the address, so the check after selecting row 2 can't
    // pass on text left over from row 0.
    window.serverList->setCurrentRow(-1);
    QCOMPARE(window.addressEdit->text(), QString());
    window.serverList->setCurrentRow(2);
    QCOMPARE(window.addressEdit->text(), f.baseAddress());
    QVERIFY(f.server.requests().isEmpty()); // nothing fetched until "自动升级"
}

void UpdaterWindowTest::automaticStartRunsAtOnce()
{
    UpdateFixture f;
    f.writeSettings(QStringLiteral("[version]\r\nver=4.3\r\n[autoupdate]\r\nauto=true\r\n"));
    // The version offered equals the installed 4.3, which makes the run end at a message with no
    // file replaced.
    f.publish(QStringLiteral("4.3"), QStringLiteral("4.3"), {{QStringLiteral("a.txt"), "a"}});
    RecordingMessages messages;
    FakeCloser closer;
    ui::UpdaterWindow window(f.environment(&closer));
    window.show();
    // The macro keeps the event loop turning while it waits and leaves the test on failure, so
    // messages[0] below is not read from an empty list.
    QTRY_COMPARE(messages.messages.size(), 1); // the run went by itself as far as "no newer version"
    QCOMPARE(messages.messages[0].text, QStringLiteral("你现在使用的是最新版本，无需升级！"));
    QTRY_VERIFY(!window.isVisible());
    QCOMPARE(readPreference(
                 SettingsFile(f.path(QStringLiteral("option.ini"))), preference::autoUpdate, PreferenceReader::Updater),
        QStringLiteral("false")); // closed through the close handling
}

void UpdaterWindowTest::closingErasesTheAutomaticFlag()
{
    UpdateFixture f;
    // The font section is a bystander: it must survive the erasing of the automatic flag.
    f.writeSettings(QStringLiteral("[autoupdate]\r\nauto=True\r\n[font]\r\nsize=14\r\n"));
    FakeCloser closer;
    ui::UpdaterWindow window(f.environment(&closer));
    window.show();
    QCOMPARE(window.closeOrCancelButton->text(), QStringLiteral("关闭"));
    window.closeOrCancelButton->click();
    QVERIFY(!window.isVisible());
    const SettingsFile settings(f.path(QStringLiteral("option.ini")));
    // The fallback "gone" comes back when the key is absent, which tells an erased flag from one
    // stored as "false".
    QCOMPARE(settings.ReadString(QStringLiteral("autoupdate"), QStringLiteral("auto"), QStringLiteral("gone")),
        QStringLiteral("gone"));
    QCOMPARE(settings.ReadString(QStringLiteral("font"), QStringLiteral("size"), QString()), QStringLiteral("14"));
    QVERIFY(f.server.requests().isEmpty()); // "True" is a start by hand
}

QTEST_MAIN(UpdaterWindowTest)
#include "tst_updaterwindow.moc"
