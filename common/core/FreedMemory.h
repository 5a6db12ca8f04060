#pragma once

namespace mirulan {

// Gives the heap's free pages back to the system, in every malloc arena:
// glibc keeps what a closed window or a finished search freed, and each
// scanning thread's arena holds its share until trimmed, so the process
// would stay as large as its busiest moment.  A few milliseconds on a
// large heap: call it when work has ended, not in a loop.
void returnFreedMemory();

} // namespace mirulan
