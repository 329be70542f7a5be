#!/usr/bin/env bash
# Checks that the code map in docs/architecture.md names every source file of the tree (tests'
# *_test.cpp and the folders' CMakeLists.txt aside: tests mirror the tree) and names no file that
# is gone. Files not yet committed count too. Exits 77 (skipped) outside a git checkout.
set -euo pipefail
cd "$(dirname "$0")/.."
map=docs/architecture.md
# The checkout may belong to another user (a test run as someone else): reading it is harmless.
git() { command git -c safe.directory="$PWD" "$@"; }
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "check_code_map: not a git checkout, nothing to list the files from" >&2
  exit 77
fi
# Under a heading "### `folder/`", every bullet starts with the file names it describes, each in
# backticks, relative to that folder, before the first colon.
named=$(awk '
  /^## / { inmap = ($0 ~ /^## Code map/) ; next }
  !inmap { next }
  /^### / { folder = $0; gsub(/^### `|`$/, "", folder); if (folder == ".") folder = ""; next }
  /^- `/ {
    names = $0; sub(/`: .*/, "`", names)
    n = split(names, parts, "`")
    for (i = 2; i <= n; i += 2) print folder parts[i]
  }' "$map" | sort -u)
sources=$(git ls-files --cached --others --exclude-standard |
  grep -E '\.(cpp|h|c|S\.in|in|js|py|sh|cmake|html|css|nsh|desktop|manifest)$|^\.ci/run$' |
  grep -vE '_test\.cpp$|(^|/)CMakeLists\.txt$' | while read -r f; do [ -e "$f" ] && echo "$f"; done | sort -u)
missing=$(comm -23 <(echo "$sources") <(echo "$named"))
gone=$(echo "$named" | while read -r f; do [ -n "$f" ] && [ ! -e "$f" ] && echo "$f"; done || true)
status=0
if [ -n "$missing" ]; then
  echo "check_code_map: not in the code map of $map (add a line under its folder):" >&2
  sed 's/^/  /' <<<"$missing" >&2
  status=1
fi
if [ -n "$gone" ]; then
  echo "check_code_map: named in the code map of $map but not in the tree:" >&2
  sed 's/^/  /' <<<"$gone" >&2
  status=1
fi
[ "$status" -eq 0 ] && echo "check_code_map: $(wc -l <<<"$sources") source files, all in the map"
exit "$status"
