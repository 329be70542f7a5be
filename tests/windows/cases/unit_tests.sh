#!/usr/bin/env bash
# The unit tests that apply on Windows (every test but the `_posix` ones: tests/CMakeLists.txt).
# The decimal parser's test against the C library is left out: msvcrt's atof predates C99 and
# reads "0x1" as 0, where ours reads it as 1, as glibc's and Windows' newer C runtime do. A full disk is a file-size limit for
# the files' tests (named to them), with the signal that would end the program at the limit
# ignored, so that the write fails instead. Prints how many ran.
. "$(dirname "$0")/case.sh"
mkdir -p "$folder"
file_limit_kib=8192
if (cd "$folder" && ulimit -f "$file_limit_kib" && trap '' XFSZ &&
    TARVELIN_TEST_FILE_LIMIT=$((file_limit_kib * 1024)) wine "$root/build-windows/tests/tarvelin_tests.exe" \
      --gtest_filter=-DecimalNumber.ParsingMatchesTheCLibrary > unit.log 2>&1); then
  grep -o '[0-9]* tests\? from [0-9]* test suites\? ran' "$folder/unit.log"
else
  # One line for each failed test: its name, where it failed and the first line that says why.
  failures="$(tr -d '\r' < "$folder/unit.log" | sed "s|$root/||" |
    awk '/: Failure$/ { where = $0; sub(/: Failure$/, "", where); getline why; next }
         /^\[  FAILED  \] [^ ]+ \(/ { print $4 ": " where ": " why; where = why = "" }' | head -10)"
  fail "${failures:-the unit tests ended without a result: $(tail -3 "$folder/unit.log" | tr '\n' ' ')}"
fi
finish
