#!/usr/bin/env bash
# The menu after the splash looks as the headless snapshot does, the clock's row aside (the window
# shows the real time); a click on the exit button ends the program with status 1.
. "$(dirname "$0")/case.sh"
. "$(dirname "$0")/window.sh"
start_window
[ -n "$(window_id)" ] || fail "no window titled Tarvelin v1.0"
idle || fail "the menu never waited for input"
snapshot="$(headless_menu)"
[ "$(python3 tests/windows/png_pixels.py "$folder/window.png" --ignore $clock_cells 2>&1)" = \
  "$(python3 tests/windows/png_pixels.py "$snapshot" --ignore $clock_cells)" ] ||
  fail "the window's pixels differ from the headless snapshot"
click_cell 45 24
status="$(wait_exit)"
[ "$status" = 1 ] || fail "status $status after the exit button, not 1"
finish
