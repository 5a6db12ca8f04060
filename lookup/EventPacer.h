#pragma once

#include <QElapsedTimer>
#include <functional>

namespace mirulan {

// Long work on the user-interface thread hands control to the event loop now
// and then, so that the windows repaint and take clicks.  Not after every row:
// a round of the event loop costs far more than reading a row, so the work
// runs on until a slice of time has passed and then lets the events in.
class EventPacer {
public:
    // The longest stretch of work between two rounds of the event loop, kept
    // well under a 16 ms frame so that a round's own time fits beside it.
    static constexpr qint64 kSliceMs = 10;

    // handEvents: runs the pending events (the application's event loop
    // unless a test puts something else); beforeHanding: brings the windows
    // up to date with the work first, e.g. shows what was found so far.
    // callsPerClockRead: work whose steps are far shorter than a slice (rows
    // of a scan) reads the clock only every so many calls.
    explicit EventPacer(
        std::function<void()> handEvents = {}, std::function<void()> beforeHanding = {}, int callsPerClockRead = 1);

    // Called as often as the work likes (every row): hands the events over
    // when the slice has run out.  Returns whether it did.
    bool pace()
    {
        if (!due())
            return false;
        handOver();
        return true;
    }
    // Whether the slice has run out, without handing over: for work that
    // finds out inside a call it cannot leave (a row filter in the engine)
    // and hands over once it is back.  Counts as a call of pace().
    bool due()
    {
        if (m_sliceMs > 0 && ++m_calls < m_callsPerClockRead)
            return false;
        m_calls = 0;
        return m_clock.elapsed() >= m_sliceMs;
    }
    void handOver();

    // Tests make every call hand over (0, the clock then read at every call)
    // or none (a large value).
    void setSliceMs(qint64 ms) { m_sliceMs = ms; }

private:
    std::function<void()> m_handEvents;
    std::function<void()> m_beforeHanding;
    QElapsedTimer m_clock;
    qint64 m_sliceMs = kSliceMs;
    int m_callsPerClockRead;
    int m_calls = 0;
};

} // namespace mirulan
