/*
 * Defines the logging category that the header declares for the lookup code.
 */
#include "LookupLog.h"

Q_LOGGING_CATEGORY(lcLookup, "mirulan.lookup")
