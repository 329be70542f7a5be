# What the window cases' drivers share; sourced after case.sh. The program writes its window's
# pixels to window.png whenever it begins to wait for input and traces its waits and mouse records
# (trace.txt); a pointer move to a marker cell of the bottom row, once traced and followed by a
# wait, shows that everything sent before it has been taken.

# The cells of the menu's clock, in console pixels: the window shows the real time.
clock_cells=176,48,544,64
scale=1  # window pixels per console pixel

window_id() {
  local id=""
  for _ in $(seq 400); do
    id="$(xdotool search --limit 1 --name '^Tarvelin v1.0$' 2>/dev/null || true)"
    [ -n "$id" ] && break
    sleep 0.05
  done
  echo "$id"
}
marker=0
seen=(0 0)
idle() {
  marker=$((1 - marker))
  xdotool mousemove --window "$(window_id)" $(((marker * 8 + 4) * scale)) $(((29 * 16 + 8) * scale))
  for _ in $(seq 600); do
    local state
    state="$(awk -v line="mouse $marker 29" '{ event = $0; sub(/^[^ ]* /, "", event) }
      event == line { n++; after = 0 } event == "wait" { after = 1 } END { print n + 0, after + 0 }' \
      "$folder/trace.txt" 2>/dev/null || echo "0 0")"
    if [ "${state#* }" = 1 ] && [ "${state% *}" -gt "${seen[$marker]}" ]; then
      seen[$marker]="${state% *}"
      return 0
    fi
    sleep 0.05
  done
  return 1
}
# A click at the middle of cell (x, y), once the program has seen the pointer there (a click sent
# with the move can reach Wine before the move does).
click_cell() {
  xdotool mousemove --window "$(window_id)" $((($1 * 8 + 4) * scale)) $((($2 * 16 + 8) * scale))
  for _ in $(seq 200); do
    [ "$(grep ' mouse ' "$folder/trace.txt" 2>/dev/null | tail -n1 | cut -d' ' -f2-)" = "mouse $1 $2" ] && break
    sleep 0.05
  done
  xdotool click 1
}
answer() { xdotool type --delay 20 "$1"; xdotool key Return; idle || fail "no wait after typing $1"; }
# The program in the case's folder with the data files; "$1", when given, is a copy of the program
# made in that folder, which then finds its data files only there, and "$2" a data file left out.
start_window() {
  mkdir -p "$folder"
  cp assets/data/* "$folder/"
  [ -z "${2:-}" ] || rm "$folder/$2"
  local exe="$windows_exe"
  if [ -n "${1:-}" ]; then
    cp "$windows_exe" "$folder/$1"
    exe="$folder/$1"
  fi
  marker=0 seen=(0 0)
  (cd "$folder" && TARVELIN_WINDOW_DUMP=window.png TARVELIN_WINDOW_TRACE=trace.txt \
     wine "$exe" --window > out 2> errors && echo 0 > status || echo $? > status) &
}
# The id of the top-level window named "$1", once there is one; empty after 20 s.
named_window() {
  local id=""
  for _ in $(seq 400); do
    id="$(xwininfo -int -name "$1" 2>/dev/null | sed -n 's/.*Window id: \([0-9]*\).*/\1/p')"
    [ -n "$id" ] && break
    sleep 0.05
  done
  echo "$id"
}
# The middle of a window on the screen, as "X Y".
window_centre() {
  xdotool getwindowgeometry --shell "$1" | awk -F= '{ v[$1] = $2 } END { print v["X"] + int(v["WIDTH"] / 2), v["Y"] + int(v["HEIGHT"] / 2) }'
}
# The program's exit status once it has ended ("none" after 20 s).
wait_exit() {
  for _ in $(seq 400); do [ -s "$folder/status" ] && break; sleep 0.05; done
  cat "$folder/status" 2>/dev/null || echo none
}
# The Linux build's headless snapshot of the menu, made once a run; prints its path.
headless_menu() {
  local snapshot="$work/window_headless"
  if [ ! -e "$snapshot/menu.png" ]; then
    mkdir -p "$snapshot" && cp assets/data/* "$snapshot/"
    printf 'snap menu\n' > "$snapshot/script.txt"
    (cd "$snapshot" && "$linux_exe" --headless script.txt >/dev/null)
  fi
  echo "$snapshot/menu.png"
}
