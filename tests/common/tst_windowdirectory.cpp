/*
 * Exercises the directory that makes, shows and releases windows by class, each class following
 * its lifetime rule. A test registers a factory, open() or createStartupWindows() calls it, and
 * m_made counts the calls. Showing goes through the modal runner, replaced here by ShowOnlyModal,
 * whose shown list records each window and lets open() return while the window is still on screen.
 * Closed windows are deleted through deferred events, so the tests run releasePending() before
 * they look at what is left.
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
        // Taken at the moment of the call, because by the time a test can look, the window is
        // already on screen.
        visibleWhenPreset = isVisible();
    }
    QString preset;
    bool visibleWhenPreset = false;
};

// One class of each lifetime.
WindowClass classOf(Lifetime lifetime)
{
    switch (lifetime) {
    case Lifetime::MadeAtStart: return WindowClass::Pinyin;
    case Lifetime::HiddenOnClose: return WindowClass::Character;
    case Lifetime::DestroyedOnClose: return WindowClass::FullText;
    }
    // The switch covers every lifetime; this return only gives the function a result on the path
    // behind it.
    return WindowClass::FullText;
}

// Carries out the deletions requested with deleteLater(), for all objects. The tests run no event
// loop that would do it, so without this call a released window would still seem alive.
void releasePending()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestWindowDirectory : public QObject {
    Q_OBJECT

    test::ShowOnlyModal m_runner;
    ui::WindowDirectory m_directory;
    int m_made = 0;

    // Registers a factory that counts its calls. cleanup() removes the entries again, so each test
    // has to add those it uses.
    void addCountingEntry(WindowClass windowClass)
    {
        m_directory.add(windowClass, [this] {
            ++m_made;
            return new PresetWindow;
        });
    }

private Q_SLOTS:
    void initTestCase() { ui::setModalRunner(&m_runner); }
    // The runner is a member of this test object, so the global pointer to it is taken back before
    // the object goes.
    void cleanupTestCase() { ui::setModalRunner(nullptr); }
    void init()
    {
        // The list holds plain pointers to windows that cleanup() destroyed after the previous
        // test or data row, so it must start empty.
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
        // A closed window of this kind stays alive but hidden, and yet the next open() makes a new
        // one.
        QTest::newRow("hidden on close") << Lifetime::HiddenOnClose << false << false;
        QTest::newRow("destroyed on close") << Lifetime::DestroyedOnClose << false << true;
    }
    void eachLifetime()
    {
        QFETCH(Lifetime, lifetime);
        QFETCH(bool, sameInstanceTwice);
        QFETCH(bool, destroyedOnClose);
        const WindowClass windowClass = classOf(lifetime);
        QCOMPARE(ui::lifetimeOf(windowClass), lifetime);
        addCountingEntry(windowClass);

        m_directory.createStartupWindows();
        QCOMPARE(m_made, lifetime == Lifetime::MadeAtStart ? 1 : 0);

        m_directory.open(windowClass);
        QCOMPARE(m_runner.shown.size(), 1);
        // A QPointer turns null when its window is destroyed, which lets the test ask about a
        // window that may be gone.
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
        // When the first window was destroyed, the QPointer is null and the comparison is false,
        // as the table expects.
        QCOMPARE(m_runner.shown[1] == first, sameInstanceTwice);
        QCOMPARE(m_directory.newest(windowClass), m_runner.shown[1]);
        QCOMPARE(m_made, sameInstanceTwice ? 1 : 2);
    }

    // Older hidden instances can never be shown again: only the newest stays.
    void staleHiddenInstancesAreReleased()
    {
        addCountingEntry(WindowClass::Word);
        for (int i = 0; i < 5; ++i) {
            m_directory.open(WindowClass::Word);
            m_runner.shown.last()->close();
        }
        // Five windows were made and closed; the four older ones go here and one is left.
        releasePending();
        QCOMPARE(m_directory.liveCount(WindowClass::Word), 1);
        QVERIFY(m_directory.newest(WindowClass::Word));
        QVERIFY(m_directory.newest(WindowClass::Word)->isHidden()); // the newest stays, hidden
    }

    // One still on screen when a newer one comes goes once it hides.
    void olderVisibleInstanceIsReleasedWhenItHides()
    {
        addCountingEntry(WindowClass::Radical);
        m_directory.open(WindowClass::Radical);
        m_directory.open(WindowClass::Radical);
        QPointer<QWidget> older = m_runner.shown[0];
        QPointer<QWidget> newer = m_runner.shown[1];
        // Nothing may happen to the older window at this point: it has been replaced but is still
        // visible.
        releasePending();
        QVERIFY(older && older->isVisible());
        QCOMPARE(m_directory.liveCount(WindowClass::Radical), 2);
        older->close();
        releasePending();
        QVERIFY(older.isNull());
        QCOMPARE(m_directory.newest(WindowClass::Radical), newer.data());
        newer->close();
        releasePending();
        QVERIFY(newer); // the newest is kept while hidden
    }

    void newestOfADestroyedWindowIsNone()
    {
        addCountingEntry(WindowClass::Settings);
        m_directory.open(WindowClass::Settings);
        m_runner.shown[0]->close();
        releasePending();
        // The directory must notice the deletion and answer null instead of returning a dangling
        // pointer.
        QCOMPARE(m_directory.newest(WindowClass::Settings), nullptr);
    }

    void presetIsSearchedBeforeTheWindowShows()
    {
        addCountingEntry(WindowClass::Idiom);
        m_directory.open(WindowClass::Idiom, QStringLiteral("汉"));
        auto *window = m_directory.newest<PresetWindow>(WindowClass::Idiom);
        QVERIFY(window);
        QCOMPARE(window->preset, QStringLiteral("汉"));
        QVERIFY(!window->visibleWhenPreset);
        QCOMPARE(m_runner.shown, (QList<QWidget *>{window}));
    }

    // Asked for again while on screen (the tray menu can do that), a window
    // made at start-up is not shown a second time.
    void madeAtStartOnScreenIsOnlyRaised()
    {
        addCountingEntry(WindowClass::OtherLookups);
        // createStartupWindows() was not called, so this first open() makes the window itself; the
        // second finds it on screen and makes none.
        m_directory.open(WindowClass::OtherLookups);
        m_directory.open(WindowClass::OtherLookups);
        QCOMPARE(m_runner.shown.size(), 1);
        QCOMPARE(m_made, 1);
    }

    void classWithoutEntryOpensNothing()
    {
        // No entry was added in this test, so open(), newest() and request() all have to cope with
        // a class that has no factory.
        m_directory.open(WindowClass::Appendix);
        m_directory.open(WindowClass::Appendix, QStringLiteral("x"));
        QVERIFY(m_runner.shown.isEmpty());
        QCOMPARE(m_directory.newest(WindowClass::Appendix), nullptr);
        QCOMPARE(m_directory.request(WindowClass::Appendix), nullptr);
    }

    void clearDestroysEveryInstance()
    {
        addCountingEntry(WindowClass::Pinyin);
        addCountingEntry(WindowClass::AdvancedSearch);
        m_directory.createStartupWindows();
        m_directory.open(WindowClass::AdvancedSearch);
        m_directory.open(WindowClass::AdvancedSearch); // the first stays visible, so it is not released yet
        QPointer<QWidget> pinyin = m_directory.newest(WindowClass::Pinyin);
        QPointer<QWidget> older = m_runner.shown[0];
        QPointer<QWidget> newer = m_runner.shown[1];
        m_directory.clear();
        // There is no releasePending() before this check: clear() has to delete at once, visible
        // windows included, and drop the entries as well.
        QVERIFY(pinyin.isNull() && older.isNull() && newer.isNull());
        QVERIFY(!m_directory.has(WindowClass::AdvancedSearch));
    }
};

// Widgets need a full QApplication, which this macro creates before the test object.
QTEST_MAIN(TestWindowDirectory)
#include "tst_windowdirectory.moc"
