#!/usr/bin/env bash
# Makes docs/contact_sheet.png: every baked picture at its real size, labelled with its id,
# grouped as the program uses them (menu buttons, splash, banners, chart, industry pictures).
set -euo pipefail
cd "$(dirname "$0")"

../tools/install_missing_packages.sh imagemagick fonts-dejavu-core

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
style=(-font DejaVu-Sans -pointsize 13 -fill '#e8e8e8' -background '#3c3c3c')

# group NAME COLUMNS ID...: one labelled row (or grid) of pictures at 1:1.
group() {
  local name=$1 columns=$2
  shift 2
  local files=()
  for id in "$@"; do files+=("pictures/$id.bmp"); done
  montage "${style[@]}" -label '%t' "${files[@]}" -tile "${columns}x" -geometry +8+6 "$scratch/$name.png"
}
group buttons 9 105 112 116 117 115 111 113 109 114
group splash 3 106 107 108
group chart 3 130 131 132
group banners 2 122 119 120 121 123 124 125 127 128 129
group wide 1 126
group industry 4 134 135 136 137

convert "${style[@]}" "$scratch/buttons.png" "$scratch/splash.png" "$scratch/chart.png" "$scratch/banners.png" "$scratch/wide.png" \
  "$scratch/industry.png" -gravity center -append -bordercolor '#3c3c3c' -border 8 -strip ../docs/contact_sheet.png
echo "docs/contact_sheet.png $(identify -format '%wx%h' ../docs/contact_sheet.png)"
