#pragma once

namespace mirulan::ui {

class WindowDirectory;

// The windows of other/ in the window directory.
void addOtherWindows(WindowDirectory &directory);

} // namespace mirulan::ui
