#!/usr/bin/env bash
# Frames per second of the running game in a 540x960 window on this machine's OpenGL
# (software GL under Xvfb when there is no display). Usage: measure_window_fps.sh BUILD_DIR
set -euo pipefail
build="${1:-build/release}"
game="$build/src/app/drivegame"
[ -x "$game" ] || { echo "no $game: build it first" >&2; exit 1; }
data="$(mktemp -d)"
run() {
  if [ -z "${DISPLAY:-}" ]; then xvfb-run -a -s "-screen 0 1280x1024x24" "$@"; else "$@"; fi
}
# Two runs of different length: the difference is pure frames, the start-up cancels out.
t() { local s e; s=$(date +%s.%N); run "$game" --frames "$1" --data-dir "$data" >/dev/null 2>&1 || { echo "the game failed" >&2; exit 1; }; e=$(date +%s.%N); awk -v a="$s" -v b="$e" "BEGIN{print b-a}"; }
short=$(t 300)
long=$(t 1500)
awk -v l="$long" -v s="$short" "BEGIN{printf \"frames per second: %.0f\\n\", 1200/(l-s)}"
