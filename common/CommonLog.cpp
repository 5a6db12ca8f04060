/*
 * Defines the logging category under which data-file failures are reported.
 */
#include "CommonLog.h"

Q_LOGGING_CATEGORY(lcCommon, "mirulan.common")
