#!/usr/bin/env bash
# tarvelin (the console companion) and Tarvelin.exe typed at an interactive prompt (wine cmd in
# tmux) open the window and the prompt comes back; the window is then a program of its own: Ctrl+C in that console and closing the
# console leave it running and taking input, and its exit button still ends it.
. "$(dirname "$0")/case.sh"
. "$(dirname "$0")/window.sh"
mkdir -p "$folder"
cp assets/data/* "$folder/"
cat > "$folder/console.sh" <<EOF
#!/usr/bin/env bash
export WINEPREFIX='$WINEPREFIX' WINEDEBUG=-all DISPLAY='$DISPLAY' LANG=C.UTF-8
export WINEPATH='$(winepath -w "$root/build-windows/app")' TARVELIN_WINDOW_TRACE=trace.txt
cd '$folder'
echo \$\$ > '$folder/console.pid'
exec wine cmd
EOF
chmod +x "$folder/console.sh"
socket="tarvelin-wine-$$"
cleanup() { tmux -L "$socket" kill-server 2>/dev/null || true; }
env -u TMUX tmux -L "$socket" -u -f /dev/null new-session -d -x 100 -y 30 "$folder/console.sh"
screen_has() {
  for _ in $(seq 600); do
    tmux -L "$socket" capture-pane -p > "$folder/screen" 2>/dev/null || true
    grep -q "$1" "$folder/screen" && return 0
    sleep 0.1
  done
  return 1
}
typed() { tmux -L "$socket" send-keys -l "$1" && tmux -L "$socket" send-keys Enter; }
screen_has '>' || fail "no prompt: $(head -3 "$folder/screen" | tr '\n' '|')"
# Typed as tarvelin: the console companion starts the window apart and the prompt comes back.
typed 'tarvelin'
idle || { fail "the window from tarvelin at the prompt never waited for input"; finish; }
typed 'echo companion-returned'
screen_has '^companion-returned' || fail "the prompt did not come back after tarvelin opened the window"
click_cell 45 24
for _ in $(seq 400); do [ -z "$(xdotool search --name '^Tarvelin v1.0$' 2>/dev/null)" ] && break; sleep 0.05; done
rm -f "$folder/trace.txt"
marker=0 seen=(0 0)

typed 'Tarvelin.exe --window'
idle || { fail "the window from the prompt never waited for input"; finish; }
typed 'echo prompt-is-back'
screen_has '^prompt-is-back' || fail "the prompt did not come back while the window is open"

tmux -L "$socket" send-keys C-c
# Windows' cmd goes on after Ctrl+C; Wine's ends with it, and its console closes: either will do.
typed 'echo after-ctrl-c' 2>/dev/null || true
for _ in $(seq 600); do
  tmux -L "$socket" capture-pane -p > "$folder/screen" 2>/dev/null || break
  grep -q '^after-ctrl-c' "$folder/screen" && break
  sleep 0.1
done
idle || fail "Ctrl+C in the console ended the window"

console="$(cat "$folder/console.pid")"
tmux -L "$socket" kill-server 2>/dev/null || true
for _ in $(seq 400); do kill -0 "$console" 2>/dev/null || break; sleep 0.05; done
! kill -0 "$console" 2>/dev/null || fail "the console's cmd did not end with its console"
idle || fail "closing the console ended the window"
click_cell 45 24
for _ in $(seq 400); do [ -z "$(xdotool search --name '^Tarvelin v1.0$' 2>/dev/null)" ] && break; sleep 0.05; done
[ -z "$(xdotool search --name '^Tarvelin v1.0$' 2>/dev/null)" ] || fail "the exit button did not end the window"
finish
