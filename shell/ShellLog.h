#pragma once

#include <QLoggingCategory>

// The application shell's log: start-up, the update check.
Q_DECLARE_LOGGING_CATEGORY(lcShell)
