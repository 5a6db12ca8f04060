#!/usr/bin/env bash
# Moves the npm data packages to newer versions, on purpose, and shows what
# that changes in the built content.  Usage, from the repository's root with
# a built tree (build/):
#   bash scripts/update-data-packages.sh                  # every package to its latest version
#   bash scripts/update-data-packages.sh pinyin-pro@3.30.0 cldr-core@49.0.0 ...
# It builds the data and the appendix pages with the packages locked now,
# rewrites package.json and package-lock.json (exact versions, integrity
# hashes), installs the new lock into .cache/npm, builds both again and
# prints the differences: the lock, the builder's --report figures, the
# cross-check disagreements (in full in the folder it names), data.db and
# fulu/.  Review them, then commit package.json and package-lock.json.
set -Eeuo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="${MIRULAN_BUILD_DIR:-$here/build}"
builder="$build/builder/mirulan-databuilder"
source_data="$(cd "$here/.." && pwd)/shared/data"
[ -d "$source_data" ] || source_data=""

cmake --build "$build" --target mirulan-databuilder >/dev/null
work=$(mktemp -d "${TMPDIR:-/tmp}/mirulan-data-update.XXXXXX")

# One build of the data and the pages from what .cache/npm holds now.
build_content() {
  local out="$work/$1"
  mkdir -p "$out/Mirulan"
  "$builder" --source "$source_data" --settings "$here/build-settings.ini" \
      --npm "$here/.cache/npm/node_modules" --out "$out/Mirulan" --report \
    | sed -e "s#$out/##g" -e 's/ in [0-9]* ms (sources read in [0-9]* ms)//' >"$out/report.txt"
  node "$here/appendix/build.js" "$here/appendix" "$here/.cache/npm/node_modules" "$out/fulu" >/dev/null
}

bash "$here/scripts/setup.sh" >/dev/null
echo "update-data-packages: building the content with the packages locked now"
build_content before
cp "$here/package.json" "$here/package-lock.json" "$work/"

if [ $# -eq 0 ]; then
  mapfile -t wanted < <(node -e 'for (const n of Object.keys(require(process.argv[1]).dependencies)) console.log(n + "@latest")' "$here/package.json")
else
  wanted=("$@")
fi
# A new lock that cannot be installed or built from is taken back.
restore() {
  echo "update-data-packages: the new versions did not build; package.json and package-lock.json restored" >&2
  cp "$work/package.json" "$work/package-lock.json" "$here/"
  bash "$here/scripts/setup.sh" >/dev/null || true
}
trap restore ERR
echo "update-data-packages: locking ${wanted[*]}"
(cd "$here" && npm install --package-lock-only --save-exact --ignore-scripts --no-audit --no-fund "${wanted[@]}" >/dev/null)
bash "$here/scripts/setup.sh" >/dev/null
echo "update-data-packages: building the content with the new lock"
build_content after
trap - ERR

echo
echo "== versions"
node -e '
  const [a, b] = process.argv.slice(1).map((f) => require(f).packages);
  for (const k of new Set([...Object.keys(a), ...Object.keys(b)]))
    if (k && (a[k] || {}).version !== (b[k] || {}).version)
      console.log(`${k.replace(/^.*node_modules\//, "")}: ${(a[k] || {}).version || "-"} -> ${(b[k] || {}).version || "-"}`);
' "$work/package-lock.json" "$here/package-lock.json"
echo
echo "== builder report (before -> after)"
diff -u "$work/before/report.txt" "$work/after/report.txt" || true
echo
echo "== cross-check disagreements"
diff -u "$work/before/content-disagreements.txt" "$work/after/content-disagreements.txt" >"$work/disagreements.diff" || true
echo "$(grep -c '^-[^-]' "$work/disagreements.diff" || true) gone, $(grep -c '^+[^+]' "$work/disagreements.diff" || true) new: $work/disagreements.diff"
echo
echo "== data.db"
sha256sum "$work/before/Mirulan/data.db" "$work/after/Mirulan/data.db"
echo
echo "== fulu/"
diff -rq "$work/before/fulu" "$work/after/fulu" || true
echo
echo "update-data-packages: package.json and package-lock.json rewritten; both builds are in $work"
