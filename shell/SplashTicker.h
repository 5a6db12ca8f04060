#pragma once

namespace mirulan {

// The splash's tick counter: 1 after creation, one more per timer tick; the
// splash closes on the tick that takes it past 18, about 18 seconds after
// creation with a one-second timer.
class SplashTicker {
public:
    static constexpr int kLastTick = 18;

    int count() const { return m_count; }
    // Counts one tick; true when the splash must close now.
    bool tick();

private:
    int m_count = 1;
};

} // namespace mirulan
