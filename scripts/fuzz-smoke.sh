#!/usr/bin/env bash
# A short fuzzing run for CI: each libFuzzer target for 30 seconds, one worker.
set -euo pipefail
exec bash "$(dirname "$0")/fuzz.sh" 30 1
