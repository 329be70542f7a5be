#!/usr/bin/env bash
# Builds the WebAssembly static libraries the page links, from Debian's own source packages with
# Debian's emscripten: SDL2, SDL2_mixer (WAV and MP3 through the bundled dr_mp3), libpng and zlib.
# emscripten's own ports would download them, which an offline build cannot. Prints the prefix.
# The prefix is keyed by the packages' versions, emcc's and this script's hash: a prefix that is
# already there is reused, any change builds a new one at a fixed root (TARVELIN_WEB_DEPS_ROOT,
# /opt/tarvelin-web by default), since the .pc and CMake files record it.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="${TARVELIN_WEB_DEPS_ROOT:-/opt/tarvelin-web}"
jobs="$(nproc)"

. "$here/../common.sh"
install_missing "${web_deps_packages[@]}" >&2
source "$here/emscripten_env.sh"

# Source package, and the binary package whose candidate version names the source we build.
sources=(zlib:zlib1g-dev libpng1.6:libpng-dev libsdl2:libsdl2-dev libsdl2-mixer:libsdl2-mixer-dev)
version_of() { apt-cache policy "$1" | sed -n 's/^ *Candidate: //p'; }
key_text="$(sha256sum "$0" | cut -c1-16) emcc=$(version_of emscripten)"
for entry in "${sources[@]}"; do key_text+=" ${entry%%:*}=$(version_of "${entry#*:}")"; done
key="$(printf '%s' "$key_text" | sha256sum | cut -c1-16)"
prefix="$root/deps-$key"
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

"$here/../add_source_lines.sh" >&2

work="$(mktemp -d "${TMPDIR:-/var/tmp}/tarvelin-web-deps.XXXXXX")"
trap 'rm -rf "$work"' EXIT
# Built straight into the prefix; the stamp written last marks it whole, and a prefix without it
# is built again from nothing.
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
# Every check a configure script makes runs emcc: the build's own niceness keeps the machine usable.
export CFLAGS="-O2"
host=(--host=wasm32-unknown-emscripten --prefix="$prefix" --disable-shared --enable-static)
build_and_install() { emmake make -j"$jobs" >&2 && emmake make install >&2; }

src="$(fetch zlib "$(version_of zlib1g-dev)")"
# zlib's CMake build wants a file Debian's tarball lacks; its configure script works.
( cd "$src" && emconfigure ./configure --static --prefix="$prefix" >&2 && build_and_install )

src="$(fetch libpng1.6 "$(version_of libpng-dev)")"
( cd "$src" && CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib" \
    emconfigure ./configure "${host[@]}" --disable-tests --disable-hardware-optimizations >&2 && build_and_install )

src="$(fetch libsdl2 "$(version_of libsdl2-dev)")"
# No threads (the page runs on the browser's main thread), no assembly, no CPU probing in wasm.
( cd "$src" && emconfigure ./configure "${host[@]}" --disable-pthreads --disable-assembly --disable-cpuinfo >&2 &&
  build_and_install )

src="$(fetch libsdl2-mixer "$(version_of libsdl2-mixer-dev)")"
# Debian's source has no generated configure: its CMake build, with WAV built in and MP3 through
# the bundled dr_mp3, so that no outside codec library is linked.
emcmake cmake -S "$src" -B "$work/build-mixer" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DSDL2_DIR="$prefix/lib/cmake/SDL2" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)" -DBUILD_SHARED_LIBS=OFF \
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
