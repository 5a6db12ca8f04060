/*
 * Defines the logging category that the header declares, named mirulan.data.
 */
#include "BuilderLog.h"

Q_LOGGING_CATEGORY(lcData, "mirulan.data")
