#pragma once

#include <QLoggingCategory>

// The lookup library's log: what went wrong, and why, where the user sees a
// failure of a lookup window.
Q_DECLARE_LOGGING_CATEGORY(lcLookup)
