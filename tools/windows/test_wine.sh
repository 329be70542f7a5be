#!/usr/bin/env bash
# Tests Tarvelin.exe under Wine: runs the cases of tests/windows/wine_cases.txt (each a driver under
# tests/windows/cases/: the unit tests, headless runs against the Linux build's, the window under
# Xvfb, the installer), in that order, with one Wine prefix and server and an X server of the run's
# own. Builds what is missing first. Prints one line per case and a closing count. Arguments name
# the cases to run (all by default).
set -euo pipefail
cd "$(dirname "$0")/../.."
. tools/common.sh
install_missing "${wine_test_packages[@]}" >&2
[ -x build/app/tarvelin ] || tools/build.sh
cases=tests/windows/wine_cases.txt
for name in "$@"; do
  grep -q "^$name *|" "$cases" || { echo "test_wine.sh: no case named $name in $cases" >&2; exit 2; }
done
tools/windows/build.sh tarvelin tarvelin_tests window_texts >&2

work="$(mktemp -d "${TMPDIR:-/tmp}/tarvelin-wine.XXXXXX")"
export TARVELIN_WINE_WORK="$work"
# Wine names the Windows side's files in the locale's character set, so Korean names need a UTF-8
# locale whatever the caller's: C.UTF-8, which glibc always has. A case that needs another
# language sets its own LANG.
unset "${!LC_@}"
export LANG=C.UTF-8
export WINEPREFIX="$work/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=" SDL_AUDIODRIVER=dummy
# One wine server for every run: each program then starts in a fraction of a second.
cleanup() { wineserver -k 2>/dev/null || true; [ -n "${TARVELIN_WINE_KEEP:-}" ] || rm -rf "$work"; }
trap cleanup EXIT
# An X server of our own for the window tests, there before Wine starts: Wine's desktop process,
# which the first program starts, keeps the display it found for every later window.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
trap 'cleanup; kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
mkdir -p "$WINEPREFIX"
wineserver -p
wineboot -i >/dev/null 2>&1

# Each case's driver runs with its arguments; its output goes to a file, as a wine server it
# starts may hold a pipe open long after the driver ends. "ok" with the first line it printed, if
# any, or "FAIL" with each line, and what the case checks; then how long the case took.
passed=0
failed=0
while IFS='|' read -r name command checks; do
  name="${name//[[:space:]]/}"
  [ -n "$name" ] && [ "${name:0:1}" != "#" ] || continue
  (($# == 0)) || [[ " $* " == *" $name "* ]] || continue
  read -ra driver <<<"$command"
  out="$work/$name.out"
  status=0 start=$SECONDS
  TARVELIN_WINE_CASE="$name" "tests/windows/cases/${driver[0]}" "${driver[@]:1}" > "$out" || status=$?
  if ((status == 0)); then
    note="$(head -n1 "$out")"
    echo "ok   $name${note:+ ($note)}  $((SECONDS - start)) s"
    passed=$((passed + 1))
  else
    [ -s "$out" ] || echo "status $status" > "$out"
    sed "/^ /!s/^/FAIL $name: /" "$out"
    echo "     (the case checks:$checks)  $((SECONDS - start)) s"
    failed=$((failed + 1))
  fi
done < "$cases"

echo "$passed passed, $failed failed"
((failed == 0))
