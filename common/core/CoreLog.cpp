/*
 * Defines the single category object behind the header's declaration of lcCore.
 */
#include "CoreLog.h"

Q_LOGGING_CATEGORY(lcCore, "mirulan.core")
