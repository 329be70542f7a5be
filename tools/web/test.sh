#!/usr/bin/env bash
# Builds the web page and tests it in headless chromium (tests/web/page_test.py), served from this
# machine, against the Linux build's headless snapshots of the same screens. Extra arguments go to
# the test program (a test's name runs only that test).
set -euo pipefail
cd "$(dirname "$0")/../.."
. tools/common.sh
install_missing "${web_test_packages[@]}" >&2
[ -x build/app/tarvelin ] || tools/build.sh --target tarvelin >&2
tools/web/build.sh >&2
python3 tests/web/page_test.py build-web/site build/app/tarvelin assets/data "$@"
