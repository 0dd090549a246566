#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program in the browser as a screen reader meets it: Chromium's own
accessibility tree (CDP Accessibility), compared with the names, roles and
values a screen reader gets on the desktop.

    test_web_accessibility.py WEB_FOLDER [CHROMIUM]

WEB_FOLDER is what make web builds; it is served on 127.0.0.1.
"""
import functools
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.request

import websocket

FOLDER = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else "build-web"
CHROMIUM = sys.argv.pop(1) if len(sys.argv) > 1 else shutil.which("chromium") or "chromium"
# Patience for a busy machine; every wait ends as soon as its event is seen.
PATIENCE = 180

# The controls, by role, German name and the value they start with.
CONTROLS = [
    ("button", "Programm beenden", None),
    ("button", "Lichtstrahl löschen", None),
    ("textbox", "Brechzahl n 1", "1,0"),
    ("textbox", "Brechzahl n 2", "1,5"),
    ("textbox", "Einfallswinkel in Grad", ""),
    ("textbox", "Brechungswinkel in Grad", ""),
    ("scrollbar", "Neigung der brechenden Fläche in Grad", None),
    ("group", "Brechzahlen", None),
    ("group", "Einfallswinkel", None),
]
FIELDS = {name for role, name, _ in CONTROLS if role == "textbox"}
# Captions a sighted pupil reads; a screen reader must get them as text.
CAPTIONS = ["Lichtbrechung an ebener Fläche", "n 1", "n 2", "Eingabe mit Enter abschließen", "Nur Anzeige",
            "Regler für Neigung der brechenden Fläche"]

KEYS = {"Enter": ("Enter", 13, "\r"), ",": ("Comma", 188, ","), "Backspace": ("Backspace", 8, "")}


def serve(folder):
    class Handler(http.server.SimpleHTTPRequestHandler):
        extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def start_page(folder):
    return "index.html" if os.path.exists(os.path.join(folder, "index.html")) else \
        sorted(f for f in os.listdir(folder) if f.endswith(".html"))[0]


def wait_until(what, description):
    deadline = time.monotonic() + PATIENCE
    while time.monotonic() < deadline:
        result = what()
        if result:
            return result
        time.sleep(0.05)
    raise AssertionError(f"never seen: {description}")


class Browser:
    """Chromium, headless, driven over its DevTools protocol."""

    def __init__(self):
        self.profile = tempfile.mkdtemp(prefix="lb-a11y-chromium.")
        args = [CHROMIUM, "--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--force-renderer-accessibility",
                "--remote-debugging-port=0", f"--user-data-dir={self.profile}", "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        self.process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        wait_until(lambda: os.path.exists(port_file) and open(port_file).read().count("\n") >= 1, "DevTools port")
        port = open(port_file).read().split()[0]
        with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list") as answer:
            page = next(t for t in json.load(answer) if t["type"] == "page")
        self.socket = websocket.create_connection(page["webSocketDebuggerUrl"], suppress_origin=True)
        self.next_id = 0
        self.errors = []

    def call(self, method, **params):
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message["result"]
            self.note(message)

    def note(self, message):
        method, params = message.get("method"), message.get("params", {})
        if method == "Runtime.consoleAPICalled" and params.get("type") == "error":
            self.errors.append(" ".join(str(a.get("value", a.get("description"))) for a in params["args"]))
        elif method == "Runtime.exceptionThrown":
            self.errors.append(params["exceptionDetails"].get("text", "exception"))

    def close(self):
        self.socket.close()
        self.process.terminate()
        self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)


class HeardInTheBrowser(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = serve(FOLDER)
        cls.browser = Browser()
        for domain in ("Runtime", "Page", "DOM", "Accessibility"):
            cls.browser.call(f"{domain}.enable")
        url = f"http://127.0.0.1:{cls.server.server_address[1]}/{start_page(FOLDER)}"
        cls.browser.call("Page.navigate", url=url)
        # The page's load comes before the program has made its window.
        wait_until(lambda: cls.controls("button", "Programm beenden"), "the quit button in the tree")

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.shutdown()

    def tearDown(self):
        self.assertEqual(self.browser.errors, [], "errors in the browser's console")

    @classmethod
    def nodes(cls):
        return [n for n in cls.browser.call("Accessibility.getFullAXTree")["nodes"] if not n.get("ignored")]

    @classmethod
    def controls(cls, role, name):
        return [n for n in cls.nodes() if n["role"]["value"] == role and n.get("name", {}).get("value") == name]

    def control(self, role, name):
        # The focused control's name is on the page's focus element too,
        # which is a text box; the window's own element has an id.
        found = [n for n in self.controls(role, name) if self.has_id(n)]
        self.assertEqual(len(found), 1, f"{role} '{name}': {found}")
        return found[0]

    def has_id(self, node):
        if "backendDOMNodeId" not in node:
            return False
        described = self.browser.call("DOM.describeNode", backendNodeId=node["backendDOMNodeId"])["node"]
        attributes = described.get("attributes", [])
        return "id" in attributes[::2]

    @staticmethod
    def value(node):
        return node.get("value", {}).get("value", "")

    def value_of(self, name):
        return self.value(self.control("textbox", name))

    def click(self, name):
        box = self.browser.call("DOM.getBoxModel", backendNodeId=self.control("textbox", name)["backendDOMNodeId"])
        quad = box["model"]["content"]
        x, y = (quad[0] + quad[4]) / 2, (quad[1] + quad[5]) / 2
        for kind in ("mousePressed", "mouseReleased"):
            self.browser.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1)

    def key(self, key, modifiers=0):
        code, keycode, text = KEYS.get(key, (f"Digit{key}" if key.isdigit() else f"Key{key.upper()}",
                                             ord(key.upper()), key))
        if modifiers:
            text = ""
        self.browser.call("Input.dispatchKeyEvent", type="keyDown", key=key, code=code, text=text,
                          windowsVirtualKeyCode=keycode, modifiers=modifiers)
        self.browser.call("Input.dispatchKeyEvent", type="keyUp", key=key, code=code, windowsVirtualKeyCode=keycode,
                          modifiers=modifiers)

    def enter(self, name, text):
        self.click(name)
        self.key("a", modifiers=2)  # Ctrl+A: the typed text replaces the field's
        for c in text:
            self.key(c)
        self.key("Enter")

    def test_1_every_control_has_its_german_name_role_and_value(self):
        for role, name, value in CONTROLS:
            with self.subTest(name=name):
                node = self.control(role, name)
                if value is not None:
                    self.assertEqual(self.value(node), value)

    def test_2_captions_are_text_not_text_boxes(self):
        texts = {n.get("name", {}).get("value") for n in self.nodes() if n["role"]["value"] == "StaticText"}
        for caption in CAPTIONS:
            self.assertIn(caption, texts)
        boxes = {n.get("name", {}).get("value") for n in self.nodes() if n["role"]["value"] == "textbox"
                 if self.has_id(n)}
        self.assertEqual(boxes, FIELDS)

    def test_3_the_result_is_there_as_soon_as_it_changes(self):
        self.enter("Einfallswinkel in Grad", "30")
        wait_until(lambda: self.value_of("Brechungswinkel in Grad") == "19,4712206344907", "the result")
        # The result field never had the focus: its text came with the change.
        self.assertEqual(self.value_of("Einfallswinkel in Grad"), "30")

    def test_4_total_reflection_is_in_the_result_fields_name(self):
        # Light from glass (1,5) into air (1) at 60°, beyond the critical
        # angle of 41,8°: reflected at 60°.
        self.enter("Brechzahl n 2", "1")
        self.enter("Brechzahl n 1", "1,5")
        wait_until(lambda: self.value_of("Brechzahl n 1") == "1,5", "n 1 = 1,5")
        self.enter("Einfallswinkel in Grad", "60")
        node = wait_until(lambda: [n for n in self.controls("textbox", "Reflexionswinkel in Grad, Totalreflexion")
                                   if self.has_id(n)], "the result field renamed")
        self.assertEqual(self.value(node[0]), "60")
        self.assertFalse([n for n in self.controls("textbox", "Brechungswinkel in Grad") if self.has_id(n)])
        # Back to air above, glass below, as the other rows expect.
        self.enter("Brechzahl n 1", "1,0")
        self.enter("Brechzahl n 2", "1,5")
        wait_until(lambda: self.value_of("Brechzahl n 2") == "1,5", "n 2 = 1,5")

    def test_5_the_error_box_says_its_text(self):
        message = "Eingabefehler: n1 muss zwischen 1 und 2,4 liegen"
        self.enter("Brechzahl n 1", "3")
        box = wait_until(lambda: [n for n in self.nodes() if n["role"]["value"] == "alertdialog"], "the error box")
        self.assertEqual(box[0].get("description", {}).get("value"), message)
        texts = {n.get("name", {}).get("value") for n in self.nodes() if n["role"]["value"] == "StaticText"}
        self.assertIn(message, texts)
        self.assertTrue(self.controls("button", "OK"))
        self.key("Enter")
        wait_until(lambda: not [n for n in self.nodes() if n["role"]["value"] == "alertdialog"], "the box gone")


if __name__ == "__main__":
    unittest.main(verbosity=2, failfast=True)
