"""Headless chromium driven through its DevTools protocol over a pipe (--remote-debugging-pipe):
commands go to the browser's fd 3 and answers come from its fd 4, each a JSON text ended by a NUL
byte. Standard library only."""
import base64
import copy
import fcntl
import itertools
import json
import os
import queue
import subprocess
import tempfile
import threading
import time


class DevToolsError(Exception):
    pass


class Browser:
    """One headless browser with a profile of its own (storage survives reloads, not the browser),
    and one page of it attached."""

    def __init__(self, chromium="chromium", width=1024, height=768, autoplay=True):
        self.profile = tempfile.TemporaryDirectory(prefix="tarvelin-chromium.")
        to_browser_read, self.to_browser = os.pipe()
        self.from_browser, from_browser_write = os.pipe()
        # The browser's ends move above 9, clear of the 3 and 4 they become.
        to_browser_read, from_browser_write = (self._above_nine(fd) for fd in (to_browser_read, from_browser_write))
        args = [
            chromium, "--headless", "--remote-debugging-pipe", "--no-first-run", "--no-default-browser-check",
            "--disable-gpu", "--disable-extensions", "--disable-background-timer-throttling",
            "--disable-renderer-backgrounding",
            f"--user-data-dir={self.profile.name}", f"--window-size={width},{height}", "about:blank",
        ]
        if autoplay:
            args.insert(1, "--autoplay-policy=no-user-gesture-required")
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")  # chromium refuses to run its sandbox as root
        # The browser reads fd 3 and writes fd 4: the pipe ends are moved there by a shell.
        plumbing = f'exec "$0" "$@" 3<&{to_browser_read} 4>&{from_browser_write} {to_browser_read}<&- {from_browser_write}>&-'
        self.process = subprocess.Popen(["/bin/bash", "-c", plumbing] + args,
                                        pass_fds=(to_browser_read, from_browser_write),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser_read)
        os.close(from_browser_write)
        self.ids = itertools.count(1)  # shared with the other tabs: one numbering per pipe
        self.answers = {}
        self.answered = threading.Condition()
        self.events = queue.Queue()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        self.session = None
        targets = self.call("Target.getTargets")["targetInfos"]
        page = next(t for t in targets if t["type"] == "page")
        self.target = page["targetId"]
        self.session = self.call("Target.attachToTarget", targetId=self.target, flatten=True)["sessionId"]
        self.call("Page.enable")
        self.call("Runtime.enable")

    @staticmethod
    def _above_nine(fd):
        moved = fcntl.fcntl(fd, fcntl.F_DUPFD_CLOEXEC, 10)
        os.close(fd)
        return moved

    def _read(self):
        pending = b""
        while True:
            chunk = os.read(self.from_browser, 1 << 16)
            if not chunk:
                with self.answered:
                    self.answers[None] = {"error": {"message": "the browser ended"}}
                    self.answered.notify_all()
                return
            pending += chunk
            while b"\0" in pending:
                text, pending = pending.split(b"\0", 1)
                message = json.loads(text)
                if "id" in message:
                    with self.answered:
                        self.answers[message["id"]] = message
                        self.answered.notify_all()
                else:
                    self.events.put(message)

    def call(self, method, timeout=60, **params):
        number = next(self.ids)
        message = {"id": number, "method": method, "params": params}
        if self.session and not method.startswith(("Target.", "Browser.")):
            message["sessionId"] = self.session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        with self.answered:
            while number not in self.answers and None not in self.answers:
                left = deadline - time.monotonic()
                if left <= 0:
                    raise DevToolsError(f"{method}: no answer in {timeout} s")
                self.answered.wait(left)
            answer = self.answers.pop(number, None) or self.answers[None]
        if "error" in answer:
            raise DevToolsError(f"{method}: {answer['error'].get('message')}")
        return answer["result"]

    def call_all(self, calls, timeout=60):
        """Sends every (method, params) of `calls` at once, each without waiting for the one before
        (as fast as the browser takes them), then waits for all the answers."""
        numbers = []
        for method, params in calls:
            number = next(self.ids)
            message = {"id": number, "method": method, "params": params}
            if self.session and not method.startswith(("Target.", "Browser.")):
                message["sessionId"] = self.session
            numbers.append(number)
            os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        with self.answered:
            for number in numbers:
                while number not in self.answers and None not in self.answers:
                    left = deadline - time.monotonic()
                    if left <= 0:
                        raise DevToolsError(f"no answer in {timeout} s")
                    self.answered.wait(left)
                answer = self.answers.pop(number, None) or self.answers[None]
                if "error" in answer:
                    raise DevToolsError(answer["error"].get("message"))

    def evaluate(self, expression):
        """The value of a JavaScript expression in the page (awaited when it is a promise)."""
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise DevToolsError(f"{expression[:60]}: {result['exceptionDetails'].get('text')}")
        return result["result"].get("value")

    def open_tab(self, url):
        """Another tab of this browser (the same storage) at `url`, driven as this one is."""
        target = self.call("Target.createTarget", url=url)["targetId"]
        tab = copy.copy(self)
        tab.target = target
        tab.session = self.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        tab.call("Page.enable")
        tab.call("Runtime.enable")
        return tab

    def close_tab(self):
        """Closes a tab that open_tab opened."""
        self.call("Target.closeTarget", targetId=self.target)

    def wait_for_event(self, method, timeout=120):
        """The parameters of the next event `method` (events before it are let go)."""
        deadline = time.monotonic() + timeout
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                raise DevToolsError(f"no {method} in {timeout} s")
            try:
                event = self.events.get(timeout=left)
            except queue.Empty:
                continue
            if event.get("method") == method:
                return event["params"]

    def navigate(self, url):
        """Opens `url` and returns once its page has loaded (its scripts run, the program not yet)."""
        self._loading(lambda: self.call("Page.navigate", url=url))

    def reload(self):
        self._loading(lambda: self.call("Page.reload", ignoreCache=True))

    def _loading(self, start, timeout=120):
        # Until the new page has loaded, an evaluation may land in the old one and fail.
        while not self.events.empty():
            self.events.get_nowait()
        start()
        deadline = time.monotonic() + timeout
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                raise DevToolsError(f"the page did not load in {timeout} s")
            try:
                if self.events.get(timeout=left).get("method") == "Page.loadEventFired":
                    return
            except queue.Empty:
                pass

    def canvas_pixels(self, selector="#canvas"):
        """The canvas's pixels as (width, height, RGB bytes); None before it has any."""
        value = self.evaluate(f"""(() => {{
          const canvas = document.querySelector('{selector}');
          const context = canvas && canvas.getContext('2d');
          if (!context || !canvas.width) return null;
          const rgba = context.getImageData(0, 0, canvas.width, canvas.height).data;
          const rgb = new Uint8Array(rgba.length / 4 * 3);
          for (let i = 0, j = 0; i < rgba.length; i += 4) {{
            rgb[j++] = rgba[i]; rgb[j++] = rgba[i + 1]; rgb[j++] = rgba[i + 2];
          }}
          let text = '';
          for (let i = 0; i < rgb.length; i += 0x8000) text += String.fromCharCode.apply(null, rgb.subarray(i, i + 0x8000));
          return [canvas.width, canvas.height, btoa(text)];
        }})()""")
        if value is None:
            return None
        width, height, data = value
        return width, height, base64.b64decode(data)

    def mouse(self, kind, x, y, button="none", clicks=0):
        """A mouse event at page pixel (x, y): mouseMoved, mousePressed or mouseReleased."""
        self.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button=button, clickCount=clicks)

    @staticmethod
    def key_events(text):
        """The key events that type `text` (a line break: Enter), each character a key press."""
        enter = {"key": "Enter", "code": "Enter", "windowsVirtualKeyCode": 13, "nativeVirtualKeyCode": 13}
        events = []
        for character in text:
            if character == "\n":
                events += [("Input.dispatchKeyEvent", dict(type="keyDown", text="\r", **enter)),
                           ("Input.dispatchKeyEvent", dict(type="keyUp", **enter))]
            else:
                events += [("Input.dispatchKeyEvent", dict(type="keyDown", text=character, key=character)),
                           ("Input.dispatchKeyEvent", dict(type="keyUp", key=character))]
        return events

    def type_text(self, text):
        """Types each character as a key press, as a desktop keyboard would."""
        for method, params in self.key_events(text):
            self.call(method, **params)

    def type_at_once(self, text):
        """Types `text` with no gap between the keys, as a paste tool or automation does."""
        self.call_all(self.key_events(text))

    def press_enter(self):
        self.type_text("\n")

    def press_backspace(self):
        keys = {"key": "Backspace", "code": "Backspace", "windowsVirtualKeyCode": 8, "nativeVirtualKeyCode": 8}
        self.call("Input.dispatchKeyEvent", type="rawKeyDown", **keys)
        self.call("Input.dispatchKeyEvent", type="keyUp", **keys)

    def compose(self, text):
        """An input method's composition: `text` is what it is composing now (empty: nothing)."""
        self.call("Input.imeSetComposition", text=text, selectionStart=len(text), selectionEnd=len(text))

    def insert_text(self, text):
        """Text as an input method commits it (ending a composition) or a phone keyboard types it."""
        self.call("Input.insertText", text=text)

    def file_bytes(self, path):
        """The bytes of a file in the page's file system; None when there is none."""
        value = self.evaluate(f"""(() => {{
          try {{ return btoa(String.fromCharCode.apply(null, FS.readFile('{path}'))); }}
          catch (e) {{ return null; }}
        }})()""")
        return None if value is None else base64.b64decode(value)

    def touch(self, kind, x=None, y=None):
        """A touch event at page pixel (x, y): touchStart, touchMove or touchEnd (no point)."""
        points = [] if x is None else [{"x": x, "y": y}]
        self.call("Input.dispatchTouchEvent", type=kind, touchPoints=points)

    def set_file(self, selector, path):
        """Chooses `path` in the file input `selector`, as a user's file dialog would."""
        found = self.call("Runtime.evaluate", expression=f"document.querySelector('{selector}')")
        self.call("DOM.setFileInputFiles", files=[path], objectId=found["result"]["objectId"])

    def download_to(self, folder):
        """Downloads from now on go to `folder`, under the names the page gives them."""
        self.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=folder)

    def close(self):
        try:
            self.call("Browser.close", timeout=10)
        except DevToolsError:
            pass
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self.to_browser)
        self.profile.cleanup()
