#pragma once

#include "Database.h"

#include <QRect>
#include <QString>
#include <array>
#include <functional>

class QAbstractItemModel;
class QLineEdit;
class QListView;
class QPushButton;
class QRadioButton;
class QToolButton;
class QWidget;

namespace mirulan {
class ReadAloud;
enum class PaneKind;
} // namespace mirulan

namespace mirulan::ui {

class ExplanationPane;

// The controls the word and idiom windows lay out alike.

// Where they sit on the 695 × 504 background.
namespace entryLayout {
inline const QRect kInputCaption(20, 46, 70, 26);
inline const QRect kModeFrame(20, 84, 410, 42);
inline const QRect kListFrame(20, 138, 410, 324);
inline const QRect kPaneFrame(440, 46, 238, 416);
inline const QRect kCountCaption(20, 470, 70, 24);
} // namespace entryLayout

// The result list inside its painted frame: no border, three columns filled
// top to bottom, one item selected at a time, never edited.
void setUpResultList(QListView *list, QAbstractItemModel *model, const QRect &frame);

// The row under the explanation pane: "朗读", "注音" and the three zoom
// buttons.  注音 and zoom drive the pane; the window wires readAloudButton to its voice.
struct PaneButtons {
    QPushButton *readAloudButton;
    QPushButton *annotateButton;
    QToolButton *enlargeButton; // enlarge
    QToolButton *restoreSizeButton; // restore
    QToolButton *shrinkButton; // shrink
};
PaneButtons addPaneButtons(QWidget *window, ExplanationPane *pane);

// The four match buttons, one group, left to right in the mode frame in the
// order given; the prefix one checked.
struct MatchButtonSpec {
    Match match;
    const char *name;
    QString caption;
};
struct MatchButtons {
    QRadioButton *exact;
    QRadioButton *prefix;
    QRadioButton *suffix;
    QRadioButton *contains;
    Match checked() const;
};
MatchButtons addMatchButtons(QWidget *window, const QRect &frame, const std::array<MatchButtonSpec, 4> &order);

// The search button and Enter in the input run the search; a click in the
// list or a new current item shows the entry; the pane's double-click and
// quick lookup put their text into the input and run searchFromPane, quick
// lookup after checking the prefix button unless the exact one is checked;
// its "朗读" presses readAloudButton.  Each runs guarded.
struct SearchControls {
    QLineEdit *input;
    QPushButton *search;
    QListView *list;
    ExplanationPane *pane;
    QRadioButton *prefix;
    QRadioButton *exact;
};
struct SearchActions {
    std::function<void()> search;
    std::function<void()> showEntry;
    std::function<void()> readAloud;
    std::function<void()> searchFromPane;
};
void wireSearchControls(QWidget *window, const SearchControls &controls, const SearchActions &actions);

// The window's voice, connected at creation (throws AppError when the engine
// cannot be reached: the window does not open), wired to readAloudButton; then the pane
// font from the settings file, where a bad value is reported and the window
// opens all the same.
ReadAloud *setUpVoiceAndFont(QWidget *window, PaneKind kind, QPushButton *readAloudButton, ExplanationPane *pane,
    std::function<QString()> inputText);

} // namespace mirulan::ui
