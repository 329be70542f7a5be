#!/usr/bin/env bash
# Writes the template of the program's own messages (every text marked with _(), N_() or
# messages::Plural() in the program's sources, platform/messages/messages.h) to the file named, as
# GNU gettext's xgettext finds them. Used by tools/update_translations.sh and by the test that
# every message has its translation.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 OUTPUT.pot" >&2; exit 2; }
output="$(realpath -m "$1")"
cd "$(dirname "$0")/.."
# The program's sources: not its tests, benchmarks, fuzz targets or build tools.
find app exchange records specbook stage menu compare company platform \
  \( -name '*.cpp' -o -name '*.h' \) ! -name '*_test.cpp' -print | LC_ALL=C sort |
  xgettext --files-from=- --output="$output" --language=C++ --from-code=UTF-8 \
    --keyword --keyword=_ --keyword=N_ --keyword=Plural:1,2 \
    --add-comments=Translators: --add-location=file --sort-by-file --no-wrap \
    --omit-header
