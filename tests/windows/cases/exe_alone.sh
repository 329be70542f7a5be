#!/usr/bin/env bash
# Tarvelin.exe started alone, as Explorer runs it from inside the zip (it extracts that one file):
# one box first names every missing data file and says to unpack the zip, then the designed sound
# boxes follow as before. With one file left out, only that one is named.
. "$(dirname "$0")/case.sh"
mkdir -p "$folder/alone" "$folder/one_missing"
cp "$windows_exe" "$folder/alone/"
cp "$windows_exe" assets/data/* "$folder/one_missing/"
rm "$folder/one_missing/keydown.wav"
printf 'snap menu\n' > "$folder/script.txt"
for run in alone one_missing; do
  status=0
  (cd "$folder/$run" && wine Tarvelin.exe --headless ../script.txt > transcript 2> errors) || status=$?
  [ "$status" = 0 ] || fail "$run: ended with $status: $(head -3 "$folder/$run/errors")"
  boxes="$(grep '^box ' "$folder/$run/transcript" || true)"
  first="$(head -n1 <<<"$boxes")"
  [[ "$first" == "box Tarvelin: "*"Unpack the whole zip first"* ]] ||
    fail "$run: the first box does not say to unpack the zip: $first"
  [ "$(grep -c '^box Tarvelin:' <<<"$boxes")" = 1 ] || fail "$run: not one box about the data files"
  [ "$(grep -c '^box Test:' <<<"$boxes")" -ge 1 ] || fail "$run: the designed sound boxes are gone"
done
first="$(grep -m1 '^box Tarvelin:' "$folder/alone/transcript")"
for name in BGM.mp3 keymove.wav keydown.wav menuinfo.dat; do
  [[ "$first" == *"$name"* ]] || fail "alone: the box does not name $name: $first"
done
first="$(grep -m1 '^box Tarvelin:' "$folder/one_missing/transcript")"
[[ "$first" == *"missing: keydown.wav"$'\n'* || "$first" == *"missing: keydown.wav Unpack"* ]] ||
  fail "one_missing: the box should name keydown.wav alone: $first"
finish
