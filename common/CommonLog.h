#pragma once

#include <QLoggingCategory>

// The dictionary services' log: the causes of failures in the data files.
Q_DECLARE_LOGGING_CATEGORY(lcCommon)
