#include "LauncherOptions.h"

#include "SettingsFile.h"

namespace mirulan::launcher {

bool readmeShown(const SettingsFile &settings)
{
    return settings.ReadString(QStringLiteral("option"), QStringLiteral("readme"), QStringLiteral("1")) == QLatin1String("1");
}

bool coversWholeScreen(const SettingsFile &settings)
{
    return settings.ReadString(QStringLiteral("option"), QStringLiteral("hide"), QStringLiteral("2")) == QLatin1String("2");
}

QRect launcherGeometry(bool wholeScreen, const QRect &screen, const QRect &workArea)
{
    return wholeScreen ? screen : workArea;
}

} // namespace mirulan::launcher
