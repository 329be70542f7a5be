#!/usr/bin/env python3
"""Tests the web page (build-web/site/) in headless chromium, served from this machine, against
the Linux build's headless snapshots of the same screens.

    page_test.py SITE_DIR TARVELIN_EXE DATA_DIR [unittest arguments]

Every wait is for a condition (the canvas showing a screen), bounded only so that a broken page
fails instead of hanging."""
import functools
import http.server
import os
import subprocess
import sys
import tempfile
import threading
import time
import unittest

sys.dont_write_bytecode = True  # no __pycache__ left in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "windows"))
from devtools import Browser  # noqa: E402
from png_pixels import pixels  # noqa: E402

SITE, TARVELIN, DATA = (os.path.abspath(p) for p in sys.argv[1:4])
CELL_HEIGHT = 16
# Long enough for a slow, busy machine to load and start the page; only a broken page reaches it.
SCREEN_DEADLINE = 120


def serve(folder):
    """A local server for the page; the port is the system's choice."""
    handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=folder)
    handler.extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}
    handler.log_message = lambda *args: None
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def headless_screen(script):
    """The snapshot `snap` of a headless run of the Linux build: (width, height, RGB, text rows)."""
    with tempfile.TemporaryDirectory(prefix="tarvelin-web-ref.") as folder:
        for name in os.listdir(DATA):
            with open(os.path.join(DATA, name), "rb") as source, open(os.path.join(folder, name), "wb") as copy:
                copy.write(source.read())
        with open(os.path.join(folder, "script.txt"), "w", encoding="utf-8") as f:
            f.write(script + "\nsnap screen\n")
        subprocess.run([TARVELIN, "--headless", "script.txt"], cwd=folder, check=True, stdout=subprocess.DEVNULL)
        width, height, channels, data = pixels(os.path.join(folder, "screen.png"))
        assert channels == 3
        with open(os.path.join(folder, "screen.txt"), encoding="utf-8") as f:
            rows = f.read().split("\n")
        return width, height, data, rows


def at_scale_one(width, height, rgb, want_width, want_height):
    """The canvas's pixels at scale 1 when it shows the console at a whole scale; else None."""
    if width % want_width or height % want_height or width // want_width != height // want_height:
        return None
    scale = width // want_width
    if scale == 1:
        return rgb
    out = bytearray()
    for y in range(0, height, scale):
        row = rgb[y * width * 3:(y + 1) * width * 3]
        for x in range(0, width, scale):
            out += row[x * 3:x * 3 + 3]
    return bytes(out)


def without_rows(rgb, width, rows):
    """The pixels with the given text rows blacked out."""
    rgb = bytearray(rgb)
    for row in rows:
        start = row * CELL_HEIGHT * width * 3
        rgb[start:start + CELL_HEIGHT * width * 3] = bytes(CELL_HEIGHT * width * 3)
    return bytes(rgb)


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = serve(SITE)
        cls.url = f"http://127.0.0.1:{cls.server.server_address[1]}/"

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()

    def setUp(self):
        self.browser = Browser()
        self.addCleanup(self.browser.close)

    def wait_for_screen(self, reference, ignored_rows):
        """Waits until the canvas shows `reference` (text rows `ignored_rows` aside); the time it took."""
        width, height, rgb, _ = reference
        expected = without_rows(rgb, width, ignored_rows)
        started = time.monotonic()
        shown = None
        while time.monotonic() - started < SCREEN_DEADLINE:
            canvas = self.browser.canvas_pixels()
            if canvas:
                shown = at_scale_one(*canvas, width, height)
                if shown and without_rows(shown, width, ignored_rows) == expected:
                    return time.monotonic() - started
            time.sleep(0.05)
        differing = None if shown is None else sum(
            a != b for a, b in zip(without_rows(shown, width, ignored_rows), expected))
        self.fail(f"the canvas never showed the screen (last canvas: {canvas and canvas[:2]}, "
                  f"{differing} bytes differing)")

    def test_menu_after_the_splash(self):
        menu = headless_screen("clock 2024-05-01 09:30:00")
        clock_rows = [i for i, row in enumerate(menu[3]) if "2024" in row]
        self.assertEqual(len(clock_rows), 1, "the headless menu shows its clock on one row")
        self.browser.navigate(self.url)
        took = self.wait_for_screen(menu, clock_rows)
        print(f"\nfirst menu frame {took:.2f} s after opening the page", file=sys.stderr)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[4:], verbosity=2)
