#pragma once

#include <QLoggingCategory>

namespace mirulan {

// The log of the other lookups and the appendix: failures a user meets, with
// their cause.
Q_DECLARE_LOGGING_CATEGORY(lcOther)

} // namespace mirulan
