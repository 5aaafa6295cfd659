#!/usr/bin/env bash
# Builds swish and passes every test: the RelWithDebInfo build (GCC, libstdc++)
# runs the whole suite, then an address + undefined-behaviour sanitizer build
# with clang and libc++ (the toolchain of an Android NDK build) runs it again,
# then the arm64 game plays the scenario scripts under qemu-user and must do
# what the x86-64 game did (scripts/arm64-traces.sh).
# Exits non-zero on any failure.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc)

"$root/scripts/install-deps.sh" clang arm64

build="$root/build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs"

sanitize="$root/build-sanitize"
# The fuzz targets (tests/fuzz, libFuzzer) come with this build, where clang has libFuzzer.
fuzz=OFF
if echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' |
    clang++-16 -x c++ -fsanitize=fuzzer - -o /dev/null 2>/dev/null; then
  fuzz=ON
fi
cmake -S "$root" -B "$sanitize" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSWISH_SANITIZE=ON -DSWISH_BENCH=OFF \
      -DSWISH_FUZZ="$fuzz" --toolchain "$root/scripts/toolchains/clang-libc++.cmake"
targets=(swish swish_tests)
if [[ "$fuzz" == ON ]]; then
  for src in "$root"/tests/fuzz/*.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi
# The JVM tests exist when a JDK was found; they bring the Java classes and the game library.
# (Read the whole list: grep -q would stop early, and under pipefail ninja's SIGPIPE fails the test.)
if ninja -C "$sanitize" -t targets all | grep '^swish_jni_tests:' >/dev/null; then targets+=(swish_jni_tests); fi
cmake --build "$sanitize" -j "$jobs" --target "${targets[@]}"
# The runs under Xvfb are left out here: they play in real time (a pointer moved by the X server,
# frames at the software renderer's pace), which the sanitizers slow several times over.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp" ctest --test-dir "$sanitize" --output-on-failure -j "$jobs" -E 'window_pictures_under_xvfb|embedded_windows_under_xvfb'

# The fuzz targets, a few seconds each from their corpora; scripts/fuzz.sh runs them longer on request.
if [[ "$fuzz" == ON ]]; then
  SWISH_FUZZ_BUILD="$sanitize" SWISH_FUZZ_SECONDS="${SWISH_FUZZ_SECONDS:-5}" "$root/scripts/fuzz.sh"
else
  echo "fuzz: skipped (no clang with libFuzzer)"
fi

"$root/scripts/arm64-traces.sh" "$build"
