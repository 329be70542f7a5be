"""The page as a screen reader and a keyboard have it: the accessibility tree, read over the
DevTools protocol, holds the console's text in reading order (as the Linux build's headless runs
have it), the mouse screens' buttons and the question being asked; the menu is driven by the
keyboard alone. page_test.py runs these with its own tests (the same arguments)."""
import os
import re
import sys
import tempfile
import time
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from devtools import Browser  # noqa: E402
from page_support import headless_screen, serve  # noqa: E402

SITE, TARVELIN, DATA = (os.path.abspath(p) for p in sys.argv[1:4])
DEADLINE = 120
MENU_BUTTONS = ["스펙입력", "스펙수정", "영어단어", "토익문제", "회사검색", "스펙비교", "업데이트", "설정", "종료"]
INDUSTRIES = ["전문·과학기술서비스업", "개인·가사서비스업", "정보통신업", "교육서비스업"]
# UserInfo.dat with two records: code page 949, each field right-aligned in its width.
RECORDS = b"\r\n".join(
    b" ".join(field.encode("cp949").rjust(width) for field, width in zip(fields, (10, 4, 4, 4, 3, 3, 3)))
    for fields in [("2023 01 02", "1990", "남자", "학사", "900", "800", "100"),
                   ("2024 02 29", "1999", "여", "석사", "955", "", "99")])
CLOCK = re.compile(r"\d+년 \d+월 \d+일")


def readable(row):
    """A console row as a reader should hear it: frames and rules drawn with box-drawing
    characters and the full-width blanks padding them read as one blank."""
    return re.sub(r"[\s\u3000]+", " ", re.sub(r"[\u2500-\u257f]", " ", row)).strip()


def heard_rows(rows):
    """The rows of a screen that a reader hears, the menu's clock (which runs on) aside."""
    return [r for r in map(readable, rows) if r and not CLOCK.search(r)]


class ReaderTest(unittest.TestCase):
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

    # ---- The accessibility tree ----------------------------------------------------------------

    def tree(self):
        """The page's accessibility tree: its nodes by id, and the root's id."""
        nodes = {n["nodeId"]: n for n in self.browser.call("Accessibility.getFullAXTree")["nodes"]}
        root = next(n for n in nodes.values() if n["role"]["value"] == "RootWebArea")
        return nodes, root["nodeId"]

    @staticmethod
    def walk(nodes, node_id):
        """The nodes under `node_id` in reading order that the tree does not ignore."""
        for child in nodes[node_id].get("childIds", []):
            node = nodes.get(child)
            if node is None:
                continue
            if not node.get("ignored"):
                yield node
            yield from ReaderTest.walk(nodes, child)

    @staticmethod
    def name(node):
        return node.get("name", {}).get("value", "")

    @staticmethod
    def prop(node, key):
        for p in node.get("properties", []):
            if p["name"] == key:
                return p["value"].get("value")
        return None

    def console_region(self):
        """What the console's region holds: its text rows in order, and its buttons' names."""
        nodes, root = self.tree()
        region = next(n for n in self.walk(nodes, root) if self.name(n) == "콘솔 화면")
        rows, buttons = [], []
        in_button = set()
        for node in self.walk(nodes, region["nodeId"]):
            role = node["role"]["value"]
            if role == "button":
                buttons.append(self.name(node))
                in_button.update(node.get("childIds", []))
            elif role == "StaticText" and node["nodeId"] not in in_button:
                rows.append(self.name(node))
        return rows, buttons

    def focused(self):
        """The role and name of the node that has the focus."""
        nodes, root = self.tree()
        node = next(n for n in self.walk(nodes, root) if self.prop(n, "focused"))
        return node["role"]["value"], self.name(node)

    def wait_for_region(self, rows, buttons):
        """Waits until the console's region reads `rows` (the clock aside) with `buttons`."""
        started = time.monotonic()
        shown = None
        while time.monotonic() - started < DEADLINE:
            shown_rows, shown_buttons = self.console_region()
            shown = ([r for r in shown_rows if not CLOCK.search(r)], shown_buttons)
            if shown == (rows, buttons):
                return
            time.sleep(0.1)
        self.assertEqual(shown, (rows, buttons), "the console's region never read as the console shows")

    def wait_until(self, expression):
        started = time.monotonic()
        while time.monotonic() - started < DEADLINE:
            value = self.browser.evaluate(expression)
            if value:
                return value
            time.sleep(0.1)
        self.fail(f"never true: {expression}")

    def said(self):
        return self.browser.evaluate("document.getElementById('screen-said').textContent")

    def key(self, key, code, shift=False):
        extra = {"modifiers": 8} if shift else {}
        keys = {"Tab": 9, "Enter": 13}
        params = dict(key=key, code=code, windowsVirtualKeyCode=keys[key], **extra)
        self.browser.call("Input.dispatchKeyEvent", type="keyDown", text="\r" if key == "Enter" else "", **params)
        self.browser.call("Input.dispatchKeyEvent", type="keyUp", **params)

    def press_screen_button(self, name):
        """A click on the console region's button `name`, as a screen reader's user gives it."""
        self.browser.evaluate(f"[...document.querySelectorAll('#screen-buttons button')]"
                              f".find((b) => b.textContent === '{name}').click()")

    # ---- The tests ----------------------------------------------------------------------------

    def test_page_outline(self):
        self.browser.navigate(self.url)
        self.wait_for_region(heard_rows(headless_screen(TARVELIN, DATA, "")[3]), MENU_BUTTONS)
        nodes, root = self.tree()
        headings = [(self.prop(n, "level"), self.name(n)) for n in self.walk(nodes, root) if n["role"]["value"] == "heading"]
        self.assertEqual(len([h for h in headings if h[0] == 1 and h[1]]), 1, headings)
        self.assertTrue(self.browser.evaluate("document.querySelector('meta[name=description]').content"))
        # Nothing reads as a nameless canvas or a link that leads nowhere; every control has a name.
        roles = [n["role"]["value"] for n in self.walk(nodes, root)]
        self.assertNotIn("canvas", roles)
        self.assertNotIn("link", roles)
        for node in self.walk(nodes, root):
            if node["role"]["value"] in ("button", "textbox"):
                self.assertTrue(self.name(node), node)

    def test_screens_read_as_the_console_shows_them(self):
        # Each screen: how the page gets there from the one before, the Linux build's script for
        # it, and the buttons it offers.
        journey = [
            ("menu", None, "", MENU_BUTTONS),
            ("the table", lambda: self.press_screen_button("스펙입력"), "click 10 5", []),
            ("menu", lambda: self.browser.type_text("2\n"), "", MENU_BUTTONS),
            ("comparison menu", lambda: self.press_screen_button("스펙비교"), "click 78 15", []),
            ("chart", lambda: self.browser.type_text("1\n"), "click 78 15\nline 1", []),
            ("comparison menu", lambda: self.browser.type_text("x"), "click 78 15\nline 1\nkey x", []),
            ("menu", lambda: self.browser.type_text("4\n"), "", MENU_BUTTONS),
            ("company search", lambda: self.press_screen_button("회사검색"), "click 78 5", INDUSTRIES),
            ("menu", lambda: self.press_screen_button("정보통신업"), "", MENU_BUTTONS),
        ]
        self.browser.navigate(self.url)
        self.wait_for_region(heard_rows(headless_screen(TARVELIN, DATA, "")[3]), MENU_BUTTONS)
        with tempfile.NamedTemporaryFile(suffix=".dat") as upload:
            upload.write(RECORDS)
            upload.flush()
            self.browser.set_file("#upload", upload.name)
            self.wait_until("document.getElementById('records-report').dataset.status === '0'")
        for name, step, script, buttons in journey:
            with self.subTest(screen=name):
                if step:
                    step()
                rows = heard_rows(headless_screen(TARVELIN, DATA, script, RECORDS)[3])
                self.wait_for_region(rows, buttons)
        # The question being asked is said, and describes the text field.
        self.press_screen_button("스펙입력")
        self.wait_until("document.getElementById('screen-said').textContent.includes('메뉴 선택')")
        nodes, root = self.tree()
        field = next(n for n in self.walk(nodes, root) if n["role"]["value"] == "textbox")
        self.assertEqual(field.get("description", {}).get("value"), "메뉴 선택 :")
        # The rows are said with what changed: the records' table among them.
        self.assertIn("1 2024 02 29 1999 여 석사 955 99", self.said())

    def test_menu_driven_by_the_keyboard_alone(self):
        self.browser.navigate(self.url)
        self.wait_for_region(heard_rows(headless_screen(TARVELIN, DATA, "")[3]), MENU_BUTTONS)
        self.wait_until("document.activeElement.id === 'typing'")
        # Tab goes from the text field through the menu's buttons to every control of the records
        # panel, each named; Shift+Tab comes back.
        order = []
        for _ in range(len(MENU_BUTTONS) + 3):
            self.key("Tab", "Tab")
            order.append(self.focused())
        self.assertEqual(order[:9], [("button", b) for b in MENU_BUTTONS])
        self.assertEqual([role for role, _ in order[9:]], ["button", "button", "button"])
        self.assertTrue(all(name for _, name in order[9:]), order)
        for _ in range(len(order)):
            self.key("Tab", "Tab", shift=True)
        self.assertEqual(self.focused()[0], "textbox")
        # A button with the focus is the pointer resting there: its help text shows and is said.
        self.key("Tab", "Tab")
        help_rows = heard_rows(headless_screen(TARVELIN, DATA, "move 10 5")[3])
        self.wait_for_region(help_rows, MENU_BUTTONS)
        new_rows = [r for r in help_rows if r not in heard_rows(headless_screen(TARVELIN, DATA, "")[3])]
        self.assertTrue(new_rows)
        self.wait_until("document.getElementById('screen-said').textContent.includes(%r)" % new_rows[0])
        # Enter opens the spec input screen; typing goes on in the text field there.
        self.key("Enter", "Enter")
        self.wait_for_region(heard_rows(headless_screen(TARVELIN, DATA, "click 10 5")[3]), [])
        self.wait_until("document.activeElement.id === 'typing'")
        self.browser.type_text("2\n")
        self.wait_for_region(heard_rows(headless_screen(TARVELIN, DATA, "")[3]), MENU_BUTTONS)
        # The last button, the exit, ends the program as its click does.
        for _ in MENU_BUTTONS:
            self.key("Tab", "Tab")
        self.assertEqual(self.focused(), ("button", "종료"))
        self.key("Enter", "Enter")
        self.assertEqual(self.wait_until("document.body.dataset.ended"), "1")
