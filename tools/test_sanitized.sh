#!/usr/bin/env bash
# Builds the program and its tests with the address and undefined-behaviour sanitizers in
# build-asan/ (no benchmarks but the random run) and runs the test suite there. Extra arguments
# go to CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/common.sh
tools/setup.sh
cmake -S . -B build-asan -G Ninja "${ccache_launcher[@]}" -DTARVELIN_SANITIZE=ON \
  ${TARVELIN_WARNINGS_AS_ERRORS:+-DCMAKE_COMPILE_WARNING_AS_ERROR="$TARVELIN_WARNINGS_AS_ERRORS"} >/dev/null
cmake --build build-asan -j"$(nproc)" --target tarvelin tarvelin_tests headless_stress
# A finding aborts the process that made it: no test, and no run of the program that a test
# starts, can pass over one.
export ASAN_OPTIONS=abort_on_error=1
export UBSAN_OPTIONS=abort_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$PWD/tools/lsan_suppressions.txt:print_suppressions=0
# Left out: the packaging checks, which test the install and the .deb rather than the code, and
# would install this build system-wide.
ctest --test-dir build-asan --output-on-failure -j"$(nproc)" -E '^Packaging' "$@"
