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
canvas's putImageData), comparing only a few sampled pixels with the menu's and keeping the frames
that match them with their times, counted from the start of the navigation; the whole menu frame
is compared with those only afterwards. Reading the canvas from outside, or decoding the menu's
frame in the page while it starts, would slow the page down while it is measured. A canvas that
shows the console at a scale that is not whole (a phone upright) is compared at pixels each in the
middle of a patch of one colour, which smoothing leaves as it was, as the frames come. Exits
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
SETTLE = 1.0  # seconds from a frame like the menu's to the whole comparison


# Wraps the canvas's putImageData. While the page runs it only compares a few sampled pixels of
# each frame on the program's canvas with the menu's, and keeps the frames that match them, with
# their time (performance.now(), from the start of the navigation). The whole menu frame is given
# to the page only afterwards, by firstMenuFrame, which finds the first kept frame that matches it
# whole: decoding it inside the page while the page starts would delay what is measured.
WATCH_FRAMES = """(() => {
  const width = %d, height = %d, ignored = %s;
  const samples = %s, expectedSamples = %s, flat = %s, expectedFlat = %s;
  const skip = (pixel) => ignored.includes(Math.floor(pixel / width / 16));
  const samplesMatch = (rgba) => samples.every((p, i) => skip(p) ||
    (rgba[p * 4] === expectedSamples[i][0] && rgba[p * 4 + 1] === expectedSamples[i][1] &&
     rgba[p * 4 + 2] === expectedSamples[i][2]));
  const flatMatch = (rgba, w, h) => flat.every((p, i) => {
    const x = p %% width, y = Math.floor(p / width);
    const q = Math.floor((y + 0.5) * h / height) * w + Math.floor((x + 0.5) * w / width);
    return [0, 1, 2].every((c) => Math.abs(rgba[q * 4 + c] - expectedFlat[i][c]) <= 12);
  });
  const kept = [];
  window.menuFramesKept = 0;
  window.scaledMenuAt = null;
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    put.apply(this, args);
    const canvas = this.canvas;
    if (kept.length >= 16 || canvas.id !== 'canvas') return;
    // A whole frame put at the corner is what the canvas now shows: it is read as it is put, not
    // read back from the canvas, which costs milliseconds a frame on a busy machine (tens of them
    // for a phone's canvas, with the processor slowed down) and would slow down the splash being
    // measured.
    const [image, x, y] = args;
    const whole = image.width === canvas.width && image.height === canvas.height && !x && !y;
    const shown = () => (whole ? image.data : this.getImageData(0, 0, canvas.width, canvas.height).data);
    if (canvas.width !== width || canvas.height !== height) {
      if (window.scaledMenuAt === null && flatMatch(shown(), canvas.width, canvas.height)) {
        window.scaledMenuAt = performance.now();
      }
      return;
    }
    const rgba = shown();
    if (!samplesMatch(rgba)) return;
    kept.push({at: performance.now(), rgba: rgba.slice()});
    window.menuFramesKept = kept.length;
  };
  // The time of the first kept frame that is the menu's whole (RGB, base64), or null.
  window.firstMenuFrame = (expectedBase64) => {
    const expected = Uint8Array.from(atob(expectedBase64), (c) => c.charCodeAt(0));
    for (const frame of kept) {
      let same = true;
      for (let p = 0; same && p < width * height; ++p) {
        same = skip(p) || (frame.rgba[p * 4] === expected[p * 3] &&
          frame.rgba[p * 4 + 1] === expected[p * 3 + 1] && frame.rgba[p * 4 + 2] === expected[p * 3 + 2]);
      }
      if (same) return frame.at;
    }
    return null;
  };
})()"""


def flat_pixels(menu, clock_rows, reach=3, count=1000):
    """Pixels of the menu each in the middle of a square of one colour `reach` pixels each way
    (the clock's rows aside), spread over the whole frame; at most about `count`."""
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
    samples = [i * 2654435761 % (width * height) for i in range(256)]
    expected = [list(rgb[p * 3:p * 3 + 3]) for p in samples]
    flat = flat_pixels(menu, clock_rows)
    expected_flat = [list(rgb[p * 3:p * 3 + 3]) for p in flat]
    whole = base64.b64encode(rgb).decode()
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
                     source=WATCH_FRAMES % (width, height, clock_rows, samples, expected, flat, expected_flat))
        started = time.monotonic()
        browser.navigate(url)
        checked = 0
        while time.monotonic() - started < DEADLINE:
            scaled = browser.evaluate("window.scaledMenuAt === undefined ? null : window.scaledMenuAt")
            if scaled is not None:
                return scaled / 1000, browser.evaluate(WIRE_BYTES)
            kept = browser.evaluate("window.menuFramesKept === undefined ? 0 : window.menuFramesKept")
            if kept > checked:
                # The whole comparison waits until the menu has been drawn for a while and the page
                # only waits for input: run while it still draws, it would delay what is measured.
                time.sleep(SETTLE)
                at = browser.evaluate(f"window.firstMenuFrame('{whole}')")
                if at is not None:
                    return at / 1000, browser.evaluate(WIRE_BYTES)
                checked = browser.evaluate("window.menuFramesKept")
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
