#!/usr/bin/env bash
# Sets everything up, builds, and runs every test (the end-to-end ones on a
# virtual X display).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/setup.sh"
bash "$here/scripts/build.sh"
cd "$here/build"
# Each test runs once: a failure that a second try would hide is one that a
# user meets too.
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure --parallel "$(nproc)" --timeout 600
