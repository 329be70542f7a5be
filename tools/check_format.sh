#!/usr/bin/env bash
# Checks that every C++ file under version control is laid out as .clang-format says, and names
# those that are not. tools/check_format.sh --fix lays them out.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/common.sh
install_missing "${format_packages[@]}"
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1-}" = --fix ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
if ! report=$(clang-format --dry-run -Werror "${files[@]}" 2>&1); then
  echo "check_format: not laid out as .clang-format says (tools/check_format.sh --fix lays them out):" >&2
  grep -oE '^[^:]+:[0-9]+:[0-9]+: error' <<<"$report" | cut -d: -f1 | sort -u | sed 's/^/  /' >&2
  exit 1
fi
echo "check_format: ${#files[@]} files laid out as .clang-format says"
