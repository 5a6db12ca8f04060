#pragma once

#include "SettingsFile.h"

#include <QStringView>
#include <array>

// Every key of option.ini, its section and the default each program part
// reads when the file, the section or the key is missing.  Readers, the
// settings dialog and the updater name a row of this table, never a literal.
namespace mirulan {

// Who reads: the updater has defaults of its own (the version it assumes, for
// instance).  The settings dialog reads as the dictionary does, so that it
// shows the state in force.
enum class PreferenceReader { Dictionary, Updater };

struct Preference {
    QStringView section;
    QStringView key;
    QStringView dictionaryDefault; // the dictionary's windows, update check and settings dialog
    QStringView updaterDefault; // the updater

    QStringView defaultFor(PreferenceReader reader) const
    {
        return reader == PreferenceReader::Updater ? updaterDefault : dictionaryDefault;
    }
};

namespace preference {
// Explanation text of the lookup windows.
inline constexpr Preference fontName{u"font", u"name", u"宋体", {}};
inline constexpr Preference fontSize{u"font", u"size", u"12", {}};
inline constexpr Preference fontColor{u"font", u"color", u"clblack", {}};
// Read-aloud speed (0 to 10) and volume (0 to 100).
inline constexpr Preference ttsRate{u"tts", u"Rate", u"0", {}};
inline constexpr Preference ttsVolume{u"tts", u"Volume", u"100", {}};
// Launcher: "2" covers the whole screen, anything else leaves the taskbar visible.
inline constexpr Preference optionHide{u"option", u"hide", u"2", {}};
// Launcher: "1" shows the scrolling read-me, anything else hides it.
inline constexpr Preference optionReadme{u"option", u"readme", u"1", {}};
// Word window: "1" lists prefix, suffix and contains matches commonest
// first; "2" in the order the dictionary stores them.
inline constexpr Preference optionWordOrder{u"option", u"wordorder", u"1", {}};
// "1": check for a new version at start-up; anything else only on request.
inline constexpr Preference updateAuto{u"update", u"auto", u"1", {}};
// Index 0, 1 or 2 of the update server list.
inline constexpr Preference updateServer{u"update", u"updateserver", u"1", u"1"};
// Hand-over to the updater: the dictionary's version, and "true" once the
// user accepted the offer of an automatic update.
inline constexpr Preference version{u"version", u"ver", {}, u"4.2"};
inline constexpr Preference autoUpdate{u"autoupdate", u"auto", {}, u"false"};
} // namespace preference

// The whole table, for code that walks it (tests, a dump).
inline constexpr std::array<Preference, 12> kPreferences{preference::fontName, preference::fontSize,
    preference::fontColor, preference::ttsRate, preference::ttsVolume, preference::optionHide, preference::optionReadme,
    preference::updateAuto, preference::updateServer, preference::version, preference::autoUpdate,
    preference::optionWordOrder};

// The stored text, or the reader's default.
QString readPreference(
    const SettingsFile &file, const Preference &preference, PreferenceReader reader = PreferenceReader::Dictionary);
// The stored number (strict decimal).  A value that is no number counts as
// the reader's default for this key alone: a slip in one line of the file
// must not cost the user the others, nor a window.
int readIntPreference(
    const SettingsFile &file, const Preference &preference, PreferenceReader reader = PreferenceReader::Dictionary);
// The stored colour; one that is no colour counts as the default, likewise.
ColorValue readColorPreference(
    const SettingsFile &file, const Preference &preference, PreferenceReader reader = PreferenceReader::Dictionary);
// Stores value at once; throws AppError like SettingsFile::WriteString.
void writePreference(SettingsFile &file, const Preference &preference, const QString &value);
// Stores all values in one replacement of the file (all or none).
struct PreferenceValue {
    Preference preference;
    QString value;
};
void writePreferences(SettingsFile &file, const QList<PreferenceValue> &values);

// The launcher's reading of its options, which the settings dialog shows too.
bool launcherCoversWholeScreen(const SettingsFile &file); // hide: only "2"
bool launcherShowsReadme(const SettingsFile &file); // readme: only "1"
bool checksForUpdateAtStartUp(const SettingsFile &file); // update/auto: only "1"
bool wordListsCommonestFirst(const SettingsFile &file); // option/wordorder: all but "2"

} // namespace mirulan
