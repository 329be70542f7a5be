#!/usr/bin/env bash
# Builds the Windows (x86_64, mingw-w64) static libraries Tarvelin.exe links, from Debian's own
# source packages: SDL2, SDL2_mixer, libpng and zlib. Prints the prefix they are installed in.
# The prefix is keyed by the packages' versions and this script's hash: a prefix that is already
# there is reused, any change to either builds a new one. The .pc files record the prefix, so it
# stays at a fixed path (TARVELIN_WINDOWS_DEPS_ROOT, /opt/tarvelin-windows by default).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="${TARVELIN_WINDOWS_DEPS_ROOT:-/opt/tarvelin-windows}"
host=x86_64-w64-mingw32
jobs="$(nproc)"

"$here/../install_missing_packages.sh" g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix \
  binutils-mingw-w64-x86-64 dpkg-dev pkg-config make >&2

# Source package, and the binary package whose candidate version names the source we build.
sources=(zlib:zlib1g-dev libpng1.6:libpng-dev libsdl2:libsdl2-dev libsdl2-mixer:libsdl2-mixer-dev)
version_of() { apt-cache policy "$1" | sed -n 's/^ *Candidate: //p'; }
key_text="$(sha256sum "$0" | cut -c1-16)"
for entry in "${sources[@]}"; do key_text+=" ${entry%%:*}=$(version_of "${entry#*:}")"; done
key="$(printf '%s' "$key_text" | sha256sum | cut -c1-16)"
prefix="$root/deps-$key"
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"

# Source lines beside every configured Debian binary source (deb822 .sources files).
add_source_lines() {
  local list=/etc/apt/sources.list.d/tarvelin-deb-src.sources
  [ -f "$list" ] && return 0
  local text=""
  for f in /etc/apt/sources.list.d/*.sources; do
    [ "$f" = "$list" ] || text+="$(awk 'BEGIN { RS = ""; ORS = "\n\n" }
                                        /Types:[^\n]*deb-src/ { next }
                                        { sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f")"$'\n\n'
  done
  printf '%s' "$text" | $sudo tee "$list" >/dev/null
  $sudo apt-get update -qq
}
add_source_lines >&2

work="$(mktemp -d "${TMPDIR:-/var/tmp}/tarvelin-windows-deps.XXXXXX")"
trap 'rm -rf "$work"' EXIT
stage="$work/prefix"   # built here, moved into place whole when every library is in
mkdir -p "$stage"

# Unpacks a source package into $work/NAME: the candidate's version, or bookworm's when the
# security archive no longer serves that version's source.
fetch() {
  local name="$1" version="$2" dir="$work/src-$1"
  mkdir -p "$dir"
  ( cd "$dir" && { apt-get source -qq "$name=$version" || apt-get source -qq "$name/bookworm"; } ) >&2
  find "$dir" -mindepth 1 -maxdepth 1 -type d | head -n1
}

export PKG_CONFIG_LIBDIR="$stage/lib/pkgconfig" PKG_CONFIG_PATH=""
cross=(--host="$host" --prefix="$prefix" --disable-shared --enable-static)
# Build and install into the staging folder while the .pc files name the final prefix.
install_to_stage() { make -j"$jobs" >&2; make install DESTDIR="$work/destdir" >&2; cp -a "$work/destdir/$prefix/." "$stage/"; }

src="$(fetch zlib "$(version_of zlib1g-dev)")"
# Debian's zlib source has no win32 makefile; its configure knows mingw from CHOST.
( cd "$src" && CHOST="$host" ./configure --static --prefix="$prefix" >&2 && install_to_stage )

export CPPFLAGS="-I$stage/include" LDFLAGS="-L$stage/lib"
src="$(fetch libpng1.6 "$(version_of libpng-dev)")"
( cd "$src" && ./configure "${cross[@]}" --disable-tests >&2 && install_to_stage )

unset CPPFLAGS LDFLAGS
src="$(fetch libsdl2 "$(version_of libsdl2-dev)")"
( cd "$src" && ./configure "${cross[@]}" --disable-video-vulkan --disable-video-opengles >&2 && install_to_stage )

src="$(fetch libsdl2-mixer "$(version_of libsdl2-mixer-dev)")"
# WAV is built in and MP3 goes through the bundled dr_mp3: no outside codec library is linked.
( cd "$src" && SDL2_CONFIG="$stage/bin/sdl2-config" ./configure "${cross[@]}" \
    --with-sdl-prefix="$stage" --disable-sdltest \
    --disable-music-cmd --disable-music-mod --disable-music-midi --disable-music-ogg \
    --disable-music-flac --disable-music-opus --disable-music-mp3-mpg123 \
    --enable-music-wave --enable-music-mp3 --enable-music-mp3-drmp3 >&2 && install_to_stage )
# A static SDL2_mixer build writes no .pc file.
mversion="$(cd "$src" && dpkg-parsechangelog -S Version | sed 's/[-+].*//')"
cat > "$stage/lib/pkgconfig/SDL2_mixer.pc" <<PC
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: SDL2_mixer
Description: mixer library for Simple DirectMedia Layer
Version: $mversion
Requires: sdl2 >= 2.0.9
Libs: -L\${libdir} -lSDL2_mixer
Cflags: -I\${includedir}/SDL2
PC

printf '%s\n' "$key_text" > "$stage/.versions"
$sudo mkdir -p "$root"
$sudo rm -rf "$prefix"
$sudo cp -a "$stage" "$prefix"
$sudo touch "$prefix/.complete"
echo "$prefix"
