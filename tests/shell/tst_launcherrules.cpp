/*
 * Checks the launcher's rules that can be stated without a window: what the settings mean, which
 * area the launcher covers, how the mail and web addresses are built, and when the window may be
 * raised. Most cases are tables whose last columns hold the expected result. The option cases
 * write a real settings file into a temporary program directory and let the rules read it, while
 * the others only pass values in.
 */
#include "ContactLinks.h"
#include "LauncherOptions.h"
#include "ProductInfo.h"
#include "SettingsFile.h"
#include "TestSupport.h"
#include "TrayRules.h"
#include "buildsettings.h"

#include <QTest>

using namespace mirulan;
using namespace mirulan::launcher;

class TestLauncherRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // option/readme and option/hide as the launcher reads them; an empty
    // value means the file has no such key (or no file at all).
    void options_data()
    {
        QTest::addColumn<bool>("writeFile");
        QTest::addColumn<QString>("readme");
        QTest::addColumn<QString>("hide");
        QTest::addColumn<bool>("readmeShown");
        QTest::addColumn<bool>("wholeScreen");
        // A missing file and a file without the keys must give the same defaults, read-me shown
        // and whole screen covered. From the rows below, a read-me value other than 1 hides it,
        // and a hide value of 1 or 3 leaves the taskbar free.
        QTest::newRow("no file: defaults") << false << QString() << QString() << true << true;
        QTest::newRow("file without the keys") << true << QString() << QString() << true << true;
        QTest::newRow("hide 1 leaves the taskbar") << true << "1"
                                                   << "1" << true << false;
        QTest::newRow("hide 2 covers the screen") << true << "1"
                                                  << "2" << true << true;
        QTest::newRow("hide 3 counts as 1") << true << "1"
                                            << "3" << true << false;
        QTest::newRow("readme 2 hides") << true << "2"
                                        << "2" << false << true;
        QTest::newRow("readme other than 1 hides") << true << "0"
                                                   << "2" << false << true;
        QTest::newRow("values are trimmed") << true << " 1 "
                                            << " 2 " << true << true;
    }
    void options()
    {
        QFETCH(bool, writeFile);
        QFETCH(QString, readme);
        QFETCH(QString, hide);
        // Has to exist before SettingsFile::program() is called, so that the settings belong to
        // the test's own directory.
        test::ProgramDirFixture dir;
        SettingsFile settings = SettingsFile::program();
        if (writeFile) {
            // An unrelated entry makes the file exist even when both keys are left out, which is
            // what the second row needs.
            settings.WriteString(QStringLiteral("font"), QStringLiteral("name"), QStringLiteral("宋体"));
            // The mixed case is intended: the section is written as Option here and as option
            // below, and both must be found. The rows with a read-me value of 2 or 0 prove it,
            // because a key that was missed would give the default, shown.
            if (!readme.isEmpty())
                settings.WriteString(QStringLiteral("Option"), QStringLiteral("ReadMe"), readme);
            if (!hide.isEmpty())
                settings.WriteString(QStringLiteral("option"), QStringLiteral("hide"), hide);
        }
        QTEST(readmeShown(settings), "readmeShown");
        QTEST(coversWholeScreen(settings), "wholeScreen");
    }

    void geometryFollowsTheHideOption()
    {
        // The work area is 40 pixels lower than the screen (1024 - 984), the strip a taskbar would
        // take.
        const QRect screen(0, 0, 1280, 1024);
        const QRect workArea(0, 0, 1280, 984);
        QCOMPARE(launcherGeometry(true, screen, workArea), screen);
        QCOMPARE(launcherGeometry(false, screen, workArea), workArea);
    }

    // The subject is the product name with its version and "用户反馈", as it
    // stands; Qt must not percent-encode it on the way to the shell.
    void mailtoAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("expected");
        QTest::newRow("contact address") << "feedback@example.org"
                                         << (QString("mailto:feedback@example.org?subject=Mirulan汉语电子字典V")
                                                + mirulan::product::version() + QString("用户反馈"));
        // A plus sign has a meaning of its own in some encodings, so it must come through neither
        // as %2B nor as a space.
        QTest::newRow("address with plus") << "a+b@example.org"
                                           << (QString("mailto:a+b@example.org?subject=Mirulan汉语电子字典V")
                                                  + mirulan::product::version() + QString("用户反馈"));
    }
    void mailtoAddress()
    {
        QFETCH(QString, address);
        QFETCH(QString, expected);
        QCOMPARE(mailtoText(address), expected);
        const QUrl url = mailtoUrl(address);
        QVERIFY(url.isValid());
        QCOMPARE(url.scheme(), QStringLiteral("mailto"));
        // Compared in the default form and fully decoded. Were something percent-encoded, the two
        // forms could differ, and equality with the same text excludes that.
        QCOMPARE(url.toString(), expected);
        QCOMPARE(url.toString(QUrl::FullyDecoded), expected);
        QCOMPARE(url.query(QUrl::FullyDecoded),
            (QStringLiteral("subject=Mirulan汉语电子字典V") + mirulan::product::version()
                + QStringLiteral("用户反馈")));
    }

    void feedbackAndWebsiteComeFromTheBuildSettings()
    {
        // The expected text is put together from the same build constants, so this case holds for
        // whatever address the build is set up with.
        QCOMPARE(feedbackMailUrl().toString(),
            QStringLiteral("mailto:") + QString::fromUtf8(build::email)
                + (QStringLiteral("?subject=Mirulan汉语电子字典V") + mirulan::product::version()
                    + QStringLiteral("用户反馈")));
        QCOMPARE(websiteUrl(), QUrl(QString::fromUtf8(build::website)));
    }

    void bringingToFront_data()
    {
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("minimised");
        QTest::addColumn<bool>("raise");
        // Each of the three rows after this one changes a single condition, so a failing row names
        // the condition that was ignored.
        QTest::newRow("shown") << true << true << false << true;
        QTest::newRow("minimised stays minimised") << true << true << true << false;
        QTest::newRow("hidden") << false << true << false << false;
        QTest::newRow("disabled") << true << false << false << false;
    }
    void bringingToFront()
    {
        QFETCH(bool, visible);
        QFETCH(bool, enabled);
        QFETCH(bool, minimised);
        QTEST(shouldRaise(visible, enabled, minimised), "raise");
    }
};

// Runs with a core application only, so nothing tested here may need a widget or a pixmap.
QTEST_GUILESS_MAIN(TestLauncherRules)
#include "tst_launcherrules.moc"
