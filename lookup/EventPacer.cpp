#include "EventPacer.h"

#include <QCoreApplication>
#include <algorithm>

namespace mirulan {

EventPacer::EventPacer(std::function<void()> handEvents, std::function<void()> beforeHanding, int callsPerClockRead)
    : m_handEvents(std::move(handEvents)),
      m_beforeHanding(std::move(beforeHanding)),
      m_callsPerClockRead(std::max(1, callsPerClockRead))
{
    if (!m_handEvents)
        m_handEvents = [] { QCoreApplication::processEvents(); };
    m_clock.start();
}

void EventPacer::handOver()
{
    if (m_beforeHanding)
        m_beforeHanding();
    m_handEvents();
    // The slice starts after the events: their own time is not work.
    m_clock.start();
}

} // namespace mirulan
