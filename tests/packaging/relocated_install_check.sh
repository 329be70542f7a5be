#!/usr/bin/env bash
# An install moved elsewhere (DESTDIR and another prefix) holds what a desktop needs, its manual
# page names that prefix's folders (shipped_docs_check.sh), and it finds its data: the installed
# program passes installed_program_check.sh with a home folder of its own.
# Usage: relocated_install_check.sh BUILD_DIR
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

DESTDIR="$work/dest" cmake --install "$build" --prefix /opt/elsewhere > /dev/null
root="$work/dest/opt/elsewhere"
for file in bin/tarvelin share/tarvelin/{BGM.mp3,keymove.wav,keydown.wav,menuinfo.dat} \
    share/icons/hicolor/{16x16,22x22,24x24,32x32,48x48,64x64,128x128,256x256}/apps/tarvelin.png \
    share/icons/hicolor/scalable/apps/tarvelin.svg share/man/man1/tarvelin.1.gz \
    share/man/ko/man1/tarvelin.1.gz share/locale/ko/LC_MESSAGES/tarvelin.mo \
    share/doc/tarvelin/copyright share/doc/tarvelin/changelog.gz; do
  [ -f "$root/$file" ] || { echo "FAIL: the install lacks $file" >&2; exit 1; }
done
# The window and the sound engine, under lib/ (or lib/ARCH/ on a Debian prefix).
[ -n "$(find "$root/lib" -path '*/tarvelin/tarvelin-sdl.so')" ] ||
  { echo "FAIL: the install lacks lib/tarvelin/tarvelin-sdl.so" >&2; exit 1; }
[ -n "$(find "$root/lib" -path '*/tarvelin/tarvelin-blocks.so')" ] ||
  { echo "FAIL: the install lacks lib/tarvelin/tarvelin-blocks.so" >&2; exit 1; }
ls "$root"/share/applications/*.desktop "$root"/share/metainfo/*.metainfo.xml > /dev/null
"$here/shipped_docs_check.sh" "$root" /opt/elsewhere

mkdir "$work/home"
HOME="$work/home" env -u XDG_DATA_HOME "$here/installed_program_check.sh" "$root/bin/tarvelin"
