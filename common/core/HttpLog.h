#pragma once

#include <QLoggingCategory>

// The HTTP client's log: each request that failed, and why.
Q_DECLARE_LOGGING_CATEGORY(lcHttp)
