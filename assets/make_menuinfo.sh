#!/usr/bin/env bash
# Makes data/menuinfo.dat, the main menu's nine help texts, from menuinfo.txt (UTF-8, one pair
# of lines per button in slot order: a title line, which the menu skips, then the help text).
# The file is code page 949 with CR LF line ends. The menu prints a help text 42 bytes to a row,
# so each text is wrapped here at word boundaries and padded with blanks to whole rows; that
# also covers the hint beneath the first row. A text may fill at most five rows (210 bytes with
# its line break).
set -euo pipefail
cd "$(dirname "$0")"

row_bytes=42
max_bytes=210
cp949_length() { printf '%s' "$1" | iconv -f UTF-8 -t CP949 | wc -c; }

wrap() {
  local text=$1 out="" row="" row_len=0 word len
  for word in $text; do
    len=$(cp949_length "$word")
    if ((row_len > 0 && row_len + 1 + len > row_bytes)); then
      out+=$(printf "%s%*s" "$row" $((row_bytes - row_len)) "")
      row=$word
      row_len=$len
    elif ((row_len > 0)); then
      row+=" $word"
      row_len=$((row_len + 1 + len))
    else
      row=$word
      row_len=$len
    fi
  done
  printf '%s' "$out$row"
}

output=$(mktemp)
trap 'rm -f "$output"' EXIT
lines=0
while IFS= read -r title && IFS= read -r help; do
  wrapped=$(wrap "$help")
  bytes=$(($(cp949_length "$wrapped") + 1))  # with its line break
  if ((bytes > max_bytes)); then
    echo "menuinfo.txt: the help text after $title takes $bytes bytes, more than $max_bytes" >&2
    exit 1
  fi
  printf '%s\r\n%s\r\n' "$title" "$wrapped" | iconv -f UTF-8 -t CP949 >> "$output"
  printf '%-12s %3d bytes\n' "$title" "$bytes"
  lines=$((lines + 2))
done < menuinfo.txt
((lines == 18)) || { echo "menuinfo.txt: $lines lines, the menu expects 18" >&2; exit 1; }
mkdir -p data
mv "$output" data/menuinfo.dat
