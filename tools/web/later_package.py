#!/usr/bin/env python3
"""The web page's second data package: the files that the program needs only after its splash
(the music, the other screens' pictures), which the page fetches while the program starts and puts
in its file system (platform/web/page/page.js). One file: a 4-byte little-endian length, that many
bytes of JSON listing [path in the page's file system, size] in order, then the files' bytes in
that order. Standard library only.

    later_package.py OUTPUT SOURCE@PATH...
"""
import json
import struct
import sys


def main(output, pairs):
    index, contents = [], []
    for pair in pairs:
        source, at, path = pair.rpartition("@")
        if not at or not path.startswith("/"):
            raise SystemExit(f"later_package.py: {pair}: give SOURCE@/PATH")
        with open(source, "rb") as f:
            contents.append(f.read())
        index.append([path, len(contents[-1])])
    head = json.dumps(index, separators=(",", ":")).encode("utf-8")
    with open(output, "wb") as f:
        f.write(struct.pack("<I", len(head)) + head + b"".join(contents))


if __name__ == "__main__":
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    main(sys.argv[1], sys.argv[2:])
