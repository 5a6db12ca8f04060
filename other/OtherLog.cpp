#include "OtherLog.h"

namespace mirulan {

Q_LOGGING_CATEGORY(lcOther, "mirulan.other")

} // namespace mirulan
