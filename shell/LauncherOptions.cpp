/*
 * Passes on the launcher's two display options and picks which of the caller's two rectangles the
 * window is to fill.
 */
#include "LauncherOptions.h"

#include "Preferences.h"

namespace mirulan::launcher {

bool readmeShown(const SettingsFile &settings)
{
    return launcherShowsReadme(settings);
}

bool coversWholeScreen(const SettingsFile &settings)
{
    return launcherCoversWholeScreen(settings);
}

QRect launcherGeometry(bool wholeScreen, const QRect &screen, const QRect &workArea)
{
    return wholeScreen ? screen : workArea;
}

} // namespace mirulan::launcher
