/*
 * Serves the time from a replacement clock if one is set, otherwise from a system clock built on
 * first use. Replacements are held by raw pointer and not owned, so they must outlive their use.
 */
#include "Clock.h"

#include <QElapsedTimer>

namespace mirulan {

namespace {

class SystemClock : public Clock {
public:
    SystemClock() { m_start.start(); }
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    qint64 monotonicMs() const override { return m_start.elapsed(); }

private:
    QElapsedTimer m_start;
};

Clock *g_clock = nullptr;

Clock &systemClock()
{
    static SystemClock instance;
    return instance;
}

} // namespace

Clock &programClock()
{
    return g_clock ? *g_clock : systemClock();
}

Clock *setClock(Clock *replacement)
{
    // Never null, even when no replacement was set, so the result can be dereferenced or passed
    // back later.
    Clock *previous = g_clock ? g_clock : &systemClock();
    g_clock = replacement;
    return previous;
}

} // namespace mirulan
