#!/usr/bin/env bash
# Builds swish and plays it stand-alone, the host emulator answering in the
# host app's place, in a 540x960 window: swipe up across the ball with the
# mouse (or a finger on a touch screen); Escape or closing the window quits.
# --scene arcade opens the arcade flick mode (its menu first; there Escape
# pauses and resumes a game, closing the window quits).
# Extra arguments go to swish (e.g. --window 720x1280, --fullscreen,
# --scene drop-test, --country JP).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build"

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target swish

# Preferences live under the XDG data folder, so the best score survives rebuilds.
"$build/swish" "$@"
