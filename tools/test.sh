#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/build.sh
ctest --test-dir build --output-on-failure -j"$(nproc)"
# The UserInfo.dat reader under the fuzzer for a bounded time (tools/fuzz_spec_table.sh SECONDS runs longer).
tools/fuzz_spec_table.sh 30
