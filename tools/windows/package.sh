#!/usr/bin/env bash
# Makes the Windows packages in dist/: Tarvelin-VERSION-windows-x64.zip (Tarvelin.exe, its console
# companion tarvelin.com, the data files, the Korean message catalog, README.txt in Korean and
# English, the licenses of what is built in) and the installer
# Tarvelin-VERSION-windows-x64-setup.exe (NSIS through CPack: per user, no administrator rights).
# Builds Tarvelin.exe first when needed (tools/windows/build.sh). Prints the packages' paths.
set -euo pipefail
cd "$(dirname "$0")/../.."
root="$PWD"
. tools/common.sh
install_missing "${windows_package_packages[@]}" >&2
tools/windows/build.sh tarvelin installer_art >&2
version="$(sed -n 's/^project(tarvelin VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
name="Tarvelin-$version-windows-x64"
mkdir -p dist
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The package's folder: the program, its data files, the read-me (UTF-8 with a byte order mark and
# CR LF, as Notepad shows it everywhere) and the licenses from Debian's packages of the same sources.
stage="$work/$name"
mkdir -p "$stage/licenses"
cp build-windows/app/Tarvelin.exe build-windows/app/tarvelin.com "$stage/"
x86_64-w64-mingw32-strip "$stage/Tarvelin.exe" "$stage/tarvelin.com"
cp assets/data/* "$stage/"
# The catalog of the command line's messages in Korean, where Tarvelin.exe looks for it.
cp -r build-windows/app/locale "$stage/"
{ printf '\xef\xbb\xbf'; sed "s/@VERSION@/$version/; s/\$/\r/" tools/windows/zip/README.txt; } > "$stage/README.txt"
for license in SDL2:libsdl2-2.0-0 SDL2_mixer:libsdl2-mixer-2.0-0 libpng:libpng16-16 zlib:zlib1g GNU-Unifont:unifont; do
  sed 's/$/\r/' "/usr/share/doc/${license#*:}/copyright" > "$stage/licenses/${license%%:*}.txt"
done

rm -f "dist/$name.zip"
(cd "$work" && zip -qr -X "$root/dist/$name.zip" "$name")
echo "dist/$name.zip"

# The installer: CPack stages the install (cmake/windows_installer.cmake) and runs makensis.
(cd build-windows && cpack -G NSIS -B "$work/cpack" >&2)
cp "$work/cpack/$name-setup.exe" dist/
echo "dist/$name-setup.exe"
