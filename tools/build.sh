#!/usr/bin/env bash
# Installs what is missing and builds Tarvelin into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build -G Ninja "${launcher[@]}" "$@" >/dev/null
cmake --build build -j"$(nproc)"
