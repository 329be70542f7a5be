#!/usr/bin/env bash
# Builds the WebAssembly static libraries the page links, from Debian's own source packages with
# Debian's emscripten: SDL2, SDL2_mixer (WAV and MP3 through the bundled dr_mp3), libpng and zlib.
# emscripten's own ports would download them, which an offline build cannot. Prints the prefix.
# The prefix is keyed by the packages' versions, emcc's and the build's hash (this script's and the
# shared deps_* lines of tools/common.sh): a prefix that is already there is reused, any change
# builds a new one at a fixed root (TARVELIN_WEB_DEPS_ROOT, /opt/tarvelin-web by default).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="${TARVELIN_WEB_DEPS_ROOT:-/opt/tarvelin-web}"
jobs="$(nproc)"

. "$here/../common.sh"
install_missing "${web_deps_packages[@]}" >&2
source "$here/emscripten_env.sh"

deps_choose_prefix "$root" "$0" "emcc=$(deps_version_of emscripten)"
if deps_ready; then
  echo "$prefix"
  exit 0
fi
deps_start tarvelin-web-deps

# Every check a configure script makes runs emcc: the build's own niceness keeps the machine usable.
export CFLAGS="-O2"
host=(--host=wasm32-unknown-emscripten --prefix="$prefix" --disable-shared --enable-static)
build_and_install() { emmake make -j"$jobs" >&2 && emmake make install >&2; }

src="$(deps_fetch zlib zlib1g-dev)"
# zlib's CMake build wants a file Debian's tarball lacks; its configure script works.
( cd "$src" && emconfigure ./configure --static --prefix="$prefix" >&2 && build_and_install )

src="$(deps_fetch libpng1.6 libpng-dev)"
( cd "$src" && CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib" \
    emconfigure ./configure "${host[@]}" --disable-tests --disable-hardware-optimizations >&2 && build_and_install )

src="$(deps_fetch libsdl2 libsdl2-dev)"
# No threads (the page runs on the browser's main thread), no assembly, no CPU probing in wasm.
( cd "$src" && emconfigure ./configure "${host[@]}" --disable-pthreads --disable-assembly --disable-cpuinfo >&2 &&
  build_and_install )

src="$(deps_fetch libsdl2-mixer libsdl2-mixer-dev)"
# Debian's source has no generated configure: its CMake build (deps_mixer).
deps_mixer "$src" emcmake cmake -DCMAKE_FIND_ROOT_PATH="$prefix" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)"
deps_finish
