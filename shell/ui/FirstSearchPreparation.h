#pragma once

namespace mirulan::ui {

// Pays, on this thread and while the launcher idles, what the first search of
// a session would otherwise pay once: its first explanation laid out in the
// pane's font and its first fields in the controls' font (their engines at
// those sizes), and the first GBK conversion of this thread.  Nothing is kept
// but those caches.
void prepareFirstSearch();

} // namespace mirulan::ui
