#!/usr/bin/env python3
"""Serves the built page (build-web/site/) as a web host should: each file's precompressed copy
(NAME.br, NAME.gz) with its Content-Encoding where the browser accepts it, names that change
with their content cached for a year, the rest (index.html, sw.js, the manifest) checked anew on
every visit. Standard library only; tools/web/serve.sh and the page's tests use it.

    site_server.py SITE [PORT]      (PORT 8080 unless given; 0: any free port)
"""
import functools
import http.server
import os
import re
import sys

TYPES = {".wasm": "application/wasm", ".webmanifest": "application/manifest+json", ".data": "application/octet-stream",
         ".js": "text/javascript; charset=utf-8", ".html": "text/html; charset=utf-8", ".css": "text/css; charset=utf-8"}
CONTENT_NAMED = re.compile(r"\.[0-9a-f]{10}\.[a-z]+$")
ENCODINGS = ((".br", "br"), (".gz", "gzip"))


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path) or path.endswith((".br", ".gz")):
            self.send_error(404, "File not found")
            return None
        accepted = {part.split(";")[0].strip() for part in self.headers.get("Accept-Encoding", "").split(",")}
        sent, encoding = path, None
        for suffix, name in ENCODINGS:
            if name in accepted and os.path.isfile(path + suffix):
                sent, encoding = path + suffix, name
                break
        f = open(sent, "rb")
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        named_by_content = CONTENT_NAMED.search(path) is not None
        self.send_header("Cache-Control", "public, max-age=31536000, immutable" if named_by_content else "no-cache")
        self.end_headers()
        return f

    def log_message(self, *args):
        if not getattr(self.server, "quiet", False):
            super().log_message(*args)


def make_server(site, port=0, quiet=True):
    """A threaded server of `site` on this machine only; not started."""
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(SiteHandler, directory=site))
    server.quiet = quiet
    return server


if __name__ == "__main__":
    server = make_server(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 8080, quiet=False)
    print(f"Tarvelin: http://127.0.0.1:{server.server_address[1]}/", file=sys.stderr)
    server.serve_forever()
