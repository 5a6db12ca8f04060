#pragma once

#include <QDateTime>

// The time of day and a steady tick count behind one seam, so that tests of
// time-dependent behaviour (transfer speeds, waits) set the time themselves.
namespace mirulan {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0; // local date and time
    virtual qint64 monotonicMs() const = 0; // milliseconds since an arbitrary start, never going back
};

Clock &programClock();
Clock *setClock(Clock *replacement); // returns the previous; nullptr restores the system's

} // namespace mirulan
