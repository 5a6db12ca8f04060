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
