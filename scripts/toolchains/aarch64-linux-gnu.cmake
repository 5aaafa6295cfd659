# A cross build for 64-bit ARM with Debian's cross compiler and the arm64 libraries of multiarch:
#   dpkg --add-architecture arm64; apt-get install g++-aarch64-linux-gnu libbullet-dev:arm64 ...
#   cmake -S . -B build-aarch64 -G Ninja --toolchain scripts/toolchains/aarch64-linux-gnu.cmake \
#         -DSWISH_WINDOW=OFF -DSWISH_JNI=OFF -DSWISH_BENCH=OFF -DSWISH_TESTS=OFF
# Its binaries run here under qemu-user (qemu-aarch64 finds the arm64 loader and libraries in /).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
# The arm64 packages' CMake files and pkg-config files, never the build machine's.
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
