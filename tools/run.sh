#!/usr/bin/env bash
# Installs what is missing, builds only the program, installs it into build/install and starts it
# in the folder you call this from. Options go to the program (tools/run.sh --help). The build's
# own lines go to standard error, so that standard output is the program's alone
# (tools/run.sh --export csv > specs.csv).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/build.sh" --target tarvelin packaging_docs >&2
cmake --install "$root/build" --prefix "$root/build/install" >/dev/null
exec "$root/build/install/bin/tarvelin" "$@"
