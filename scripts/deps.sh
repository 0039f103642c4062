#!/usr/bin/env bash
# Installs the Debian packages the client, its tools and its tests need (the
# test command fails on a test that skips for want of one: a virtual display
# and its tools for the display loss test, the fonts, python3 and binutils for
# the link rank check, the desktop entry's validator for the install test).
# Only what is missing is installed; a machine that has everything is left alone.
set -euo pipefail
PKGS=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev lld
  libsdl2-dev libsdl2-mixer-dev libsdl2-image-dev libphysfs-dev
  libfreetype-dev fonts-wqy-zenhei fonts-dejavu-core
  libssl-dev libcurl4-openssl-dev libpng-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev clang-format libclang-14-dev
  python3 binutils xvfb x11-utils desktop-file-utils
)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" != 0 ]; then SUDO=sudo; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
