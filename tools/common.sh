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
