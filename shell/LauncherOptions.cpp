/*
 * Turns option texts into yes/no answers by exact comparison, so a readme value of "true" counts
 * as off, and picks one of two given rectangles.
 */
#include "LauncherOptions.h"

#include "Preferences.h"

namespace mirulan::launcher {

bool readmeShown(const SettingsFile &settings)
{
    return readPreference(settings, preference::optionReadme) == QLatin1String("1");
}

bool coversWholeScreen(const SettingsFile &settings)
{
    return readPreference(settings, preference::optionHide) == QLatin1String("2");
}

QRect launcherGeometry(bool wholeScreen, const QRect &screen, const QRect &workArea)
{
    return wholeScreen ? screen : workArea;
}

} // namespace mirulan::launcher
