#!/usr/bin/env bash
# What an install tells its user is true of that install: each manual page (English and the
# others) names the data folder and the documents of the prefix installed to (and no other
# prefix's), the documents it names are there, and nothing shipped names a made-up home page or
# mail address.
# Usage: shipped_docs_check.sh FILES PREFIX (FILES: where the install under PREFIX is on disk)
set -euo pipefail
files=$1 prefix=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
pages=("$files"/share/man/man1/tarvelin.1.gz "$files"/share/man/*/man1/tarvelin.1.gz)
for gz in "${pages[@]}"; do
  [ -f "$gz" ] || fail "no manual page $gz"
  name=${gz#"$files/share/man/"}
  page=$(zcat "$gz" | sed 's/\\f[BIRP]//g')
  grep -qF "$prefix/share/tarvelin" <<<"$page" ||
    fail "$name does not name $prefix/share/tarvelin: $(grep -n 'share/tarvelin' <<<"$page")"
  grep -qF "$prefix/share/doc/tarvelin/" <<<"$page" || fail "$name does not point to $prefix/share/doc/tarvelin/"
  others=$(grep -E '(^|[ /])(usr|opt)/' <<<"$page" | grep -vF "$prefix/share/" || true)
  [ -z "$others" ] || fail "$name names another prefix: $others"
  # The documents the page names (README.md, headless.md ...), each shipped.
  named=$(grep -oE '[A-Za-z_-]+\.md' <<<"$page" | sort -u)
  [ -n "$named" ] || fail "$name names no document"
  for doc in $named; do
    [ -s "$files/share/doc/tarvelin/$doc" ] || fail "$name names $doc, which is not shipped"
  done
  ! grep -qE 'example\.(org|com|net)|<[^>@ ]+@[^> ]+>' <<<"$page" || fail "$name names a made-up address"
  echo "ok: $name names $prefix/share/tarvelin and the shipped $(echo $named) in $prefix/share/doc/tarvelin/"
done
made_up=$(grep -rlE 'example\.(org|com|net)|<[^>@ ]+@[^> ]+>' "$files/share/metainfo" "$files/share/doc/tarvelin" \
  "$files/share/applications" <(zcat "$files/share/doc/tarvelin/changelog.gz") || true)
[ -z "$made_up" ] || fail "a home page or mail address the project does not have is shipped in: $made_up"
