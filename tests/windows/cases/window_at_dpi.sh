#!/usr/bin/env bash
# Display scaling: at a DPI setting (Wine's LogPixels, "$1") the window opens at the largest whole
# step that fits the screen's real pixels with room for a title bar as tall as the desktop draws
# it there ("$2"; on this 2400 x 1500 screen: 3 at 96 and 120 DPI, 2 at 144 and 192), shows the
# headless snapshot's pixels at that step, and a click lands on its cell. The setting takes a new
# Wine server, and the screen is one of the case's own, which Wine's desktop takes as it starts
# again; the server is ended with the case, so that a later case's Wine finds the run's screen.
. "$(dirname "$0")/case.sh"
. "$(dirname "$0")/window.sh"
dpi="$1" scale="$2"
snapshot="$(headless_menu)"
mkdir -p "$folder"
wineserver -k || true
wineserver -w
Xvfb -displayfd 3 -screen 0 2400x1500x24 -nolisten tcp 3>"$folder/display" >/dev/null 2>&1 &
xvfb=$!
cleanup() { wineserver -k 2>/dev/null || true; wineserver -w || true; kill "$xvfb" 2>/dev/null || true; }
for _ in $(seq 100); do [ -s "$folder/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$folder/display")"
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
wineserver -k
wineserver -w
start_window
main="$(window_id)"
idle || fail "the menu never waited for input"
size="$(xdotool getwindowgeometry --shell "$main" | grep -E '^(WIDTH|HEIGHT)=' | tr '\n' ' ')"
[ "$size" = "WIDTH=$((720 * scale)) HEIGHT=$((480 * scale)) " ] || fail "window $size, not scale $scale"
shown="$(python3 tests/windows/window_pixels.py "$main" "$snapshot" "$scale" --ignore $clock_cells 2>&1)"
[ "$shown" = ok ] || fail "the window's pixels are not the snapshot's at scale $scale: $shown"
click_cell 45 24
status="$(wait_exit)"
[ "$status" = 1 ] || fail "status $status after a click on the exit button, not 1"
finish
