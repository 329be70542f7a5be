#!/usr/bin/env bash
# Makes the pictures of the documents from the program itself, headless, so that they show what
# the program shows now: docs/main_menu.png (the README's), docs/spec_table_empty.png,
# docs/spec_table_14.png, docs/chart_toeic.png and docs/company_search.png. Builds the program
# first (tools/build.sh --target tarvelin); TARVELIN=PATH uses that program instead.
# With --check it writes nothing into docs/: it fails, naming them, when the pictures there are not
# what the program shows now (the test DocPicturesCurrent).
# The terminal's pictures (docs/terminal_*.png) are screenshots of a terminal and are not made here.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
check=false
[ "${1-}" = --check ] && check=true
if [ -z "${TARVELIN-}" ]; then
  tools/build.sh --target tarvelin >&2
  TARVELIN=$root/build/app/tarvelin
fi
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tarvelin-pictures.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# Runs the headless script on standard input in a folder of its own that holds the data files and
# the records of the CSV file $2 (none when empty), and keeps its snapshot NAME.png as docs/$1.png.
picture() {
  local name=$1 records=$2 folder=$scratch/$1
  mkdir "$folder"
  cp assets/data/* "$folder/"
  if [ -n "$records" ]; then
    printf '%s\n' "$records" >"$folder/records.csv"
    "$TARVELIN" --import "$folder/records.csv" --records-dir "$folder" >/dev/null
  fi
  cat >"$folder/script.txt"
  (cd "$folder" && "$TARVELIN" --headless script.txt >transcript.txt) || {
    echo "make_doc_pictures: the headless run for $name failed:" >&2
    cat "$folder/transcript.txt" >&2
    exit 1
  }
  if [ ! -s "$folder/$name.png" ]; then
    echo "make_doc_pictures: the run for $name took no snapshot $name" >&2
    exit 1
  fi
  if ! $check; then
    cp "$folder/$name.png" "docs/$name.png"
    echo "docs/$name.png"
  elif ! cmp -s "$folder/$name.png" "docs/$name.png"; then
    stale+=("docs/$name.png")
  fi
}
stale=()

header='date,birth year,gender,education,TOEIC,TEPS,TOEFL iBT'

# The menu with the pointer on 스펙입력 (spec input), its help text in the box.
picture main_menu '' <<'SCRIPT'
clock 2025-03-14 09:30:00
move 10 5
snap main_menu
SCRIPT

# 스펙입력 (spec input) with no records yet, and with the 14 the table holds.
picture spec_table_empty '' <<'SCRIPT'
clock 2025-03-14 09:30:00
click 10 5
snap spec_table_empty
SCRIPT

fourteen=$header
for day in $(seq 1 14); do
  fourteen+=$'\n'"$(printf '2000 01 %02d,%d,남자,학사,%d,%d,%d' "$day" $((1980 + day)) \
    $((700 + day)) $((600 + day)) $((90 + day)))"
done
picture spec_table_14 "$fourteen" <<'SCRIPT'
clock 2025-03-14 09:30:00
click 10 5
snap spec_table_14
SCRIPT

# 스펙비교 (spec comparison): the TOEIC chart of five scores, grown to its end, with its advice.
picture chart_toeic "$header
2024 01 13,1995,여자,학사,620,500,80
2024 03 16,1995,여자,학사,685,520,85
2024 05 18,1995,여자,학사,660,540,88
2024 07 20,1995,여자,학사,745,560,92
2024 09 21,1995,여자,학사,810,600,98" <<'SCRIPT'
clock 2025-03-14 09:30:00
click 78 14
line 1
snap chart_toeic
SCRIPT

# 회사검색 (company search) on its 130 x 50 console.
picture company_search '' <<'SCRIPT'
clock 2025-03-14 09:30:00
click 78 5
snap company_search
SCRIPT

if [ "${#stale[@]}" -gt 0 ]; then
  echo "make_doc_pictures: not what the program shows now (tools/make_doc_pictures.sh makes them):" >&2
  printf '  %s\n' "${stale[@]}" >&2
  exit 1
fi
$check && echo "make_doc_pictures: the documents' pictures are what the program shows"
exit 0
