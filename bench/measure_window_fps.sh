#!/usr/bin/env bash
# Frames per second of the running game (the first song's level, with every effect on) in a
# 1080x1920 window on this machine's OpenGL (software GL under Xvfb when there is no display),
# with no vsync and no frame pacing, so the figure is what a frame costs. Prints the median of
# the runs and the target.
# Usage: measure_window_fps.sh [BUILD_DIR] [WxH] [RUNS]
set -euo pipefail
build="${1:-build/release}"
size="${2:-1080x1920}"
runs="${3:-3}"
target=60
game="$build/src/app/drivegame"
[ -x "$game" ] || { echo "no $game: build it first" >&2; exit 1; }
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
# A first start shows the sign-in screen; the figure is of the level, so the player has
# already chosen to play as a guest (sign-in state 1, an integer row of the preferences).
"$game" --headless --frames 1 --data-dir "$data" >/dev/null 2>&1 || true
command -v sqlite3 >/dev/null || { echo "sqlite3 is needed to start past the sign-in screen" >&2; exit 1; }
sqlite3 "$data/preferences.db" \
  "INSERT INTO prefs (key, kind, value) VALUES ('sign_in_state', 1, 1) ON CONFLICT(key) DO UPDATE SET value = 1"
w="${size%x*}"
h="${size#*x}"
run() {
  if [ -z "${DISPLAY:-}" ]; then xvfb-run -a -s "-screen 0 $((w + 64))x$((h + 64))x24" "$@"; else "$@"; fi
}
# Two runs of different length: the difference is frames of the level, the start-up cancels out.
t() {
  local s e
  s=$(date +%s.%N)
  run "$game" --frames "$1" --data-dir "$data" --size "$size" --no-frame-cap >/dev/null 2>&1 || { echo "the game failed" >&2; exit 1; }
  e=$(date +%s.%N)
  awk -v a="$s" -v b="$e" "BEGIN{print b-a}"
}
figures=()
for _ in $(seq "$runs"); do
  short=$(t 200)
  long=$(t 800)
  figures+=("$(awk -v l="$long" -v s="$short" "BEGIN{printf \"%.1f\", 600/(l-s)}")")
done
median=$(printf '%s\n' "${figures[@]}" | sort -n | awk '{a[NR]=$1} END{print a[int((NR+1)/2)]}')
echo "window ${size} frames per second: ${median} (runs: ${figures[*]}; target >= ${target})"
