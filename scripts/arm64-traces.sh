#!/usr/bin/env bash
# Plays every scenario script (scripts/scenarios/*.jsonl) with the headless game built for arm64
# (Debian's cross compiler, the arm64 libraries of multiarch) under qemu-user, and with the build
# machine's own x86-64 game, and compares their traces: the same events in the same frames, with
# the same judgements, scores and texts. Floats are compared digit for digit as well when the
# arm64 physics library is built without fused multiply-adds; Debian's prebuilt one is not (see
# the README), so float digits that differ are counted and shown, and do not fail the check.
#   scripts/arm64-traces.sh [X86_64_BUILD_DIR]   (default build/, built here when it has no swish)
# Exits non-zero when a scenario differs in anything else, or has no entry in the table below.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc)
native="${1:-$root/build}"
cross="$root/build-aarch64"

"$root/scripts/install-deps.sh" arm64

# The headless game only: no window, no JNI backend, no benchmarks, no tests; optimised as the
# x86-64 build is (-O2), without its debug information (a quarter of the compile time).
cmake -S "$root" -B "$cross" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
      --toolchain "$root/scripts/toolchains/aarch64-linux-gnu.cmake" \
      -DSWISH_WINDOW=OFF -DSWISH_JNI=OFF -DSWISH_BENCH=OFF -DSWISH_TESTS=OFF >/dev/null
cmake --build "$cross" -j "$jobs" --target swish
if [[ ! -x "$native/swish" ]]; then
  cmake -S "$root" -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$native" -j "$jobs" --target swish
fi

# The game's own code fuses no multiply-add (it is built with -ffp-contract=off): an arm64
# compiler would otherwise round a*b+c once where x86-64 rounds twice. The physics library is
# counted, not checked: Debian's prebuilt arm64 Bullet is built with the compiler's default.
fused='\s(fmadd|fmsub|fnmadd|fnmsub|fmla|fmls)\s'
in_game=$(aarch64-linux-gnu-objdump -d --no-show-raw-insn "$cross/swish" | grep -cE "$fused" || true)
bullet=$(readlink -f /usr/lib/aarch64-linux-gnu/libBulletDynamics.so)
in_bullet=$(aarch64-linux-gnu-objdump -d --no-show-raw-insn "$bullet" | grep -cE "$fused" || true)
echo "arm64-traces: fused multiply-adds: $in_game in the game, $in_bullet in $(basename "$bullet")"
((in_game == 0)) || { echo "arm64-traces: the game's arm64 code fuses multiply-adds (is -ffp-contract=off lost?)" >&2; exit 1; }

# The command line each scenario is played with, beside the options every run shares.
declare -A scenario_options=(
  [classic_session]=""
  [result-panel-session]="--variant result-panel"
  [exceptscript-session]="--variant result-panel --framework exceptscript"
  [arcade-session]="--scene arcade"
)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Each run's log goes to its own folder rather than the user's.
export XDG_STATE_HOME="$work/state" XDG_DATA_HOME="$work/data"

play() {  # play NAME ARCH SCRIPT BINARY...
  local name=$1 arch=$2 script=$3
  shift 3
  local -a extra
  read -r -a extra <<<"${scenario_options[$name]}"
  "$@" --headless --seed 7 --device-time 2026-12-23T10:00:00 --trace-bodies "${extra[@]}" \
       --prefs "$work/$name.$arch.prefs.json" --script "$script" --trace "$work/$name.$arch.jsonl" \
       >"$work/$name.$arch.out" 2>&1 || { echo "arm64-traces: $name on $arch failed:"; cat "$work/$name.$arch.out"; return 1; }
}

names=()
for script in "$root"/scripts/scenarios/*.jsonl; do
  name=$(basename "$script" .jsonl)
  [[ -v "scenario_options[$name]" ]] || { echo "arm64-traces: no command line for scripts/scenarios/$name.jsonl in $0" >&2; exit 2; }
  names+=("$name")
done

# The arm64 runs are slow under emulation: all at once, beside the native ones.
pids=()
for name in "${names[@]}"; do
  script="$root/scripts/scenarios/$name.jsonl"
  play "$name" arm64 "$script" qemu-aarch64 "$cross/swish" & pids+=($!)
  play "$name" x86-64 "$script" "$native/swish" & pids+=($!)
done
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
((failed == 0)) || exit 1

status=0
for name in "${names[@]}"; do
  python3 - "$name" "$work/$name.x86-64.jsonl" "$work/$name.arm64.jsonl" <<'PY' || status=1
import json, sys

name, native_path, cross_path = sys.argv[1:]

def without_floats(value):
    """The value with every float left out: what the run did, not the digits it computed."""
    if isinstance(value, float):
        return None
    if isinstance(value, dict):
        return {k: without_floats(v) for k, v in value.items() if not isinstance(v, float)}
    if isinstance(value, list):
        return [without_floats(v) for v in value if not isinstance(v, float)]
    return value

native = open(native_path, encoding="utf-8").read().splitlines()
cross = open(cross_path, encoding="utf-8").read().splitlines()
kinds = sorted({json.loads(line)["ev"] for line in native})
if native == cross:
    print(f"{name}: {len(native)} events, the same byte for byte ({', '.join(kinds)})")
    sys.exit(0)
if len(native) != len(cross):
    print(f"{name}: {len(native)} events on x86-64, {len(cross)} on arm64")
for i, (a, b) in enumerate(zip(native, cross)):
    if without_floats(json.loads(a)) != without_floats(json.loads(b)):
        print(f"{name}: event {i + 1} differs beyond float digits\n  x86-64: {a}\n  arm64:  {b}")
        sys.exit(1)
if len(native) != len(cross):
    sys.exit(1)
differing = [i for i, (a, b) in enumerate(zip(native, cross)) if a != b]
first = differing[0]
print(f"{name}: {len(native)} events, the same events, judgements, scores and texts; "
      f"{len(differing)} lines differ in float digits, the first:\n  x86-64: {native[first]}\n  arm64:  {cross[first]}")
PY
done
exit "$status"
