/*
 * Defines the logging category under which failed HTTP requests are reported.
 */
#include "HttpLog.h"

Q_LOGGING_CATEGORY(lcHttp, "mirulan.http")
