#!/usr/bin/env bash
# Installs what is missing, builds only the program, installs it into build/install and starts it
# in the folder you call this from. Options go to the program (tools/run.sh --help).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/build.sh" --target tarvelin packaging_docs
cmake --install "$root/build" --prefix "$root/build/install" >/dev/null
exec "$root/build/install/bin/tarvelin" "$@"
