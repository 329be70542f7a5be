#!/usr/bin/env bash
# The installer: a silent install, the installed program run headless, a silent uninstall.
. "$(dirname "$0")/case.sh"
setup="$(installer)"
user_folder="$WINEPREFIX/drive_c/users/$(whoami)"
records="$user_folder/AppData/Roaming/Tarvelin"
installed="$user_folder/AppData/Local/Programs/Tarvelin"
# The Start-menu entry, named so that a Korean user finds it by either name.
shortcut="$user_folder/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/타벨린 (Tarvelin).lnk"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarvelin'
# The user's records, which the uninstaller leaves as they are.
user_records=tests/windows/headless/two_records.dat
[ -n "$setup" ] || { fail "no installer: $(tail -3 "$work/package.log" | tr '\n' ' ')"; finish; }
mkdir -p "$records" "$folder"
cp "$user_records" "$records/UserInfo.dat"
# The user's own PATH, which the install adds to and the uninstall gives back.
user_path() { wine reg query 'HKCU\Environment' /v Path 2>/dev/null | tr -d '\r' | sed -n 's/.*REG_[A-Z_]*SZ *//p' | sed 's/ *$//'; }
wine reg add 'HKCU\Environment' /v Path /t REG_EXPAND_SZ /d 'C:\mine' /f >/dev/null 2>&1
wine "$root/$setup" /S || fail "the installer failed"
installed_windows='C:\users\'"$(whoami)"'\AppData\Local\Programs\Tarvelin'
[ "$(user_path)" = "C:\mine;$installed_windows" ] || fail "the user's PATH is not C:\mine and the install folder: $(user_path)"
[ -f "$installed/tarvelin.com" ] || fail "no tarvelin.com beside the installed program"
# Typed at a prompt opened after the install: the companion on the user's PATH.
version="$(cd "$folder" && wine cmd /c 'tarvelin --version' 2>/dev/null </dev/null | tr -d '\r')"
[[ "$version" == "Tarvelin "* ]] || fail "tarvelin --version at a prompt: $version"
[ -x "$installed/Tarvelin.exe" ] || fail "no Tarvelin.exe in $installed"
[ -f "$shortcut" ] || fail "no Start-menu shortcut named $(basename "$shortcut")"
wine reg query "$uninstall_key" /v UninstallString >/dev/null 2>&1 || fail "not listed with the apps"
# Listed as 타벨린 (Tarvelin) (the key exported as a .reg file, in UTF-16).
(cd "$folder" && wine reg export "$uninstall_key" uninstall.reg /y >/dev/null 2>&1)
grep -qxF '"DisplayName"="타벨린 (Tarvelin)"' <(iconv -f UTF-16 -t UTF-8 "$folder/uninstall.reg" | tr -d '\r') ||
  fail "not listed as 타벨린 (Tarvelin): $(iconv -f UTF-16 -t UTF-8 "$folder/uninstall.reg" | grep DisplayName)"
# The installed program finds its data files beside it, from a folder without them.
run="$folder/installed_run"
mkdir -p "$run"
printf 'snap menu\n' > "$run/script.txt"
status=0
(cd "$run" && wine "$installed/Tarvelin.exe" --headless script.txt > transcript 2> errors) || status=$?
[ "$status" = 0 ] || fail "the installed program ended with $status: $(head -3 "$run/errors")"
grep -q '^snap menu at' "$run/transcript" || fail "the installed program took no snapshot"
[ ! -s "$run/errors" ] || fail "complaints: $(head -3 "$run/errors")"
# The uninstaller runs a copy of itself and returns at once: wait for the folder to go.
wine "$installed/Uninstall.exe" /S || fail "the uninstaller failed"
for _ in $(seq 300); do [ -e "$installed" ] || break; sleep 0.1; done
[ ! -e "$installed" ] || fail "the program's folder is still there: $(ls "$installed" | tr '\n' ' ')"
! wine reg query "$uninstall_key" >/dev/null 2>&1 || fail "still listed with the apps"
[ ! -e "$shortcut" ] || fail "the Start-menu shortcut is still there"
[ "$(user_path)" = 'C:\mine' ] || fail "the user's PATH after the uninstall is not C:\mine: $(user_path)"
cmp -s "$records/UserInfo.dat" "$user_records" || fail "the user's records did not stay as they were"
finish
