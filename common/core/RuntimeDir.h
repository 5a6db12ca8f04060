#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace mirulan::launcher {

// The user's runtime directory, where the single-instance guard and the close
// channel live, so that they are per user desktop and other users cannot reach
// them.  A directory is used only if it is a real directory (no link) that
// belongs to the user and that nobody else can write: $XDG_RUNTIME_DIR, else
// a "runtime-<user>" directory under the temp directory, else one in the
// user's cache directory; each is made (mode 0700) when missing.  Empty when
// none of them will do.
QString userRuntimeDir();

// What the choice looks at, for a path: its owner and mode (lstat's), or
// nothing when the path does not exist.  Tests replace it, to play another
// user's directory also when they run as root.
struct DirectoryFacts {
    bool isDirectory = false; // a directory, not a link to one
    unsigned owner = 0;
    unsigned mode = 0; // permission bits
};
using DirectoryProbe = std::function<std::optional<DirectoryFacts>(const QString &path)>;
void setDirectoryProbe(DirectoryProbe probe); // empty: lstat

// Whether the facts make a directory private to the user uid.
bool isPrivateDirectory(const DirectoryFacts &facts, unsigned uid);

} // namespace mirulan::launcher
