#!/usr/bin/env bash
# Builds the Windows (x86_64, mingw-w64) static libraries Tarvelin.exe links, from Debian's own
# source packages: SDL2, SDL2_mixer, libpng and zlib. Prints the prefix they are installed in.
# The prefix is keyed by the packages' versions and the build's hash (this script's, the shared
# deps_* lines of tools/common.sh and the mingw-w64 toolchain file's): a prefix that is already
# there is reused, any change to one of them builds a new one, at a fixed root
# (TARVELIN_WINDOWS_DEPS_ROOT, /opt/tarvelin-windows by default).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="${TARVELIN_WINDOWS_DEPS_ROOT:-/opt/tarvelin-windows}"
host=x86_64-w64-mingw32
jobs="$(nproc)"

. "$here/../common.sh"
install_missing "${windows_deps_packages[@]}" >&2

toolchain="$(cd "$here/../.." && pwd)/cmake/mingw-w64-x86_64.cmake"
deps_choose_prefix "$root" "$0" "toolchain=$(sha256sum <"$toolchain" | cut -c1-16)"
if deps_ready; then
  echo "$prefix"
  exit 0
fi
deps_start tarvelin-windows-deps

cross=(--host="$host" --prefix="$prefix" --disable-shared --enable-static)
build_and_install() { make -j"$jobs" >&2 && make install >&2; }

src="$(deps_fetch zlib zlib1g-dev)"
# Debian's zlib source has no win32 makefile; its configure knows mingw from CHOST.
( cd "$src" && CHOST="$host" ./configure --static --prefix="$prefix" >&2 && build_and_install )

export CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib"
src="$(deps_fetch libpng1.6 libpng-dev)"
( cd "$src" && ./configure "${cross[@]}" --disable-tests >&2 && build_and_install )

unset CPPFLAGS LDFLAGS
src="$(deps_fetch libsdl2 libsdl2-dev)"
# Only what the program uses: a window drawn through GDI (no render drivers, no OpenGL or Vulkan),
# its events, timers and threads, and sound (WASAPI, DirectSound, winmm, the dummy driver for the
# tests). No joysticks, haptics, sensors or HID devices, which SDL would otherwise look for at
# start-up, and none of the power, locale, file system or URL queries.
sdl_features=(--disable-render --disable-video-opengl --disable-video-opengles --disable-video-vulkan
              --disable-video-offscreen --disable-joystick --disable-haptic --disable-hidapi
              --disable-sensor --disable-xinput --disable-power --disable-filesystem --disable-locale
              --disable-misc --disable-diskaudio)
( cd "$src" && ./configure "${cross[@]}" "${sdl_features[@]}" >&2 && build_and_install )

src="$(deps_fetch libsdl2-mixer libsdl2-mixer-dev)"
# Debian's source has no generated configure: its CMake build (deps_mixer).
deps_mixer "$src" cmake -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DTARVELIN_WINDOWS_DEPS="$prefix"
deps_finish
