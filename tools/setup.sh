#!/usr/bin/env bash
# Installs what building, running and testing Tarvelin need (Debian packages, as root).
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  libpng-dev zlib1g-dev unifont
  libsdl2-dev libsdl2-mixer-dev
  libchafa-dev
  xvfb xauth xfonts-base xdotool x11-utils tmux
  clang libclang-rt-14-dev
)
"$(dirname "$0")/install_missing_packages.sh" "${packages[@]}"
