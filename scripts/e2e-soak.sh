#!/usr/bin/env bash
# Runs the end-to-end tests again and again beside busy loops, without
# retries, and counts their failures: a check that their waits hold on a
# busy machine.  Usage, from an existing build:
#   bash scripts/e2e-soak.sh RUNS [CPU-LIST]
# e.g. `bash scripts/e2e-soak.sh 20 0,1` on two cores, `bash scripts/e2e-soak.sh 20`
# on all.  The busy loops (two) share the tests' cores.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="${MIRULAN_BUILD_DIR:-$here/build}"
runs="${1:?usage: e2e-soak.sh RUNS [CPU-LIST]}"
cpus="${2:-}"
pin=()
[ -n "$cpus" ] && pin=(taskset -c "$cpus")

busy=()
for _ in 1 2; do
  "${pin[@]}" sh -c 'while :; do :; done' &
  busy+=($!)
done
trap 'kill "${busy[@]}" 2>/dev/null || true' EXIT

log="$build/e2e-soak.log"
: >"$log"
cd "$build"
for ((i = 1; i <= runs; i++)); do
  "${pin[@]}" xvfb-run -a -s "-screen 0 1280x1024x24" ctest -L e2e --timeout 600 >>"$log" 2>&1 || true
  echo "run $i done" >>"$log"
done
passed=$(grep -cE '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed' "$log" || true)
failed=$(grep -cE '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .*(Failed|Timeout|Exception|Not Run)' "$log" || true)
grep -E '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .*(Failed|Timeout|Exception|Not Run)' "$log" | sed 's/^/e2e-soak: /' || true
echo "e2e-soak: ${cpus:-all} cores, $runs runs: $passed passed, $failed failed"
