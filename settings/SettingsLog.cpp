/*
 * Defines the lcSettings logging category under the name used in filter rules.
 */
#include "SettingsLog.h"

Q_LOGGING_CATEGORY(lcSettings, "mirulan.settings")
