#pragma once

#include <QLoggingCategory>

// The settings library's log: what went wrong, and why, where the settings
// dialog tells the user of a failure.
Q_DECLARE_LOGGING_CATEGORY(lcSettings)
