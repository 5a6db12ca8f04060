#pragma once

#include "Platform.h"

namespace mirulan::test {

// The two answers of the connectivity probe, and a scope that installs one.
inline bool online()
{
    return true;
}
inline bool offline()
{
    return false;
}

struct OnlineScope {
    explicit OnlineScope(OnlineProbe probe) : previous(setOnlineProbe(probe)) { }
    ~OnlineScope() { setOnlineProbe(previous); }
    OnlineProbe previous;
};

} // namespace mirulan::test
