#!/usr/bin/env python3
"""Tests the web page (build-web/site/) in headless chromium, served from this machine, against
the Linux build's headless snapshots of the same screens.

    page_test.py SITE_DIR TARVELIN_EXE DATA_DIR [unittest arguments]

Every wait is for a condition (the canvas showing a screen), bounded only so that a broken page
fails instead of hanging."""
import base64
import functools
import itertools
import math
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.request

sys.dont_write_bytecode = True  # no __pycache__ left in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from devtools import Browser, DevToolsError  # noqa: E402
from page_support import at_scale_one, differing_rows, serve, without_rows  # noqa: E402
from reader_test import readable  # noqa: E402
import page_support  # noqa: E402
from png_pixels import pixels  # noqa: E402

SITE, TARVELIN, DATA = (os.path.abspath(p) for p in sys.argv[1:4])
headless_run = functools.partial(page_support.headless_run, TARVELIN, DATA)
headless_screen = functools.partial(page_support.headless_screen, TARVELIN, DATA)
# Long enough for a slow, busy machine to load and start the page; only a broken page reaches it.
SCREEN_DEADLINE = 120


def spec_line(*fields):
    """One record's line of UserInfo.dat: code page 949, each field right-aligned in its width."""
    return b" ".join(field.encode("cp949").rjust(width) for field, width in zip(fields, (10, 4, 4, 4, 3, 3, 3)))


def native_export(records, kind):
    """What the Linux build's --export gives for UserInfo.dat `records` (CSV as --excel gives it)."""
    with tempfile.TemporaryDirectory(prefix="tarvelin-web-export.") as folder:
        with open(os.path.join(folder, "UserInfo.dat"), "wb") as f:
            f.write(records)
        extra = ["--excel"] if kind == "csv" else []
        return subprocess.run([TARVELIN, "--export", kind] + extra, cwd=folder, check=True,
                              capture_output=True).stdout


TWO_RECORDS = spec_line("2023 01 02", "1990", "남자", "학사", "900", "800", "100") + b"\r\n" + \
    spec_line("2024 02 29", "1999", "여", "석사", "955", "", "99")
THREE_RECORDS = TWO_RECORDS + b"\r\n" + spec_line("2024 05 01", "1999", "여자", "박사", "990", "600", "120")


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = serve(SITE)
        cls.url = f"http://127.0.0.1:{cls.server.server_address[1]}/"

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()
        cls.server.server_close()

    def setUp(self):
        self.browser = Browser()
        self.addCleanup(self.browser.close)

    def wait_for_screen(self, reference, ignored_rows, tab=None, size=None):
        """Waits until the canvas (of `tab`, else of the first tab) shows `reference` (text rows
        `ignored_rows` aside) at a whole scale, `size` canvas pixels large when given; the time it
        took."""
        tab = tab or self.browser
        width, height, rgb, _ = reference
        expected = without_rows(rgb, width, ignored_rows)
        started = time.monotonic()
        shown = None
        while time.monotonic() - started < SCREEN_DEADLINE:
            canvas = tab.canvas_pixels()
            if canvas and (size is None or canvas[:2] == size):
                shown = at_scale_one(*canvas, width, height)
                if shown and without_rows(shown, width, ignored_rows) == expected:
                    return time.monotonic() - started
            time.sleep(0.05)
        rows = None if shown is None else differing_rows(without_rows(shown, width, ignored_rows), expected, width)
        self.fail(f"the canvas never showed the screen (last canvas: {canvas and canvas[:2]}; "
                  f"text rows that differ: {rows})")

    def test_menu_after_the_splash(self):
        menu = headless_screen("clock 2024-05-01 09:30:00")
        clock_rows = [i for i, row in enumerate(menu[3]) if "2024" in row]
        self.assertEqual(len(clock_rows), 1, "the headless menu shows its clock on one row")
        self.browser.navigate(self.url)
        took = self.wait_for_screen(menu, clock_rows)
        print(f"\nfirst menu frame {took:.2f} s after the page loaded", file=sys.stderr)


    def wait_for_file(self, path):
        """The bytes of a file of the page once it is there."""
        return self.wait_for(lambda: self.browser.file_bytes(path), f"the page never wrote {path}")

    def wait_for_stored(self, path):
        """The bytes of a file of the page once the browser's storage (IndexedDB) holds it."""
        return self.wait_for(lambda: self.browser.evaluate(STORED_FILE % path), f"{path} never reached the browser's storage")

    def wait_for(self, value, failure):
        started = time.monotonic()
        while time.monotonic() - started < SCREEN_DEADLINE:
            found = value()
            if found is not None:
                return found if isinstance(found, bytes) else base64.b64decode(found)
            time.sleep(0.05)
        self.fail(failure)

    def click_cell(self, x, y):
        """A left click on the middle of console cell (x, y) of the menu's console."""
        px, py = self.cell_point(x, y)
        self.browser.mouse("mouseMoved", px, py)
        self.browser.mouse("mousePressed", px, py, "left", 1)
        self.browser.mouse("mouseReleased", px, py, "left", 1)

    def open_spec_input(self):
        """Opens the page and the spec input screen from its menu; the menu and its clock rows."""
        menu = headless_screen("clock 2024-05-01 09:30:00")
        clock_rows = [i for i, row in enumerate(menu[3]) if "2024" in row]
        self.browser.navigate(self.url)
        self.wait_for_screen(menu, clock_rows)
        self.click_cell(10, 5)
        return menu, clock_rows

    def add_record(self, answers, typing):
        """Adds a record on the spec input screen, each answer typed by `typing` once the screen asks
        for it, and checks that the page stored the same UserInfo.dat as the Linux build does for
        those answers; the stored bytes."""
        script = "clock 2024-05-01 09:30:00\nclick 10 5\nsnap asked0\n"
        script += "".join(f"line {answer}\nsnap asked{i + 1}\n" for i, answer in enumerate(answers))
        snaps, stored = headless_run(script)
        self.assertEqual(len(stored), 37, "the headless run stored one record")
        for i, answer in enumerate(answers):
            self.wait_for_screen(snaps[f"asked{i}"], [])
            typing(answer)
        self.assertEqual(self.wait_for_file("/records/UserInfo.dat"), stored)
        self.wait_for_screen(snaps[f"asked{len(answers)}"], [])
        return stored

    def test_typed_record_is_stored_and_survives_a_reload(self):
        menu, clock_rows = self.open_spec_input()

        def keys(answer):  # each character a key press, as a desktop keyboard types
            self.browser.type_text(answer)
            self.browser.press_enter()
        stored = self.add_record(["1", "Y", "2024 02 29", "1999", "여자", "석사", "955", "870", "111"], keys)

        # Stored in the browser: a reload reads the same bytes back.
        self.assertEqual(self.wait_for_stored("/records/UserInfo.dat"), stored)
        self.browser.reload()
        self.wait_for_screen(menu, clock_rows)
        self.assertEqual(self.browser.file_bytes("/records/UserInfo.dat"), stored)

    def test_keys_typed_with_no_gap_are_all_kept_in_order(self):
        # Every answer's keys sent at once (a paste tool, automation): none may be dropped or
        # swapped. The Korean answer is typed as a phone keyboard does, text and Enter at once.
        self.open_spec_input()

        def at_once(answer):
            if answer.isascii():
                self.browser.type_at_once(answer + "\n")
            else:
                self.browser.call_all([("Input.insertText", {"text": answer})] + Browser.key_events("\n"))
        self.add_record(["1", "Y", "2024 12 31", "1988", "남자", "박사", "945", "599", "118"], at_once)

    def test_korean_typed_through_an_input_method(self):
        self.open_spec_input()
        # The text field that input methods compose into takes the focus back when it loses it.
        self.browser.evaluate("document.activeElement.blur()")
        self.wait_for(lambda: b"" if self.browser.evaluate("document.activeElement.id") == "typing" else None,
                      "the page's text field never took the focus back")
        # How an input method (or a phone keyboard) types each answer: syllables composed and
        # committed, some taken back while composing and after, "ㅛ" (the Y key in Hangul mode) as
        # the answer to the Y/N question.
        compose, insert, backspace = self.browser.compose, self.browser.insert_text, self.browser.press_backspace
        typing = {
            "ㅛ": [(compose, "ㅛ"), (insert, "ㅛ")],
            "2024 05 01": [(insert, "2024 05 01")],
            "남자": [(compose, "ㄴ"), (compose, "나"), (compose, "남"), (insert, "남"),
                     (compose, "ㅈ"), (compose, "자"), (insert, "자")],
            "학사": [(compose, "ㅎ"), (compose, "하"), (compose, "핫"), (backspace, None), (compose, "하"),
                     (compose, "학"), (insert, "학"), (insert, "삭"), (backspace, None),
                     (compose, "ㅅ"), (compose, "사"), (insert, "사")],
        }

        def type_answer(answer):
            for step, text in typing.get(answer, [(self.browser.type_text, answer)]):
                step(*([] if text is None else [text]))
            self.browser.press_enter()
        self.add_record(["1", "ㅛ", "2024 05 01", "1998", "남자", "학사", "850", "700", "100"], type_answer)

    def test_phone_keyboard_edits_enter_and_take_back(self):
        # A phone keyboard that sends no key for Enter and Backspace gives them as edits of the
        # field (the input events it would cause, dispatched here: headless chromium has no such
        # keyboard); a wrong last character is taken back before each answer is entered.
        self.open_spec_input()

        def edit(kind):
            self.browser.evaluate("document.getElementById('typing').dispatchEvent(new InputEvent('beforeinput', "
                                  f"{{inputType: '{kind}', cancelable: true, bubbles: true}}))")

        def type_answer(answer):
            self.browser.insert_text(answer + "x")
            edit("deleteContentBackward")
            edit("insertLineBreak")
        self.add_record(["1", "Y", "2024 03 01", "1997", "남자", "학사", "800", "600", "90"], type_answer)

    def wait_until(self, expression, tab=None):
        """The value of a JavaScript expression once it is truthy."""
        tab = tab or self.browser
        started = time.monotonic()
        while time.monotonic() - started < SCREEN_DEADLINE:
            try:
                value = tab.evaluate(expression)
            except DevToolsError:  # the page is being replaced (a reload)
                value = None
            if value:
                return value
            time.sleep(0.05)
        self.fail(f"never true: {expression}")

    def upload(self, name, data, force=False):
        """Uploads `data` as a file named `name` (`force`: even where the page disabled its file
        input); the page's report of it, once it is there."""
        self.browser.evaluate("delete document.getElementById('records-report').dataset.status")
        if force:
            self.browser.evaluate("document.getElementById('upload').disabled = false")
        with tempfile.TemporaryDirectory(prefix="tarvelin-web-upload.") as folder:
            path = os.path.join(folder, name)
            with open(path, "wb") as f:
                f.write(data)
            self.browser.set_file("#upload", path)
            status = self.wait_until("document.getElementById('records-report').dataset.status")
        return int(status), self.browser.evaluate("document.getElementById('records-report').textContent")

    def download(self, selector, folder, name):
        """Clicks the button `selector` as a user would; the bytes of the file it saved as `name`."""
        left, top, width, height = self.browser.evaluate(
            f"(() => {{ const r = document.querySelector('{selector}').getBoundingClientRect(); "
            "return [r.left, r.top, r.width, r.height]; })()")
        px, py = left + width / 2, top + height / 2
        self.browser.mouse("mousePressed", px, py, "left", 1)
        self.browser.mouse("mouseReleased", px, py, "left", 1)
        path = os.path.join(folder, name)
        started = time.monotonic()
        while time.monotonic() - started < SCREEN_DEADLINE:
            if os.path.exists(path):  # chromium renames the finished download to its name
                with open(path, "rb") as f:
                    data = f.read()
                os.remove(path)
                return data
            time.sleep(0.05)
        self.fail(f"{selector} never saved {name}")

    def test_records_upload_and_download(self):
        menu = headless_screen("clock 2024-05-01 09:30:00")
        clock_rows = [i for i, row in enumerate(menu[3]) if "2024" in row]
        self.browser.navigate(self.url)
        self.wait_for_screen(menu, clock_rows)
        self.assertTrue(self.browser.evaluate("document.getElementById('download').hidden"),
                        "nothing to download before a record is stored")

        # A file the screens would misread changes nothing, and the page says why.
        status, report = self.upload("UserInfo.dat", TWO_RECORDS[:-1])
        self.assertEqual(status, 2, report)
        # The program's own report, in Korean as the page is.
        self.assertIn("UserInfo.dat, 2행: 이 줄은 36바이트입니다", report)
        self.assertIsNone(self.browser.file_bytes("/records/UserInfo.dat"))

        # A good one replaces the records: stored, shown by the screens as the Linux build shows
        # them, and downloaded as the same bytes.
        status, report = self.upload("UserInfo.dat", TWO_RECORDS)
        self.assertEqual(status, 0, report)
        self.assertEqual(self.wait_for_file("/records/UserInfo.dat"), TWO_RECORDS)
        self.click_cell(10, 5)
        self.wait_for_screen(headless_screen("click 10 5", TWO_RECORDS), [])
        with tempfile.TemporaryDirectory(prefix="tarvelin-web-download.") as folder:
            self.browser.download_to(folder)
            self.assertEqual(self.download("#download", folder, "UserInfo.dat"), TWO_RECORDS)
            csv = self.download("button[data-export=csv]", folder, "UserInfo.csv")
            self.assertEqual(csv, native_export(TWO_RECORDS, "csv"))
            self.assertEqual(self.download("button[data-export=json]", folder, "UserInfo.json"),
                             native_export(TWO_RECORDS, "json"))

            # The exchange's JSON replaces them too; a bad CSV then changes nothing.
            status, report = self.upload("specs.json", native_export(THREE_RECORDS, "json"))
            self.assertEqual(status, 0, report)
            self.assertIn("UserInfo.dat에 기록 3개가 있습니다", report)
            status, report = self.upload("specs.csv", csv.replace(b"1990", b"1990,1"))
            self.assertEqual(status, 2, report)
            self.assertIn("specs.csv, 3행", report)
            self.assertEqual(self.download("#download", folder, "UserInfo.dat"), THREE_RECORDS)

        # Kept in the browser's storage.
        self.browser.reload()
        self.wait_for_screen(menu, clock_rows)
        self.assertEqual(self.browser.file_bytes("/records/UserInfo.dat"), THREE_RECORDS)

    def mirrored_text(self):
        """The texts of the page's accessibility tree, in order, as a screen reader reads them."""
        nodes = self.browser.call("Accessibility.getFullAXTree")["nodes"]
        return [" ".join(node["name"]["value"].split()) for node in nodes
                if node.get("role", {}).get("value") == "StaticText" and node.get("name", {}).get("value", "").strip()]

    def test_screen_text_in_the_accessibility_tree(self):
        # Each screen's text rows, as the Linux build's snapshot holds them, are in the page's
        # accessibility tree in reading order (the clock's row aside: the page shows the real time);
        # the row where an answer is typed is announced. (screen, the headless script, how the page
        # gets there from the one before)
        self.browser.call("Accessibility.enable")
        self.show_at(1600, 1000, 1)  # room for company search's larger console at a whole scale
        menu = headless_screen("clock 2024-05-01 09:30:00")
        clock_rows = [i for i, row in enumerate(menu[3]) if "2024" in row]
        self.browser.navigate(self.url)
        self.wait_for_screen(menu, clock_rows)
        screens = [
            ("menu", "clock 2024-05-01 09:30:00", None),
            ("spec input and its table", "click 10 5", lambda: self.click_cell(10, 5)),
            ("comparison menu", "click 78 15", lambda: (self.browser.type_at_once("2\n"), self.wait_for_screen(menu, clock_rows),
                                                         self.click_cell(78, 15))),
            ("chart", "click 78 15\nline 1", lambda: self.browser.type_at_once("1\n")),
            ("company search", "click 78 5", lambda: (self.browser.type_text("x"), self.wait_for_screen(
                headless_screen("click 78 15\nline 1\nkey x"), []), self.browser.type_at_once("4\n"),
                self.wait_for_screen(menu, clock_rows), self.click_cell(78, 5))),
        ]
        for name, script, go in screens:
            with self.subTest(screen=name):
                if go:
                    go()
                reference = headless_screen(script)
                self.wait_for_screen(reference, clock_rows if name == "menu" else [])
                # As the page reads them: the frames' box-drawing characters and padding as one blank.
                wanted = [readable(row) for i, row in enumerate(reference[3])
                          if readable(row) and not (name == "menu" and i in clock_rows)]
                started = time.monotonic()
                while True:
                    texts = self.mirrored_text()
                    at = 0
                    for text in texts:
                        if at < len(wanted) and text == wanted[at]:
                            at += 1
                    if at == len(wanted):
                        break
                    if time.monotonic() - started > SCREEN_DEADLINE:
                        self.fail(f"not in the accessibility tree in order: {wanted[at]!r} (of {texts})")
                    time.sleep(0.1)
                if name == "spec input and its table":
                    said = self.browser.evaluate("document.getElementById('screen-said').textContent")
                    self.assertIn(wanted[-1], said.split("\n"), "the row being answered is announced")

    def test_tab_leaves_the_text_field_for_the_records_panel(self):
        menu = headless_screen("clock 2024-05-01 09:30:00")
        self.browser.navigate(self.url)
        self.wait_for_screen(menu, [i for i, row in enumerate(menu[3]) if "2024" in row])
        self.wait_until("document.activeElement.id === 'typing'")
        tab = {"key": "Tab", "code": "Tab", "windowsVirtualKeyCode": 9, "nativeVirtualKeyCode": 9}
        # Past the menu's own buttons (reader_test.py follows them) to the panel.
        for _ in range(1 + self.wait_until("document.querySelectorAll('#screen-buttons button').length")):
            self.browser.call("Input.dispatchKeyEvent", type="rawKeyDown", **tab)
            self.browser.call("Input.dispatchKeyEvent", type="keyUp", **tab)
        # The first control there (nothing to download yet): the CSV button, named.
        self.assertEqual(self.wait_until("document.activeElement.dataset.export"), "csv")
        self.assertEqual(self.browser.evaluate("document.activeElement.textContent"), "CSV로 내려받기")

    def test_uploads_in_proportion(self):
        menu = headless_screen("clock 2024-05-01 09:30:00")
        self.browser.navigate(self.url)
        self.wait_for_screen(menu, [i for i, row in enumerate(menu[3]) if "2024" in row])
        # A file far larger than any export of the records is refused before it is read.
        status, report = self.upload("specs.csv", b"x" * (2 << 20))
        self.assertEqual(status, 2, report)
        self.assertEqual(report.split("\n")[0], "기록은 그대로입니다.")
        self.assertIn("specs.csv은(는) 2.1 MB로", report)
        self.assertIsNone(self.browser.file_bytes("/records/UserInfo.dat"))
        # A long report (30 rows taken, 16 of them dropped) shows its first lines and counts the rest.
        rows = [b"date,birth year,gender,education,TOEIC,TEPS,TOEFL iBT"]
        rows += [f"2020 01 {day:02d},1990,남자,학사,{500 + day},,".encode() for day in range(1, 31)]
        status, report = self.upload("specs.csv", b"\n".join(rows) + b"\n")
        self.assertEqual(status, 0, report)
        lines = report.split("\n")
        self.assertEqual(lines[0], "올린 파일로 기록을 바꿨습니다.")
        self.assertLessEqual(len(lines), 12, report)
        hidden = int(lines[-1].removeprefix("… 그 밖에 ").removesuffix("줄"))
        self.assertGreater(hidden, 30, "the report lists every row taken and every row dropped")
        self.assertEqual(len(self.wait_for_file("/records/UserInfo.dat")), 14 * 39 - 2)

    def test_served_compressed_and_cached_by_content(self):
        # (file, encodings the browser accepts, the encoding sent, the cache rule)
        wasm = next(n for n in os.listdir(SITE) if n.startswith("tarvelin.") and n.endswith(".wasm"))
        cases = [
            (wasm, "gzip, deflate, br", "br", "immutable"),
            (wasm, "gzip", "gzip", "immutable"),
            (wasm, "", None, "immutable"),
            ("", "br", "br", "no-cache"),  # the page itself: checked anew on every visit
            ("sw.js", "br", "br", "no-cache"),
        ]
        for name, accepted, sent, cache in cases:
            with self.subTest(name=name or "/", accepted=accepted):
                request = urllib.request.Request(self.url + name, headers={"Accept-Encoding": accepted})
                with urllib.request.urlopen(request) as response:
                    body = response.read()
                    self.assertEqual(response.headers.get("Content-Encoding"), sent)
                    self.assertIn(cache, response.headers["Cache-Control"])
                    if name == wasm:
                        self.assertEqual(response.headers["Content-Type"], "application/wasm")
                original = os.path.join(SITE, name or "index.html")
                with open(original + {"br": ".br", "gzip": ".gz", None: ""}[sent], "rb") as f:
                    self.assertEqual(body, f.read())

    def test_installable_and_opens_offline_with_its_records(self):
        menu = headless_screen("clock 2024-05-01 09:30:00")
        clock_rows = [i for i, row in enumerate(menu[3]) if "2024" in row]
        with tempfile.TemporaryDirectory(prefix="tarvelin-web-site.") as site:
            # A copy of the site, so that a new version can be put in its place.
            site = os.path.join(site, "site")
            shutil.copytree(SITE, site)
            server = serve(site)
            self.addCleanup(server.server_close)
            self.addCleanup(server.shutdown)
            url = f"http://127.0.0.1:{server.server_address[1]}/"
            self.browser.navigate(url)
            self.wait_for_screen(menu, clock_rows)
            self.assertEqual(self.browser.call("Page.getInstallabilityErrors")["installabilityErrors"], [])
            manifest = self.browser.call("Page.getAppManifest")
            self.assertEqual(manifest["errors"], [])
            status, report = self.upload("UserInfo.dat", TWO_RECORDS)
            self.assertEqual(status, 0, report)
            self.assertEqual(self.wait_for_stored("/records/UserInfo.dat"), TWO_RECORDS)
            kept = self.wait_until(f"navigator.serviceWorker.ready.then(() => caches.keys())")
            self.assertEqual(len(kept), 1, kept)

            # Offline: the page opens from what the service worker kept, with the stored records.
            self.browser.call("Network.enable")
            self.browser.call("Network.emulateNetworkConditions", offline=True, latency=0,
                              downloadThroughput=-1, uploadThroughput=-1)
            self.browser.reload()
            self.wait_for_screen(menu, clock_rows)
            self.click_cell(10, 5)
            self.wait_for_screen(headless_screen("click 10 5", TWO_RECORDS), [])

            # Online again with a new version of the site: the next visit shows it and the worker
            # keeps it in place of the old, the records untouched.
            with open(os.path.join(site, "index.html"), "r+", encoding="utf-8") as f:
                page = f.read().replace("<main>", "<main data-version=\"new\">")
                f.seek(0)
                f.write(page)
                f.truncate()
            for name in ("index.html.br", "index.html.gz"):
                os.remove(os.path.join(site, name))
            with open(os.path.join(site, "sw.js"), "r+", encoding="utf-8") as f:
                worker = f.read().replace("const siteVersion = '", "const siteVersion = 'new").replace(
                    'const siteVersion = "', 'const siteVersion = "new')
                f.seek(0)
                f.write(worker)
                f.truncate()
            for name in ("sw.js.br", "sw.js.gz"):
                os.remove(os.path.join(site, name))
            self.browser.call("Network.emulateNetworkConditions", offline=False, latency=0,
                              downloadThroughput=-1, uploadThroughput=-1)
            self.browser.reload()
            self.assertEqual(self.wait_until("document.querySelector('main').dataset.version"), "new")
            self.wait_for_screen(menu, clock_rows)
            self.wait_until("navigator.serviceWorker.getRegistration().then((r) => r.update()).then(() => "
                            "caches.keys()).then((k) => k.length === 1 && k[0].startsWith('tarvelin-new'))")
            self.assertEqual(self.browser.file_bytes("/records/UserInfo.dat"), TWO_RECORDS)

    def test_records_panel_waits_for_the_program(self):
        # The WebAssembly held back, as a slow network would: the panel is there, says why its
        # controls are off, and takes no file; once the program runs, they work.
        self.browser.call("Fetch.enable", patterns=[{"urlPattern": "*.wasm"}])
        self.browser.call("Page.navigate", url=self.url)
        held = self.browser.wait_for_event("Fetch.requestPaused")
        self.wait_until("document.readyState === 'complete'")
        panel = """(() => { const p = document.getElementById('records');
          return [p.dataset.state, document.getElementById('upload').disabled,
                  [...p.querySelectorAll('button[data-export]')].map((b) => b.disabled),
                  document.getElementById('records-note').textContent]; })()"""
        state, upload_off, exports_off, note = self.browser.evaluate(panel)
        self.assertEqual((state, upload_off, exports_off), ("loading", True, [True, True]))
        self.assertIn("시작되면", note)
        status, report = self.upload("UserInfo.dat", TWO_RECORDS, force=True)
        self.assertEqual(status, 2, report)
        self.assertIn("기록은 그대로입니다", report)

        self.browser.call("Fetch.continueRequest", requestId=held["requestId"])
        self.browser.call("Fetch.disable")
        menu = headless_screen("clock 2024-05-01 09:30:00")
        self.wait_for_screen(menu, [i for i, row in enumerate(menu[3]) if "2024" in row])
        self.assertEqual(self.browser.evaluate(panel), ["running", False, [False, False], ""])
        status, report = self.upload("UserInfo.dat", TWO_RECORDS)
        self.assertEqual(status, 0, report)
        self.assertEqual(self.wait_for_file("/records/UserInfo.dat"), TWO_RECORDS)

    def test_splash_shows_while_the_later_files_arrive(self):
        # The music and the other screens' pictures held back, as a slow network would: the
        # splash shows all the same; the menu follows once they are in, and company search shows
        # its pictures from them.
        self.show_at(1600, 1000, 1)  # room for company search's larger console at a whole scale
        self.browser.call("Fetch.enable", patterns=[{"urlPattern": "*tarvelin-later.*"}])
        self.browser.call("Page.navigate", url=self.url)
        held = self.browser.wait_for_event("Fetch.requestPaused")
        self.wait_until("""(() => { const canvas = document.getElementById('canvas');
          if (!canvas.width) return false;
          const rgba = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
          return rgba.some((value, i) => i % 4 !== 3 && value !== 0); })()""")
        self.assertFalse(self.browser.evaluate("Module.laterFilesSettled === true"))

        self.browser.call("Fetch.continueRequest", requestId=held["requestId"])
        self.browser.call("Fetch.disable")
        snaps, _ = headless_run("clock 2024-05-01 09:30:00\nsnap menu\nclick 78 5\nsnap company\n")
        menu = snaps["menu"]
        self.wait_for_screen(menu, [i for i, row in enumerate(menu[3]) if "2024" in row])
        self.click_cell(78, 5)
        self.wait_for_screen(snaps["company"], [])

    def test_a_second_tab_waits_for_the_first(self):
        menu = headless_screen("clock 2024-05-01 09:30:00")
        clock_rows = [i for i, row in enumerate(menu[3]) if "2024" in row]
        self.browser.navigate(self.url)
        self.wait_for_screen(menu, clock_rows)
        second = self.browser.open_tab(self.url)
        self.wait_until("document.body.dataset.records === 'elsewhere'", second)
        self.assertIn("다른 탭", second.evaluate("document.getElementById('status').textContent"))
        # Once the first tab is closed, the second starts on the records.
        self.browser.close_tab()
        self.wait_for_screen(menu, clock_rows, second)

    def test_exit_button_ends_and_offers_to_start_again(self):
        menu = headless_screen("clock 2024-05-01 09:30:00")
        clock_rows = [i for i, row in enumerate(menu[3]) if "2024" in row]
        # Left from a fresh menu and after each keyboard screen: (menu button, what is typed there
        # with the screen it shows first, then the key that leaves it). Each screen waits in its own
        # way (a line, a key without echo), and the exit must end the page from every one.
        journeys = [
            ("fresh menu", []),
            ("spec input", [((10, 5), "click 10 5", "2\n")]),
            ("spec modify", [((10, 15), "click 10 15", "3\n")]),
            ("comparison menu", [((78, 15), "click 78 15", "4\n")]),
            ("chart", [((78, 15), "click 78 15", "1\n"), (None, "click 78 15\nline 1", "x"),
                       (None, "click 78 15\nline 1\nkey x", "4\n")]),
        ]
        for name, steps in journeys:
            with self.subTest(after=name):
                # Each in a browser of its own: nothing stored by one meets the next.
                self.browser = Browser()
                self.addCleanup(self.browser.close)
                self.browser.call("Page.addScriptToEvaluateOnNewDocument", source=RECORD_UNCAUGHT_ERRORS)
                self.browser.navigate(self.url)
                self.wait_for_screen(menu, clock_rows)
                for button, screen, typed in steps:
                    if button:
                        self.click_cell(*button)
                    self.wait_for_screen(headless_screen(screen), [])
                    self.browser.type_text(typed.rstrip("\n"))
                    if typed.endswith("\n"):
                        self.browser.press_enter()
                self.wait_for_screen(menu, clock_rows)
                self.click_cell(44, 24)
                self.assertEqual(self.wait_until("document.body.dataset.ended"), "1")
                self.assertIn("마쳤습니다", self.browser.evaluate("document.getElementById('status').textContent"))
                self.assertIsNotNone(self.browser.evaluate("document.querySelector('#status button')"))
                self.assertEqual(self.browser.evaluate("window.uncaughtErrors.length"), 0,
                                 self.browser.evaluate("window.uncaughtErrors.join('\\n')"))
                # The records are let go: another tab of the site takes them at once.
                self.assertTrue(self.browser.evaluate(
                    "navigator.locks.request('tarvelin-records', { ifAvailable: true }, (lock) => lock !== null)"))
                # An upload after the end is refused and changes nothing.
                self.assertTrue(self.browser.evaluate("document.getElementById('upload').disabled"))
                status, report = self.upload("UserInfo.dat", TWO_RECORDS, force=True)
                self.assertNotEqual(status, 0, report)
                self.assertIsNone(self.browser.file_bytes("/records/UserInfo.dat"))
        self.browser.evaluate("document.querySelector('#status button').click()")
        # The page starts again: a new document, then the menu on its canvas.
        self.wait_until("document.body.dataset.ended === undefined && typeof FS === 'object'")
        self.wait_for_screen(menu, clock_rows)

    def cell_point(self, x, y, tab=None, console_width=720):
        """The page pixel (CSS) at the middle of console cell (x, y), at whatever scale the canvas
        shows a console `console_width` pixels wide."""
        left, top, width = (tab or self.browser).evaluate(
            "(() => { const r = document.getElementById('canvas').getBoundingClientRect(); return [r.left, r.top, r.width]; })()")
        scale = width / console_width
        return left + (x * 8 + 4) * scale, top + (y * 16 + 8) * scale

    def test_help_text_follows_the_pointer(self):
        menu = headless_screen("clock 2024-05-01 09:30:00")
        clock_rows = [i for i, row in enumerate(menu[3]) if "2024" in row]
        self.browser.navigate(self.url)
        self.wait_for_screen(menu, clock_rows)
        moves = []
        # Onto each of the nine buttons in turn, each time off the buttons (the box) again. Each help
        # text is written over the box's first line, and some of its characters differ from the one
        # beneath in one byte only (spec input's 을 over 위): both cells must be drawn anew.
        buttons = [(5, 5), (5, 15), (5, 24), (28, 24), (78, 5), (78, 15), (78, 24), (60, 24), (44, 24)]
        for cell in [step for button in buttons for step in (button, (40, 12))]:
            moves.append(cell)
            self.browser.mouse("mouseMoved", *self.cell_point(*cell))
            script = "clock 2024-05-01 09:30:00\n" + "".join(f"move {x} {y}\n" for x, y in moves)
            self.wait_for_screen(headless_screen(script), clock_rows)

    def test_touch_shows_help_while_resting_and_opens_on_a_tap(self):
        menu = headless_screen("clock 2024-05-01 09:30:00")
        clock_rows = [i for i, row in enumerate(menu[3]) if "2024" in row]
        self.browser.call("Emulation.setTouchEmulationEnabled", enabled=True)
        self.browser.navigate(self.url)
        self.wait_for_screen(menu, clock_rows)
        # A finger resting on company search: its help text, and nothing opens when it is lifted.
        self.browser.touch("touchStart", *self.cell_point(78, 5))
        self.wait_for_screen(headless_screen("clock 2024-05-01 09:30:00\nmove 78 5"), clock_rows)
        self.wait_until("document.body.dataset.touch === 'resting'")
        self.browser.touch("touchEnd")
        # A tap on spec modify opens it (had the lift opened company search, it never would). A tap that
        # the page took as a rest, the machine having stalled between the two events, is tapped again.
        # Two fingers on spec input are a pinch for the browser's zoom, not a tap: lifted, they open
        # nothing, and the menu still answers the pointer (modify's help text).
        first, second = self.cell_point(10, 5), self.cell_point(12, 6)
        self.browser.call("Input.dispatchTouchEvent", type="touchStart",
                          touchPoints=[{"x": first[0], "y": first[1]}, {"x": second[0], "y": second[1]}])
        self.browser.touch("touchEnd")
        self.browser.mouse("mouseMoved", *self.cell_point(10, 15))
        self.wait_for_screen(headless_screen("clock 2024-05-01 09:30:00\nmove 78 5\nmove 10 15"), clock_rows)
        modify = headless_screen("click 10 15")
        for _ in range(5):
            self.browser.touch("touchStart", *self.cell_point(10, 15))
            self.browser.touch("touchEnd")
            if self.browser.evaluate("document.body.dataset.touch !== 'resting'"):
                break
        self.wait_for_screen(modify, [])

    def show_at(self, width, height, ratio, mobile=False):
        """Makes the browser window `width` x `height` CSS pixels, at `ratio` device pixels to one
        (a phone: `mobile`, upright when taller than wide)."""
        upright = {"type": "portraitPrimary", "angle": 0}
        turned = {"type": "landscapePrimary", "angle": 90}
        self.browser.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=ratio,
                          mobile=mobile, screenOrientation=upright if height >= width else turned)

    def wait_for_canvas(self, reference, ignored_rows, size):
        """Waits until the canvas is `size` device pixels large and, where that is a whole scale of
        `reference`, shows it (else shows anything at all); then checks that the page shows each of
        its pixels on one of the device's."""
        width, height = reference[:2]
        if size[0] % width == 0 and size[0] // width == size[1] // height and size[1] % height == 0:
            self.wait_for_screen(reference, ignored_rows, size=size)
            self.wait_until_shown_crisp()
        else:
            self.wait_until(f"(() => {{ const c = document.getElementById('canvas'); if (c.width !== {size[0]} || "
                            f"c.height !== {size[1]}) return false; const d = c.getContext('2d').getImageData(0, 0, "
                            "c.width, c.height).data; return d.some((v, i) => i % 4 !== 3 && v !== 0); })()")
        shown = self.browser.evaluate("(() => { const c = document.getElementById('canvas'), r = c.getBoundingClientRect(); "
                                      "return [r.width * devicePixelRatio, r.height * devicePixelRatio, c.width, c.height]; })()")
        self.assertAlmostEqual(shown[0], shown[2], delta=0.01, msg=f"CSS width x devicePixelRatio, canvas: {shown}")
        self.assertAlmostEqual(shown[1], shown[3], delta=0.01, msg=f"CSS height x devicePixelRatio, canvas: {shown}")

    def wait_until_shown_crisp(self):
        """Waits until a screenshot of the canvas and a CSS pixel round it holds the canvas's pixels,
        each on one of the device's (where the browser snaps the canvas to whole pixels: within that
        CSS pixel)."""
        started = time.monotonic()
        while time.monotonic() - started < SCREEN_DEADLINE:
            before = self.browser.canvas_pixels()
            left, top, right, bottom, ratio = self.browser.evaluate(
                "(() => { const r = document.getElementById('canvas').getBoundingClientRect(); "
                "return [r.left, r.top, r.right, r.bottom, devicePixelRatio]; })()")
            x0, y0 = math.floor(left) - 1, math.floor(top) - 1
            clip = {"x": x0, "y": y0, "width": math.ceil(right) + 1 - x0, "height": math.ceil(bottom) + 1 - y0, "scale": 1}
            shot = base64.b64decode(self.browser.call("Page.captureScreenshot", format="png", clip=clip)["data"])
            # The screen shows the canvas as it was before the shot or after it (a clock, a cursor blinking).
            after = self.browser.canvas_pixels()
            with tempfile.TemporaryDirectory(prefix="tarvelin-web-shot.") as folder:
                with open(os.path.join(folder, "shot.png"), "wb") as f:
                    f.write(shot)
                shot_width, _, channels, data = pixels(os.path.join(folder, "shot.png"))
            if channels == 4:
                data = bytes(b for i, b in enumerate(data) if i % 4 != 3)
            offsets = range(math.ceil(2 * ratio) + 1)
            for (width, height, rgb), x, y in itertools.product({before, after}, offsets, offsets):
                at, row, stride = (y * shot_width + x) * 3, width * 3, shot_width * 3
                if all(data[at + i * stride:at + i * stride + row] == rgb[i * row:(i + 1) * row] for i in range(height)):
                    return
            time.sleep(0.05)
        self.fail("the screen never showed the canvas's pixels one for one")

    def test_canvas_follows_the_browser_window(self):
        menu = headless_screen("clock 2024-05-01 09:30:00")
        clock_rows = [i for i, row in enumerate(menu[3]) if "2024" in row]
        self.show_at(1600, 1000, 1)
        self.browser.navigate(self.url)
        # The window resized and moved to screens of other pixel ratios: (CSS width, height, ratio,
        # the canvas's size in device pixels).
        for width, height, ratio, size in [
            (1600, 1000, 1, (1440, 960)),  # two whole steps
            (1000, 700, 2, (1440, 960)),   # two steps of a finer screen's pixels: the CSS size halves
            (1300, 800, 1.5, (1440, 960)),  # 1950 x 1200 device pixels hold two steps, not three
            (700, 400, 1, (600, 400)),     # less than the console: smoothed, 400 / 480 of it
            (800, 600, 1, (720, 480)),
            (1600, 1000, 1, (1440, 960)),
        ]:
            self.show_at(width, height, ratio)
            self.wait_for_canvas(menu, clock_rows, size)
        # A click still lands on its button; company search's console (130 x 50) takes the scale that
        # the window holds for it, and follows the window in turn.
        self.click_cell(78, 5)
        search = headless_screen("click 78 5")
        self.wait_for_canvas(search, [], (1040, 800))
        self.show_at(800, 600, 1)
        self.wait_for_canvas(search, [], (780, 600))
        self.show_at(2100, 1700, 1)
        self.wait_for_canvas(search, [], (2080, 1600))

    def test_phone_upright_then_turned(self):
        menu = headless_screen("clock 2024-05-01 09:30:00")
        clock_rows = [i for i, row in enumerate(menu[3]) if "2024" in row]
        self.browser.call("Emulation.setTouchEmulationEnabled", enabled=True)
        self.show_at(390, 844, 3, mobile=True)
        self.browser.navigate(self.url)
        # Said once on a phone held upright: turning it shows the console larger.
        self.assertIn("가로로 돌리면", self.wait_until(
            "!document.getElementById('turn-hint').hidden && document.getElementById('turn-hint').textContent"))
        # 1170 device pixels across hold the console's 720 once, which would show it at a third of its
        # size: it fills the width instead, smoothed; turned, the phone's whole height.
        self.wait_for_canvas(menu, clock_rows, (1170, 780))
        self.show_at(844, 390, 3, mobile=True)
        self.wait_for_canvas(menu, clock_rows, (1755, 1170))
        self.assertTrue(self.browser.evaluate("document.getElementById('turn-hint').hidden"), "gone once turned")
        # A tap lands on spec input. (One that a stalled machine made a rest is tapped again.)
        for _ in range(5):
            self.browser.touch("touchStart", *self.cell_point(10, 5))
            self.browser.touch("touchEnd")
            if self.browser.evaluate("document.body.dataset.touch !== 'resting'"):
                break
        # What it opened, seen where three device pixels to a CSS pixel show it at a whole step.
        self.show_at(760, 520, 3, mobile=True)
        self.wait_for_canvas(headless_screen("click 10 5"), [], (2160, 1440))
        # Upright again on a later visit: said no more.
        self.show_at(390, 844, 3, mobile=True)
        self.browser.reload()
        self.wait_for_canvas(menu, clock_rows, (1170, 780))
        self.assertTrue(self.browser.evaluate("document.getElementById('turn-hint').hidden"), "said once only")

    def test_phone_keyboard_only_where_an_answer_is_typed(self):
        # The field asks a phone for no keyboard on the menu (a tap there raises none), and for one
        # where the spec input screen asks for an answer, and for none again back on the menu.
        menu, clock_rows = self.open_spec_input()
        self.wait_for_screen(headless_screen("click 10 5"), [])
        self.wait_until("document.getElementById('typing').inputMode === 'text'")
        self.browser.type_text("2")
        self.browser.press_enter()
        self.wait_for_screen(menu, clock_rows)
        self.wait_until("document.getElementById('typing').inputMode === 'none'")

    def test_text_field_lies_on_the_cursor(self):
        # Three device pixels to a console pixel, two to a CSS pixel: a field placed without either
        # would lie elsewhere.
        self.show_at(1600, 1000, 1.5)
        self.open_spec_input()
        columns = []
        for typed in ["", "ㅎ"]:
            if typed:
                self.browser.insert_text(typed)
            reference = headless_screen("click 10 5" + (f"\ntype {typed}" if typed else ""))
            self.wait_for_canvas(reference, [], (2160, 1440))
            # The syllable being composed shows on the cursor's cell: where the canvas then differs from
            # the screen without it.
            self.browser.compose("ㅎ")
            rows = self.wait_for_difference(reference)
            self.assertEqual(len(rows), 1, rows)
            (row, (column, _)), = rows.items()
            columns.append(column)
            field = self.browser.evaluate("(() => { const f = document.getElementById('typing').getBoundingClientRect(), "
                                          "c = document.getElementById('canvas').getBoundingClientRect(); "
                                          "return [f.left - c.left, f.top - c.top, f.height]; })()")
            self.assertEqual([round(v, 2) for v in field], [column * 8 * 2, row * 16 * 2, 16 * 2],
                             f"the text field (left, top, height from the canvas) on cell {column}, {row}")
        self.assertEqual(columns[1], columns[0] + 2, "the field follows the cursor past the syllable typed")

    def wait_for_difference(self, reference):
        """The text rows where the canvas differs from `reference` (each with its first and last
        differing cell), once it does."""
        width, height, rgb, _ = reference
        started = time.monotonic()
        while time.monotonic() - started < SCREEN_DEADLINE:
            canvas = self.browser.canvas_pixels()
            shown = canvas and at_scale_one(*canvas, width, height)
            if shown and shown != rgb:
                return differing_rows(shown, rgb, width)
            time.sleep(0.05)
        self.fail("the canvas never changed")

    def test_music_starts_on_the_first_gesture(self):
        browser = Browser(autoplay=False)
        self.addCleanup(browser.close)
        menu = headless_screen("clock 2024-05-01 09:30:00")
        clock_rows = [i for i, row in enumerate(menu[3]) if "2024" in row]
        browser.navigate(self.url)
        self.wait_for_screen(menu, clock_rows, browser)
        state = "Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state"
        self.assertEqual(browser.evaluate(state), "suspended", "no sound before a gesture")
        x, y = self.cell_point(40, 12, browser)  # the description box: no button
        browser.mouse("mousePressed", x, y, "left", 1)
        browser.mouse("mouseReleased", x, y, "left", 1)
        self.wait_until(state + " === 'running'", browser)


# Errors that nothing in the page caught, kept in window.uncaughtErrors from the page's start.
RECORD_UNCAUGHT_ERRORS = """window.uncaughtErrors = [];
addEventListener('error', (event) => uncaughtErrors.push(String(event.error || event.message)));
addEventListener('unhandledrejection', (event) => uncaughtErrors.push(String(event.reason)));"""


# The bytes (base64) of a file as IDBFS keeps it in the browser's storage (an Int8Array); null while
# it is not there.
STORED_FILE = """new Promise((resolve, reject) => {
  const open = indexedDB.open('/records');
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const db = open.result;
    const get = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').get('%s');
    get.onerror = () => reject(get.error);
    get.onsuccess = () => {
      const entry = get.result;
      if (!entry) return resolve(null);
      const bytes = new Uint8Array(entry.contents.buffer, entry.contents.byteOffset, entry.contents.length);
      resolve(btoa(String.fromCharCode.apply(null, bytes)));
    };
    db.close();
  };
})"""


if __name__ == "__main__":
    from reader_test import ReaderTest  # noqa: E402,F401  the page as a screen reader reads it
    unittest.main(argv=[sys.argv[0]] + sys.argv[4:], verbosity=2)
