#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program for the browser in Firefox, headless: the start figure, and
a finger's tap and drag, which must draw what a press and a drag draw.
Firefox gives real touch pointers (WebDriver BiDi's touch actions).
    test_web_firefox.py WEB-FOLDER [unittest options]"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Server  # noqa: E402
from firefox import Firefox  # noqa: E402
from test_web import WHITE, figure_area  # noqa: E402

FOLDER = None


class FirefoxCase(unittest.TestCase):
    width, height = 1280, 800

    def setUp(self):
        self.server = Server(FOLDER)
        self.addCleanup(self.server.stop)
        self.browser = Firefox(self.width, self.height)
        self.addCleanup(self.browser.close)
        self.browser.open(self.server.url)
        self.area = figure_area(self.browser)

    def tearDown(self):
        self.assertEqual(list(self.browser.console_errors), [], 'errors in the browser\'s console')

    # The CSS pixel of a point of the drawing area given in device pixels
    # (the same at ratio 1; a touch action takes whole pixels).
    def page_point(self, point):
        return (self.area.left + point[0], self.area.top + point[1])

    def note_pointers(self):
        self.browser.evaluate('window.lbPointers = [], addEventListener("pointerdown", '
                              'e => lbPointers.push(e.pointerType), true), true')

    def assert_one_finger(self):
        """What came was a finger, not a mouse made from it."""
        self.assertEqual(self.browser.evaluate('window.lbPointers'), ['touch'])


class StartAndTouch(FirefoxCase):
    def test_start_figure_is_boundary_and_dash_dot_normal(self):
        a = self.area
        self.assertIsNone(a.boundary_problem())
        # Seven dashes and six dots; the boundary splits the middle dash.
        self.assertEqual(a.normal_runs(), 14)
        self.assertEqual(a.pixel(a.x0 - 10, 30), WHITE)

    def test_tap_draws_the_rays_from_the_finger(self):
        a = self.area
        tap = (a.x0 - a.width // 4, a.y0 - a.height // 3)
        self.note_pointers()
        self.browser.tap(*self.page_point(tap))
        centre, out = (a.x0, a.y0), a.outgoing_end(tap)
        drawn = figure_area(self.browser, lambda s: s.ray_drawn(tap, centre) and s.ray_drawn(centre, out))
        self.assertTrue(drawn.ray_drawn(centre, (2 * a.x0 - out[0], out[1]), black=False))
        self.assert_one_finger()

    def test_finger_drag_leaves_the_figure_where_it_lifts(self):
        a = self.area
        centre = (a.x0, a.y0)
        path = [(a.x0 + a.width // 4, a.y0 - a.height // 4), (a.x0 + a.width // 5, a.y0 - a.height // 3),
                (a.x0 - a.width // 6, a.y0 - a.height // 3 - 20)]
        self.note_pointers()
        # The figure follows the finger while it is down, and stays where
        # it lifts.
        self.browser.hold([self.page_point(p) for p in path])
        end = path[-1]
        figure_area(self.browser, lambda s: s.ray_drawn(end, centre) and s.ray_drawn(centre, a.outgoing_end(end))
                    and s.ray_drawn(path[0], centre, black=False) and s.ray_drawn(path[1], centre, black=False))
        self.browser.lift()
        figure_area(self.browser, lambda s: s.ray_drawn(end, centre) and s.ray_drawn(centre, a.outgoing_end(end)))
        self.assert_one_finger()

if __name__ == '__main__':
    FOLDER = sys.argv.pop(1)
    unittest.main()
