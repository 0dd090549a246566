#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The built program as a screen reader meets it: from outside the process,
over AT-SPI, on a German desktop (Xvfb with openbox, LANG=de_DE.UTF-8).

Run inside its own session bus: private_session.sh test_atspi.py PROGRAM
"""
import math
import re
import subprocess
import sys
import unittest

import pyatspi

from openbox_session import OpenboxSession, end, wait_for

PROGRAM = sys.argv.pop(1) if len(sys.argv) > 1 else "lichtbrechung"

# The controls a user sees, by the German name a screen reader says, and
# their roles (compared as roles: at-spi's spelling of a role's name changes
# between versions, "push button" became "button" in 2.56).
CONTROLS = {
    "Programm beenden": pyatspi.ROLE_PUSH_BUTTON,
    "Lichtstrahl löschen": pyatspi.ROLE_PUSH_BUTTON,
    "Brechzahl n 1": pyatspi.ROLE_TEXT,
    "Brechzahl n 2": pyatspi.ROLE_TEXT,
    "Einfallswinkel in Grad": pyatspi.ROLE_TEXT,
    "Brechungswinkel in Grad": pyatspi.ROLE_TEXT,
    "Neigung der brechenden Fläche in Grad": pyatspi.ROLE_SCROLL_BAR,
    "Zeichenfläche": pyatspi.ROLE_FILLER,
    "Brechzahlen": pyatspi.ROLE_PANEL,
    "Einfallswinkel": pyatspi.ROLE_PANEL,
    "Lichtbrechung an ebener Fläche": pyatspi.ROLE_LABEL,
}

# Texts of the window's hidden read-out labels and of the group box that lies
# beyond the panel's edge: none of them may reach a screen reader.
HIDDEN = re.compile(r"^(nutz-Bildschirm|Form-|ZFlaechen|DPI Monitor|XMax|Phi|lab_|Lab_|GroupBox1|\d+$)")


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def number(text):
    return float(text.replace(",", "."))


class ScreenReaderView(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.session = OpenboxSession()
        cls.env = cls.session.env
        app_env = dict(cls.env, LANG="de_DE.UTF-8", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        for name in ("LC_ALL", "QT_QPA_PLATFORM", "LANGUAGE"):
            app_env.pop(name, None)
        cls.app = subprocess.Popen([PROGRAM], env=app_env)
        cls.window = wait_for(cls.find_window)
        if cls.window is None:
            cls.tearDownClass()
            raise RuntimeError("the program's window never reached the accessibility bus")

    @classmethod
    def tearDownClass(cls):
        end(cls.app)
        cls.session.close()

    @classmethod
    def find_window(cls):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "lichtbrechung":
                for window in app:
                    if window is not None and window.name == "Programm zur Lichtbrechung":
                        # Shown once the drawing area has its final size.
                        area = cls.named(window, "Zeichenfläche")
                        if area is not None and area.getState().contains(pyatspi.STATE_SHOWING):
                            return window
        return None

    @staticmethod
    def named(root, name):
        for node in walk(root):
            if node.name == name:
                return node
        return None

    def control(self, name):
        node = self.named(self.window, name)
        self.assertIsNotNone(node, name)
        return node

    def text_of(self, name):
        text = self.control(name).queryText()
        return text.getText(0, text.characterCount)

    def press(self, x, y):
        subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], env=self.env, check=True)

    def test_1_window_is_a_frame_with_its_title(self):
        self.assertEqual(self.window.getRole(), pyatspi.ROLE_FRAME)

    def test_2_every_control_has_its_german_name(self):
        for name, role in CONTROLS.items():
            node = self.control(name)
            self.assertEqual(node.getRole(), role, f"{name}: {node.getRoleName()}")
            self.assertTrue(node.getState().contains(pyatspi.STATE_SHOWING), name)

    def test_3_nothing_hidden_is_in_the_tree(self):
        for node in walk(self.window):
            state = node.getState()
            self.assertTrue(state.contains(pyatspi.STATE_VISIBLE) and state.contains(pyatspi.STATE_SHOWING),
                            f"{node.getRoleName()} '{node.name}' is not shown")
            self.assertIsNone(HIDDEN.match(node.name or ""), f"{node.getRoleName()} '{node.name}'")

    def test_4_a_press_shows_both_angles_with_a_decimal_comma(self):
        area = self.control("Zeichenfläche").queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        px, py = 400, 150
        self.press(area.x + px, area.y + py)
        ein = wait_for(lambda: self.text_of("Einfallswinkel in Grad"))
        aus = self.text_of("Brechungswinkel in Grad")
        for text in (ein, aus):
            self.assertRegex(text, r"^\d+,\d+$")
        # The display frame has one unit for both axes, so the angle to the
        # normal is that of the pixel offsets from the point of incidence.
        dx, dy = 2 * px - area.width, area.height - 2 * py
        self.assertAlmostEqual(number(ein), math.degrees(math.atan2(abs(dx), abs(dy))), places=9)
        # Snell's law with n1 = 1,0 above and n2 = 1,5 below.
        self.assertAlmostEqual(1.0 * math.sin(math.radians(number(ein))),
                               1.5 * math.sin(math.radians(number(aus))), places=12)

    def test_5_clear_button_through_its_action(self):
        self.assertTrue(self.text_of("Brechungswinkel in Grad"), "a figure is shown before")
        button = self.control("Lichtstrahl löschen").queryAction()
        self.assertTrue(button.doAction(0))
        self.assertTrue(wait_for(lambda: self.text_of("Brechungswinkel in Grad") == ""))
        self.assertEqual(self.text_of("Einfallswinkel in Grad"), "")

    def test_6_a_fields_value_is_one_attribute_run(self):
        # orca builds the line it speaks from these runs; a run that ends
        # where it starts cost it the value's last character.
        for name, value in (("Brechzahl n 1", "1,0"), ("Brechzahl n 2", "1,5")):
            text = self.control(name).queryText()
            self.assertEqual(text.getText(0, text.characterCount), value)
            for offset in range(len(value)):
                _, start, end = text.getAttributeRun(offset, False)
                self.assertEqual((start, end), (0, len(value)), f"{name} at {offset}")


if __name__ == "__main__":
    unittest.main(verbosity=2)
