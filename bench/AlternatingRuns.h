#pragma once

// Medians of alternating runs: every side of a comparison runs once per round,
// in turn, so that all of them meet the same load of a shared machine (one
// side's batch of runs would otherwise meet a different moment than the
// other's).

#include <QElapsedTimer>
#include <QList>
#include <algorithm>
#include <functional>

namespace mirulan::bench {

// One run of a side, returning its time in milliseconds.
using TimedRun = std::function<double()>;

// A run timed from its call to its return.
inline TimedRun timed(std::function<void()> run)
{
    return [run = std::move(run)] {
        QElapsedTimer clock;
        clock.start();
        run();
        return clock.nsecsElapsed() / 1e6;
    };
}

inline double median(QList<double> times)
{
    if (times.isEmpty())
        return 0;
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Runs sides[0], sides[1], … round after round and returns each side's
// median, in the order of sides.
inline QList<double> alternatingMediansMs(int rounds, const QList<TimedRun> &sides)
{
    QList<QList<double>> times(sides.size());
    for (int round = 0; round < rounds; ++round)
        for (qsizetype side = 0; side < sides.size(); ++side)
            times[side].append(sides[side]());
    QList<double> medians;
    for (const QList<double> &t : times)
        medians.append(median(t));
    return medians;
}

} // namespace mirulan::bench
