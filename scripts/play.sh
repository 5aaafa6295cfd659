#!/usr/bin/env bash
# Builds swish and plays it stand-alone, the host emulator answering in the
# host app's place, in a 540x960 window: swipe up across the ball with the
# mouse (or a finger on a touch screen); Escape or closing the window quits.
# --scene arcade opens the arcade flick mode (its menu first; there Escape
# pauses and resumes a game, closing the window quits).
# Extra arguments go to swish (e.g. --window 720x1280, --fullscreen,
# --scene drop-test, --country JP).
#
# With --embedded first, it plays the game as a Java host app embeds it: the
# reference desktop host (app.quillfern.portal.sdk.DesktopHost) loads the
# game's shared library, shows its picture in a Swing window, sends the mouse
# to it as a finger, and answers its host calls through the reference
# MainPageV4Activity. After --embedded, --window (the game's own SDL window
# instead of the Swing view) and --size WxH go to the host; the rest to the game.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build"

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

if [[ "${1:-}" == --embedded ]]; then
  shift
  cmake --build "$build" -j "$(nproc)" --target swish_jni_game swish_java
  host=()
  while (($#)); do
    case "$1" in
      --window) host+=("$1"); shift ;;
      --size) host+=("$1" "${2:?--size takes WIDTHxHEIGHT}"); shift 2 ;;
      *) break ;;
    esac
  done
  exec java -cp "$build/java/classes" app.quillfern.portal.sdk.DesktopHost \
    --library "$build/java/libswish_jni_game.so" "${host[@]}" -- "$@"
fi

cmake --build "$build" -j "$(nproc)" --target swish
# Preferences live under the XDG data folder, so the best score survives rebuilds.
"$build/swish" "$@"
