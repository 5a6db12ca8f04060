#pragma once

#include <QRect>

namespace mirulan {
class SettingsFile;
}

// The launcher's two options of the settings file, section "option".
namespace mirulan::launcher {

// "readme": only "1" (the default) shows the scrolling read-me.
bool readmeShown(const SettingsFile &settings);

// "hide": "2" (the default) lets the launcher cover the whole screen, taskbar
// included; any other value leaves the taskbar visible.
bool coversWholeScreen(const SettingsFile &settings);

// Where the launcher goes: the whole screen, or the screen's work area.
QRect launcherGeometry(bool wholeScreen, const QRect &screen, const QRect &workArea);

} // namespace mirulan::launcher
