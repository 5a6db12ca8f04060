/*
 * Checks how ui::WindowDirectory makes, shows, reuses and releases windows of the three lifetimes.
 * Entries give it a function that makes a PresetWindow and counts the calls; opened windows reach
 * a modal runner that records them in shown and returns while they are still on screen. The tests
 * therefore close windows themselves and call releasePending() before they look at what was
 * deleted. Runner, directory and counter are shared by the tests and reset around each one.
 */
#include "ShowOnlyModal.h"
#include "WindowDirectory.h"

#include <QtTest>

using namespace mirulan;
using ui::Lifetime;
using ui::WindowClass;

namespace {

// A window that notes the text a caller preset and searched, and whether it
// was already on screen then.
class PresetWindow : public QWidget, public ui::PresetSearch {
public:
    void presetAndSearch(const QString &text) override
    {
        preset = text;
        visibleWhenPreset = isVisible();
    }
    QString preset;
    bool visibleWhenPreset = false;
};

// One class of each lifetime.
WindowClass classOf(Lifetime lifetime)
{
    switch (lifetime) {
    case Lifetime::MadeAtStart: return WindowClass::Tpinyin;
    case Lifetime::HiddenOnClose: return WindowClass::TSinger;
    case Lifetime::DestroyedOnClose: return WindowClass::Tqwjs;
    }
    return WindowClass::Tqwjs;
}

void releasePending()
{
    // deleteLater() takes effect in an event loop, and none runs during a test function, so
    // pending deletions are delivered by hand. The null receiver means those of all objects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestWindowDirectory : public QObject {
    Q_OBJECT

    test::ShowOnlyModal m_runner;
    ui::WindowDirectory m_directory;
    int m_made = 0;

    void addCountingEntry(WindowClass windowClass)
    {
        m_directory.add(windowClass, [this] {
            ++m_made;
            return new PresetWindow;
        });
    }

private Q_SLOTS:
    void initTestCase() { ui::setModalRunner(&m_runner); }
    void cleanupTestCase() { ui::setModalRunner(nullptr); }
    void init()
    {
        // The recorded pointers refer to windows that cleanup() has destroyed by the time the next
        // test begins.
        m_runner.shown.clear();
        m_made = 0;
    }
    void cleanup() { m_directory.clear(); }

    void eachLifetime_data()
    {
        QTest::addColumn<Lifetime>("lifetime");
        QTest::addColumn<bool>("sameInstanceTwice");
        QTest::addColumn<bool>("destroyedOnClose");
        QTest::newRow("made at start") << Lifetime::MadeAtStart << true << false;
        // The first window survives its closing, yet the next open makes a new one, so neither
        // column is true here.
        QTest::newRow("hidden on close") << Lifetime::HiddenOnClose << false << false;
        QTest::newRow("destroyed on close") << Lifetime::DestroyedOnClose << false << true;
    }
    void eachLifetime()
    {
        QFETCH(Lifetime, lifetime);
        QFETCH(bool, sameInstanceTwice);
        QFETCH(bool, destroyedOnClose);
        const WindowClass windowClass = classOf(lifetime);
        // Guards the samples in classOf(): a class moved to another lifetime would make the rest
        // of the row test the wrong thing.
        QCOMPARE(ui::lifetimeOf(windowClass), lifetime);
        addCountingEntry(windowClass);

        m_directory.createStartupWindows();
        QCOMPARE(m_made, lifetime == Lifetime::MadeAtStart ? 1 : 0);

        m_directory.open(windowClass);
        QCOMPARE(m_runner.shown.size(), 1);
        // A QPointer turns null when its window is deleted, which the checks after close() rely
        // on; a plain pointer would dangle.
        QPointer<QWidget> first = m_runner.shown[0];
        QCOMPARE(m_directory.newest(windowClass), first.data());
        QVERIFY(first->isVisible());
        QVERIFY(!first->parent()); // owned by the application
        first->close();
        releasePending();
        QCOMPARE(first.isNull(), destroyedOnClose);
        if (first)
            QVERIFY(first->isHidden());

        m_directory.open(windowClass);
        QCOMPARE(m_runner.shown.size(), 2);
        QCOMPARE(m_runner.shown[1] == first, sameInstanceTwice);
        QCOMPARE(m_directory.newest(windowClass), m_runner.shown[1]);
        // Made at start: one window, made by createStartupWindows() and shown twice. For the other
        // lifetimes start-up makes none and each open makes one, hence 2.
        QCOMPARE(m_made, sameInstanceTwice ? 1 : 2);
    }

    // Older hidden instances can never be shown again: only the newest stays.
    void staleHiddenInstancesAreReleased()
    {
        addCountingEntry(WindowClass::Tword);
        for (int i = 0; i < 5; ++i) {
            m_directory.open(WindowClass::Tword);
            m_runner.shown.last()->close();
        }
        releasePending();
        // Five windows were made, each closed before the next open; the four older ones are gone.
        QCOMPARE(m_directory.liveCount(WindowClass::Tword), 1);
        QVERIFY(m_directory.newest(WindowClass::Tword));
        QVERIFY(m_directory.newest(WindowClass::Tword)->isHidden()); // the newest stays, hidden
    }

    // One still on screen when a newer one comes goes once it hides.
    void olderVisibleInstanceIsReleasedWhenItHides()
    {
        addCountingEntry(WindowClass::Tbushou);
        m_directory.open(WindowClass::Tbushou);
        m_directory.open(WindowClass::Tbushou);
        QPointer<QWidget> older = m_runner.shown[0];
        QPointer<QWidget> newer = m_runner.shown[1];
        releasePending();
        // Pending deletions have just been delivered, so a window scheduled for deletion while
        // still visible would fail here.
        QVERIFY(older && older->isVisible());
        QCOMPARE(m_directory.liveCount(WindowClass::Tbushou), 2);
        older->close();
        releasePending();
        QVERIFY(older.isNull());
        QCOMPARE(m_directory.newest(WindowClass::Tbushou), newer.data());
        newer->close();
        releasePending();
        QVERIFY(newer); // the newest is kept while hidden
    }

    void newestOfADestroyedWindowIsNone()
    {
        addCountingEntry(WindowClass::Toption);
        m_directory.open(WindowClass::Toption);
        m_runner.shown[0]->close();
        releasePending();
        QCOMPARE(m_directory.newest(WindowClass::Toption), nullptr);
    }

    void presetIsSearchedBeforeTheWindowShows()
    {
        addCountingEntry(WindowClass::Tchengyu);
        m_directory.open(WindowClass::Tchengyu, QStringLiteral("汉"));
        auto *window = m_directory.newest<PresetWindow>(WindowClass::Tchengyu);
        QVERIFY(window);
        QCOMPARE(window->preset, QStringLiteral("汉"));
        QVERIFY(!window->visibleWhenPreset);
        QCOMPARE(m_runner.shown, (QList<QWidget *>{window}));
    }

    // Asked for again while on screen (the tray menu can do that), a window
    // made at start-up is not shown a second time.
    void madeAtStartOnScreenIsOnlyRaised()
    {
        addCountingEntry(WindowClass::Tqt);
        m_directory.open(WindowClass::Tqt);
        m_directory.open(WindowClass::Tqt);
        // createStartupWindows() was not called, so the first open makes and shows the window; the
        // second finds it visible and neither makes nor shows one.
        QCOMPARE(m_runner.shown.size(), 1);
        QCOMPARE(m_made, 1);
    }

    void classWithoutEntryOpensNothing()
    {
        // No entry was added for Tfulu: opening with or without text does nothing, and the lookups
        // below give null.
        m_directory.open(WindowClass::Tfulu);
        m_directory.open(WindowClass::Tfulu, QStringLiteral("x"));
        QVERIFY(m_runner.shown.isEmpty());
        QCOMPARE(m_directory.newest(WindowClass::Tfulu), nullptr);
        QCOMPARE(m_directory.request(WindowClass::Tfulu), nullptr);
    }

    void clearDestroysEveryInstance()
    {
        addCountingEntry(WindowClass::Tpinyin);
        addCountingEntry(WindowClass::Tgjss);
        m_directory.createStartupWindows();
        m_directory.open(WindowClass::Tgjss);
        m_directory.open(WindowClass::Tgjss); // the first stays visible, so it is not released yet
        QPointer<QWidget> pinyin = m_directory.newest(WindowClass::Tpinyin);
        QPointer<QWidget> older = m_runner.shown[0];
        QPointer<QWidget> newer = m_runner.shown[1];
        m_directory.clear();
        // Checked without releasePending(): clear() destroys the windows at once, visible or not,
        // and does not wait for an event loop.
        QVERIFY(pinyin.isNull() && older.isNull() && newer.isNull());
        QVERIFY(!m_directory.has(WindowClass::Tgjss));
    }
};

// Widgets need a QApplication, which this main creates.
QTEST_MAIN(TestWindowDirectory)
#include "tst_windowdirectory.moc"
