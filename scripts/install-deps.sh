#!/usr/bin/env bash
# Installs the Debian packages swish needs to build, test and run.
# Idempotent: asks apt only for what is missing, and is silent when nothing is.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libbullet-dev libglm-dev nlohmann-json3-dev libcli11-dev libfmt-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libasound2-dev libepoxy-dev libimgui-dev libfontconfig-dev
  fonts-ipafont-gothic fonts-dejavu-core
  openjdk-17-jdk libegl-dev libegl-mesa0
  xvfb xauth libgl1-mesa-dri imagemagick
  python3
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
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
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
