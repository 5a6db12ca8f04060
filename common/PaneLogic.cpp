/*
 * Works out a pane's font, menu state and lookup text from the values passed in, keeping no state
 * between calls. paneConfig() picks the rule set for a kind of pane, and popupState() and
 * quickLookupText() turn members of that set into results for a selection. Where a single
 * character is needed, characterAt() cuts it out, so a surrogate pair stays whole.
 */
#include "PaneLogic.h"

#include "Preferences.h"

#include <algorithm>

namespace mirulan {

namespace {
// Shrinking stops at 2 (from 7); enlarging stops after 80 + 5.
constexpr int kSmallestZoomSize = 2;
constexpr int kLargestZoomSize = 85;
} // namespace

void applyPaneFont(const SettingsFile &settings, const PaneFontTarget &target)
{
    target.setFamily(readPreference(settings, preference::fontName));
    // Any whole number converts; outside the zoom range the pane would be
    // unreadable (or blank) and the zoom buttons could not bring it back.
    target.setPointSize(zoomRangeSize(readIntPreference(settings, preference::fontSize)));
    target.setColor(readColorPreference(settings, preference::fontColor));
}

int enlargedSize(int pointSize)
{
    // The limit is tested before the step: 80 becomes 85, while 81 stays 81. From 12 the steps run
    // 17, 22 and so on up to 82.
    return pointSize <= 80 ? pointSize + 5 : pointSize;
}

int shrunkSize(int pointSize)
{
    // 7 becomes 2 and 6 stays 6, so a step cannot reach zero or below.
    return pointSize > 6 ? pointSize - 5 : pointSize;
}

int zoomRangeSize(int pointSize)
{
    return std::clamp(pointSize, kSmallestZoomSize, kLargestZoomSize);
}

QStringView characterAt(QStringView text, qsizetype i)
{
    if (i < 0 || i >= text.size())
        return {};
    // An unpaired surrogate counts as one unit, so a caller stepping through damaged text still
    // advances.
    const qsizetype n = (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2 : 1;
    return text.sliced(i, n);
}

namespace {
bool isLoneBreakOrSpace(QStringView text)
{
    // Compares the whole text, so two spaces or a space followed by a character do not count.
    return text == u"\r" || text == u" ";
}
} // namespace

bool copyEnabled(QStringView selection)
{
    return !selection.isEmpty();
}

bool quickLookupEnabledByFirstCharacter(const PinyinTable &table, QStringView selection)
{
    // The table is asked about the first character only; the break-or-space test looks at the
    // whole selection.
    return !selection.isEmpty() && table.hasEntry(characterAt(selection, 0)) && !isLoneBreakOrSpace(selection);
}

bool quickLookupEnabledByWholeSelection(const PinyinTable &table, QStringView selection)
{
    // Here the selection must occur in the table as one run right after a space, so a first
    // character with an entry is not enough.
    return !selection.isEmpty() && table.containsAfterSpace(selection) && !isLoneBreakOrSpace(selection);
}

std::optional<QString> doubleClickCharacter(const PinyinTable &table, QStringView paneText, int selectionStart)
{
    // A negative start, or one at or past the end of the text, gives an empty view and so no
    // character.
    const QStringView c = characterAt(paneText, selectionStart);
    if (c.isEmpty() || isLoneBreakOrSpace(c) || !table.hasEntry(c))
        return std::nullopt;
    return c.toString();
}

PaneConfig paneConfig(PaneKind kind)
{
    switch (kind) {
    // The values follow the member order of PaneConfig: kind, reset, popup rules, lookup input,
    // prefix switch. The two bools are easy to swap unnoticed.
    case PaneKind::Word: return {kind, true, PopupRules::FirstCharacter, QuickLookupInput::WholeSelection, true};
    case PaneKind::Idiom: return {kind, false, PopupRules::AllEnabled, QuickLookupInput::FirstCharacter, true};
    case PaneKind::Character: return {kind, true, PopupRules::WholeSelection, QuickLookupInput::WholeSelection, false};
    }
    return {kind, true, PopupRules::AllEnabled, QuickLookupInput::WholeSelection, false};
}

QString quickLookupText(QuickLookupInput input, QStringView selection)
{
    if (input == QuickLookupInput::FirstCharacter)
        return characterAt(selection, 0).toString();
    return selection.toString();
}

PopupState popupState(PopupRules rules, const PinyinTable &table, QStringView selection)
{
    switch (rules) {
    // The defaults of PopupState are both true, so copy stays enabled here even for an empty
    // selection.
    case PopupRules::AllEnabled: return {};
    case PopupRules::FirstCharacter:
        return {copyEnabled(selection), quickLookupEnabledByFirstCharacter(table, selection)};
    case PopupRules::WholeSelection:
        return {copyEnabled(selection), quickLookupEnabledByWholeSelection(table, selection)};
    }
    return {};
}

} // namespace mirulan
