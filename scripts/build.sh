#!/usr/bin/env bash
# Configures and builds the program directory (program, help.chm, data) in build/.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="${MIRULAN_BUILD_DIR:-$here/build}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --parallel "$(nproc)"
