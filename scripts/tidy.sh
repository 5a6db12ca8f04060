#!/usr/bin/env bash
# clang-tidy (the checks of .clang-tidy) on the C++ sources changed by the
# recent commits: those since the newest commit more than 24 hours older than
# HEAD, or HEAD's own when there is none.  Uses the compilation database of
# a build (build/compile_commands.json unless given); any finding fails.
# Jobs: TIDY_JOBS, or one per core.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
database="$build/compile_commands.json"
if [[ ! -f $database ]]; then
  echo "tidy: no $database; build first (CMAKE_EXPORT_COMPILE_COMMANDS is on)" >&2
  exit 1
fi
head_time=$(git log -1 --format=%ct HEAD)
base=$(git log --format='%H %ct' HEAD | awk -v limit=$((head_time - 86400)) '!found && $2 < limit { print $1; found = 1 }')
if [[ -z $base ]]; then
  base=$(git rev-parse --verify -q HEAD~1 || true)
fi
if [[ -z $base ]]; then
  echo "tidy: no earlier commit to compare with; nothing to check"
  exit 0
fi
# Changed sources and the sources beside changed headers; only those the
# build compiles can be checked (headers are checked where they are included).
mapfile -t changed < <(git diff --name-only --diff-filter=d "$base" HEAD -- '*.cpp' '*.h')
declare -A wanted=()
for file in "${changed[@]}"; do
  case $file in
    *.h) [[ -f ${file%.h}.cpp ]] && wanted[${file%.h}.cpp]=1 ;;
    *) wanted[$file]=1 ;;
  esac
done
files=()
for file in "${!wanted[@]}"; do
  if grep -qF "\"file\": \"$PWD/$file\"" "$database"; then
    files+=("$PWD/$file")
  fi
done
if ((${#files[@]} == 0)); then
  echo "tidy: no compiled C++ source changed since ${base:0:12}"
  exit 0
fi
echo "tidy: ${#files[@]} files changed since ${base:0:12}"
start=$SECONDS
filter="^$PWD/(app|appendix|bench|builder|common|fuzz|help|lookup|other|settings|shell|tests|updater)/"
status=0
printf '%s\n' "${files[@]}" | sort | xargs -P "${TIDY_JOBS:-$(nproc)}" -n 1 \
  clang-tidy --quiet -p "$build" --header-filter="$filter" || status=$?
echo "tidy: done after $((SECONDS - start)) s"
if ((status != 0)); then
  echo "tidy: findings above" >&2
  exit 1
fi
