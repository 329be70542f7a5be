#!/usr/bin/env bash
# Builds Tarvelin as a web page into build-web/site/: index.html and what it loads (tarvelin.js,
# tarvelin.wasm, tarvelin.data with the data files and pictures, the page's script and style, its
# manifest, icons and service worker), each file but index.html, sw.js and the manifest under a
# name that changes with its content, with precompressed copies (tools/web/finish_site.py).
# Builds the WebAssembly libraries first when their cached prefix is missing
# (tools/web/build_deps.sh). tools/web/serve.sh serves build-web/site/ as a host should (encodings, cache headers).
set -euo pipefail
cd "$(dirname "$0")/../.."
. tools/common.sh
install_missing "${web_build_packages[@]}"
source tools/web/emscripten_env.sh
deps="$(nice -n 10 tools/web/build_deps.sh)"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
  -DTARVELIN_WEB_DEPS="$deps" ${TARVELIN_WARNINGS_AS_ERRORS:+-DCMAKE_COMPILE_WARNING_AS_ERROR="$TARVELIN_WARNINGS_AS_ERRORS"} \
  "${launcher[@]}" >/dev/null
# Two jobs at most: every emcc is a heavy process.
cmake --build build-web -j2 --target tarvelin tarvelin_page tarvelin_site
echo "build-web/site"
