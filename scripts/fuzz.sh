#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address and undefined-behaviour
# sanitizers) into build-fuzz/ and runs each of them for a while, all at once.
#   bash scripts/fuzz.sh [seconds per target, default 600] [workers per target, default 2]
# New inputs go to build-fuzz/corpus/<target>; fuzz/corpus/<target> holds the
# small seed corpora kept in the repository.  Exits non-zero on any crash;
# the crashing input is left in build-fuzz/artifacts/.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-600}
workers=${2:-2}
targets=(fuzz_helpfile fuzz_settingsfile fuzz_listfile)
out="$here/build-fuzz"

bash "$here/scripts/setup.sh" >/dev/null
cmake -S "$here" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DMIRULAN_FUZZ=ON >/dev/null
cmake --build "$out" -j4 --target "${targets[@]}"

mkdir -p "$out/artifacts"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
# The settings target writes and syncs a file per input: keep that in memory.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$out/corpus/$t" "$out/run/$t"
  # Fork mode: the parent merges what its workers find and reports the totals.
  (cd "$out/run/$t" && exec "$out/fuzz/$t" -fork="$workers" -max_total_time="$seconds" -max_len=16384 \
     -artifact_prefix="$out/artifacts/$t-" "$out/corpus/$t" "$here/fuzz/corpus/$t") >"$out/$t.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if ! wait "${pids[$i]}" || grep -q 'crash: [1-9]\|ERROR: \(AddressSanitizer\|libFuzzer\)\|runtime error' "$out/$t.log"; then
    echo "fuzz: $t found a fault (see $out/$t.log and $out/artifacts/)"
    status=1
  fi
  echo "fuzz: $t: $(grep -E '^#[0-9]+: cov:' "$out/$t.log" | tail -1)"
done
exit $status
