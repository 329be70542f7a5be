#!/usr/bin/env bash
# Fuzzes the UserInfo.dat reader for SECONDS (default 30): builds the libFuzzer target with clang,
# address and undefined-behaviour sanitizers in build-fuzz/, and runs it from the seed files.
# Fails on any crash, hang (5 s for one input), write outside the table or broken round trip.
set -euo pipefail
seconds=${1:-30}
top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/build-fuzz
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVELIN_FUZZ=ON >/dev/null
cmake --build "$build" --target spec_table_fuzz
corpus=$build/spec_table_corpus
mkdir -p "$corpus"
cd "$build"
"$build/fuzz/spec_table_fuzz" -max_total_time="$seconds" -timeout=5 -max_len=4096 -print_final_stats=1 \
  "$corpus" "$top/fuzz/spec_table_seeds"
