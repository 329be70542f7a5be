#!/usr/bin/env bash
# Installs what is missing and builds Tarvelin into build/: everything, or with
# `--target NAME...` only those targets (and then installs only what building them needs).
# TARVELIN_WARNINGS_AS_ERRORS=ON makes any compiler warning in our code an error (CI sets it), OFF
# only prints them; unset, build/ keeps what it was last given (OFF when new).
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/common.sh
targets=()
[ "${1-}" = --target ] && targets=("$@") && set --
tools/setup.sh ${targets[0]:+--run}
if [ -e build ] && [ ! -w build ]; then
  echo "build/ is not yours to write (left by a run under sudo?): sudo chown -R $(id -un): build" >&2
  exit 1
fi
cmake -S . -B build -G Ninja "${ccache_launcher[@]}" ${TARVELIN_WARNINGS_AS_ERRORS:+-DCMAKE_COMPILE_WARNING_AS_ERROR="$TARVELIN_WARNINGS_AS_ERRORS"} "$@" >/dev/null
cmake --build build -j"$(nproc)" "${targets[@]}"
