#pragma once

#include <QString>

namespace mirulan::launcher {

// The user's runtime directory: $XDG_RUNTIME_DIR, else a private per-user
// directory under the temp directory.  The guard and the close channel live
// there, so they are per user desktop and other users cannot reach them.
QString userRuntimeDir();

} // namespace mirulan::launcher
