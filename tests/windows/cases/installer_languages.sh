#!/usr/bin/env bash
# The installer speaks Korean on a Korean system and English on any other (German here, which it
# does not speak), and names the program in the system's language: its first page's texts (read
# by window_texts.exe) in Korean, US English and German locales. Escape then cancels it.
. "$(dirname "$0")/case.sh"
setup="$(installer)"
[ -n "$setup" ] || { fail "no installer"; finish; }
mkdir -p "$folder"
while IFS='|' read -r locale caption title cancel; do
  locales="$(locale_path "$locale")"
  LANG="$locale" LOCPATH="$locales" wine "$root/$setup" &
  setup_pid=$!
  # (Into a file: the wine server may hold a program's output open after it ends.)
  LANG="$locale" LOCPATH="$locales" wine "$root/build-windows/tests/windows/window_texts.exe" Tarvelin > "$folder/texts" 2>&1 </dev/null || true
  texts="$(cat "$folder/texts")"
  for line in "$caption" "$title" "$cancel"; do
    grep -qxF "$line" <<<"$texts" || fail "$locale: no \"$line\" in: $(tr '\n' '|' <<<"$texts")"
  done
  xdotool search --sync --onlyvisible --limit 1 --name Tarvelin key --window %1 Escape >/dev/null 2>&1 || true
  for _ in $(seq 200); do kill -0 "$setup_pid" 2>/dev/null || break; sleep 0.1; done
  ! kill "$setup_pid" 2>/dev/null || fail "$locale: Escape did not close the installer"
  wait "$setup_pid" 2>/dev/null || true
done <<'PAGES'
ko_KR.UTF-8|타벨린 (Tarvelin) 설치|타벨린 (Tarvelin) 설치를 시작합니다.|취소
en_US.UTF-8|Tarvelin Setup|Welcome to Tarvelin Setup|Cancel
de_DE.UTF-8|Tarvelin Setup|Welcome to Tarvelin Setup|Cancel
PAGES
finish
