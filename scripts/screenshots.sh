#!/usr/bin/env bash
# Takes the metainfo's screenshots from the real program under Xvfb:
# launcher.png (the launcher) and word.png (the word window after a search
# for 中), into build/screenshots/, to be published at
# <website>screenshots/ with the release.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="${MIRULAN_BUILD_DIR:-$here/build}"
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
out="$build/screenshots"
mkdir -p "$out"
runtime=$(mktemp -d)
config=$(mktemp -d)
chmod 700 "$runtime"
XDG_RUNTIME_DIR="$runtime" XDG_CONFIG_HOME="$config" "$build/Mirulan/Mirulan汉语电子字典" &
pid=$!
trap 'kill $pid 2>/dev/null || true; rm -rf "$runtime" "$config"' EXIT

# Waits (up to 20 s) for a visible window of the program whose title begins
# with $1 and that is at least $2 pixels wide, and prints its id.
window() {
  for _ in $(seq 200); do
    for id in $(xdotool search --onlyvisible --pid "$pid" --name . 2>/dev/null); do
      case "$(xdotool getwindowname "$id")" in
        "$1"*) eval "$(xdotool getwindowgeometry --shell "$id")"
               [ "$WIDTH" -ge "$2" ] && { echo "$id"; return 0; } ;;
      esac
    done
    sleep 0.1
  done
  echo "screenshots: no window \"$1\"" >&2
  return 1
}
# Waits until two pictures of the window in a row are the same, and keeps it.
still() {
  local previous=""
  for _ in $(seq 100); do
    import -window "$1" "$2"
    now=$(sha256sum <"$2")
    [ "$now" = "$previous" ] && return 0
    previous=$now
    sleep 0.2
  done
}

launcher=$(window "Mirulan汉语电子字典" 800)
still "$launcher" "$out/launcher-screen.png"
# The launcher covers the screen; its picture is the 800 × 600 in the middle.
convert "$out/launcher-screen.png" -gravity center -crop 800x600+0+0 +repage "$out/launcher.png"
rm -f "$out/launcher-screen.png"
eval "$(xdotool getwindowgeometry --shell "$launcher")"
xdotool mousemove --window "$launcher" $(((WIDTH - 800) / 2 + 123)) $(((HEIGHT - 600) / 2 + 262)) click 1
word=$(window "词语查询" 600)
xdotool mousemove --window "$word" 220 59 click 1
xdotool type --delay 50 "中"
xdotool key Return
sleep 1
xdotool mousemove --window "$word" 93 160 click 1
still "$word" "$out/word.png"
echo "screenshots: $out/launcher.png $out/word.png"
