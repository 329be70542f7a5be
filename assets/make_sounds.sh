#!/usr/bin/env bash
# Makes the three sound files in data/: BGM.mp3 (a calm tune that loops seamlessly), keymove.wav
# (the soft hover blip) and keydown.wav (a key click). Everything is synthesised with sox; the
# results are committed, so only whoever changes the sounds needs this script and its packages.
set -euo pipefail
cd "$(dirname "$0")"

../tools/install_missing_packages.sh sox lame

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p data
rate=44100
# A new mono file made from nothing at our rate: the rate must be the null input's, or sample
# counts would be taken at sox's default rate and resampled.
sox_new() { sox -R -q -r "$rate" -c 1 -n -b 16 "$@"; }

# ---- BGM.mp3 ---------------------------------------------------------------------------------
# 8 bars at 72 beats a minute, 4 beats a bar; one step is an eighth note of exactly 18375 samples.
# Pitches are semitones from A4 (440 Hz): C4 is -9, C5 is 3.
step=18375
n=0

# voice NAME SEMITONE STEPS WAVE VOLUME ATTACK: one note, its envelope back to zero at its end.
voice_note() {
  local voice=$1 pitch=$2 steps=$3 wave=$4 volume=$5 attack=$6
  local samples=$((steps * step)) file
  file=$(printf '%s/%s_%04d.wav' "$scratch" "$voice" "$n")
  n=$((n + 1))
  if [ "$pitch" = rest ]; then
    sox_new "$file" trim 0 "${samples}s"
  else
    # Fade out over most of the note: plucked and bell-like, never cut off.
    local release=$((samples * 3 / 4))
    sox_new "$file" synth "${samples}s" "$wave" "%$pitch" fade l "$attack" "${samples}s" "${release}s" vol "$volume"
  fi
  echo "$file" >> "$scratch/$voice.list"
}

# Harp-like arpeggio, one note a step, a bar a line (Cmaj7 Am7 Fmaj7 G Cmaj7 Em7 Fmaj7 Gsus4).
arpeggio=(
  "-9 -2 2 7 2 -2 -5 -2"
  "-12 -5 -2 3 -2 -5 -9 -5"
  "-16 -9 -5 0 -5 -9 -12 -9"
  "-14 -7 -2 2 -2 -7 -10 -7"
  "-9 -2 2 7 2 -2 -5 -2"
  "-17 -10 -7 -2 -7 -10 -14 -10"
  "-16 -9 -5 0 -5 -9 -12 -9"
  "-14 -7 -2 3 2 -2 -7 -10"
)
for bar in "${arpeggio[@]}"; do
  for p in $bar; do voice_note arp "$p" 1 pluck 0.4 0.004; done
done

# Slow bass, one note a bar.
for p in -21 -24 -28 -26 -21 -29 -28 -26; do voice_note bass "$p" 8 sine 0.5 0.08; done

# Melody, pitch:steps, eight steps a bar.
melody="7:4 5:2 3:2  7:6 rest:2  0:2 3:2 7:4  5:6 rest:2  7:4 10:2 7:2  5:4 2:2 -2:2  0:4 3:2 0:2  -2:6 rest:2"
for note in $melody; do voice_note melody "${note%%:*}" "${note##*:}" sine 0.45 0.03; done

for v in arp bass melody; do
  mapfile -t parts < "$scratch/$v.list"
  sox -R -q "${parts[@]}" "$scratch/$v.wav"
done
# Soften the harp: a pluck is bright up to the top of the band.
sox -R -q "$scratch/arp.wav" "$scratch/arp_soft.wav" lowpass 2400
mv "$scratch/arp_soft.wav" "$scratch/arp.wav"
sox -R -q -m -v 0.45 "$scratch/arp.wav" -v 0.35 "$scratch/bass.wav" -v 0.4 "$scratch/melody.wav" "$scratch/cycle.wav"

cycle=$((64 * step))
[ "$(soxi -s "$scratch/cycle.wav")" -eq "$cycle" ] || { echo "the tune is not $cycle samples long" >&2; exit 1; }

# Reverb over three copies, keeping the middle one: its start carries the tail of the copy
# before it, exactly as the start of every repeat does, so the loop has no seam.
sox -R -q "$scratch/cycle.wav" "$scratch/cycle.wav" "$scratch/cycle.wav" "$scratch/three.wav" \
  gain -3 reverb 45 50 70 gain -n -4
# A decoder that does not cut the MP3 encoder's padding leaves a few milliseconds of silence at
# the seam: ten-millisecond fades at both ends keep that from clicking.
sox -R -q "$scratch/three.wav" "$scratch/loop.wav" trim "${cycle}s" "${cycle}s" fade h 0.01 "${cycle}s" 0.01
lame --quiet -m m -b 96 "$scratch/loop.wav" data/BGM.mp3

# ---- keymove.wav: a short soft rising blip ---------------------------------------------------
sox_new data/keymove.wav synth 0.09 sine 880:1320 fade q 0.004 0.09 0.07 vol 0.35

# ---- keydown.wav: a key click, a tick of filtered noise over a small thump ---------------------
sox_new "$scratch/tick.wav" synth 0.012 noise bandpass 3000 1.5q fade q 0.001 0.012 0.01 vol 0.9
sox_new "$scratch/thump.wav" synth 0.045 sine 190:120 fade q 0.002 0.045 0.04 vol 0.6
sox -R -q -m "$scratch/tick.wav" "$scratch/thump.wav" -b 16 data/keydown.wav gain -n -3

for f in data/BGM.mp3 data/keymove.wav data/keydown.wav; do
  printf '%-18s %6d bytes  %s s\n' "$f" "$(stat -c %s "$f")" "$(soxi -D "$f" 2>/dev/null || echo '?')"
done
