#!/usr/bin/env bash
# `tarvelin --terminal` typed at an interactive prompt (wine cmd inside tmux, whose console passes
# its cells on to the Unix terminal around it): the program draws in that console as in a Unix
# terminal and takes its keys and mouse reports, with the checks of the Linux terminal tests: the
# menu, a record typed into spec input and stored, the TOEIC chart, company search, the exit
# button's status as %ERRORLEVEL%, and the terminal put back (the prompt again, no mode left on).
. "$(dirname "$0")/case.sh"
mkdir -p "$folder"
cp assets/data/* "$folder/"
cat > "$folder/console.sh" <<EOF
#!/usr/bin/env bash
export WINEPREFIX='$WINEPREFIX' WINEDEBUG=-all DISPLAY='$DISPLAY' LANG=C.UTF-8 SDL_AUDIODRIVER=dummy
export WINEPATH='$(winepath -w "$root/build-windows/app")'
cd '$folder'
wine cmd
exec sleep 600
EOF
chmod +x "$folder/console.sh"
socket="tarvelin-wine-$$"
cleanup() { tmux -L "$socket" kill-server 2>/dev/null || true; }
# Company search takes 130 x 50 cells.
env -u TMUX tmux -L "$socket" -u -f /dev/null new-session -d -x 140 -y 52 "$folder/console.sh"
screen_has() {
  for _ in $(seq 600); do
    tmux -L "$socket" capture-pane -p > "$folder/screen" 2>/dev/null || true
    grep -qF -- "$1" "$folder/screen" && return 0
    sleep 0.1
  done
  return 1
}
screen_rows() { head -"${1:-30}" "$folder/screen" | sed 's/ *$//' | grep -v '^$' | head -12 | tr '\n' '|'; }
typed() {
  [ -z "$1" ] || tmux -L "$socket" send-keys -l "$1"
  tmux -L "$socket" send-keys Enter
}
# A click as the terminal reports it (SGR), at a console cell counted from 0: the pointer there, the
# button pressed and, unless a third argument says otherwise, released.
click() {
  local x=$(($1 + 1)) y=$(($2 + 1)) hex reports
  reports=("<35;$x;${y}M" "<0;$x;${y}M")
  [ -n "${3:-}" ] || reports+=("<0;$x;${y}m")
  for report in "${reports[@]}"; do
    hex="$(printf '\033[%s' "$report" | od -An -tx1 | tr -s ' \n' ' ')"
    # shellcheck disable=SC2086
    tmux -L "$socket" send-keys -H $hex
  done
}
modes() { tmux -L "$socket" display -p "#{alternate_on} #{cursor_flag} #{mouse_any_flag} #{mouse_sgr_flag} #{mouse_button_flag}"; }

screen_has '>' || { fail "no prompt: $(screen_rows)"; finish; }
typed 'tarvelin --terminal --mute'
screen_has 'Tarvelin v1.0' || { fail "no menu in the console: $(screen_rows)"; finish; }
grep -q '┏━━━━' "$folder/screen" || fail "the menu's frame is not drawn: $(screen_rows)"
[ "$(modes | cut -d' ' -f1,3,4)" = "1 1 1" ] || fail "the program did not take the alternate screen and the mouse: $(modes)"

# A record typed into spec input (Hangul included), each answer after its question.
click 10 5
screen_has '메뉴 선택 :' || fail "spec input did not open: $(screen_rows)"
for step in '메뉴 선택 :|1' '계속 하시겠습니까|Y' '날짜를|2024 02 29' '생년를|1999' '성별을|여자' \
  '최종학력을|석사' 'TOEIC 점수를|955' 'TEPS  점수를|870' 'TOPLE iBT|111'; do
  screen_has "${step%%|*}" || { fail "no question ${step%%|*}: $(screen_rows)"; break; }
  typed "${step#*|}"
done
for _ in $(seq 200); do [ "$(stat -c %s "$folder/UserInfo.dat" 2>/dev/null)" = 37 ] && break; sleep 0.1; done
printf '2024 02 29 1999 여자 석사 955 870 111' | iconv -f UTF-8 -t CP949 > "$folder/expected.dat"
cmp -s "$folder/UserInfo.dat" "$folder/expected.dat" ||
  fail "the record typed was not stored as the Windows program stores it: $(od -c "$folder/UserInfo.dat" 2>/dev/null | head -2 | tr '\n' ' ')"
screen_has '┃ 2024 02 29┃  1999 ┃   여자  ┃' || fail "the table does not show the record typed: $(screen_rows)"
typed 2
screen_has 'Tarvelin v1.0' || fail "spec input did not go back to the menu: $(screen_rows)"

# The TOEIC chart, from the record just stored; Enter goes back to its menu, 4 to the main menu.
click 78 14
screen_has '1. 토익 비교' || fail "the score comparison did not open: $(screen_rows 52)"
typed 1
screen_has '성적' || fail "no TOEIC chart: $(screen_rows 52)"
screen_has '날짜 : 2024 02 29  점수 : 955' || fail "the chart does not list the record typed: $(screen_rows 52)"
typed ''
screen_has '4. 나가기' || fail "the chart did not go back to its menu: $(screen_rows 52)"
typed 4
screen_has 'Tarvelin v1.0' || fail "the score comparison did not go back to the menu: $(screen_rows)"

# Company search, in the 130 x 50 cells it takes, and back.
click 78 5
screen_has '정보통신업' || fail "company search did not open: $(screen_rows 52)"
cp "$folder/screen" "$folder/company_screen"
click 19 6
screen_has 'Tarvelin v1.0' || fail "company search did not go back to the menu: $(screen_rows)"

# The exit button: status 1 at the prompt, and the console as it was.
click 45 24 pressed
screen_has 'Z:' || fail "the prompt did not come back after the exit button: $(screen_rows)"
typed 'echo status=%ERRORLEVEL%'
screen_has 'status=' || fail "the prompt took no command after the program: $(screen_rows)"
grep -q '^status=1$' <(sed 's/ *$//' "$folder/screen") || fail "the exit button did not end with status 1: $(grep status= "$folder/screen")"
[ "$(modes)" = "0 1 0 0 0" ] || fail "the terminal was not put back (alternate screen, cursor, mouse): $(modes)"
grep -q 'Tarvelin v1.0\|━━━━' "$folder/screen" && fail "the program's screen stayed on the console: $(screen_rows)"

# Over SSH (whose server sets SSH_CONNECTION) a window would show on no screen: a start without
# options draws in the console instead, with the exit button's status again.
sed -e "s|^wine cmd\$|export SSH_CONNECTION='192.0.2.1 50000 192.0.2.2 22'; wine cmd|" \
  "$folder/console.sh" > "$folder/over_ssh.sh"
chmod +x "$folder/over_ssh.sh"
tmux -L "$socket" kill-server 2>/dev/null || true
env -u TMUX tmux -L "$socket" -u -f /dev/null new-session -d -x 140 -y 52 "$folder/over_ssh.sh"
screen_has '>' || fail "no prompt over SSH: $(screen_rows)"
typed 'tarvelin --mute'
if screen_has 'Tarvelin v1.0'; then
  click 45 24 pressed
  screen_has 'Z:' || fail "the prompt did not come back over SSH: $(screen_rows)"
  typed 'echo status=%ERRORLEVEL%'
  screen_has 'status=' || fail "the prompt took no command over SSH: $(screen_rows)"
  grep -q '^status=1$' <(sed 's/ *$//' "$folder/screen") ||
    fail "the exit button over SSH did not end with status 1: $(grep status= "$folder/screen")"
  [ "$(modes)" = "0 1 0 0 0" ] || fail "the terminal was not put back over SSH: $(modes)"
else
  fail "a start without options over SSH did not draw in the console: $(screen_rows)"
fi

# Ctrl+C ends it too, with status 130 and the console put back, also where it comes as the
# console's event (as Wine's console sends it) rather than as a key. Wine's cmd ends with Ctrl+C
# too, so tarvelin.com runs here without one.
sed -e "s|^wine cmd\$|wine '$root/build-windows/app/tarvelin.com' --terminal --mute; echo ended=\$?|" \
  "$folder/console.sh" > "$folder/interrupted.sh"
chmod +x "$folder/interrupted.sh"
tmux -L "$socket" kill-server 2>/dev/null || true
env -u TMUX tmux -L "$socket" -u -f /dev/null new-session -d -x 140 -y 52 "$folder/interrupted.sh"
screen_has 'Tarvelin v1.0' || fail "no menu from tarvelin.com alone: $(screen_rows)"
tmux -L "$socket" send-keys C-c
screen_has 'ended=' || fail "Ctrl+C did not end it: $(screen_rows)"
grep -q '^ended=130$' <(sed 's/ *$//' "$folder/screen") ||
  fail "Ctrl+C did not end it as an interrupt: $(grep ended= "$folder/screen")"
[ "$(modes)" = "0 1 0 0 0" ] || fail "Ctrl+C did not put the terminal back: $(modes)"

finish
