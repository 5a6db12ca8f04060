/*
 * Defines the shell's log category; logging rules address it as "mirulan.shell".
 */
#include "ShellLog.h"

Q_LOGGING_CATEGORY(lcShell, "mirulan.shell")
