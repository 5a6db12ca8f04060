#pragma once

#include "PinyinTable.h"
#include "SavedEntryText.h"
#include "SettingsFile.h"

#include <QString>
#include <QStringView>
#include <functional>
#include <optional>

// The behaviours every explanation pane shares, without widgets: font
// settings, zoom, the context menu's rules, double-click and quick lookup.
namespace mirulan {

// Where the font settings go.  Each is applied as soon as it is read.
struct PaneFontTarget {
    std::function<void(const QString &family)> setFamily;
    std::function<void(int pointSize)> setPointSize;
    std::function<void(ColorValue color)> setColor;
};

// Reads font/name, font/size, font/color in that order and applies each; a
// size or colour that does not convert is applied as its default.
void applyPaneFont(const SettingsFile &settings, const PaneFontTarget &target);

// Zoom in points.
int enlargedSize(int pointSize); // +5 while at most 80
int shrunkSize(int pointSize); // -5 while above 6
inline constexpr int kRestoredSize = 12; // "=" before the settings font is applied
// The size brought into the range the zoom buttons reach (2 to 85 points).
int zoomRangeSize(int pointSize);

// Context menu rules on the pane's selection.
bool copyEnabled(QStringView selection); // rule A
bool quickLookupEnabledByFirstCharacter(const PinyinTable &table, QStringView selection); // rule B
bool quickLookupEnabledByWholeSelection(const PinyinTable &table, QStringView selection); // rule C

// The character a double-click looks up: the one at the start of the
// selection, when it has an entry and is neither a carriage return nor a space.
std::optional<QString> doubleClickCharacter(const PinyinTable &table, QStringView paneText, int selectionStart);

// How the windows' panes differ.
enum class PopupRules {
    AllEnabled, // idiom window
    FirstCharacter, // word window: copy by rule A, quick lookup by rule B
    WholeSelection, // character window: copy by rule A, quick lookup by rule C
};
enum class QuickLookupInput { WholeSelection, FirstCharacter };

struct PaneConfig {
    PaneKind kind;
    bool resetBeforeAnnotation; // put the saved entry text in first
    PopupRules popupRules;
    QuickLookupInput quickLookupInput;
    bool quickLookupSelectsPrefix; // the window switches to prefix matching
};
PaneConfig paneConfig(PaneKind kind);

// What quick lookup puts into the search input.
QString quickLookupText(QuickLookupInput input, QStringView selection);

// The enabled state of the menu items that have a rule.
struct PopupState {
    bool copy = true;
    bool quickLookup = true;
};
PopupState popupState(PopupRules rules, const PinyinTable &table, QStringView selection);

// One character of text starting at i (a surrogate pair counts as one).
QStringView characterAt(QStringView text, qsizetype i);

} // namespace mirulan
