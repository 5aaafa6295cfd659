#!/usr/bin/env bash
# Builds swish and plays it stand-alone, the host emulator answering in the
# host app's place. Until the window backend lands this is a headless run of
# a short demo script; its trace goes to build/play-trace.jsonl.
# Extra arguments go to swish (e.g. --scene drop-test, --country JP).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build"

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target swish

trace="$build/play-trace.jsonl"
"$build/swish" --headless --script "$root/scripts/demo.jsonl" --trace "$trace" \
  --prefs "$build/play-prefs.json" "$@"
echo "play: trace in $trace ($(wc -l <"$trace") events)"
