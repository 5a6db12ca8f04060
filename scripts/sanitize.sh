#!/usr/bin/env bash
# Builds the headless tests with the address and undefined-behaviour
# sanitizers (preset "asan", in build-asan/) and runs them; end-to-end tests
# and benchmarks are left out.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
cmake --preset asan >/dev/null
cmake --build --preset asan --parallel "$(nproc)"
ctest --preset asan --parallel "$(nproc)"
