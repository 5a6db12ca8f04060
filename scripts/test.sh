#!/usr/bin/env bash
# Sets everything up, builds, and runs every test (the end-to-end ones on a
# virtual X display).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/setup.sh"
bash "$here/scripts/build.sh"
cd "$here/build"
# A failing test gets two more tries: the end-to-end tests drive real windows
# with typed input and time limits, and now and then lose a keystroke on a
# busy machine.  A test that fails three times fails the run.
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure --parallel "$(nproc)" --timeout 600 \
    --repeat until-pass:3
