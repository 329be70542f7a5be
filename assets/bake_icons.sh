#!/usr/bin/env bash
# Bakes the application icon: art/icon.svg (the splash logo's emblem) becomes icons/SIZE.png for
# every size of the hicolor theme that the install holds. The baked files are committed, so only
# whoever changes the art needs this script and its packages; building needs neither.
set -euo pipefail
cd "$(dirname "$0")"

../tools/install_missing_packages.sh librsvg2-bin
mkdir -p icons
for size in 16 22 24 32 48 64 128 256; do
  rsvg-convert --width "$size" --height "$size" art/icon.svg -o "icons/$size.png"
  echo "icons/$size.png  ${size}x${size}  from art/icon.svg"
done
# And the sizes that the web page's manifest offers a phone's home screen and splash.
for size in 192 512; do
  rsvg-convert --width "$size" --height "$size" art/icon.svg -o "icons/$size.png"
  echo "icons/$size.png  ${size}x${size}  from art/icon.svg (the web page)"
done
