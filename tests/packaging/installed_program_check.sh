#!/usr/bin/env bash
# Runs an installed Tarvelin as the user running this script and checks that it finds its data
# and keeps records where it should:
#   1. headless in an empty folder: no box (every data file found), the typed record kept there;
#   2. in the terminal presenter (tmux) started from $HOME: the typed record lands in
#      $XDG_DATA_HOME/tarvelin, by default ~/.local/share/tarvelin, as one 37-byte line;
#   3. under a Korean locale: --help and `man tarvelin` in Korean, from what the install holds.
# Usage: installed_program_check.sh PROGRAM
set -euo pipefail
program=$1
export LANG=C.UTF-8 LC_ALL=C.UTF-8 SDL_AUDIODRIVER=dummy
fail() { echo "FAIL: $*" >&2; exit 1; }
# The record typed in both runs, the spec input screen's question for each answer, and the
# record's 37 bytes in code page 949.
answers=("1" "Y" "2024 02 29" "1999" "여자" "석사" "955" "870" "111")
questions=("메뉴 선택 :" "계속 하시겠습니까" "날짜를" "생년를" "성별을" "최종학력을" "TOEIC 점수를" "TEPS  점수를" "TOPLE iBT")
expected=$(printf '2024 02 29 1999 \xbf\xa9\xc0\xda \xbc\xae\xbb\xe7 955 870 111' | od -An -tx1)

work=$(mktemp -d)
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
socket="tarvelin-check-$$"

# 1. Headless in an empty folder.
mkdir "$work/empty"
{
  echo "click 10 5"
  for answer in "${answers[@]}"; do echo "line $answer"; done
  echo "line 2"
} > "$work/script.txt"
(cd "$work/empty" && "$program" --headless "$work/script.txt" > "$work/transcript.txt" 2> "$work/errors.txt") ||
  fail "headless run ended with status $? ($(cat "$work/errors.txt"))"
if grep -q '^box ' "$work/transcript.txt"; then fail "headless run showed a box: $(grep '^box ' "$work/transcript.txt")"; fi
[ ! -s "$work/errors.txt" ] || fail "headless run wrote to standard error: $(cat "$work/errors.txt")"
[ "$(od -An -tx1 < "$work/empty/UserInfo.dat")" = "$expected" ] || fail "headless record is not the 37 typed bytes"
echo "ok: headless in an empty folder found its data and kept the record there"

# 2. The terminal presenter from the home folder, in tmux.
records=${XDG_DATA_HOME:-$HOME/.local/share}/tarvelin/UserInfo.dat
[ ! -e "$records" ] || fail "$records exists before the run"
tmuxc() { tmux -u -f /dev/null -L "$socket" "$@"; }
tmuxc new-session -d -x 100 -y 32 \
  "cd; '$program' --terminal 2> '$work/terminal-errors.txt'; echo \$? > '$work/status.txt'; exec sleep 600"
shows() { tmuxc capture-pane -p | grep -qF -- "$1"; }
wait_for() {
  for _ in $(seq 150); do "$@" && return 0; sleep 0.1; done
  return 1
}
mouse() { tmuxc send-keys -H $(printf '\e[<%s;%d;%d%s' "$1" $(($2 + 1)) $(($3 + 1)) "$4" | od -An -tx1); }
wait_for shows "Tarvelin v1.0" || fail "the menu did not show: $(tmuxc capture-pane -p)"
mouse 35 10 5 M
mouse 0 10 5 M
mouse 0 10 5 m
# Each answer waits for its question: what is typed ahead of a question is dropped by design.
for i in "${!answers[@]}"; do
  wait_for shows "${questions[i]}" || fail "the question \"${questions[i]}\" did not show: $(tmuxc capture-pane -p)"
  tmuxc send-keys -l "${answers[i]}"
  tmuxc send-keys Enter
done
record_is_there() { [ -f "$records" ] && [ "$(od -An -tx1 < "$records")" = "$expected" ]; }
wait_for record_is_there || fail "$records does not hold the 37 typed bytes"
tmuxc send-keys 2 Enter
wait_for shows "Tarvelin v1.0" || fail "the menu did not come back"
mouse 0 44 24 M
wait_for test -s "$work/status.txt" || fail "the exit button did not end the program"
[ "$(cat "$work/status.txt")" = 1 ] || fail "the exit button ended with status $(cat "$work/status.txt")"
echo "ok: in the terminal from the home folder the record landed in $records (37 bytes)"

# 3. A Korean user. man takes the page of the locale that it can set, so a ko_KR.UTF-8 is made
# here for it (an ordinary user can make one in a folder of their own) where the system has none.
korean=(env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG=ko_KR.UTF-8)
"${korean[@]}" "$program" --help | grep -q '^사용법: tarvelin' ||
  fail "--help under ko_KR.UTF-8 is not Korean: $("${korean[@]}" "$program" --help | head -1)"
"$program" --help | grep -q '^Usage: tarvelin' || fail "--help under C.UTF-8 is not English"
if ! locale -a | grep -qix 'ko_KR.utf-\?8'; then
  mkdir "$work/locales"
  localedef -i ko_KR -f UTF-8 "$work/locales/ko_KR.UTF-8" 2> /dev/null ||
    [ -e "$work/locales/ko_KR.UTF-8/LC_CTYPE" ] || fail "localedef could not make ko_KR.UTF-8"
  korean+=(LOCPATH="$work/locales")
fi
manual=(env MANPATH="$(dirname "$program")/../share/man" MANPAGER=cat PAGER=cat)
"${manual[@]}" "${korean[@]}" man tarvelin 2> /dev/null | grep -q '스펙 기록을 보관하고' ||
  fail "man tarvelin under ko_KR.UTF-8 is not the Korean page"
"${manual[@]}" man tarvelin 2> /dev/null | grep -q 'keep a history of specs' ||
  fail "man tarvelin under C.UTF-8 is not the English page"
echo "ok: under ko_KR.UTF-8 --help and the manual page are Korean, under C.UTF-8 English"
