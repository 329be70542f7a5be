#!/usr/bin/env bash
# Lets `apt-get source` fetch Debian's source packages: adds a deb-src entry beside every configured
# binary source (deb822 .sources files), once, as root or through sudo, and updates the lists.
set -euo pipefail
. "$(dirname "$0")/common.sh"
list=/etc/apt/sources.list.d/tarvelin-deb-src.sources
[ -f "$list" ] && exit 0
text=""
for f in /etc/apt/sources.list.d/*.sources; do
  [ "$f" = "$list" ] || text+="$(awk 'BEGIN { RS = ""; ORS = "\n\n" }
                                      /Types:[^\n]*deb-src/ { next }
                                      { sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f")"$'\n\n'
done
printf '%s' "$text" | as_root tee "$list" >/dev/null
as_root apt-get update -qq
