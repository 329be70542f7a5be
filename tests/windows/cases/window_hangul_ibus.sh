#!/usr/bin/env bash
# A record typed in Hangul mode as a Korean user types it: Wine hands the X input method's
# composition to the program as Windows input-method messages. The same keys as the Linux window
# test (tests/platform/window/window_desktop_posix_test.cpp), and the same bytes stored.
# A desktop of the case's own: an X server with a window manager, a session bus and a HOME, ibus
# with its XIM server and the Hangul engine in Hangul mode from the start, and Wine with a prefix
# and server of their own in a Korean locale. Wine 8 asks the input method for composition inline
# only in a Chinese, Japanese or Korean locale (elsewhere ibus shows it in a popup of its own), and
# only while its registry holds no InputStyle value, as a fresh prefix does.
. "$(dirname "$0")/case.sh"
. "$(dirname "$0")/window.sh"
desktop="$work/hangul_desktop"
mkdir -p "$desktop/home"
pids=()
cleanup() {
  wineserver -k 2>/dev/null || true
  for pid in "${pids[@]}"; do kill -- "$pid" 2>/dev/null || true; done
}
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
finish
