#!/usr/bin/env bash
# The reference desktop host's frame cost by how its picture reaches the
# screen, at 540x960 and 1080x1920: drawn straight into the host's Canvas
# (view, the default), drawn offscreen and copied through readPixels into a
# Swing view (readback), and drawn offscreen and shown nowhere (drawonly, the
# floor: the same drawing, no delivery). Each runs as a whole process for
# SECONDS of play on a virtual X server of its own; per frame it prints the
# game thread's time (the frame and getting its picture to the view), the
# event thread's painting, the host process's CPU, and the X server's CPU
# (which puts the picture on the screen in both ways). Needs Xvfb and a build
# with the JNI game library (scripts/bench.sh builds it).
#
#   bench/desktop_host_bench.sh [BUILD_DIR] [SECONDS]
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
seconds=${2:-10}
library="$build/java/libswish_jni_game.so"
classes="$build/java/classes"
[[ -f "$library" ]] || { echo "desktop_host_bench: no $library (build first)" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "desktop_host_bench: needs Xvfb" >&2; exit 2; }

scratch=$(mktemp -d)
trap 'kill "${server:-}" 2>/dev/null || true; rm -rf "$scratch"' EXIT

# CPU seconds of a process so far (user + system), from /proc.
cpu() { awk -v hz="$(getconf CLK_TCK)" '{ printf "%.3f", ($14 + $15) / hz }' "/proc/$1/stat"; }

for size in 540x960 1080x1920; do
  for picture in drawonly readback view; do
    display=":$(( 90 + RANDOM % 800 ))"
    Xvfb "$display" -screen 0 1080x1920x24 -noreset -nolisten tcp >/dev/null 2>&1 &
    server=$!
    for _ in $(seq 50); do [[ -e "/tmp/.X11-unix/X${display#:}" ]] && break; sleep 0.1; done
    before=$(cpu "$server")
    line=$(DISPLAY=$display LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy java -cp "$classes" \
             app.quillfern.portal.sdk.DesktopHost --library "$library" --size "$size" --picture "$picture" \
             --seconds "$seconds" --stats -- --seed 7 --prefs "$scratch/prefs.json" 2>&1 | tee -a "$scratch/host.log" |
           grep 'swish host: stats' || true)
    after=$(cpu "$server")
    kill "$server"; wait "$server" 2>/dev/null || true
    frames=$(sed -n 's/.*: \([0-9]*\) frames in.*/\1/p' <<<"$line")
    xcpu=$(awk -v a="$before" -v b="$after" -v n="${frames:-0}" 'BEGIN { if (n > 0) printf "%.2f", (b - a) * 1000 / n; else print "?" }')
    [[ -n "$line" ]] || { echo "desktop_host_bench: $picture $size gave no stats:" >&2; cat "$scratch/host.log" >&2; }
    echo "${line#swish host: stats }; X server CPU ${xcpu} ms per frame"
    : >"$scratch/host.log"
  done
done
