#!/usr/bin/env bash
# Builds Tarvelin.exe for Windows (x86_64) into build-windows/: the static libraries first when
# their cached prefix is missing (tools/windows/build_deps.sh), then the program with mingw-w64.
# Extra arguments name targets to build (the default: the program).
set -euo pipefail
cd "$(dirname "$0")/../.."
. tools/common.sh
install_missing "${windows_build_packages[@]}"
deps="$(nice -n 10 tools/windows/build_deps.sh)"
# CMake keeps the library paths it found the first time: a build folder made with another prefix
# of the libraries is configured afresh.
fresh=()
grep -qxF "TARVELIN_WINDOWS_DEPS:PATH=$deps" build-windows/CMakeCache.txt 2>/dev/null || fresh=(--fresh)
cmake "${fresh[@]}" -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" -DTARVELIN_WINDOWS_DEPS="$deps" \
  ${TARVELIN_WARNINGS_AS_ERRORS:+-DCMAKE_COMPILE_WARNING_AS_ERROR="$TARVELIN_WARNINGS_AS_ERRORS"} "${ccache_launcher[@]}" >/dev/null
targets=("$@")
((${#targets[@]})) || targets=(tarvelin)
cmake --build build-windows -j"$(nproc)" --target "${targets[@]}"
