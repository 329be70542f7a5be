#!/usr/bin/env python3
"""Makes the web page's site from what the build put together (STAGE: emscripten's output, the
page's own files and its icons) into SITE, as a static host serves it:

- every file but index.html, sw.js and manifest.webmanifest gets a name that changes with its
  content (page.1a2b3c4d5e.js), and the files that name it are rewritten to say so: those names
  can be cached for ever, and a new version never meets an old file under the same name;
- the service worker (sw.js) is told the version and the files to keep;
- each file that compresses gets precompressed copies beside it (NAME.br, NAME.gz), which
  tools/web/site_server.py serves with their Content-Encoding.

    finish_site.py STAGE SITE
"""
import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys

FIXED_NAMES = ("index.html", "sw.js", "manifest.webmanifest")
TEXT_SUFFIXES = (".html", ".js", ".css", ".webmanifest")
COMPRESSED_SUFFIXES = (".html", ".js", ".css", ".webmanifest", ".wasm", ".data")
# In the order in which they name each other: the loader (tarvelin.js) names the WebAssembly and
# the data package; the page's scripts name those and the loader; the manifest names the icons;
# index.html names them all.
ORDER = ("binary", "loader", "text", "manifest.webmanifest", "index.html")


def hashed_name(name, content):
    stem, dot, suffix = name.rpartition(".")
    return f"{stem}.{hashlib.sha256(content).hexdigest()[:10]}.{suffix}"


def rewrite(text, names, sizes):
    """`text` with every quoted mention of a file name replaced by its new name, and the sizes of
    the files named so far where it asks for them ('SITE_SIZES')."""
    text = text.replace("'SITE_SIZES'", json.dumps(sizes))
    for old, new in names.items():
        text = re.sub(r"""(["'])""" + re.escape(old) + r"""\1""", lambda m: m.group(1) + new + m.group(1), text)
    return text


def kind(name):
    if name in ("manifest.webmanifest", "index.html"):
        return name
    if name == "sw.js":
        return "worker"
    if name == "tarvelin.js":
        return "loader"
    return "text" if name.endswith(TEXT_SUFFIXES) else "binary"


def compress(path):
    """Writes PATH.gz and PATH.br beside PATH where they are smaller; the sizes."""
    with open(path, "rb") as f:
        data = f.read()
    packed = gzip.compress(data, compresslevel=9, mtime=0)
    if len(packed) < len(data):
        with open(path + ".gz", "wb") as f:
            f.write(packed)
    if shutil.which("brotli"):
        subprocess.run(["brotli", "--best", "--force", "--output=" + path + ".br", path], check=True)
        if os.path.getsize(path + ".br") >= len(data):
            os.remove(path + ".br")


def main(stage, site):
    if os.path.isdir(site):
        shutil.rmtree(site)
    os.makedirs(site)
    contents = {}
    for name in sorted(os.listdir(stage)):
        if os.path.isfile(os.path.join(stage, name)):
            with open(os.path.join(stage, name), "rb") as f:
                contents[name] = f.read()
    names = {}
    sizes = {}
    for step in ORDER:
        for name in sorted(n for n in contents if kind(n) == step):
            content = contents[name]
            if step != "binary":
                content = contents[name] = rewrite(content.decode("utf-8"), names, sizes).encode("utf-8")
            if name not in FIXED_NAMES:
                names[name] = hashed_name(name, content)
                sizes[names[name]] = len(content)
    # The worker keeps every file of this version, and the page under its address ("./").
    kept = ["./"] + sorted(names.values()) + ["manifest.webmanifest"]
    version = hashlib.sha256(b"".join(contents[n] for n in sorted(contents) if n != "sw.js")).hexdigest()[:10]
    worker = contents["sw.js"].decode("utf-8")
    worker = worker.replace("'SITE_VERSION'", json.dumps(version)).replace("['SITE_FILES']", json.dumps(kept))
    contents["sw.js"] = worker.encode("utf-8")
    for name, content in contents.items():
        path = os.path.join(site, names.get(name, name))
        with open(path, "wb") as f:
            f.write(content)
        if name.endswith(COMPRESSED_SUFFIXES):
            compress(path)
    print(f"{site}: version {version}, {len(contents)} files")


if __name__ == "__main__":
    main(*sys.argv[1:3])
