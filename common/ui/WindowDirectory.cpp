/*
 * Keeps one slot per window class and turns a request into a live window. open() goes through
 * request(), which reuses a MadeAtStart window or calls the factory, then prepares the window and
 * shows it modally. Replaced windows move to the slot's older list and are deleted once hidden.
 * Two small event filters, owned by the windows they watch, do the release and the return of
 * memory. Slots hold QPointers, so a window destroyed elsewhere reads as null.
 */
#include "WindowDirectory.h"

#include "FreedMemory.h"
#include "Modal.h"

#include <QEvent>
#include <QTimer>

namespace mirulan::ui {

namespace {

// Releases a window that is no longer the newest of its class once it hides.
class ReleaseWhenHidden : public QObject {
public:
    explicit ReleaseWhenHidden(QWidget *window) : QObject(window) { window->installEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The window is still handling its hide event here, so it is deleted later from the event
        // loop, not on the spot.
        if (event->type() == QEvent::Hide)
            watched->deleteLater();
        return false;
    }
};

// Gives the heap back what a window's use freed once it has closed: hidden
// (its lists and pictures gone with its searches) or destroyed.  Queued, so
// that it runs after the window's own clean-up of the same event.
class ReturnMemoryWhenClosed : public QObject {
public:
    explicit ReturnMemoryWhenClosed(QWidget *window) : QObject(window)
    {
        window->installEventFilter(this);
        // The signal comes during the window's destruction, so the slot captures nothing and needs
        // no context object.
        connect(window, &QObject::destroyed, [] { returnSoon(); });
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Hide)
            returnSoon();
        return false;
    }

private:
    static void returnSoon()
    {
        QTimer::singleShot(0, [] { returnFreedMemory(); });
    }
};

} // namespace

Lifetime lifetimeOf(WindowClass windowClass)
{
    switch (windowClass) {
    case WindowClass::Pinyin:
    case WindowClass::OtherLookups: return Lifetime::MadeAtStart;
    case WindowClass::Character:
    case WindowClass::Word:
    case WindowClass::Radical:
    case WindowClass::AdvancedSearch:
    case WindowClass::Appendix: return Lifetime::HiddenOnClose;
    case WindowClass::Idiom:
    case WindowClass::FullText:
    case WindowClass::Settings:
    case WindowClass::StrokeOrder:
    case WindowClass::Handwriting: return Lifetime::DestroyedOnClose;
    }
    // Reached only by a value outside the enumerators; without a default label, compilers can warn
    // about a class missing above.
    return Lifetime::DestroyedOnClose;
}

WindowDirectory::~WindowDirectory()
{
    clear();
}

void WindowDirectory::add(WindowClass windowClass, Factory create)
{
    slot(windowClass).create = std::move(create);
}

bool WindowDirectory::has(WindowClass windowClass) const
{
    return bool(slot(windowClass).create);
}

void WindowDirectory::createStartupWindows()
{
    // Casting the index relies on the enumerators running from 0 without gaps and on
    // kWindowClassCount, which also sizes the slot array.
    for (int i = 0; i < kWindowClassCount; ++i) {
        const auto windowClass = static_cast<WindowClass>(i);
        if (lifetimeOf(windowClass) == Lifetime::MadeAtStart && has(windowClass))
            request(windowClass);
    }
}

void WindowDirectory::retire(Slot &s)
{
    // Drops the entries whose windows have since been destroyed, so the list doesn't grow with
    // each request.
    s.older.removeAll(nullptr);
    QWidget *previous = s.newest;
    if (!previous)
        return;
    s.older.append(previous);
    // An older window still on screen may be the opener of the new one, so it lives until it
    // hides; a hidden one goes at the next event loop pass and counts as live until then.
    if (previous->isVisible())
        new ReleaseWhenHidden(previous);
    else
        previous->deleteLater();
}

QWidget *WindowDirectory::request(WindowClass windowClass)
{
    Slot &s = slot(windowClass);
    if (!s.create)
        return nullptr;
    const Lifetime lifetime = lifetimeOf(windowClass);
    if (lifetime == Lifetime::MadeAtStart && s.newest)
        return s.newest;
    // Made before retire() runs, so a factory that throws or returns null leaves the current
    // newest window in place.
    QWidget *window = s.create();
    if (!window)
        return nullptr;
    new ReturnMemoryWhenClosed(window);
    if (lifetime == Lifetime::DestroyedOnClose)
        window->setAttribute(Qt::WA_DeleteOnClose);
    else if (lifetime == Lifetime::HiddenOnClose)
        retire(s);
    s.newest = window;
    return window;
}

void WindowDirectory::open(WindowClass windowClass)
{
    // The typed empty function selects the overload that does the work.
    open(windowClass, std::function<void(QWidget *)>());
}

void WindowDirectory::open(WindowClass windowClass, const QString &preset)
{
    open(windowClass, [&preset](QWidget *window) {
        if (auto *search = dynamic_cast<PresetSearch *>(window))
            search->presetAndSearch(preset);
    });
}

void WindowDirectory::open(WindowClass windowClass, const std::function<void(QWidget *)> &prepare)
{
    QWidget *window = request(windowClass);
    if (!window)
        return;
    if (window->isVisible()) { // only a MadeAtStart window can be on screen already
        window->raise();
        window->activateWindow();
        return;
    }
    // Must come before showModal(), which by default returns only after the window has hidden.
    if (prepare)
        prepare(window);
    showModal(window);
}

QWidget *WindowDirectory::newest(WindowClass windowClass) const
{
    return slot(windowClass).newest;
}

int WindowDirectory::liveCount(WindowClass windowClass) const
{
    const Slot &s = slot(windowClass);
    // With the newest alive and two older entries, one already destroyed, the result is 1 + 1 + 0
    // = 2.
    int count = s.newest ? 1 : 0;
    for (const QPointer<QWidget> &older : s.older)
        count += older ? 1 : 0;
    return count;
}

WindowDirectory &windows()
{
    // Never destroyed: its windows go with clear() while the application lives.
    static auto *directory = new WindowDirectory;
    return *directory;
}

void WindowDirectory::clear()
{
    for (Slot &s : m_slots) {
        for (const QPointer<QWidget> &older : s.older)
            delete older.data();
        delete s.newest.data();
        // Clears the factory too, so the class opens nothing until add() is called again.
        s = Slot();
    }
}

} // namespace mirulan::ui
