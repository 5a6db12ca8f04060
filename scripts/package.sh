#!/usr/bin/env bash
# Builds the Debian package build/mirulan_<version>_amd64.deb: the program
# with the full dictionary built from the source data, under /usr.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="${MIRULAN_BUILD_DIR:-$here/build}"
bash "$here/scripts/build.sh"
if [ -f "$build/Mirulan/data/reduced-dictionary.txt" ]; then
  echo "package: the dictionary was built without the full source data (精简词库):" >&2
  cat "$build/Mirulan/data/reduced-dictionary.txt" >&2
  echo "package: a package carries the full dictionary; put the sources in place and run again." >&2
  exit 1
fi
cd "$build"
cpack -G DEB --config CPackConfig.cmake >/dev/null
deb=$(ls -t "$build"/mirulan_*_amd64.deb | head -n 1)
echo "package: $deb"
