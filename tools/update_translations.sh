#!/usr/bin/env bash
# Brings po/ko.po up to date with the program's messages (tools/extract_messages.sh): a new
# message comes in with an empty msgstr, a changed one keeps its old Korean marked fuzzy, and one
# the source no longer has is removed. Translate the empty and fuzzy entries afterwards (and take
# off the fuzzy marks); the test KoreanCatalog.* names any that are left.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/common.sh
install_missing gettext
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
tools/extract_messages.sh "$work/tarvelin.pot"
msgmerge --quiet --no-wrap --add-location=file --sort-by-file --previous \
  -o "$work/merged.po" po/ko.po "$work/tarvelin.pot"
msgattrib --no-obsolete --no-wrap -o po/ko.po "$work/merged.po"
msgfmt --check --statistics -o /dev/null po/ko.po
