#pragma once

// When MIRULAN_REPORT_FIRST_PAINT=1 the program notes its start-up milestones
// on stderr (one line each: "mirulan: splash shown", "mirulan: first paint"),
// for the start-up benchmark and the end-to-end tests.  Otherwise it is silent.
namespace mirulan::launcher {

enum class Milestone { SplashShown, FirstPaint };

void reportMilestone(Milestone milestone);

} // namespace mirulan::launcher
