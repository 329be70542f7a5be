#!/usr/bin/env bash
# Tests Tarvelin.exe under Wine: the same headless scripts run by the Linux build (build/) and by
# the Windows build (build-windows/) must give the same exit status, transcript, snapshot texts,
# snapshot pixels and UserInfo.dat bytes; a UserInfo.dat made as the Windows program makes it
# (code page 949, CR LF between 37-byte lines) is loaded, changed, trimmed and saved byte-exact.
# Builds what is missing first. Prints one line per case and a closing count.
set -euo pipefail
cd "$(dirname "$0")/../.."
root="$PWD"
. tools/common.sh
install_missing "${wine_test_packages[@]}" >&2
[ -x build/app/tarvelin ] || tools/build.sh
tools/windows/build.sh tarvelin tarvelin_tests window_texts >&2
linux_exe="$root/build/app/tarvelin"
windows_exe="$root/build-windows/app/Tarvelin.exe"

work="$(mktemp -d "${TMPDIR:-/tmp}/tarvelin-wine.XXXXXX")"
export WINEPREFIX="$work/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=" SDL_AUDIODRIVER=dummy
# One wine server for every run: each program then starts in a fraction of a second.
cleanup() { wineserver -k 2>/dev/null || true; [ -n "${TARVELIN_WINE_KEEP:-}" ] || rm -rf "$work"; }
trap cleanup EXIT
# An X server of our own for the window tests, there before Wine starts: Wine's desktop process,
# which the first program starts, keeps the display it found for every later window.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
xvfb_large=""
trap 'cleanup; kill $xvfb $xvfb_large 2>/dev/null || true' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
mkdir -p "$WINEPREFIX"
wineserver -p
wineboot -i >/dev/null 2>&1

passed=0
failed=0
fail() { echo "FAIL $case_name: $*"; failed=$((failed + 1)); case_ok=0; }
# Compiles the named locales (ko_KR.UTF-8 ...) once, into a folder of the run's own, and prints the
# folder for LOCPATH: Wine takes its language and code page from the locale it starts in.
locale_path() {
  local folder="$work/locale" name
  for name in "$@"; do
    [ -e "$folder/$name/LC_CTYPE" ] || { mkdir -p "$folder" && localedef -i "${name%%.*}" -f UTF-8 "$folder/$name" >/dev/null 2>&1; } ||
      [ -e "$folder/$name/LC_CTYPE" ]
  done
  echo "$folder"
}

# The unit tests that apply on Windows (tests/windows/CMakeLists.txt), as one case. The score
# parser's test against the C library is left out: msvcrt's atof predates C99 and reads "0x1" as 0,
# where ours reads it as 1, as glibc's and Windows' newer C runtime do. A full disk is a file-size
# limit for the files' tests (named to them), with the signal that would end the program at the
# limit ignored, so that the write fails instead.
case_name=unit_tests case_ok=1
file_limit_kib=8192
if (cd "$work" && ulimit -f "$file_limit_kib" && trap '' XFSZ &&
    TARVELIN_TEST_FILE_LIMIT=$((file_limit_kib * 1024)) wine "$root/build-windows/tests/windows/tarvelin_tests.exe" \
      --gtest_filter=-ScoreBars.ParsingMatchesTheCLibrary > unit.log 2>&1); then
  echo "ok   $case_name ($(grep -o '[0-9]* tests\? from [0-9]* test suites\? ran' "$work/unit.log"))"
  passed=$((passed + 1))
else
  fail "$(grep -E '^\[  FAILED  \]|Failure' "$work/unit.log" | head -10 | tr '\n' ' ')"
fi

# Tarvelin.exe loads at a random address anywhere in 64-bit space and keeps its data from running
# as code: the PE header says so (ASLR with high entropy, DEP).
case_name=pe_hardening case_ok=1
characteristics="$(x86_64-w64-mingw32-objdump -p "$windows_exe" | sed -n '/^DllCharacteristics/,/^[A-Z]/p')"
for flag in HIGH_ENTROPY_VA DYNAMIC_BASE NX_COMPAT; do
  grep -qw "$flag" <<<"$characteristics" || fail "no $flag in the PE header's DllCharacteristics"
done
x86_64-w64-mingw32-objdump -h "$windows_exe" | grep -qw .reloc || fail "no .reloc section to move the program with"
if ((case_ok)); then echo "ok   $case_name"; passed=$((passed + 1)); fi

# A folder with the shipped data files, and UserInfo.dat when the case brings one.
prepare() {
  mkdir -p "$1"
  cp assets/data/* "$1/"
  [ -z "${fixture:-}" ] || printf '%b' "$fixture" > "$1/UserInfo.dat"
  if [ -n "${linked:-}" ]; then  # UserInfo.dat as a link into a folder of its own
    mkdir -p "$1/kept"
    mv "$1/UserInfo.dat" "$1/kept/UserInfo.dat"
    ln -s kept/UserInfo.dat "$1/UserInfo.dat"
  fi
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
  if [ -n "${linked:-}" ]; then
    [ -L "$linux/UserInfo.dat" ] || fail "the Linux build replaced the link to UserInfo.dat"
    [ -L "$windows/UserInfo.dat" ] || fail "the Windows build replaced the link to UserInfo.dat"
  fi
  if ((case_ok)); then
    echo "ok   $case_name"
    passed=$((passed + 1))
  else
    sed 's/^/     /' "$windows/errors" | head -5
  fi
  fixture="" expected="" want_status="" linked=""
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

# The same with UserInfo.dat a link into another folder: it stays a link, and its target changes.
fixture="$line1\r\n$line2\r\n$line3"
expected="$line2\r\n$line3_changed"
linked=1
run_case windows_userinfo_behind_a_link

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

# ---- The installer: silent install, the installed program headless, silent uninstall -----------
case_name=installer case_ok=1
setup="$(tools/windows/package.sh 2>"$work/package.log" | grep -- '-setup.exe$' || true)"
user_folder="$WINEPREFIX/drive_c/users/$(whoami)"
records="$user_folder/AppData/Roaming/Tarvelin"
installed="$user_folder/AppData/Local/Programs/Tarvelin"
# The Start-menu entry, named so that a Korean user finds it by either name.
shortcut="$user_folder/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/타벨린 (Tarvelin).lnk"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarvelin'
if [ -z "$setup" ]; then
  fail "no installer: $(tail -3 "$work/package.log" | tr '\n' ' ')"
else
  mkdir -p "$records"
  printf '%b' "$line1\r\n$line2" > "$records/UserInfo.dat"
  wine "$root/$setup" /S || fail "the installer failed"
  [ -x "$installed/Tarvelin.exe" ] || fail "no Tarvelin.exe in $installed"
  [ -f "$shortcut" ] || fail "no Start-menu shortcut named $(basename "$shortcut")"
  wine reg query "$uninstall_key" /v UninstallString >/dev/null 2>&1 || fail "not listed with the apps"
  # Listed as 타벨린 (Tarvelin) (the key exported as a .reg file, in UTF-16).
  (cd "$work" && wine reg export "$uninstall_key" uninstall.reg /y >/dev/null 2>&1)
  grep -qxF '"DisplayName"="타벨린 (Tarvelin)"' <(iconv -f UTF-16 -t UTF-8 "$work/uninstall.reg" | tr -d '\r') ||
    fail "not listed as 타벨린 (Tarvelin): $(iconv -f UTF-16 -t UTF-8 "$work/uninstall.reg" | grep DisplayName)"
  # The installed program finds its data files beside it, from a folder without them.
  mkdir -p "$work/installed_run"
  printf 'snap menu\n' > "$work/installed_run/script.txt"
  status=0
  (cd "$work/installed_run" && wine "$installed/Tarvelin.exe" --headless script.txt > transcript 2> errors) || status=$?
  [ "$status" = 0 ] || fail "the installed program ended with $status: $(head -3 "$work/installed_run/errors")"
  grep -q '^snap menu at' "$work/installed_run/transcript" || fail "the installed program took no snapshot"
  [ ! -s "$work/installed_run/errors" ] || fail "complaints: $(head -3 "$work/installed_run/errors")"
  # The uninstaller runs a copy of itself and returns at once: wait for the folder to go.
  wine "$installed/Uninstall.exe" /S || fail "the uninstaller failed"
  for _ in $(seq 300); do [ -e "$installed" ] || break; sleep 0.1; done
  [ ! -e "$installed" ] || fail "the program's folder is still there: $(ls "$installed" | tr '\n' ' ')"
  ! wine reg query "$uninstall_key" >/dev/null 2>&1 || fail "still listed with the apps"
  [ ! -e "$shortcut" ] || fail "the Start-menu shortcut is still there"
  [ "$(od -An -tx1 "$records/UserInfo.dat")" = "$(printf '%b' "$line1\r\n$line2" | od -An -tx1)" ] ||
    fail "the user's records did not stay as they were"
fi
if ((case_ok)); then echo "ok   $case_name"; passed=$((passed + 1)); fi

# The installer speaks Korean on a Korean system and English on any other (German here, which it
# does not speak), and names the program in the system's language: its first page's texts (read
# by window_texts.exe) in Korean, US English and German locales. Escape then cancels it.
case_name=installer_languages case_ok=1
if [ -z "$setup" ]; then
  fail "no installer"
else
  while IFS='|' read -r locale caption title cancel; do
    locales="$(locale_path "$locale")"
    LANG="$locale" LOCPATH="$locales" wine "$root/$setup" &
    setup_pid=$!
    # (Into a file: the wine server may hold a program's output open after it ends.)
    LANG="$locale" LOCPATH="$locales" wine "$root/build-windows/tests/windows/window_texts.exe" Tarvelin > "$work/texts" 2>&1 </dev/null || true
    texts="$(cat "$work/texts")"
    for line in "$caption" "$title" "$cancel"; do
      grep -qxF "$line" <<<"$texts" || fail "$locale: no \"$line\" in: $(tr '\n' '|' <<<"$texts")"
    done
    xdotool search --sync --onlyvisible --limit 1 --name Tarvelin key --window %1 Escape >/dev/null 2>&1 || true
    for _ in $(seq 200); do kill -0 "$setup_pid" 2>/dev/null || break; sleep 0.1; done
    ! kill "$setup_pid" 2>/dev/null || fail "$locale: Escape did not close the installer"
    wait "$setup_pid" 2>/dev/null || true
  done <<'PAGES'
ko_KR.UTF-8|타벨린 (Tarvelin) 설치|타벨린 (Tarvelin) 설치를 시작합니다.|취소
en_US.UTF-8|Tarvelin Setup|Welcome to Tarvelin Setup|Cancel
de_DE.UTF-8|Tarvelin Setup|Welcome to Tarvelin Setup|Cancel
PAGES
fi
if ((case_ok)); then echo "ok   $case_name"; passed=$((passed + 1)); fi

# ---- The window under Xvfb, driven by xdotool as a user would ----------------------------------
# (The X server started first, above.) The program writes its window's pixels to window.png whenever it begins to wait for input and
# traces its waits and mouse records; a pointer move to a marker cell of the bottom row, once
# traced and followed by a wait, shows that everything sent before it has been taken.

window_id() {
  local id=""
  for _ in $(seq 400); do
    id="$(xdotool search --limit 1 --name '^Tarvelin v1.0$' 2>/dev/null || true)"
    [ -n "$id" ] && break
    sleep 0.05
  done
  echo "$id"
}
marker=0
seen=(0 0)
scale=1  # window pixels per console pixel
idle() {
  marker=$((1 - marker))
  xdotool mousemove --window "$(window_id)" $(((marker * 8 + 4) * scale)) $(((29 * 16 + 8) * scale))
  for _ in $(seq 600); do
    local state
    state="$(awk -v line="mouse $marker 29" '{ event = $0; sub(/^[^ ]* /, "", event) }
      event == line { n++; after = 0 } event == "wait" { after = 1 } END { print n + 0, after + 0 }' \
      "$folder/trace.txt" 2>/dev/null || echo "0 0")"
    if [ "${state#* }" = 1 ] && [ "${state% *}" -gt "${seen[$marker]}" ]; then
      seen[$marker]="${state% *}"
      return 0
    fi
    sleep 0.05
  done
  return 1
}
# A click at the middle of cell (x, y), once the program has seen the pointer there (a click sent
# with the move can reach Wine before the move does).
click_cell() {
  xdotool mousemove --window "$(window_id)" $((($1 * 8 + 4) * scale)) $((($2 * 16 + 8) * scale))
  for _ in $(seq 200); do
    [ "$(grep ' mouse ' "$folder/trace.txt" 2>/dev/null | tail -n1 | cut -d' ' -f2-)" = "mouse $1 $2" ] && break
    sleep 0.05
  done
  xdotool click 1
}
answer() { xdotool type --delay 20 "$1"; xdotool key Return; idle || fail "no wait after typing $1"; }
# The program in a folder of the case's own with the data files; "$1", when given, is a copy of
# the program made in that folder, which then finds its data files only there, and "$2" a data
# file left out.
start_window() {
  folder="$work/$case_name"
  mkdir -p "$folder"
  cp assets/data/* "$folder/"
  [ -z "${2:-}" ] || rm "$folder/$2"
  local exe="$windows_exe"
  if [ -n "${1:-}" ]; then
    cp "$windows_exe" "$folder/$1"
    exe="$folder/$1"
  fi
  marker=0 seen=(0 0)
  (cd "$folder" && TARVELIN_WINDOW_DUMP=window.png TARVELIN_WINDOW_TRACE=trace.txt \
     wine "$exe" --window > out 2> errors && echo 0 > status || echo $? > status) &
}
# The id of the top-level window named "$1", once there is one; empty after 20 s.
named_window() {
  local id=""
  for _ in $(seq 400); do
    id="$(xwininfo -int -name "$1" 2>/dev/null | sed -n 's/.*Window id: \([0-9]*\).*/\1/p')"
    [ -n "$id" ] && break
    sleep 0.05
  done
  echo "$id"
}
# The middle of a window on the screen, as "X Y".
window_centre() {
  xdotool getwindowgeometry --shell "$1" | awk -F= '{ v[$1] = $2 } END { print v["X"] + int(v["WIDTH"] / 2), v["Y"] + int(v["HEIGHT"] / 2) }'
}
wait_exit() {
  for _ in $(seq 400); do [ -s "$folder/status" ] && break; sleep 0.05; done
  cat "$folder/status" 2>/dev/null || echo none
}
window_result() {
  if ((case_ok)); then echo "ok   $case_name"; passed=$((passed + 1)); else sed 's/^/     /' "$folder/errors" | head -5; fi
}

# The menu after the splash looks as the headless snapshot does, the clock's row aside (the window
# shows the real time); a click on the exit button ends the program with status 1.
case_name=window_menu_and_exit case_ok=1
start_window
[ -n "$(window_id)" ] || fail "no window titled Tarvelin v1.0"
idle || fail "the menu never waited for input"
mkdir -p "$work/window_headless" && cp assets/data/* "$work/window_headless/"
printf 'snap menu\n' > "$work/window_headless/script.txt"
(cd "$work/window_headless" && "$linux_exe" --headless script.txt >/dev/null)
clock_cells=176,48,544,64
[ "$(python3 tests/windows/png_pixels.py "$folder/window.png" --ignore $clock_cells 2>&1)" = \
  "$(python3 tests/windows/png_pixels.py "$work/window_headless/menu.png" --ignore $clock_cells)" ] ||
  fail "the window's pixels differ from the headless snapshot"
click_cell 45 24
status="$(wait_exit)"
[ "$status" = 1 ] || fail "status $status after the exit button, not 1"
window_result

# Lines typed on the keyboard reach the spec input screen and land as one 37-byte record.
case_name=window_typed_record case_ok=1
start_window
idle || fail "the menu never waited for input"
click_cell 10 5
idle || fail "no wait after the spec input button"
for field in 1 y "2024 01 30" 1993 M BA 900 450 110 2; do answer "$field"; done
click_cell 45 24
status="$(wait_exit)"
[ "$status" = 1 ] || fail "status $status after the exit button, not 1"
[ "$(cat "$folder/UserInfo.dat" 2>/dev/null)" = "2024 01 30 1993    M   BA 900 450 110" ] ||
  fail "UserInfo.dat is not the typed record: $(od -c "$folder/UserInfo.dat" 2>&1 | head -3)"
window_result

# The window carries the program's emblem (the executable's icon) for the title bar and the
# taskbar; a failure's box is owned by the window and centred on it, and the window takes no
# input while it is up.
case_name=window_icon_and_box case_ok=1
xdotool mousemove 0 0  # off the window, which opens where the last case's did
start_window Tarvelin.exe keymove.wav
main="$(window_id)"
box="$(named_window Test)"
# Closes the box captioned Test with Enter, and waits until it has gone.
close_box() {
  xdotool key --window "$(named_window Test)" Return 2>/dev/null
  for _ in $(seq 200); do [ -z "$(xwininfo -name Test 2>/dev/null)" ] && return 0; sleep 0.05; done
  fail "Enter did not close the box"
}
# The pointer onto the exit button, which plays the missing sound: the box again.
point_at_exit() {
  xdotool mousemove --window "$main" $((45 * 8 + 4)) $((24 * 16 + 8))
  [ -n "$(named_window Test)" ] || fail "no box when pointing at the exit button"
}
if [ -z "$main" ] || [ -z "$box" ]; then
  fail "no window and box captioned Test (window '$main', box '$box')"
else
  icon="$(python3 tests/windows/window_icon.py "$main" assets/icons/32.png)"
  [ "$icon" = ok ] || fail "the window's icon is not the emblem: $icon"
  xprop -id "$box" WM_TRANSIENT_FOR | grep -q "$(printf '0x%x' "$main")$" || fail "the box is not owned by the window"
  read -r bx by < <(window_centre "$box")
  read -r mx my < <(window_centre "$main")
  ((bx - mx <= 1 && mx - bx <= 1 && by - my <= 1 && my - by <= 1)) ||
    fail "the box's middle ($bx, $by) is not the window's ($mx, $my)"
  close_box
  idle || fail "the menu never waited for input after the box"
  # A click while the box is up is not taken: the program waits at the menu once it is closed.
  point_at_exit
  xdotool click 1
  close_box
  idle || fail "the click made while the box was up was taken (status $(cat "$folder/status" 2>/dev/null))"
  # Once the box is closed, a click on the exit button leaves.
  point_at_exit
  close_box
  xdotool click 1
  status="$(wait_exit)"
  [ "$status" = 1 ] || fail "status $status after the exit button, not 1"
fi
window_result

# ---- Korean typed through an input method: ibus over XIM --------------------------------------
# A record typed in Hangul mode as a Korean user types it: Wine hands the X input method's
# composition to the program as Windows input-method messages. The same keys as the Linux window
# test (tests/platform/window/window_desktop_test.cpp), and the same bytes stored.
# A desktop of the case's own: an X server with a window manager, a session bus and a HOME, ibus
# with its XIM server and the Hangul engine in Hangul mode from the start, and Wine with a prefix
# and server of their own in a Korean locale. Wine 8 asks the input method for composition inline
# only in a Chinese, Japanese or Korean locale (elsewhere ibus shows it in a popup of its own), and
# only while its registry holds no InputStyle value, as a fresh prefix does.
case_name=window_hangul_ibus case_ok=1
folder="$work/$case_name"
if ! (
  desktop="$work/hangul_desktop"
  mkdir -p "$desktop/home"
  pids=()
  stop() {
    local status=$?
    ((status == 0 || case_ok == 0)) || echo "FAIL $case_name: stopped by a failing command (status $status)"
    wineserver -k 2>/dev/null
    for pid in "${pids[@]}"; do kill -- "$pid" 2>/dev/null; done
  }
  trap stop EXIT
  LOCPATH="$(locale_path ko_KR.UTF-8)"
  export LOCPATH LANG=ko_KR.UTF-8 HOME="$desktop/home" XDG_CONFIG_HOME="$desktop/home/.config"
  export WINEPREFIX="$desktop/wineprefix" GSETTINGS_BACKEND=keyfile XMODIFIERS=@im=ibus
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$desktop/display" >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$desktop/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(cat "$desktop/display")"
  { read -r DBUS_SESSION_BUS_ADDRESS; read -r bus; } < <(dbus-daemon --session --fork --print-address=1 --print-pid=1)
  export DBUS_SESSION_BUS_ADDRESS
  pids+=("$bus")
  openbox >/dev/null 2>&1 &
  pids+=($!)
  gsettings set org.freedesktop.ibus.engine.hangul initial-input-mode hangul
  # The daemon, its XIM server and its engines in a process group of their own.
  setsid ibus-daemon -rx --panel=disable --emoji-extension=disable --config=/usr/libexec/ibus-memconf >/dev/null 2>&1 &
  pids+=(-$!)
  on_ibus() { IBUS_ADDRESS="$(sed -n 's/^IBUS_ADDRESS=//p' "$XDG_CONFIG_HOME"/ibus/bus/* 2>/dev/null)" "$@" 2>/dev/null; }
  focused_context() {
    on_ibus sh -c 'gdbus call --address "$IBUS_ADDRESS" --dest org.freedesktop.IBus --object-path /org/freedesktop/IBus \
      --method org.freedesktop.DBus.Properties.Get org.freedesktop.IBus CurrentInputContext'
  }
  hangul_engine() { [ "$(on_ibus ibus engine)" = hangul ]; }
  # (`ibus engine NAME` fails when it cannot set the keyboard layout, even with the engine set.)
  take_hangul() { on_ibus ibus engine hangul; hangul_engine; }
  # The window types through the Hangul engine once ibus's focused input context is another than
  # its own (the XIM server's, for the program's window) and the engine is still Hangul.
  hangul_focused() { local context; context="$(focused_context)" && [ -n "$context" ] && [ "$context" != "$own_context" ] && hangul_engine; }
  until_true() { for _ in $(seq 200); do "$@" && return 0; sleep 0.1; done; return 1; }
  until_true take_hangul || fail "ibus did not take the Hangul engine"
  own_context="$(focused_context)"
  mkdir -p "$WINEPREFIX"
  wineserver -p
  wineboot -i >/dev/null 2>&1
  start_window
  idle || fail "the menu never waited for input"
  xdotool windowfocus --sync "$(window_id)"
  until_true hangul_focused || fail "ibus never took the window's keys in Hangul mode"
  click_cell 10 5
  idle || fail "no wait after the spec input button"
  # One line at a time, each taken before the next. Wine shows a syllable whose first consonant
  # came from the one before (사 of 학사: ㅅ was 학's last) only at the next key; that is Wine's
  # own doing, and the syllable is stored all the same.
  keys() { xdotool key --delay 80 "$@"; idle || fail "no wait after $*"; }
  keys 1 Return
  keys y Return  # "ㅛ" in Hangul mode, taken as Y
  keys 2 0 2 4 space 0 1 space 3 0 Return
  keys 1 9 x BackSpace 5 BackSpace 9 3 Return  # a jamo taken back, then a digit
  keys s k a w k Return  # 남자, Enter while 자 is composed
  keys g k r t k 9 BackSpace BackSpace t k Return  # 학사, then 사 taken back whole and typed again
  keys 9 0 0 Return
  keys 4 5 0 Return
  keys 1 1 0 Return
  keys 2 Return  # leave
  click_cell 45 24
  status="$(wait_exit)"
  [ "$status" = 1 ] || fail "status $status after the exit button, not 1"
  expected='2024 01 30 1993 \xb3\xb2\xc0\xda \xc7\xd0\xbb\xe7 900 450 110'
  [ "$(od -An -tx1 "$folder/UserInfo.dat" 2>&1)" = "$(printf '%b' "$expected" | od -An -tx1)" ] ||
    fail "UserInfo.dat is not the typed record: $(od -c "$folder/UserInfo.dat" 2>&1 | head -3)"
  ((case_ok))
); then
  failed=$((failed + 1))
  case_ok=0
fi
window_result

# Display scaling: at each DPI setting (Wine's LogPixels) the window opens at the largest whole
# step that fits the screen's real pixels with room for a title bar as tall as the desktop draws
# it there (on a 2400 x 1500 screen: 3 at 96 and 120 DPI, 2 at 144 and 192), shows the headless
# snapshot's pixels at that step, and a click lands on its cell. Each setting takes a new Wine
# server; the screen is one of their own, which Wine's desktop takes as it starts again.
wineserver -k
wineserver -w
Xvfb -displayfd 3 -screen 0 2400x1500x24 -nolisten tcp 3>"$work/display_large" >/dev/null 2>&1 &
xvfb_large=$!
for _ in $(seq 100); do [ -s "$work/display_large" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display_large")"
for setting in 96:3 120:3 144:2 192:2; do
  dpi="${setting%:*}" scale="${setting#*:}"
  case_name="window_at_${dpi}_dpi" case_ok=1
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  wineserver -k
  wineserver -w
  start_window
  main="$(window_id)"
  idle || fail "the menu never waited for input"
  size="$(xdotool getwindowgeometry --shell "$main" | grep -E '^(WIDTH|HEIGHT)=' | tr '\n' ' ')"
  [ "$size" = "WIDTH=$((720 * scale)) HEIGHT=$((480 * scale)) " ] || fail "window $size, not scale $scale"
  shown="$(python3 tests/windows/window_pixels.py "$main" "$work/window_headless/menu.png" "$scale" --ignore $clock_cells 2>&1)"
  [ "$shown" = ok ] || fail "the window's pixels are not the snapshot's at scale $scale: $shown"
  click_cell 45 24
  status="$(wait_exit)"
  [ "$status" = 1 ] || fail "status $status after a click on the exit button, not 1"
  window_result
done
scale=1

echo "$passed passed, $failed failed"
((failed == 0))
