#pragma once

namespace mirulan::ui {

// The dictionary's start: one copy per user desktop, splash, application
// title, the long-lived windows, the message loop.  Returns the exit code.
int runDictionary(int &argc, char **argv);

} // namespace mirulan::ui
