#pragma once

#include <QString>

namespace mirulan {

// The three kinds of explanation pane.  Each kind keeps one saved entry text
// for the whole process: the text its window last put into the pane when it
// showed an entry, before any annotation.  It outlives the window that set it,
// so a fresh window annotates and reads aloud the entry an earlier one showed.
enum class PaneKind { Word, Idiom, Character };

QString savedEntryText(PaneKind kind);
void setSavedEntryText(PaneKind kind, const QString &text);

} // namespace mirulan
