#!/usr/bin/env bash
# Configures and builds the program directory (program, help.chm, data) in build/.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="${MIRULAN_BUILD_DIR:-$here/build}"
# CI (CI=true) treats compiler warnings as errors.
werror=OFF
[ "${CI:-}" = true ] && werror=ON
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIRULAN_WARNINGS_AS_ERRORS=$werror >/dev/null
cmake --build "$build" --parallel "$(nproc)"
# A dictionary built without the full source data says so last, where it is seen.
note="$build/Mirulan/data/reduced-dictionary.txt"
if [ -f "$note" ]; then
  echo "build: ** 精简词库 ** the dictionary is the smaller one; $(cat "$note")" >&2
fi
