#!/usr/bin/env bash
# Builds swish and runs every benchmark under bench/: the whole process
# (session_process_bench: an hour of play and 200 throws as the binary runs
# them, start-up, beside the bare Bullet step), the court in-process with its
# allocation counts (court_session_bench), the engine frame against bare
# Bullet (engine_frame_bench), the embedded offscreen frame and its pixel read
# beside a bare EGL clear-and-read (offscreen_read_bench) and, with a display
# or xvfb-run, the window at 30 fps, quiet and loaded (window_frame_bench), the first frame with an empty
# shader cache in first_frame_bench, and the window start-up in
# session_process_bench), and on a virtual X server of its own the reference
# desktop host's frame by how its picture reaches the screen (desktop_host_bench.sh).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build"

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSWISH_BENCH=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target swish session_process_bench court_session_bench engine_frame_bench window_frame_bench offscreen_read_bench first_frame_bench swish_jni_game swish_java

window=()
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]] && command -v xvfb-run >/dev/null; then
  window=(xvfb-run -a -s "-screen 0 1080x1920x24 -noreset" env LIBGL_ALWAYS_SOFTWARE=1)
fi

"${window[@]}" "$build/session_process_bench"
"$build/court_session_bench"
"$build/engine_frame_bench"
"$build/offscreen_read_bench"
# The window at the phone's two common sizes, each quiet and then beside twice
# as many busy processes as there are cores (a machine shared with builds).
"${window[@]}" "$build/window_frame_bench" 540x960 1080x1920 --load $((2 * $(nproc)))
"${window[@]}" "$build/first_frame_bench"
if command -v Xvfb >/dev/null; then "$root/bench/desktop_host_bench.sh" "$build"; fi
