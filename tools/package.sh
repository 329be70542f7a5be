#!/usr/bin/env bash
# Makes the Debian package of Tarvelin with CPack (build/package/tarvelin_VERSION_ARCH.deb),
# building only what it holds. Installs what is missing first (apt-get, through sudo when needed).
# The Windows packages come from tools/windows/package.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/common.sh
install_missing "${deb_packages[@]}"
tools/build.sh --target tarvelin packaging_docs
cpack --config build/CPackConfig.cmake -G DEB
ls build/package/*.deb
