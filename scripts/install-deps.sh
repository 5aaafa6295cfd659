#!/usr/bin/env bash
# Installs the Debian packages swish needs to build, test and run.
# Idempotent: asks apt only for what is missing, and is silent when nothing is.
#   install-deps.sh [clang] [arm64]
# clang: clang and LLVM's C++ library, the toolchain of an Android NDK build
# (scripts/toolchains/clang-libc++.cmake); arm64: the cross compiler, the arm64
# libraries of the headless game (Debian multiarch) and qemu-user to run it
# (scripts/toolchains/aarch64-linux-gnu.cmake, scripts/arm64-traces.sh).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libbullet-dev libglm-dev nlohmann-json3-dev libcli11-dev libfmt-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libasound2-dev libepoxy-dev libimgui-dev libfontconfig-dev
  libx11-dev
  fonts-ipafont-gothic fonts-dejavu-core
  openjdk-17-jdk libegl-dev libegl-mesa0 libgles2
  xvfb xauth libgl1-mesa-dri imagemagick
  python3
)
foreign=()
for group in "$@"; do
  case "$group" in
    # libc++ 16: the newest Debian 12 has (14 lacks more of C++20); the sanitizer runtimes are clang's own.
    clang) packages+=(clang-16 libc++-16-dev libc++abi-16-dev libclang-rt-16-dev) ;;
    arm64)
      foreign+=(arm64)
      packages+=(g++-aarch64-linux-gnu qemu-user python3 libbullet-dev:arm64 libfmt-dev:arm64) ;;
    *) echo "install-deps: unknown group $group (clang, arm64)" >&2; exit 2 ;;
  esac
done

missing=()
native=$(dpkg --print-architecture)
for p in "${packages[@]}"; do
  # A plain name means the build machine's own architecture (another's may be installed beside it),
  # or an architecture-independent package.
  [[ "$p" == *:* ]] && query=("$p") || query=("$p:$native" "$p")
  status=""
  for q in "${query[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$q" 2>/dev/null || true)
    [[ -n "$status" ]] && break
  done
  [[ "$status" == installed ]] || missing+=("$p")
done

((${#missing[@]} == 0)) && exit 0

sudo=()
if ((EUID != 0)); then
  command -v sudo >/dev/null || { echo "install-deps: need root (or sudo) to install: ${missing[*]}" >&2; exit 1; }
  sudo=(sudo)
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
for arch in "${foreign[@]}"; do
  dpkg --print-foreign-architectures | grep -x "$arch" >/dev/null || "${sudo[@]}" dpkg --add-architecture "$arch"
done
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
