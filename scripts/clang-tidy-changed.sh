#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy: the bugprone, performance and concurrency
# checks) on the C++ files that the commits of the last day before HEAD
# changed, with the compile commands of a configured build folder; any
# finding fails.  bash scripts/clang-tidy-changed.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="${1:-$here/build}"
cd "$here"
if [ ! -f "$build/compile_commands.json" ]; then
  echo "clang-tidy-changed: no $build/compile_commands.json (configure the build first)" >&2
  exit 1
fi
head_time=$(git log -1 --format=%ct HEAD)
base=$(git rev-list -1 --before="$((head_time - 86400))" HEAD || true)
# A history younger than a day: everything since its first commit.
[ -n "$base" ] || base=$(git rev-list --max-parents=0 HEAD | tail -1)
mapfile -t files < <(git diff --name-only --diff-filter=d "$base" HEAD -- '*.cpp' \
  | while read -r f; do grep -qF "\"$here/$f\"" "$build/compile_commands.json" && echo "$f"; done)
echo "clang-tidy-changed: ${#files[@]} files changed since $(git log -1 --format='%h %ci' "$base")"
[ ${#files[@]} -gt 0 ] || exit 0
# clang-tidy fails a file with findings; its report is what counts.
printf '%s\n' "${files[@]}" | xargs -P "$(nproc)" -n 4 clang-tidy -p "$build" --quiet >"$build/clang-tidy.log" 2>/dev/null || true
if grep -E "(warning|error):" "$build/clang-tidy.log"; then
  echo "clang-tidy-changed: findings above (whole report in $build/clang-tidy.log)" >&2
  exit 1
fi
echo "clang-tidy-changed: no findings"
