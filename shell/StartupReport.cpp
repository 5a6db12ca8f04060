/*
 * Writes start-up milestones to stderr on request. The environment variable is read once, at the
 * first call, and the flush hands each line over at once.
 */
#include "StartupReport.h"

#include <QString>
#include <cstdio>

namespace mirulan::launcher {

void reportMilestone(Milestone milestone)
{
    static const bool asked = qEnvironmentVariable("MIRULAN_REPORT_FIRST_PAINT") == QLatin1String("1");
    if (!asked)
        return;
    const char *line = milestone == Milestone::SplashShown ? "mirulan: splash shown\n" : "mirulan: first paint\n";
    std::fputs(line, stderr);
    std::fflush(stderr);
}

} // namespace mirulan::launcher
