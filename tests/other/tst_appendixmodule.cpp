// The program does not link the web engine: its browser comes from a module
// loaded on first use.  This test process links no web engine either, so it
// shows that a browser made that way, after the application object exists and
// without shared contexts asked for at start, loads and shows a page.
#include "AppendixBrowser.h"
#include "ProgramDir.h"

#include <QApplication>
#include <QSignalSpy>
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
        std::unique_ptr<AppendixBrowser> browser = makeAppendixBrowser(&window);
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
        std::unique_ptr<AppendixBrowser> second = makeAppendixBrowser(&window);
        QVERIFY(second && second->widget() != browser->widget());
    }
};

int main(int argc, char **argv)
{
    prepareWebEngineForRoot();
    QApplication app(argc, argv);
    TestAppendixModule test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_appendixmodule.moc"
