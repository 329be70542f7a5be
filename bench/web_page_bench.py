#!/usr/bin/env python3
"""The web page's start and size: how long from opening the page to the first frame of the menu
(the splash included), in headless chromium with a new profile each time (a first visit, nothing
cached), how many bytes crossed the network until then, and how large the page's WebAssembly is.
The site is served as tools/web/serve.sh serves it (precompressed copies).

    web_page_bench.py SITE_DIR TARVELIN_EXE DATA_DIR [RUNS] [--phone]

--phone: a phone on a slow network: 1.6 Mbit/s down, 750 kbit/s up, 150 ms round trips, a
processor 4 times slower, 390 x 844 CSS pixels at 3 device pixels to one (goal: the menu within
7 s, under 1.5 MB over the wire).

The menu's frame is the one the Linux build's headless snapshot shows (the clock's row aside). The
page itself looks at every frame the program draws (a script run before the page's own, around the
canvas's putImageData) and notes when the first menu frame was drawn, counted from the start of the
navigation; reading the canvas from outside would slow the page down while it is measured. Exits
with status 1 when the page never shows the menu."""
import base64
import gzip
import os
import statistics
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from devtools import Browser  # noqa: E402
from page_support import headless_screen, serve  # noqa: E402

DEADLINE = 120  # seconds; only a broken page takes this long


# Wraps the canvas's putImageData: after each frame on the program's canvas, the time
# (performance.now(), from the start of the navigation) of the first that shows the menu. A few
# sampled pixels are compared first, the whole frame only when they all match. A canvas that shows
# the console at a scale that is not whole (a phone upright) is compared at the sampled pixels
# alone, each in the middle of a patch of one colour, which smoothing leaves as it was.
WATCH_FRAMES = """(() => {
  const expected = Uint8Array.from(atob('%s'), (c) => c.charCodeAt(0));
  const width = %d, height = %d, ignored = %s, flat = %s;
  const samples = [];
  for (let i = 0; i < 256; ++i) samples.push(Math.floor(i * 2654435761 %% (width * height)));
  const skip = (pixel) => ignored.includes(Math.floor(pixel / width / 16));
  const matches = (rgba, pixels) => pixels.every((p) => skip(p) ||
    (rgba[p * 4] === expected[p * 3] && rgba[p * 4 + 1] === expected[p * 3 + 1] && rgba[p * 4 + 2] === expected[p * 3 + 2]));
  const matchesScaled = (rgba, w, h) => flat.every((p) => {
    const x = p %% width, y = Math.floor(p / width);
    const q = Math.floor((y + 0.5) * h / height) * w + Math.floor((x + 0.5) * w / width);
    return [0, 1, 2].every((c) => Math.abs(rgba[q * 4 + c] - expected[p * 3 + c]) <= 12);
  });
  window.menuFrameAt = null;
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    put.apply(this, args);
    const canvas = this.canvas;
    if (window.menuFrameAt !== null || canvas.id !== 'canvas') return;
    // A whole frame put at the corner is what the canvas now shows: it is read as it is put, not
    // read back from the canvas, which costs milliseconds a frame on a busy machine and would slow
    // down the splash being measured.
    const [image, x, y] = args;
    const whole = image.width === canvas.width && image.height === canvas.height && !x && !y;
    const rgba = whole ? image.data : this.getImageData(0, 0, canvas.width, canvas.height).data;
    if (canvas.width !== width || canvas.height !== height) {
      if (matchesScaled(rgba, canvas.width, canvas.height)) window.menuFrameAt = performance.now();
      return;
    }
    if (!matches(rgba, samples)) return;
    const all = [];
    for (let p = 0; p < width * height; ++p) all.push(p);
    if (matches(rgba, all)) window.menuFrameAt = performance.now();
  };
})()"""


def flat_pixels(menu, clock_rows, reach=3, count=3000):
    """Pixels of the menu each in the middle of a square of one colour `reach` pixels each way
    (the clock's rows aside), spread over the whole frame; at most `count`."""
    width, height, rgb, _ = menu
    found = []
    for y in range(reach, height - reach, 2):
        if y // 16 in clock_rows:
            continue
        for x in range(reach, width - reach, 2):
            at = (y * width + x) * 3
            colour = rgb[at:at + 3]
            if all(rgb[((y + dy) * width + x - reach) * 3:((y + dy) * width + x + reach + 1) * 3] == colour * (2 * reach + 1)
                   for dy in range(-reach, reach + 1)):
                found.append(y * width + x)
    return found[::max(1, len(found) // count)]


# The bytes that crossed the network for the page so far (each response's transfer size).
WIRE_BYTES = """performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'))
  .reduce((sum, entry) => sum + entry.transferSize, 0)"""


def first_menu_frame(url, menu, clock_rows, phone):
    """(seconds from opening the page to the first menu frame on its canvas, bytes over the wire
    until then); None when it never shows."""
    width, height, rgb, _ = menu
    browser = Browser()
    try:
        if phone:
            browser.call("Network.enable")
            browser.call("Network.emulateNetworkConditions", offline=False, latency=150,
                         downloadThroughput=1.6e6 / 8, uploadThroughput=750e3 / 8)
            browser.call("Emulation.setCPUThrottlingRate", rate=4)
            browser.call("Emulation.setDeviceMetricsOverride", width=390, height=844, deviceScaleFactor=3,
                         mobile=True, screenOrientation={"type": "portraitPrimary", "angle": 0})
        browser.call("Page.addScriptToEvaluateOnNewDocument",
                     source=WATCH_FRAMES % (base64.b64encode(rgb).decode(), width, height, clock_rows,
                                            flat_pixels(menu, clock_rows)))
        started = time.monotonic()
        browser.navigate(url)
        while time.monotonic() - started < DEADLINE:
            at = browser.evaluate("window.menuFrameAt === undefined ? null : window.menuFrameAt")
            if at is not None:
                return at / 1000, browser.evaluate(WIRE_BYTES)
            time.sleep(0.1)
        return None
    finally:
        browser.close()


def main():
    args = [a for a in sys.argv[1:] if a != "--phone"]
    phone = len(args) != len(sys.argv) - 1
    if len(args) not in (3, 4):
        print(__doc__, file=sys.stderr)
        return 2
    site, tarvelin, data = (os.path.abspath(p) for p in args[:3])
    runs = int(args[3]) if len(args) == 4 else 5
    wasm = os.path.join(site, next(n for n in os.listdir(site) if n.startswith("tarvelin.") and n.endswith(".wasm")))
    with open(wasm, "rb") as f:
        size = len(f.read())
        f.seek(0)
        packed = len(gzip.compress(f.read(), 9))
    print(f"tarvelin.wasm: {size / 1e6:.2f} MB ({packed / 1e6:.2f} MB gzipped; goal at most 4 MB)")
    site_bytes = sum(os.path.getsize(os.path.join(site, n)) for n in os.listdir(site) if not n.endswith((".br", ".gz")))
    print(f"the site: {site_bytes / 1e6:.2f} MB, uncompressed")

    menu = headless_screen(tarvelin, data, "clock 2024-05-01 09:30:00")
    clock_rows = [i for i, row in enumerate(menu[3]) if "2024" in row]
    server = serve(site)
    url = f"http://127.0.0.1:{server.server_address[1]}/"
    times = []
    try:
        for run in range(runs):
            result = first_menu_frame(url, menu, clock_rows, phone)
            if result is None:
                print(f"run {run + 1}: the page never showed the menu", file=sys.stderr)
                return 1
            took, wire = result
            times.append(took)
            print(f"run {run + 1}: first menu frame {took:.2f} s after opening the page, {wire / 1e6:.2f} MB over the wire")
    finally:
        server.shutdown()
        server.server_close()
    goal = "7 s on the phone" if phone else "4 s"
    print(f"first menu frame: median {statistics.median(times):.2f} s, best {min(times):.2f} s, "
          f"worst {max(times):.2f} s over {runs} runs (goal at most {goal})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
