# What the Wine cases' drivers share; sourced by each. The runner (tools/windows/test_wine.sh)
# exports TARVELIN_WINE_WORK (the run's folder), TARVELIN_WINE_CASE (the case's name), and the
# WINEPREFIX and DISPLAY every case starts from. A driver says what went wrong with `fail`, one line
# each, and ends with `finish`: status 0 when nothing failed.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../../.."
root="$PWD"
work="$TARVELIN_WINE_WORK"
case_name="$TARVELIN_WINE_CASE"
folder="$work/$case_name"  # the case's own folder
linux_exe="$root/build/app/tarvelin"
windows_exe="$root/build-windows/app/Tarvelin.exe"
case_ok=1

fail() { echo "$*"; case_ok=0; }
# Ends the driver; on a failure, the first lines the program wrote to standard error (in
# $folder/errors) follow.
finish() {
  ((case_ok)) && exit 0
  [ ! -s "$folder/errors" ] || sed 's/^/     /' "$folder/errors" | head -5
  exit 1
}
# A command that fails outside a check ends the driver too, and says so; a driver's own `cleanup`
# runs last.
ended() {
  local status=$?
  ((status == 0 || case_ok == 0)) || echo "stopped by a failing command (status $status)"
  ! declare -F cleanup >/dev/null || cleanup
}
trap ended EXIT

# Compiles the named locales (ko_KR.UTF-8 ...) once, into a folder of the run's own, and prints the
# folder for LOCPATH: Wine takes its language and code page from the locale it starts in.
locale_path() {
  local locales="$work/locale" name
  for name in "$@"; do
    [ -e "$locales/$name/LC_CTYPE" ] || { mkdir -p "$locales" && localedef -i "${name%%.*}" -f UTF-8 "$locales/$name" >/dev/null 2>&1; } ||
      [ -e "$locales/$name/LC_CTYPE" ]
  done
  echo "$locales"
}

# The installer (tools/windows/package.sh), made once a run: prints its path from the tree's root,
# or nothing when it could not be made ($work/package.log says why).
installer() {
  [ -e "$work/setup" ] || { tools/windows/package.sh 2>"$work/package.log" | grep -- '-setup.exe$' || true; } > "$work/setup"
  cat "$work/setup"
}
