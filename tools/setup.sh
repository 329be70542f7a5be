#!/usr/bin/env bash
# Installs what building, running and testing Tarvelin need (Debian packages, apt-get through sudo
# only when some are missing); with --run only what building and running the program need.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  libpng-dev zlib1g-dev unifont
  libsdl2-dev libsdl2-mixer-dev
  libchafa-dev
)
test_packages=(
  xvfb xauth xfonts-base xdotool x11-utils tmux ibus ibus-hangul fcitx5 fcitx5-hangul
  clang libclang-rt-14-dev
  dpkg-dev file lintian desktop-file-utils appstream devscripts
)
[ "${1-}" = --run ] || packages+=("${test_packages[@]}")
"$(dirname "$0")/install_missing_packages.sh" "${packages[@]}"
