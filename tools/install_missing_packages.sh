#!/usr/bin/env bash
# Installs those of the named Debian packages that are missing (apt-get, as root or through sudo).
# Prints nothing and installs nothing when all are there.
set -euo pipefail
. "$(dirname "$0")/common.sh"
install_missing "$@"
