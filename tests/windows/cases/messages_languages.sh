#!/usr/bin/env bash
# Tarvelin.exe's own messages in the user's display language, from the catalog beside it: --help
# and a refused option in Korean on a Korean system, in English on a US English one (Wine takes
# the display language from the locale it starts in). Written to files, as UTF-8.
. "$(dirname "$0")/case.sh"
mkdir -p "$folder"
while IFS='|' read -r locale usage refused; do
  locales="$(locale_path "$locale")"
  LANG="$locale" LOCPATH="$locales" wine "$windows_exe" --help > "$folder/help" 2> "$folder/errors" </dev/null ||
    fail "$locale: --help ended with status $?"
  head -n1 "$folder/help" | grep -qF -- "$usage" || fail "$locale: --help begins: $(head -n1 "$folder/help")"
  status=0
  LANG="$locale" LOCPATH="$locales" wine "$windows_exe" --export xml > "$folder/out" 2> "$folder/errors" </dev/null || status=$?
  ((status == 2)) || fail "$locale: a wrong option ended with status $status"
  grep -qF -- "$refused" "$folder/errors" || fail "$locale: a wrong option said: $(cat "$folder/errors")"
done <<'LANGUAGES'
ko_KR.UTF-8|사용법: tarvelin [--window|--export에는 csv나 json만 쓸 수 있습니다: 'xml'
en_US.UTF-8|Usage: tarvelin [--window|--export takes csv or json, not 'xml'
LANGUAGES
finish
