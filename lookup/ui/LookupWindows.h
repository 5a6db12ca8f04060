#pragma once

namespace mirulan::ui {

class WindowDirectory;

// The entries of this folder's windows in the directory.
void addLookupWindows(WindowDirectory &directory);

} // namespace mirulan::ui
