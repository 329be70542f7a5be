#!/usr/bin/env bash
# `tarvelin` typed at a command prompt (wine cmd, the build folder on the path as an install
# folder would be): it runs the console companion tarvelin.com, which waits, sets %ERRORLEVEL%,
# gives files and pipes the same UTF-8 bytes as the Linux build, and shows Korean readably in a
# console whose code page cannot hold it (437: Wine's console in tmux, in a UTF-8 locale); --help
# and /? name Windows' own folders.
. "$(dirname "$0")/case.sh"
mkdir -p "$folder/recs"
cp tests/windows/headless/three_records.dat "$folder/recs/UserInfo.dat"
"$linux_exe" --list --records-dir "$folder/recs" > "$folder/linux_list"
"$linux_exe" --export csv --records-dir "$folder/recs" > "$folder/linux_csv"
app="$(winepath -w "$root/build-windows/app")"
here="$(winepath -w "$folder")"

# Files and pipes: the bytes as the Linux build writes them, the status of each command, and an
# export read back at once (cmd waits for it).
{
  printf '@echo off\r\ncd /d "%s"\r\n' "$here"
  printf 'tarvelin --list --records-dir recs > list.txt\r\necho list=%%ERRORLEVEL%%\r\n'
  printf 'tarvelin --export csv --records-dir recs > out.csv & type out.csv > typed.csv\r\n'
  printf 'tarvelin --list --records-dir recs | find "2021" > piped.txt\r\necho piped=%%ERRORLEVEL%%\r\n'
  printf 'tarvelin --bogus 2> bogus.txt\r\necho bogus=%%ERRORLEVEL%%\r\n'
  printf 'type out.csv | tarvelin --import - --dry-run --records-dir recs > dry.txt\r\necho dry=%%ERRORLEVEL%%\r\n'
  printf 'tarvelin --records-dir recs --import missing.csv 2> missing.txt\r\necho import=%%ERRORLEVEL%%\r\n'
  printf 'tarvelin /? > help.txt\r\necho help=%%ERRORLEVEL%%\r\n'
} > "$folder/files.bat"
WINEPATH="$app" wine cmd /c "$(winepath -w "$folder/files.bat")" < /dev/null > "$folder/statuses" 2> "$folder/errors" || true
statuses="$(tr -d '\r' < "$folder/statuses")"
for expected in list=0 piped=0 bogus=2 dry=0 help=0; do
  grep -qxF "$expected" <<<"$statuses" || fail "no $expected in: $(tr '\n' ' ' <<<"$statuses")"
done
grep -qx 'import=[1-9][0-9]*' <<<"$statuses" || fail "a failed import gave no failing status: $(tr '\n' ' ' <<<"$statuses")"
cmp -s <(tr -d '\r' < "$folder/list.txt") "$folder/linux_list" ||
  fail "--list into a file differs from the Linux build's: $(head -2 "$folder/list.txt" | tr '\n' '|')"
cmp -s "$folder/out.csv" "$folder/linux_csv" || fail "--export csv into a file differs from the Linux build's"
cmp -s "$folder/typed.csv" "$folder/linux_csv" || fail "the export was not all there when the next command read it"
grep -q "여" "$folder/piped.txt" || fail "the piped list lost its Korean: $(cat "$folder/piped.txt")"
[ -s "$folder/dry.txt" ] || fail "an import from a pipe said nothing"
grep -q "unknown option '--bogus'" "$folder/bogus.txt" || fail "no message for --bogus: $(cat "$folder/bogus.txt")"
for words in '%APPDATA%\Tarvelin' 'tarvelin.com'; do
  grep -qF "$words" "$folder/help.txt" || fail "/? does not name $words"
done

# The interactive prompt (which, unlike a batch file, does not wait for a window program) in a
# console: each command waited for, its status, and Korean drawn as Korean.
cat > "$folder/console.sh" <<EOF
#!/usr/bin/env bash
export WINEPREFIX='$WINEPREFIX' WINEDEBUG=-all WINEPATH='$app' DISPLAY='$DISPLAY' LANG=C.UTF-8
cd '$folder'
wine cmd
sleep 600
EOF
chmod +x "$folder/console.sh"
socket="tarvelin-wine-$$"
cleanup() { tmux -L "$socket" kill-server 2>/dev/null || true; }
env -u TMUX tmux -L "$socket" -u -f /dev/null new-session -d -x 100 -y 40 "$folder/console.sh"
screen_has() {
  for _ in $(seq 600); do
    tmux -L "$socket" capture-pane -p > "$folder/screen" 2>/dev/null || true
    grep -q "$1" "$folder/screen" && return 0
    sleep 0.1
  done
  return 1
}
screen_has '>' || fail "no prompt: $(head -5 "$folder/screen" | tr '\n' '|')"
for command in 'tarvelin --list --records-dir recs' 'echo status=%ERRORLEVEL%' 'tarvelin --bogus' \
  'echo status=%ERRORLEVEL%' 'tarvelin --export csv --records-dir recs > prompt.csv & type prompt.csv > prompt_typed.csv' \
  'echo all-done'; do
  tmux -L "$socket" send-keys -l "$command"
  tmux -L "$socket" send-keys Enter
done
screen_has '^all-done' || fail "the console commands did not finish: $(head -5 "$folder/screen" | tr '\n' '|')"
screen="$(sed 's/ *$//' "$folder/screen")"
grep -qF "$(head -n1 "$folder/linux_list")" <<<"$screen" || fail "the console does not show the list's Korean header: $(grep -m1 'iBT' <<<"$screen")"
grep -qF "$(sed -n 2p "$folder/linux_list")" <<<"$screen" || fail "the console does not show the newest record as the Linux build lists it"
grep -q "^tarvelin: unknown option '--bogus'" <<<"$screen" || fail "the console does not show the message for --bogus"
[ "$(grep '^status=' <<<"$screen" | tr '\n' ' ')" = "status=0 status=2 " ] ||
  fail "the console's statuses are not 0 then 2: $(grep '^status' <<<"$screen" | tr '\n' ' ')"
cmp -s "$folder/prompt_typed.csv" "$folder/linux_csv" || fail "at the prompt, the export was not all there when the next command read it"
finish
