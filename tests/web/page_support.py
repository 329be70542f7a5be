"""What the web page's test and benchmark share: a local server for the page, the Linux build's
headless runs as the reference, and comparing the canvas with them."""
import os
import subprocess
import sys
import tempfile
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "windows"))
from png_pixels import pixels  # noqa: E402
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "web"))
from site_server import make_server  # noqa: E402

CELL_HEIGHT = 16


def serve(folder):
    """A local server for the page as tools/web/serve.sh serves it; the port is the system's choice."""
    server = make_server(folder)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def headless_run(tarvelin, data, script, records=None):
    """A headless run of the Linux build, on UserInfo.dat `records` when given: its snapshots by
    name, each (width, height, RGB, text rows), and the UserInfo.dat it left (None when none)."""
    with tempfile.TemporaryDirectory(prefix="tarvelin-web-ref.") as folder:
        if records is not None:
            with open(os.path.join(folder, "UserInfo.dat"), "wb") as f:
                f.write(records)
        for name in os.listdir(data):
            with open(os.path.join(data, name), "rb") as source, open(os.path.join(folder, name), "wb") as copy:
                copy.write(source.read())
        with open(os.path.join(folder, "script.txt"), "w", encoding="utf-8") as f:
            f.write(script + "\n")
        subprocess.run([tarvelin, "--headless", "script.txt"], cwd=folder, stdout=subprocess.DEVNULL)
        snaps = {}
        for name in os.listdir(folder):
            if name.endswith(".png"):
                width, height, channels, data = pixels(os.path.join(folder, name))
                assert channels == 3
                with open(os.path.join(folder, name[:-4] + ".txt"), encoding="utf-8") as f:
                    snaps[name[:-4]] = (width, height, data, f.read().split("\n"))
        records = os.path.join(folder, "UserInfo.dat")
        if not os.path.exists(records):
            return snaps, None
        with open(records, "rb") as f:
            return snaps, f.read()


def headless_screen(tarvelin, data, script, records=None):
    """The screen a headless run shows where its script ends."""
    return headless_run(tarvelin, data, script + "\nsnap screen", records)[0]["screen"]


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


def differing_rows(shown, expected, width):
    """The text rows where two frames differ, each with its first and last differing cell."""
    rows = {}
    for at in range(0, min(len(shown), len(expected)), 3):
        if shown[at:at + 3] != expected[at:at + 3]:
            pixel = at // 3
            row, cell = pixel // width // CELL_HEIGHT, pixel % width // 8
            first, last = rows.get(row, (cell, cell))
            rows[row] = (min(first, cell), max(last, cell))
    return rows
