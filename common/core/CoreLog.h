#pragma once

#include <QLoggingCategory>

// The core library's log: what went wrong, and why, where the user sees a
// failure or a value of theirs is passed over.
Q_DECLARE_LOGGING_CATEGORY(lcCore)
