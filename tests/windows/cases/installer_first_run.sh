#!/usr/bin/env bash
# The installer as a user clicks through it: the pages taken with Enter, the finish page's "Run
# Tarvelin" left ticked. The program it starts (in the install folder, which holds the data files)
# keeps the record typed into it in %APPDATA%\Tarvelin, and so does a copy started in the install
# folder later; records an earlier version left in the install folder join the user's folder. The
# uninstaller says that the records stay, and where, and leaves them.
. "$(dirname "$0")/case.sh"
. "$(dirname "$0")/window.sh"
setup="$(installer)"
[ -n "$setup" ] || { fail "no installer: $(tail -3 "$work/package.log" | tr '\n' ' ')"; finish; }
user_folder="$WINEPREFIX/drive_c/users/$(whoami)"
records="$user_folder/AppData/Roaming/Tarvelin"
installed="$user_folder/AppData/Local/Programs/Tarvelin"
orphan=tests/windows/headless/two_records.dat
mkdir -p "$folder" "$installed"
rm -rf "$records"
cp "$orphan" "$installed/UserInfo.dat"  # as the finish page of an earlier version left it

# The texts of the window whose caption has "$1", once one of them is "$2" (empty after 60 s).
page_with() {
  for _ in $(seq 120); do
    wine "$root/build-windows/tests/windows/window_texts.exe" "$1" > "$folder/texts" 2>/dev/null </dev/null || true
    grep -qF -- "$2" "$folder/texts" && { cat "$folder/texts"; return 0; }
    sleep 0.5
  done
  return 1
}
# (A window that closes meanwhile is no failure: the page checks that follow say what happened.)
enter() { xdotool search --onlyvisible --limit 1 --name "$1" key --window %1 Return >/dev/null 2>&1 || true; }

# The program started by the finish page writes its trace where the window helpers read it.
export TARVELIN_WINDOW_TRACE="$(winepath -w "$folder/trace.txt" 2>/dev/null)"
wine "$root/$setup" > /dev/null 2>&1 &
page_with "Tarvelin Setup" "Welcome to Tarvelin Setup" >/dev/null || fail "no welcome page"
enter "Tarvelin Setup"
page_with "Tarvelin Setup" "Destination Folder" >/dev/null || fail "no folder page"
enter "Tarvelin Setup"
page_with "Tarvelin Setup" "Run Tarvelin" >/dev/null || fail "no finish page with \"Run Tarvelin\""
cmp -s "$records/UserInfo.dat" "$orphan" || fail "the earlier version's records did not move to $records"
[ ! -e "$installed/UserInfo.dat" ] || fail "records are still in the install folder"
[ -f "$installed/installed.txt" ] || fail "no installed.txt beside the installed program"
enter "Tarvelin Setup"
unset TARVELIN_WINDOW_TRACE

# The program from the finish page: a record typed into spec input, then the exit button.
if idle; then
  click_cell 10 5
  idle || fail "no wait after the spec input button"
  for field in 1 y "2024 01 30" 1993 M BA 900 450 110 2; do answer "$field"; done
  click_cell 45 24
else
  fail "the program from the finish page never waited for input"
fi
typed="2024 01 30 1993    M   BA 900 450 110"
has_typed() { grep -qxF "$typed" <(tr -d '\r' < "$1" 2>/dev/null; echo); }
for _ in $(seq 400); do has_typed "$records/UserInfo.dat" && break; sleep 0.05; done
has_typed "$records/UserInfo.dat" || fail "the typed record is not in $records/UserInfo.dat"
for _ in $(seq 400); do xdotool search --name '^Tarvelin v1.0$' >/dev/null 2>&1 || break; sleep 0.05; done
[ ! -e "$installed/UserInfo.dat" ] || fail "the program kept records in its install folder"

# Started in the install folder later (a double click there): the same records.
(cd "$installed" && wine Tarvelin.exe --list > "$folder/list" 2> "$folder/errors") || fail "--list in the install folder failed"
grep -qF "900" "$folder/list" || fail "--list in the install folder does not show the typed record: $(head -3 "$folder/list")"

# The uninstaller, clicked through: it says where the records stay, and leaves them.
wine "$installed/Uninstall.exe" > /dev/null 2>&1 &
where="C:\\users\\$(whoami)\\AppData\\Roaming\\Tarvelin"
page_with "Tarvelin Uninstall" "$where" >/dev/null ||
  fail "the uninstaller does not say the records stay in $where: $(tr '\n' '|' < "$folder/texts")"
enter "Tarvelin Uninstall"
page_with "Tarvelin Uninstall" "Completed" >/dev/null || fail "the uninstaller did not complete"
# Closed with Enter once its Close button has the focus; no window of it may stay for later cases.
gone=0
for _ in $(seq 100); do
  xdotool search --onlyvisible --name "Tarvelin" >/dev/null 2>&1 || { gone=1; break; }
  enter "Tarvelin Uninstall"
  sleep 0.2
done
((gone)) || fail "a window named Tarvelin stays open: $(xdotool search --onlyvisible --name Tarvelin getwindowname %@ 2>/dev/null | tr '\n' '|')"
for _ in $(seq 300); do [ -e "$installed" ] || break; sleep 0.1; done
[ ! -e "$installed" ] || fail "the program's folder is still there: $(ls "$installed" | tr '\n' ' ')"
has_typed "$records/UserInfo.dat" || fail "the records did not stay"
finish
