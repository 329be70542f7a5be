#!/usr/bin/env bash
# What an install tells its user is true of that install: the manual page names the data folder
# and the documents of the prefix installed to (and no other prefix's), the documents it names are
# there, and nothing shipped names a made-up home page or mail address.
# Usage: shipped_docs_check.sh FILES PREFIX (FILES: where the install under PREFIX is on disk)
set -euo pipefail
files=$1 prefix=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
page=$(zcat "$files/share/man/man1/tarvelin.1.gz")
grep -qxF ".IR $prefix/share/tarvelin" <<<"$page" ||
  fail "the manual page does not name $prefix/share/tarvelin: $(grep -n 'share/tarvelin' <<<"$page")"
grep -qF ".IR $prefix/share/doc/tarvelin/ " <<<"$page" ||
  fail "the manual page does not point to $prefix/share/doc/tarvelin/"
others=$(grep -E '(^|[ /])(usr|opt)/' <<<"$page" | grep -vF "$prefix/share/" || true)
[ -z "$others" ] || fail "the manual page names another prefix: $others"
# The documents the manual page names (.I NAME.md, .IR NAME.md .), each shipped.
named=$(sed -n 's/^\.IR\? \([A-Za-z_-]*\.md\).*/\1/p' <<<"$page" | sort -u)
[ -n "$named" ] || fail "the manual page names no document"
for doc in $named; do
  [ -s "$files/share/doc/tarvelin/$doc" ] || fail "the manual page names $doc, which is not shipped"
done
made_up=$(grep -rlE 'example\.(org|com|net)|<[^>@ ]+@[^> ]+>' "$files/share/metainfo" "$files/share/doc/tarvelin" \
  "$files/share/applications" <(printf '%s\n' "$page") <(zcat "$files/share/doc/tarvelin/changelog.gz") || true)
[ -z "$made_up" ] || fail "a home page or mail address the project does not have is shipped in: $made_up"
echo "ok: the manual page names $prefix/share/tarvelin and the shipped $(echo $named) in $prefix/share/doc/tarvelin/"
