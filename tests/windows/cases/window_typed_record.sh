#!/usr/bin/env bash
# Lines typed on the keyboard reach the spec input screen and land as one 37-byte record.
. "$(dirname "$0")/case.sh"
. "$(dirname "$0")/window.sh"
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
finish
