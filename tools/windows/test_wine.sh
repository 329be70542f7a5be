#!/usr/bin/env bash
# Tests Tarvelin.exe under Wine: the same headless scripts run by the Linux build (build/) and by
# the Windows build (build-windows/) must give the same exit status, transcript, snapshot texts,
# snapshot pixels and UserInfo.dat bytes; a UserInfo.dat made as the Windows program makes it
# (code page 949, CR LF between 37-byte lines) is loaded, changed, trimmed and saved byte-exact.
# Builds what is missing first. Prints one line per case and a closing count.
set -euo pipefail
cd "$(dirname "$0")/../.."
root="$PWD"
tools/install_missing_packages.sh wine wine64 python3 >&2
[ -x build/app/tarvelin ] || tools/build.sh
tools/windows/build.sh tarvelin >&2
linux_exe="$root/build/app/tarvelin"
windows_exe="$root/build-windows/app/Tarvelin.exe"

work="$(mktemp -d "${TMPDIR:-/tmp}/tarvelin-wine.XXXXXX")"
export WINEPREFIX="$work/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" SDL_AUDIODRIVER=dummy
# One wine server for every run: each program then starts in a fraction of a second.
cleanup() { wineserver -k 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
wineboot -i >/dev/null 2>&1
wineserver -p

passed=0
failed=0
fail() { echo "FAIL $case_name: $*"; failed=$((failed + 1)); case_ok=0; }

# A folder with the shipped data files, and UserInfo.dat when the case brings one.
prepare() {
  mkdir -p "$1"
  cp assets/data/* "$1/"
  [ -z "${fixture:-}" ] || printf '%b' "$fixture" > "$1/UserInfo.dat"
  printf '%s\n' "$script" > "$1/script.txt"
}

# Runs the case's script on both builds and compares everything they leave.
run_case() {
  case_name="$1"
  case_ok=1
  local linux="$work/$case_name/linux" windows="$work/$case_name/windows" status
  prepare "$linux"
  prepare "$windows"
  status=0; (cd "$linux" && "$linux_exe" --headless script.txt > transcript 2> errors) || status=$?
  echo "$status" > "$linux/status"
  status=0; (cd "$windows" && wine "$windows_exe" --headless script.txt > transcript 2> errors) || status=$?
  echo "$status" > "$windows/status"
  for f in status transcript; do
    cmp -s "$linux/$f" "$windows/$f" || fail "$f differs: $(diff "$linux/$f" "$windows/$f" | head -5 | tr '\n' ' ')"
  done
  for txt in "$linux"/*.txt; do
    local name; name="$(basename "$txt" .txt)"
    [ "$name" = script ] && continue
    cmp -s "$txt" "$windows/$name.txt" || fail "$name.txt differs"
    [ "$(python3 tests/windows/png_pixels.py "$linux/$name.png")" = \
      "$(python3 tests/windows/png_pixels.py "$windows/$name.png" 2>&1)" ] || fail "$name.png pixels differ"
  done
  if [ -e "$linux/UserInfo.dat" ] || [ -e "$windows/UserInfo.dat" ]; then
    cmp -s "$linux/UserInfo.dat" "$windows/UserInfo.dat" || fail "UserInfo.dat differs"
  fi
  if [ -n "${expected:-}" ]; then
    printf '%b' "$expected" > "$work/$case_name/expected"
    cmp -s "$work/$case_name/expected" "$windows/UserInfo.dat" || fail "UserInfo.dat is not the expected bytes"
  fi
  [ "$(cat "$windows/status")" = "${want_status:-0}" ] || fail "status $(cat "$windows/status"), not ${want_status:-0}"
  if ((case_ok)); then
    echo "ok   $case_name"
    passed=$((passed + 1))
  else
    sed 's/^/     /' "$windows/errors" | head -5
  fi
  fixture="" expected="" want_status=""
}

clock="clock 2024-05-01 09:30:00"

script="$clock
snap menu
move 10 5
snap hover
click 45 24"
want_status=1
run_case menu_hover_and_exit

script="$clock
click 10 5
line 1
line Y
line 2024 02 29
line 1999
line 여자
line 석사
line 955
line 870
line 111
snap added
line 2"
run_case spec_input_typed_record

# Three records as the Windows program writes them: code page 949 (남자 B3B2 C0DA, 여 BFA9,
# 학사 C7D0 BBE7, 석사 BCAE BBE7), each line 37 bytes, CR LF between, none after the last.
line1='2019 03 02 1993 \xb3\xb2\xc0\xda \xc7\xd0\xbb\xe7 850 700  95'
line2='2020 07 15 1993 \xb3\xb2\xc0\xda \xbc\xae\xbb\xe7 905 780 101'
line3='2021 11 30 1996   \xbf\xa9 \xc7\xd0\xbb\xe7 955 850 110'
line3_changed='2021 11 30 1996   \xbf\xa9 \xc7\xd0\xbb\xe7 960 850 110'
fixture="$line1\r\n$line2\r\n$line3"
expected="$line2\r\n$line3_changed"
# Record 1 is the newest (line 3): its TOEIC becomes 960; then record 3 (line 1) is deleted.
script="$clock
click 10 14
snap loaded
line 1
line Y
line 1
line 5
line 960
line 2
line Y
line 3
snap saved
line 3"
run_case windows_userinfo_modify_delete

fixture="$line1\r\n$line2\r\n$line3"
script="$clock
click 78 14
line 1
snap chart_toeic"
run_case score_chart

script="$clock
press 78 5
snap company
click 19 6"
run_case company_search

echo "$passed passed, $failed failed"
((failed == 0))
