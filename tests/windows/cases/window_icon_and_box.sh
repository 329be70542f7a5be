#!/usr/bin/env bash
# The window carries the program's emblem (the executable's icon) for the title bar and the
# taskbar; the box naming the missing data file comes first; a failure's box (a sound file left out) is owned by the window and centred on it, and
# the window takes no input while it is up.
. "$(dirname "$0")/case.sh"
. "$(dirname "$0")/window.sh"
xdotool mousemove 0 0  # off the window, which opens where the last case's did
start_window Tarvelin.exe keymove.wav
main="$(window_id)"
# First the one box that names the missing data file, then the designed ones.
notice="$(named_window Tarvelin)"
[ -n "$notice" ] || fail "no box captioned Tarvelin naming the missing data file"
xdotool key --window "$notice" Return 2>/dev/null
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
[ -n "$main" ] && [ -n "$box" ] || { fail "no window and box captioned Test (window '$main', box '$box')"; finish; }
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
finish
