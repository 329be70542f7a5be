#!/usr/bin/env bash
# Installs what is missing, builds, and starts Tarvelin in run/, a working folder that holds its
# data files; your records (UserInfo.dat) stay there between runs. Options go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/build.sh
mkdir -p run
for f in assets/data/*; do cp -u "$f" run/; done
cd run
exec ../build/app/tarvelin "$@"
