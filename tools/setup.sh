#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test.
set -euo pipefail
packages=(
  build-essential cmake pkg-config git ccache clang libclang-rt-dev llvm
  nlohmann-json3-dev libplist-dev libcurl4-openssl-dev libcpp-httplib-dev libssl-dev
  libcairo2-dev libpango1.0-dev libgdk-pixbuf-2.0-dev librsvg2-common libsdl2-dev libx11-dev libpcre2-dev
  libgif-dev libjpeg-dev libexif-dev libopencore-amrnb-dev liblitehtml-dev libzxing-dev libstrophe-dev libsqlite3-dev prosody openssl
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-wqy-microhei fonts-dejavu-core fonts-noto-color-emoji xvfb xauth
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get -o DPkg::Lock::Timeout=900 update -qq
$SUDO apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"
