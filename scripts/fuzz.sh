#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, address and undefined-behaviour
# checks) in build-fuzz/ and runs each for SWISH_FUZZ_SECONDS (default 5)
# from its corpus in tests/fuzz/corpus/<target>. New inputs go to a scratch
# folder, not the repository; a crash leaves its input in build-fuzz/crashes/
# and fails the script.
#   scripts/fuzz.sh                          # every target, a few seconds each
#   SWISH_FUZZ_SECONDS=3600 scripts/fuzz.sh preference_decoder_fuzz
# SWISH_FUZZ_BUILD=DIR runs the targets of a build configured already with
# -DSWISH_FUZZ=ON (CI uses its sanitizer build: one build less, fewer inputs a
# second, as that build is unoptimised).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${SWISH_FUZZ_SECONDS:-5}
jobs=${SWISH_FUZZ_JOBS:-$(nproc)}
build="${SWISH_FUZZ_BUILD:-$root/build-fuzz}"

if [[ -z "${SWISH_FUZZ_BUILD:-}" ]]; then
  # The clang that the sanitizer build uses (scripts/toolchains/clang-libc++.cmake), else the default one.
  cxx=$(command -v clang++-16 || command -v clang++)
  cc=$(command -v clang-16 || command -v clang)
  CC=$cc CXX=$cxx cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSWISH_FUZZ=ON \
    -DSWISH_TESTS=OFF -DSWISH_BENCH=OFF -DSWISH_WINDOW=OFF >/dev/null
fi
targets=("$@")
if ((${#targets[@]} == 0)); then
  for src in "$root"/tests/fuzz/*.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi
cmake --build "$build" -j "$jobs" --target "${targets[@]}"

mkdir -p "$build/crashes"
failed=0
for target in "${targets[@]}"; do
  corpus="$root/tests/fuzz/corpus/$target"
  scratch=$(mktemp -d)
  # Leaks are the checked build's business; here the first bad read or UB ends the run.
  if ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      "$build/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
      -artifact_prefix="$build/crashes/$target-" -print_final_stats=1 "$scratch" "$corpus" \
      >"$build/$target.log" 2>&1; then
    echo "fuzz: $target: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$build/$target.log" | grep -o '[0-9]*$') inputs in ${seconds}s, no fault"
  else
    echo "fuzz: $target FAILED (input in $build/crashes/, log $build/$target.log):"
    tail -n 40 "$build/$target.log"
    failed=1
  fi
  rm -rf "$scratch"
done
exit $failed
