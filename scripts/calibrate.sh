#!/usr/bin/env bash
# Measures the court's calibration with real physics: a robot player throws
# on the shooting court through the pointer input, over several seeds and
# both side offsets, and the goal rate is printed per ball type for straight
# upward swipes (bound: at least 95%) and for swipes about 17 degrees off
# vertical (bound: at most 10%); every throw must be judged within 6 s. Over
# random swipes within 20 degrees of vertical it counts false goals, goals
# whose ball centre passed the ring's height outside its opening (bound: 0).
# The arcade's rates follow: a person's flicks (docs/arcade.md) in the
# yellow, green and red bands at 30 and at 60 frames per second (bounds: at
# most 10%, at least 85%, at most 10%), every ball thrown and judged within
# 6 s, and a person's yellow and red flicks with and without a Homeball.
# Exits non-zero when a bound is missed.
#
#   scripts/calibrate.sh [--random-throws N] [--arcade-flicks N] [BUILD_DIR]
#
# --random-throws sets the number of random swipes (default 1,200, as in the
# test suite); scripts/calibrate.sh --random-throws 10000 is the full
# false-goal measurement (about 5 s). --arcade-flicks sets the arcade's
# flicks per band and frame rate (default 40, as in the test suite; 1000
# takes about 3 s).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
throws=""
flicks=""
while [[ $# -gt 0 && "$1" == --* ]]; do
  case "$1" in
    --random-throws)
      [[ $# -ge 2 && "$2" =~ ^[1-9][0-9]{0,6}$ ]] || { echo "calibrate.sh: --random-throws takes a whole number from 1 to 9999999" >&2; exit 2; }
      throws="$2"
      shift 2 ;;
    --arcade-flicks)
      [[ $# -ge 2 && "$2" =~ ^[1-9][0-9]{0,5}$ ]] || { echo "calibrate.sh: --arcade-flicks takes a whole number from 1 to 999999" >&2; exit 2; }
      flicks="$2"
      shift 2 ;;
    *) echo "calibrate.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
build="${1:-$root/build}"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target swish_tests >/dev/null

# The test prints the rates; keep its verdict lines and the tables.
SWISH_RANDOM_THROWS="${throws:-1200}" SWISH_ARCADE_FLICKS="${flicks:-40}" \
  "$build/swish_tests" --gtest_filter='CourtCalibrationTest.*:ArcadeCalibrationTest.*' --gtest_color=no \
  | grep -Ev '^\[ *(RUN|==========|----------)' | grep -Ev '^(Note:|$)'
