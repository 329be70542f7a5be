#!/usr/bin/env bash
# Serves the built page (build-web/site/, made by tools/web/build.sh) on this machine only, as a
# host should (tools/web/site_server.py: precompressed copies with their Content-Encoding, names by
# content cached for long): open http://127.0.0.1:PORT/ (8080 unless a port is given).
set -euo pipefail
cd "$(dirname "$0")/../.."
port="${1:-8080}"
[ -f build-web/site/index.html ] || { echo "no page yet: run tools/web/build.sh first" >&2; exit 1; }
exec python3 tools/web/site_server.py build-web/site "$port"
