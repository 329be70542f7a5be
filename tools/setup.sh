#!/usr/bin/env bash
# Installs what building, running and testing Tarvelin need (Debian packages, apt-get through sudo
# only when some are missing); with --run only what building and running the program need.
set -euo pipefail
. "$(dirname "$0")/common.sh"
packages=("${build_packages[@]}")
[ "${1-}" = --run ] || packages+=("${test_packages[@]}")
install_missing "${packages[@]}"
