#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program for the browser in WebKitGTK, Safari's engine (what iPads
run): the start figure, the mouse, the keyboard and a resize, read from
screenshots as in Chromium's rows. WebKitGTK gives touch as a mouse, so
the touch rows are Firefox's.
    test_web_webkit.py WEB-FOLDER [unittest options]"""

import math
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import wait_for  # noqa: E402
from selenium.common.exceptions import WebDriverException  # noqa: E402
from test_web import WHITE, figure_area  # noqa: E402
from webkit import NotingServer, WebKit  # noqa: E402

FOLDER = None


class WebKitCase(unittest.TestCase):
    width, height = 1280, 800

    def setUp(self):
        self.server = NotingServer(FOLDER)
        self.addCleanup(self.server.stop)
        try:
            self.open_page()
        except WebDriverException as error:
            # MiniBrowser has been seen to end once while it loaded the page
            # ("Session terminated without a reply"), on a busy machine: that
            # is said with its driver's log, and the page opened once more.
            with open(self.browser.log_path, errors='replace') as log:
                said = ''.join(log.readlines()[-20:])
            print('WebKit ended before the figure was drawn (%s); its driver said:\n%s' % (error.msg, said),
                  file=sys.stderr, flush=True)
            self.open_page()

    def open_page(self):
        self.browser = WebKit(self.width, self.height)
        self.addCleanup(self.browser.close)
        self.browser.open(self.server.url)
        self.area = figure_area(self.browser)

    def tearDown(self):
        self.assertEqual(self.browser.console_errors, [], 'errors in the browser\'s console')

    # The CSS pixel of a point of the drawing area, given in device pixels
    # (the same at ratio 1; WebDriver's pointer takes whole pixels).
    def page_point(self, point):
        return (self.area.left + point[0], self.area.top + point[1])

    def press_upper_left(self):
        a = self.area
        press = (a.x0 - a.width // 4, a.y0 - a.height // 3)
        self.browser.press(*self.page_point(press))
        return press

    def copied_text(self):
        """The focused field's text, selected and copied with the keys a
        user presses, then pasted into a text area put on the page."""
        b = self.browser
        b.key('End')
        b.key('Home', shift=True)
        b.key('c', control=True)
        b.evaluate('(() => { const area = document.createElement("textarea"); area.id = "lb-pasted"; '
                   'document.body.append(area); area.focus(); return true; })()')
        b.key('v', control=True)
        return wait_for('the pasted text', lambda: b.evaluate('document.getElementById("lb-pasted").value'))


class StartAndInput(WebKitCase):
    def test_start_figure_is_boundary_and_dash_dot_normal(self):
        a = self.area
        self.assertIsNone(a.boundary_problem())
        # Seven dashes and six dots; the boundary splits the middle dash.
        self.assertEqual(a.normal_runs(), 14)
        self.assertEqual(a.pixel(a.x0 - 10, 30), WHITE)

    def test_press_and_drag_draw_the_rays(self):
        a = self.area
        press = self.press_upper_left()
        centre, out = (a.x0, a.y0), a.outgoing_end(press)
        drawn = figure_area(self.browser, lambda s: s.ray_drawn(press, centre) and s.ray_drawn(centre, out))
        self.assertTrue(drawn.ray_drawn(centre, (2 * a.x0 - out[0], out[1]), black=False))

        path = [(a.x0 + a.width // 4, a.y0 - a.height // 4), (a.x0 + a.width // 5, a.y0 - a.height // 3),
                (a.x0 + a.width // 6, a.y0 - a.height // 3 - 20)]
        # The figure follows the pointer while it is held, and stays where
        # it is let go.
        self.browser.hold([self.page_point(p) for p in path])
        end = path[-1]
        figure_area(self.browser, lambda s: s.ray_drawn(end, centre) and s.ray_drawn(centre, a.outgoing_end(end))
                    and s.ray_drawn(press, centre, black=False) and s.ray_drawn(path[0], centre, black=False))
        self.browser.let_go()
        figure_area(self.browser, lambda s: s.ray_drawn(end, centre) and s.ray_drawn(centre, a.outgoing_end(end)))

    def test_typed_angle_gives_the_outgoing_angle(self):
        a = self.area
        # The press leaves the focus in the outgoing angle's field; Tab
        # leads to the angle of incidence.
        press = self.press_upper_left()
        figure_area(self.browser, lambda s: s.ray_drawn(press, (a.x0, a.y0)))
        self.browser.key('Tab')
        self.browser.key('End')
        self.browser.key('Home', shift=True)
        self.browser.type('30')
        self.browser.key('Enter')
        length = 0.4 * a.height
        start = (a.x0 - length * math.sin(math.radians(30)), a.y0 - length * math.cos(math.radians(30)))
        figure_area(self.browser, lambda s: s.ray_drawn(start, (a.x0, a.y0)))
        self.assertEqual(self.copied_text(), '19,4712206344907')

    def test_follows_a_resize(self):
        a = self.area
        self.browser.metrics(self.width - 200, self.height - 100, 1)
        smaller = figure_area(self.browser, lambda s: s.height < a.height)
        self.assertEqual((a.width - smaller.width, a.height - smaller.height), (200, 100))
        # Turned on its side.
        self.browser.metrics(self.height, self.width, 1)
        turned = figure_area(self.browser, lambda s: s.height > a.height)
        self.assertEqual(turned.height - a.height, self.width - self.height)


if __name__ == '__main__':
    FOLDER = sys.argv.pop(1)
    unittest.main()
