// The program does not link the web engine: its browser comes from a module
// loaded on first use.  This test process links no web engine either, so it
// shows that a browser made that way, after the application object exists and
// without shared contexts asked for at start, loads and shows a page.
#include "AppendixBrowser.h"
#include "ChineseTranslations.h"
#include "ProgramDir.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QUrl>
#include <QWidget>

using namespace mirulan;
using namespace mirulan::ui;

class TestAppendixModule : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setProgramDir(QStringLiteral(MIRULAN_PROGRAM_DIR "/")); }

    void theModulesBrowserLoadsALocalPage()
    {
        QWidget window;
        window.resize(400, 300);
        std::unique_ptr<AppendixBrowser> browser = makeInProcessAppendixBrowser(&window);
        QVERIFY(browser);
        QVERIFY(browser->widget());
        QCOMPARE(browser->widget()->parentWidget(), &window);
        browser->widget()->resize(400, 300);
        window.show();

        // The view is the engine's, reached here by its signal's name alone.
        QSignalSpy finished(browser->widget(), SIGNAL(loadFinished(bool)));
        QVERIFY(finished.isValid());
        browser->open(QUrl::fromLocalFile(programDir() + QStringLiteral("fulu/yl.htm")));
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.first().first().toBool(), true);

        // A second browser comes from the module already loaded.
        std::unique_ptr<AppendixBrowser> second = makeInProcessAppendixBrowser(&window);
        QVERIFY(second && second->widget() != browser->widget());
    }

    // A closed window's local page serves the next window, blank; a page that
    // failed to load is not kept, nor one released.
    void theNextBrowserGetsTheLastLocalPageBlank_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("release");
        QTest::addColumn<QUrl>("nextShows");
        QTest::newRow("a local page") << QStringLiteral("fulu/wnl.htm") << false << QUrl(QStringLiteral("about:blank"));
        QTest::newRow("a missing file") << QStringLiteral("fulu/none.htm") << false << QUrl();
        QTest::newRow("released") << QStringLiteral("fulu/wnl.htm") << true << QUrl();
    }

    void theNextBrowserGetsTheLastLocalPageBlank()
    {
        QFETCH(QString, page);
        QFETCH(bool, release);
        QFETCH(QUrl, nextShows);
        releaseSpareAppendixBrowser();
        QWidget window;
        window.resize(400, 300);
        window.show();
        {
            std::unique_ptr<AppendixBrowser> browser = makeInProcessAppendixBrowser(&window);
            QSignalSpy finished(browser->widget(), SIGNAL(loadFinished(bool)));
            browser->open(QUrl::fromLocalFile(programDir() + page));
            QVERIFY(finished.wait(30000));
        }
        QTest::qWait(1000); // the blank document replaces the page
        if (release)
            releaseSpareAppendixBrowser();

        std::unique_ptr<AppendixBrowser> next = makeInProcessAppendixBrowser(&window);
        QCOMPARE(next->widget()->property("url").toUrl(), nextShows);
        QCOMPARE(next->widget()->property("title").toString(), nextShows.toString());

        // And it opens what it is asked for.
        QSignalSpy finished(next->widget(), SIGNAL(loadFinished(bool)));
        next->open(QUrl::fromLocalFile(programDir() + QStringLiteral("fulu/yl.htm")));
        QVERIFY(finished.wait(30000));
        QVERIFY(finished.first().first().toBool());
        QCOMPARE(
            next->widget()->property("url").toUrl(), QUrl::fromLocalFile(programDir() + QStringLiteral("fulu/yl.htm")));
    }

    // A web address that cannot be reached shows none of the engine's own
    // (English) error page: the owner is told why, and the page it gives
    // is what the view shows.
    void anUnreachableAddressIsReportedAndTheOwnersPageShown()
    {
        // A port nothing listens on: the connection is refused at once.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const QUrl address(QStringLiteral("http://127.0.0.1:%1/").arg(probe.serverPort()));
        probe.close();

        QWidget window;
        window.resize(400, 300);
        window.show();
        std::unique_ptr<AppendixBrowser> browser = makeInProcessAppendixBrowser(&window);
        QList<AppendixLoadFailure> failures;
        browser->loadFailed = [&](const AppendixLoadFailure &failure) { failures.append(failure); };
        browser->open(address);
        QTRY_COMPARE_WITH_TIMEOUT(failures.size(), 1, 30000);
        QCOMPARE(failures.first().address, address);
        QCOMPARE(failures.first().kind, AppendixLoadFailure::Kind::Connection);
        QCOMPARE(failures.first().code, -102); // Chromium's CONNECTION_REFUSED

        browser->showHtml(
            QStringLiteral("<html><head><title>无法打开</title></head><body>需要先连接上网</body></html>"));
        QTRY_COMPARE_WITH_TIMEOUT(browser->widget()->property("title").toString(), QStringLiteral("无法打开"), 30000);
        QCOMPARE(failures.size(), 1);
    }

    // The engine takes its language from the program's default locale, which
    // the program makes zh_CN before the first browser: dates in the pages'
    // date fields then read 2027/01/02, not 01/02/2027.
    void pagesRunInChinese()
    {
        QWidget window;
        window.resize(400, 300);
        window.show();
        std::unique_ptr<AppendixBrowser> browser = makeInProcessAppendixBrowser(&window);
        browser->showHtml(QStringLiteral("<html><body><script>document.title = 'language ' + navigator.language;"
                                         "</script></body></html>"));
        QTRY_VERIFY_WITH_TIMEOUT(
            browser->widget()->property("title").toString().startsWith(QStringLiteral("language ")), 30000);
        const QString language = browser->widget()->property("title").toString().mid(9);
        QVERIFY2(language == QLatin1String("zh") || language.startsWith(QLatin1String("zh-")), qPrintable(language));
    }

    void cleanupTestCase() { releaseSpareAppendixBrowser(); }
};

int main(int argc, char **argv)
{
    prepareWebEngineForRoot();
    QApplication app(argc, argv);
    installChineseTranslations(); // as the program's start does, before any browser
    TestAppendixModule test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_appendixmodule.moc"
