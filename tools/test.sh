#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/build.sh
ctest --test-dir build --output-on-failure -j"$(nproc)"
# Each reader under the fuzzer for a bounded time (tools/fuzz.sh TARGET SECONDS runs one longer).
tools/fuzz.sh all 24
# A minute of random use, three copies on one folder (the README has the hour-long run).
build/bench/headless_stress --seconds 60 --copies 3
