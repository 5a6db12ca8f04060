#pragma once

#include <QLoggingCategory>

// The data builder's log: why a build of the dictionary's data failed.
Q_DECLARE_LOGGING_CATEGORY(lcData)
