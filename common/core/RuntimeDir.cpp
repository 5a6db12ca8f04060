#include "RuntimeDir.h"

#include <QStandardPaths>

namespace mirulan::launcher {

QString userRuntimeDir()
{
    // Qt checks ownership and permissions (0700) of the directory it returns.
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

} // namespace mirulan::launcher
