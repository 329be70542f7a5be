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

. "$here/../common.sh"
install_missing "${windows_deps_packages[@]}" >&2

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

"$here/../add_source_lines.sh" >&2

work="$(mktemp -d "${TMPDIR:-/var/tmp}/tarvelin-windows-deps.XXXXXX")"
trap 'rm -rf "$work"' EXIT
# Built straight into the prefix, whose .pc and CMake files name it; the stamp written last marks
# it whole, and a prefix without it is built again from nothing.
as_root rm -rf "$prefix"
as_root mkdir -p "$prefix"
[ -w "$prefix" ] || as_root chown "$(id -u):$(id -g)" "$prefix"

# Unpacks a source package into $work/NAME: the candidate's version, or bookworm's when the
# security archive no longer serves that version's source.
fetch() {
  local name="$1" version="$2" dir="$work/src-$1"
  mkdir -p "$dir"
  ( cd "$dir" && { apt-get source -qq "$name=$version" || apt-get source -qq "$name/bookworm"; } ) >&2
  find "$dir" -mindepth 1 -maxdepth 1 -type d | head -n1
}

export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" PKG_CONFIG_PATH=""
cross=(--host="$host" --prefix="$prefix" --disable-shared --enable-static)
build_and_install() { make -j"$jobs" >&2 && make install >&2; }

src="$(fetch zlib "$(version_of zlib1g-dev)")"
# Debian's zlib source has no win32 makefile; its configure knows mingw from CHOST.
( cd "$src" && CHOST="$host" ./configure --static --prefix="$prefix" >&2 && build_and_install )

export CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib"
src="$(fetch libpng1.6 "$(version_of libpng-dev)")"
( cd "$src" && ./configure "${cross[@]}" --disable-tests >&2 && build_and_install )

unset CPPFLAGS LDFLAGS
src="$(fetch libsdl2 "$(version_of libsdl2-dev)")"
# Only what the program uses: a window drawn through GDI (no render drivers, no OpenGL or Vulkan),
# its events, timers and threads, and sound (WASAPI, DirectSound, winmm, the dummy driver for the
# tests). No joysticks, haptics, sensors or HID devices, which SDL would otherwise look for at
# start-up, and none of the power, locale, file system or URL queries.
sdl_features=(--disable-render --disable-video-opengl --disable-video-opengles --disable-video-vulkan
              --disable-video-offscreen --disable-joystick --disable-haptic --disable-hidapi
              --disable-sensor --disable-xinput --disable-power --disable-filesystem --disable-locale
              --disable-misc --disable-diskaudio)
( cd "$src" && ./configure "${cross[@]}" "${sdl_features[@]}" >&2 && build_and_install )

src="$(fetch libsdl2-mixer "$(version_of libsdl2-mixer-dev)")"
# Debian's source has no generated configure: its CMake build, with WAV built in and MP3 through
# the bundled dr_mp3, so that no outside codec library is linked.
cmake -S "$src" -B "$work/build-mixer" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$here/mingw-w64-x86_64.cmake" -DTARVELIN_WINDOWS_DEPS="$prefix" \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DBUILD_SHARED_LIBS=OFF \
  -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
  -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF \
  -DSDL2MIXER_WAVE=ON >&2
cmake --build "$work/build-mixer" -j"$jobs" >&2
cmake --install "$work/build-mixer" >&2
# A static SDL2_mixer build writes no .pc file.
mversion="$(cd "$src" && dpkg-parsechangelog -S Version | sed 's/[-+].*//')"
cat > "$prefix/lib/pkgconfig/SDL2_mixer.pc" <<PC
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

printf '%s\n' "$key_text" > "$prefix/.versions"
touch "$prefix/.complete"
echo "$prefix"
