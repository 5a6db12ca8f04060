/*
 * Counts first and compares afterwards, so the eighteenth call returns true.
 */
#include "SplashTicker.h"

namespace mirulan {

bool SplashTicker::tick()
{
    ++m_count;
    return m_count > kLastTick;
}

} // namespace mirulan
