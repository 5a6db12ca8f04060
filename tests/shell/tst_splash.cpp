/*
 * Tests the about box from its tick counter up to the window itself: its place and timer, its
 * closing by ticks or by a click, and its picture with and without the note of a smaller
 * dictionary. The ticks are made by calling onTick directly, so the run does not wait for the
 * one-second timer. The window is expected to hide and stay alive, which is why the tests delete
 * it themselves.
 */
#include "ReducedDictionary.h"
#include "Splash.h"
#include "SplashTicker.h"
#include "TestSupport.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace mirulan;

class TestSplash : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ticker_data();
    void ticker();
    void window();
    void closesOnTheEighteenthTick();
    void click_data();
    void click();
    void reducedDictionaryIsSaid();
};

// The smaller dictionary the build marks is told in the about box; the
// full one shows the picture alone.
void TestSplash::reducedDictionaryIsSaid()
{
    test::ProgramDirFixture dir;
    QVERIFY(!launcher::isReducedDictionary(dir.path()));
    const QImage full = Splash().grab().toImage();
    QFile note(dir.path() + QStringLiteral("data/reduced-dictionary.txt"));
    // The file is closed with nothing in it: its presence alone marks the dictionary as reduced.
    QVERIFY(note.open(QIODevice::WriteOnly));
    note.close();
    QVERIFY(launcher::isReducedDictionary(dir.path()));
    const QImage reduced = Splash().grab().toImage();
    QCOMPARE(reduced.size(), full.size());
    QVERIFY(reduced != full);
    // Only the place beside the version where the words stand changed.
    QCOMPARE(reduced.copy(0, 0, 500, 210), full.copy(0, 0, 500, 210));
    // The two comparisons cover rows 0 to 209 and 240 to 374 of the 375, which leaves rows 210 to
    // 239 free to differ.
    QCOMPARE(reduced.copy(0, 240, 500, 135), full.copy(0, 240, 500, 135));
}

void TestSplash::ticker_data()
{
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("closeOnLastTick");
    // The count starts at 1, so it is one ahead of the ticks: 17 ticks make 18.
    QTest::newRow("created") << 0 << 1 << false;
    QTest::newRow("first tick") << 1 << 2 << false;
    QTest::newRow("17th tick") << 17 << 18 << false;
    QTest::newRow("18th tick") << 18 << 19 << true;
    // Ticks past the closing one go on counting and go on answering true.
    QTest::newRow("after closing") << 19 << 20 << true;
}

void TestSplash::ticker()
{
    QFETCH(int, ticks);
    QFETCH(int, count);
    QFETCH(bool, closeOnLastTick);
    SplashTicker ticker;
    bool closes = false;
    for (int i = 0; i < ticks; ++i)
        closes = ticker.tick();
    QCOMPARE(ticker.count(), count);
    QCOMPARE(closes, closeOnLastTick);
}

void TestSplash::window()
{
    Splash splash;
    QCOMPARE(splash.windowTitle(), QStringLiteral("关于"));
    QCOMPARE(splash.size(), QSize(500, 375));
    QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(splash.windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(splash.geometry().center(), QGuiApplication::primaryScreen()->geometry().center());
    QCOMPARE(splash.tickTimer()->interval(), 1000);
    QVERIFY(splash.tickTimer()->isActive());
    QCOMPARE(splash.tickCount(), 1);
}

void TestSplash::closesOnTheEighteenthTick()
{
    // The QPointer turns null if closing deletes the window, so the check below can tell hidden
    // from destroyed.
    QPointer<Splash> splash = new Splash;
    splash->show();
    for (int tick = 1; tick <= 17; ++tick) {
        // No event loop runs between these calls, so the real timer adds no ticks of its own.
        splash->onTick();
        QVERIFY2(splash->isVisible(), qPrintable(QString::number(tick)));
    }
    // A spy counts only what is sent after it is made, so it has to be in place before the closing
    // tick.
    QSignalSpy lastWindowClosed(qApp, &QGuiApplication::lastWindowClosed);
    splash->onTick();
    QVERIFY(!splash->isVisible());
    QVERIFY(splash); // hidden, not destroyed
    QVERIFY(!splash->tickTimer()->isActive());
    QCOMPARE(lastWindowClosed.count(), 0); // the program goes on to its main window
    delete splash;
}

void TestSplash::click_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("hides");
    QTest::newRow("left") << Qt::LeftButton << true;
    QTest::newRow("right") << Qt::RightButton << false;
}

void TestSplash::click()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, hides);
    QPointer<Splash> splash = new Splash;
    splash->show();
    QVERIFY(QTest::qWaitForWindowExposed(splash));
    QTest::mouseClick(splash, button, {}, QPoint(250, 200));
    QCOMPARE(splash->isVisible(), !hides);
    QVERIFY(splash);
    delete splash;
}

QTEST_MAIN(TestSplash)
#include "tst_splash.moc"
