# What the scripts under tools/ share; sourced, never run. Defines:
#   as_root CMD...             runs CMD as root: directly as root, through sudo otherwise; fails,
#                              naming CMD, without a sudo that can act
#   apt-cache ...              apt-cache, its output in English for the scripts that read it
#   install_missing PKG...     installs those of the Debian packages that are missing (apt-get);
#                              prints nothing and installs nothing when all are there; without
#                              root or a sudo that can act, names them and the command to run,
#                              and fails
#   ccache_launcher            CMake arguments that compile through ccache when it is there
#   step CMD...                runs CMD and says on standard error how long it took (time: ...)
#   *_packages                 the Debian packages each job needs
#   deps_*                     what the Windows and web libraries' builds share (below)

# Building and running the program; testing it (tools/setup.sh).
build_packages=(
  build-essential cmake ninja-build pkg-config ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  libpng-dev zlib1g-dev unifont
  libsdl2-dev libsdl2-mixer-dev
  libchafa-dev
  gettext
)
test_packages=(
  xvfb xauth xfonts-base xdotool x11-utils tmux ibus ibus-hangul fcitx5 fcitx5-hangul
  clang libclang-rt-14-dev
  dpkg-dev file lintian desktop-file-utils appstream devscripts
  locales
)
# The layout check (tools/check_format.sh).
format_packages=(clang-format)
# The Debian package (tools/package.sh).
deb_packages=(dpkg-dev file)
# Tarvelin.exe (tools/windows/build.sh), its packages and its tests under Wine.
windows_build_packages=(cmake ninja-build pkg-config unifont libgtest-dev)
# The Windows libraries, cross-built from Debian's sources (tools/windows/build_deps.sh).
windows_deps_packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
                       dpkg-dev pkg-config make cmake ninja-build)
windows_package_packages=(zip nsis)
wine_test_packages=(wine wine64 python3 xvfb xdotool x11-utils openbox dbus-daemon libglib2.0-bin tmux
                    ibus ibus-hangul locales)
# The web page (tools/web/build.sh), its WebAssembly libraries (tools/web/build_deps.sh) and its
# test in headless chromium (tools/web/test.sh).
web_build_packages=(emscripten cmake ninja-build pkg-config unifont python3 brotli gettext)
web_deps_packages=(emscripten dpkg-dev pkg-config make cmake ninja-build)
web_test_packages=(chromium python3)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif can_sudo; then
    sudo "$@"
  else
    echo "${0##*/}: needs root for \"$*\" and there is no sudo that can ask: run it as root" >&2
    return 1
  fi
}

# The scripts read what apt-cache prints (a package's candidate version): in English, whatever the
# user's language.
apt-cache() { LC_ALL=C command apt-cache "$@"; }

# Whether sudo is there and can act: without a password, or with one asked at the terminal.
can_sudo() {
  command -v sudo >/dev/null || return 1
  sudo -n true 2>/dev/null && return 0
  { : </dev/tty; } 2>/dev/null
}

install_missing() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  if [ "$(id -u)" -ne 0 ] && ! can_sudo; then
    {
      echo "${0##*/}: these Debian packages are missing: ${missing[*]}"
      echo "Installing them needs root. An administrator installs them with:"
      if command -v sudo >/dev/null; then
        echo "  sudo apt-get install ${missing[*]}"
      else
        echo "  apt-get install ${missing[*]}    (as root)"
      fi
    } >&2
    return 1
  fi
  # Another apt (an automatic upgrade, a second script) is waited for, not taken for a failure.
  local wait=(-o DPkg::Lock::Timeout=600)
  as_root apt-get "${wait[@]}" update -qq
  # Through env: sudo does not pass the caller's environment on.
  as_root env DEBIAN_FRONTEND=noninteractive apt-get "${wait[@]}" install -y -qq "${missing[@]}"
}

ccache_launcher=()
if command -v ccache >/dev/null; then
  ccache_launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

# The log then shows where the time goes; a long command is named by its first 90 characters.
step() {
  local start=$SECONDS what="$*"
  "$@"
  ((${#what} <= 90)) || what="${what:0:87}..."
  printf 'time: %dm%02ds  %s\n' $(((SECONDS - start) / 60)) $(((SECONDS - start) % 60)) "$what" >&2
}

# The static libraries of the Windows build and of the web page (tools/windows/build_deps.sh,
# tools/web/build_deps.sh), built from Debian's own source packages into a prefix of their own,
# keyed by what they are built from. Between deps_choose_prefix and deps_finish a build script
# uses $prefix (where the libraries go), $work (a scratch folder, removed on exit) and deps_fetch.

# Source package, and the binary package whose candidate version names the source we build.
deps_sources=(zlib:zlib1g-dev libpng1.6:libpng-dev libsdl2:libsdl2-dev libsdl2-mixer:libsdl2-mixer-dev)
deps_version_of() { apt-cache policy "$1" | sed -n 's/^ *Candidate: //p'; }

# SDL2_mixer's CMake build as both take it: static, WAV built in and MP3 through the bundled
# dr_mp3, so that no outside codec library is linked.
deps_mixer_options=(-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF
  -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF
  -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF
  -DSDL2MIXER_WAVE=ON)

# deps_choose_prefix ROOT SCRIPT [EXTRA]: sets key_text (SCRIPT's hash and that of these shared
# lines, EXTRA, and the source packages' versions) and prefix, ROOT/deps-KEY. The .pc and CMake
# files record the prefix, so ROOT stays at a fixed path.
deps_choose_prefix() {
  local root="$1" script="$2" extra="${3-}" entry
  key_text="$({ cat "$script"; declare -f deps_choose_prefix deps_ready deps_start deps_fetch deps_mixer deps_finish
                declare -p deps_sources deps_mixer_options; } | sha256sum | cut -c1-16)"
  [ -z "$extra" ] || key_text+=" $extra"
  for entry in "${deps_sources[@]}"; do key_text+=" ${entry%%:*}=$(deps_version_of "${entry#*:}")"; done
  prefix="$root/deps-$(printf '%s' "$key_text" | sha256sum | cut -c1-16)"
}

# Whether the prefix is there and whole: the stamp written last marks it so.
deps_ready() { [ -f "$prefix/.complete" ]; }

# deps_start NAME: Debian's source lines added, $work made (named after NAME) and the prefix made
# empty and ours: the libraries are built straight into it, and a prefix without its stamp is
# built again from nothing. pkg-config then looks in the prefix alone.
deps_start() {
  "$(dirname "${BASH_SOURCE[0]}")/add_source_lines.sh" >&2
  work="$(mktemp -d "${TMPDIR:-/var/tmp}/$1.XXXXXX")"
  trap 'rm -rf "$work"' EXIT
  as_root rm -rf "$prefix"
  as_root mkdir -p "$prefix"
  [ -w "$prefix" ] || as_root chown "$(id -u):$(id -g)" "$prefix"
  export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" PKG_CONFIG_PATH=""
}

# deps_fetch NAME BINARY: unpacks source package NAME into $work and prints its folder: the version
# that binary package BINARY's candidate names, or bookworm's when the security archive no longer
# serves that version's source.
deps_fetch() {
  local name="$1" version dir="$work/src-$1"
  version="$(deps_version_of "$2")"
  mkdir -p "$dir"
  ( cd "$dir" && { apt-get source -qq "$name=$version" || apt-get source -qq "$name/bookworm"; } ) >&2
  find "$dir" -mindepth 1 -maxdepth 1 -type d | head -n1
}

# deps_mixer SRC CMAKE...: SDL2_mixer from its source folder SRC, configured by CMAKE... (cmake or
# a wrapper of it, with the platform's own options) with deps_mixer_options, built and installed
# into the prefix, with the .pc file that a static build does not write.
deps_mixer() {
  local src="$1" version
  shift
  "$@" -S "$src" -B "$work/build-mixer" -G Ninja -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DSDL2_DIR="$prefix/lib/cmake/SDL2" "${deps_mixer_options[@]}" >&2
  cmake --build "$work/build-mixer" -j"$(nproc)" >&2
  cmake --install "$work/build-mixer" >&2
  version="$(cd "$src" && dpkg-parsechangelog -S Version | sed 's/[-+].*//')"
  cat > "$prefix/lib/pkgconfig/SDL2_mixer.pc" <<PC
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: SDL2_mixer
Description: mixer library for Simple DirectMedia Layer
Version: $version
Requires: sdl2 >= 2.0.9
Libs: -L\${libdir} -lSDL2_mixer
Cflags: -I\${includedir}/SDL2
PC
}

# The prefix stamped whole, with what it was built from, and printed.
deps_finish() {
  printf '%s\n' "$key_text" > "$prefix/.versions"
  touch "$prefix/.complete"
  echo "$prefix"
}
