#!/usr/bin/env bash
# Fuzzes one target, or every target in turn, for SECONDS each (default 30):
#   tools/fuzz.sh TARGET|all [SECONDS]
# TARGET is spec_table (UserInfo.dat), exchange_csv (imported CSV and JSON), input_parser
# (terminal input), script (headless scripts) or help_texts (menuinfo.dat). Builds the libFuzzer
# targets with clang, address and undefined-behaviour sanitizers in build-fuzz/ and runs each from
# its seed files and its corpus.
# Fails on any crash, hang (5 s for one input) or broken property of the target.
set -euo pipefail
targets=(spec_table exchange_csv input_parser script help_texts)
which=${1:?usage: tools/fuzz.sh TARGET|all [SECONDS], TARGET one of: ${targets[*]}}
seconds=${2:-30}
[ "$which" = all ] || targets=("$which")
top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/build-fuzz
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVELIN_FUZZ=ON ${TARVELIN_WARNINGS_AS_ERRORS:+-DCMAKE_COMPILE_WARNING_AS_ERROR="$TARVELIN_WARNINGS_AS_ERRORS"} >/dev/null
cmake --build "$build" --target "${targets[@]/%/_fuzz}"
cd "$build"
for target in "${targets[@]}"; do
  corpus=$build/${target}_corpus
  mkdir -p "$corpus"
  echo "fuzzing $target for $seconds s"
  "$build/fuzz/${target}_fuzz" -max_total_time="$seconds" -timeout=5 -max_len=4096 -print_final_stats=1 \
    "$corpus" "$top/fuzz/${target}_seeds"
done
