#!/usr/bin/env bash
# Checks that every relative link in README.md, CONTRIBUTING.md and docs/*.md leads to a file of
# the tree and, where it names one (#anchor), to a heading of that file.
set -euo pipefail
cd "$(dirname "$0")/.."
# A heading's anchor as Markdown renderers make it: lower case, punctuation dropped, blanks as '-'.
anchors() {
  sed -n 's/^#\{1,6\} //p' "$1" | tr '[:upper:]' '[:lower:]' | sed 's/[^[:alnum:] _-]//g; s/ /-/g'
}
status=0
count=0
for doc in README.md CONTRIBUTING.md docs/*.md; do
  [ -e "$doc" ] || continue
  while read -r link; do
    case "$link" in *://* | mailto:*) continue ;; esac
    count=$((count + 1))
    path=${link%%#*}
    anchor=${link#"$path"}
    anchor=${anchor#\#}
    if [ -n "$path" ]; then target=$(dirname "$doc")/$path; else target=$doc; fi
    if [ ! -e "$target" ]; then
      echo "check_doc_links: $doc links to $link, which is not in the tree" >&2
      status=1
    elif [ -n "$anchor" ] && ! anchors "$target" | grep -qxF -- "$anchor"; then
      echo "check_doc_links: $doc links to $link, and $path has no such heading" >&2
      status=1
    fi
  done < <(grep -o '\]([^)]*)' "$doc" | sed 's/^](//; s/)$//')
done
[ "$status" -eq 0 ] && echo "check_doc_links: $count links, every one leads somewhere"
exit "$status"
