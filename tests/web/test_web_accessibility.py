#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program in the browser as a screen reader meets it: Chromium's own
accessibility tree (CDP Accessibility.getFullAXTree), compared with the
names, roles and values a screen reader gets on the desktop.
    test_web_accessibility.py WEB-FOLDER [unittest options]"""

import math
import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import SHIFT, Browser, Server, wait_for  # noqa: E402
from test_web import figure_area  # noqa: E402

FOLDER = None

# The controls, by role, German name and the value they start with (None:
# a control without a text value).
CONTROLS = [
    ("button", "Programm beenden", None),
    ("button", "Lichtstrahl löschen", None),
    ("textbox", "Brechzahl n 1", "1,0"),
    ("textbox", "Brechzahl n 2", "1,5"),
    ("textbox", "Einfallswinkel in Grad", ""),
    ("textbox", "Brechungswinkel in Grad", ""),
    ("scrollbar", "Neigung der brechenden Fläche in Grad", "0"),
    ("group", "Brechzahlen", None),
    ("group", "Einfallswinkel", None),
]
FIELDS = {name for role, name, _ in CONTROLS if role == "textbox"}
# Captions a sighted pupil reads; a screen reader must get them as text.
CAPTIONS = ["Lichtbrechung an ebener Fläche", "n 1", "n 2", "Eingabe mit Enter abschließen", "Nur Anzeige",
            "Regler für Neigung der brechenden Fläche", "0 °"]
# The window's hidden read-out labels and the group box beyond the panel's
# edge: the desktop's reader never meets them.
HIDDEN = re.compile(r"^(nutz-Bildschirm|Form-|ZFlaechen|DPI Monitor|XMax|Phi|lab_|Lab_|GroupBox1|\d+$)")
COMMA = dict(key=",", code="Comma", windowsVirtualKeyCode=188, text=",")
Browser.KEYS.setdefault("Delete", dict(key="Delete", code="Delete", windowsVirtualKeyCode=46))
Browser.KEYS.setdefault("Backspace", dict(key="Backspace", code="Backspace", windowsVirtualKeyCode=8))

# Edits of a field holding "45": how its text is selected (keys pressed
# first), what replaces it, and the text the field then shows.
EDITS = [
    ("all selected, 30 typed", [("Home", 0), ("End", SHIFT)], "keys", "30", "30"),
    ("selected backwards, 30 typed", [("End", 0), ("Home", SHIFT)], "keys", "30", "30"),
    ("all selected, 30 from a tablet's keyboard", [("Home", 0), ("End", SHIFT)], "insert", "30", "30"),
    ("first digit deleted", [("Home", 0), ("Delete", 0)], "keys", "", "5"),
    ("last digit erased", [("End", 0), ("Backspace", 0)], "keys", "", "4"),
]
# The page's sizes after a resize: smaller, and a tablet turned on its side.
SIZES = [(1080, 700), (800, 1280)]
# What a finger explores: the controls with their places.
PLACED = [(role, name) for role, name, _ in CONTROLS] + [("group", "Zeichenfläche")]


def number(text):
    return float(text.replace(",", "."))


class HeardInTheBrowser(unittest.TestCase):
    def setUp(self):
        self.server = Server(FOLDER)
        self.browser = Browser()
        self.browser.call("Accessibility.enable")
        self.browser.call("DOM.enable")
        self.browser.open(self.server.url)
        # The page's load comes before the program has made its window.
        wait_for("the quit button in the tree", lambda: self.controls("button", "Programm beenden"))

    def tearDown(self):
        errors = list(self.browser.console_errors)
        self.browser.close()
        self.server.stop()
        self.assertEqual(errors, [], "errors in the browser's console")

    def nodes(self):
        return [n for n in self.browser.call("Accessibility.getFullAXTree")["nodes"] if not n.get("ignored")]

    @staticmethod
    def role(node):
        return node["role"].get("value")

    @staticmethod
    def name(node):
        return node.get("name", {}).get("value", "")

    @staticmethod
    def value(node):
        return str(node.get("value", {}).get("value", ""))

    def texts(self):
        return {self.name(n) for n in self.nodes() if self.role(n) == "StaticText"}

    def controls(self, role, name):
        """The window's elements of that role and name. The page's focus
        element takes the focused control's name too; it has no id."""
        return [n for n in self.nodes() if self.role(n) == role and self.name(n) == name and self.has_id(n)]

    def has_id(self, node):
        if "backendDOMNodeId" not in node:
            return False
        described = self.browser.call("DOM.describeNode", backendNodeId=node["backendDOMNodeId"])["node"]
        return "id" in described.get("attributes", [])[::2]

    def control(self, role, name):
        found = self.controls(role, name)
        self.assertEqual(len(found), 1, "%s '%s': %s" % (role, name, found))
        return found[0]

    def value_of(self, name):
        return self.value(self.control("textbox", name))

    def centre(self, node):
        quad = self.browser.call("DOM.getBoxModel", backendNodeId=node["backendDOMNodeId"])["model"]["content"]
        return (quad[0] + quad[4]) / 2, (quad[1] + quad[5]) / 2

    def box(self, node):
        """The element's border box in CSS pixels: left, top, width, height."""
        quad = self.browser.call("DOM.getBoxModel", backendNodeId=node["backendDOMNodeId"])["model"]["border"]
        return quad[0], quad[1], quad[4] - quad[0], quad[5] - quad[1]

    def boxes(self):
        return {name: self.box(self.control(role, name)) for role, name in PLACED}

    def enter(self, name, text):
        """Clicks the field, puts text in place of its own and presses Enter."""
        self.browser.press(*self.centre(self.control("textbox", name)))
        self.browser.key("End")
        self.browser.key("Home", modifiers=SHIFT)
        for c in text:
            if c == ",":
                self.browser.call("Input.dispatchKeyEvent", type="keyDown", **COMMA)
                self.browser.call("Input.dispatchKeyEvent", type="keyUp",
                                  **{k: v for k, v in COMMA.items() if k != "text"})
            else:
                self.browser.key(c)
        self.browser.key("Enter")

    def focused(self):
        return [n for n in self.nodes() if any(p["name"] == "focused" and p["value"].get("value")
                                               for p in n.get("properties", []))]

    def test_every_control_has_its_german_name_role_and_value(self):
        for role, name, value in CONTROLS:
            with self.subTest(name=name):
                node = self.control(role, name)
                if value is not None:
                    self.assertEqual(self.value(node), value)

    def test_captions_are_text_and_only_the_fields_are_text_boxes(self):
        texts = self.texts()
        for caption in CAPTIONS:
            self.assertIn(caption, texts)
        boxes = {self.name(n) for n in self.nodes() if self.role(n) == "textbox" and self.has_id(n)}
        self.assertEqual(boxes, FIELDS)

    def test_what_the_desktop_hides_is_not_in_the_tree(self):
        heard = [(self.role(n), self.name(n)) for n in self.nodes() if HIDDEN.match(self.name(n))]
        self.assertEqual(heard, [])

    def test_the_result_is_there_as_soon_as_it_changes(self):
        # A press on the drawing area: both angles, bound by the law of
        # refraction (n1 = 1, n2 = 1,5).
        x, y = self.centre(self.control("group", "Zeichenfläche"))
        self.browser.press(x - 100, y - 150)
        incidence = wait_for("the angle of the press", lambda: self.value_of("Einfallswinkel in Grad"))
        outgoing = wait_for("its outgoing angle", lambda: self.value_of("Brechungswinkel in Grad"))
        self.assertAlmostEqual(math.sin(math.radians(number(incidence))),
                               1.5 * math.sin(math.radians(number(outgoing))), delta=1e-12)
        # From the upper left, 100 to the side and 150 up from the centre.
        self.assertAlmostEqual(number(incidence), math.degrees(math.atan2(100, 150)), delta=0.5)

        self.enter("Einfallswinkel in Grad", "30")
        wait_for("the result of 30°", lambda: self.value_of("Brechungswinkel in Grad") == "19,4712206344907")
        self.assertEqual(self.value_of("Einfallswinkel in Grad"), "30")

    def test_a_fields_text_is_its_whole_text_after_every_edit(self):
        field = "Einfallswinkel in Grad"
        for what, keys, how, text, shown in EDITS:
            with self.subTest(edit=what):
                self.browser.press(*self.centre(self.control("textbox", field)))
                self.browser.key("End")
                self.browser.key("Home", modifiers=SHIFT)
                self.browser.type("45")
                wait_for("45 in the field", lambda: self.value_of(field) == "45")
                for key, modifiers in keys:
                    self.browser.key(key, modifiers=modifiers)
                if how == "insert":
                    self.browser.call("Input.insertText", text=text)
                else:
                    self.browser.type(text)
                wait_for("%r in the field" % shown, lambda: self.value_of(field) == shown)

    def places_in_a_new_page(self, width, height):
        """The drawing area and the element boxes of a page opened at that
        size: the places the program gives its controls there from the start."""
        first, self.browser = self.browser, Browser(width, height)
        try:
            self.browser.call("Accessibility.enable")
            self.browser.call("DOM.enable")
            self.browser.open(self.server.url)
            area = figure_area(self.browser)
            wait_for("the quit button in the tree", lambda: self.controls("button", "Programm beenden"))
            return area, self.boxes()
        finally:
            self.browser.close()
            self.browser = first

    def test_after_a_resize_every_element_is_where_its_control_is(self):
        # A press on a field the focus is not in yet, one for each size.
        for (width, height), pressed in zip(SIZES, ["Brechzahl n 2", "Brechzahl n 1"]):
            with self.subTest(size=(width, height)):
                area, expected = self.places_in_a_new_page(width, height)
                self.browser.metrics(width, height, 1)
                # Drawn anew at the new size: laid out, and its elements with it.
                figure_area(self.browser, lambda a: (a.width, a.height) == (area.width, area.height))
                for name, box in self.boxes().items():
                    for got, want in zip(box, expected[name]):
                        self.assertAlmostEqual(got, want, delta=1, msg="%s at %s, not %s" % (name, box, expected[name]))
                # A press there is a press on the control.
                self.browser.press(*self.centre(self.control("textbox", pressed)))
                wait_for("the focus in " + pressed, lambda: [n for n in self.focused() if self.name(n) == pressed])

    def test_total_reflection_is_in_the_result_fields_name(self):
        # From glass (1,5) into air (1) at 60°, beyond the critical angle of
        # 41,8°: reflected at 60°.
        self.enter("Brechzahl n 2", "1")
        self.enter("Brechzahl n 1", "1,5")
        wait_for("n 1 = 1,5", lambda: self.value_of("Brechzahl n 1") == "1,5")
        self.enter("Einfallswinkel in Grad", "60")
        renamed = "Reflexionswinkel in Grad, Totalreflexion"
        node = wait_for("the result field renamed", lambda: self.controls("textbox", renamed))
        self.assertEqual(self.value(node[0]), "60")
        self.assertEqual(self.controls("textbox", "Brechungswinkel in Grad"), [])

    def test_the_error_box_says_its_text(self):
        message = "Eingabefehler: n1 muss zwischen 1 und 2,4 liegen"
        self.enter("Brechzahl n 1", "3")
        box = wait_for("the error box", lambda: [n for n in self.nodes() if self.role(n) == "alertdialog"])
        self.assertEqual(box[0].get("description", {}).get("value"), message)
        self.assertIn(message, self.texts())
        self.assertTrue(self.controls("button", "OK"))
        self.browser.key("Enter")
        wait_for("the box gone", lambda: not [n for n in self.nodes() if self.role(n) == "alertdialog"])
        # The reader is back in the field, as on the desktop.
        wait_for("the focus in n 1", lambda: [n for n in self.focused() if self.name(n) == "Brechzahl n 1"])


if __name__ == "__main__":
    FOLDER = sys.argv.pop(1)
    unittest.main(verbosity=2)
