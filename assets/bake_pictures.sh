#!/usr/bin/env bash
# Bakes the pictures: every art/ID_name.svg becomes pictures/ID.bmp, a 24-bit uncompressed BMP
# (bottom-up, BI_RGB) at the size the SVG declares. The baked files are committed, so only
# whoever changes the art needs this script and its packages; building needs neither.
set -euo pipefail
cd "$(dirname "$0")"

../tools/install_missing_packages.sh librsvg2-bin imagemagick fonts-nanum fonts-urw-base35
fc-cache -f >/dev/null

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p pictures

for svg in art/*.svg; do
  name=$(basename "$svg" .svg)
  id=${name%%_*}
  width=$(sed -n 's/.*<svg[^>]* width="\([0-9]*\)".*/\1/p' "$svg" | head -1)
  height=$(sed -n 's/.*<svg[^>]* height="\([0-9]*\)".*/\1/p' "$svg" | head -1)
  rsvg-convert --width "$width" --height "$height" "$svg" -o "$scratch/$id.png"
  # Flatten onto black (the pictures are opaque anyway), drop alpha and force 24-bit colour,
  # even for a picture of one colour; BMP3 writes the plain BITMAPINFOHEADER, bottom-up.
  convert "$scratch/$id.png" -background black -flatten -alpha off -type TrueColor \
    -define bmp:format=bmp3 "BMP3:pictures/$id.bmp"
  size=$(identify -format '%wx%h' "pictures/$id.bmp")
  [ "$size" = "${width}x${height}" ] || { echo "$svg: baked $size, wanted ${width}x${height}" >&2; exit 1; }
  echo "pictures/$id.bmp  ${size}  from $svg"
done
