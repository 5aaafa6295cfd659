# Clang with LLVM's C++ library, the toolchain an Android NDK build uses, from Debian's packages:
#   cmake -S . -B build-clang -G Ninja --toolchain scripts/toolchains/clang-libc++.cmake
# The libraries Debian builds for libstdc++ are replaced where they would cross the C++ ABI
# (GoogleTest is built from its sources, fmt is used header-only, the benchmarks are off).
set(SWISH_CLANG_VERSION 16 CACHE STRING "Major version of Debian's clang-N and libc++-N-dev")
set(CMAKE_C_COMPILER clang-${SWISH_CLANG_VERSION})
set(CMAKE_CXX_COMPILER clang++-${SWISH_CLANG_VERSION})
set(CMAKE_CXX_FLAGS_INIT "-stdlib=libc++")
