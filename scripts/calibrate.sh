#!/usr/bin/env bash
# Measures the court's calibration with real physics: a robot player throws
# on the shooting court through the pointer input, over several seeds and
# both side offsets, and the goal rate is printed per ball type for straight
# upward swipes (bound: at least 95%) and for swipes about 17 degrees off
# vertical (bound: at most 10%); every throw must be judged within 6 s.
# Exits non-zero when a bound is missed.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${1:-$root/build}"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target swish_tests >/dev/null

# The test prints the rates; keep its verdict lines and the tables.
"$build/swish_tests" --gtest_filter='CourtCalibrationTest.*:ArcadeCalibrationTest.*' --gtest_color=no \
  | grep -Ev '^\[ *(RUN|==========|----------)' | grep -Ev '^(Note:|$)'
