#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program for the browser, in headless Chromium: the start figure,
the pointer, the keyboard, the page's size and density, and a start
without the network. The figure is read from screenshots in device pixels;
the drawing area is found by its pixels, the expected rays follow from the
law of refraction.
    test_web.py WEB-FOLDER [unittest options]"""

import math
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import CTRL, SHIFT, Browser, Failed, Server, wait_for  # noqa: E402

FOLDER = None
WHITE, BLACK = (255, 255, 255), (0, 0, 0)
PEN = 3
N1, N2 = 1.0, 1.5


def longest_run(values, inside):
    """The first and last index of the longest run where inside(value)."""
    best, start = (0, -1), None
    for i, v in enumerate(list(values) + [None]):
        if v is not None and inside(v):
            if start is None:
                start = i
        elif start is not None:
            if i - start > best[1] - best[0] + 1:
                best = (start, i - 1)
            start = None
    return best


class Area:
    """The drawing area in a screenshot: white, with the black figure."""

    def __init__(self, shot):
        self.shot = shot
        px = shot.load()
        w, h = shot.size
        figure = (WHITE, BLACK).__contains__
        column = min(10, w - 1)
        self.top, self.bottom = longest_run((px[column, y] for y in range(h)), figure)
        row = self.top + (self.bottom - self.top) // 8
        self.left, self.right = longest_run((px[x, row] for x in range(w)), figure)
        self.width = self.right - self.left + 1
        self.height = self.bottom - self.top + 1
        # The centre the figure turns around: half the area, rounded down.
        self.x0, self.y0 = self.width // 2, self.height // 2

    def pixel(self, x, y):
        return self.shot.getpixel((self.left + x, self.top + y))

    def black_near(self, x, y, reach=2):
        return any(self.pixel(x + dx, y + dy) == BLACK
                   for dx in range(-reach, reach + 1) for dy in range(-reach, reach + 1)
                   if 0 <= x + dx < self.width and 0 <= y + dy < self.height)

    def boundary_problem(self, gap=PEN):
        """What is wrong with the horizontal boundary: PEN rows of black
        through the centre, white on either side, the whole width but the
        gap either side of the centre (where rays cross it)."""
        if self.width < 100 or self.height < 100:
            return 'no drawing area (%dx%d)' % (self.width, self.height)
        half = PEN // 2
        for x in range(self.width):
            if abs(x - self.x0) <= gap:
                continue
            for y in range(self.y0 - half, self.y0 + half + 1):
                if self.pixel(x, y) != BLACK:
                    return 'boundary not black at (%d, %d)' % (x, y)
            for y in (self.y0 - half - 1, self.y0 + half + 1):
                if self.pixel(x, y) != WHITE:
                    return 'boundary wider than %d pixels at (%d, %d)' % (PEN, x, y)
        return None

    def normal_runs(self):
        runs, inside = 0, False
        for y in range(self.height):
            black = self.pixel(self.x0, y) == BLACK
            if black and not inside:
                runs += 1
            inside = black
        return runs

    def ray_drawn(self, start, end, black=True):
        """Samples along a segment, away from the centre where the rays,
        arcs, normal and boundary meet: each black nearby, or none."""
        samples = 0
        for i in range(1, 200):
            t = i / 200
            x, y = start[0] + t * (end[0] - start[0]), start[1] + t * (end[1] - start[1])
            if not (PEN < x < self.width - PEN - 1 and PEN < y < self.height - PEN - 1):
                continue
            if math.hypot(x - self.x0, y - self.y0) < 0.15 * self.height:
                continue
            if abs(y - self.y0) < 2 * PEN or abs(x - self.x0) < 2 * PEN:
                continue
            samples += 1
            if self.black_near(round(x), round(y)) != black:
                return False
        return samples >= 3

    def outgoing_end(self, press):
        """Where the refracted ray points, from the law of refraction for
        light that comes from the pressed pixel, some way from the centre."""
        dx, dy = self.x0 - press[0], self.y0 - press[1]
        incidence = math.atan2(abs(dx), abs(dy))
        out = math.asin(N1 / N2 * math.sin(incidence))
        length = 0.4 * self.height
        return (self.x0 + math.copysign(length * math.sin(out), dx), self.y0 + length * math.cos(out))


def figure_area(browser, check=None):
    """The drawing area once the program has drawn its boundary (and what
    check asks of it)."""
    last = []

    def problem(area):
        return area.boundary_problem(PEN if check is None else 0.15 * area.height)

    def ready():
        last[:] = [browser.screenshot()]
        area = Area(last[0])
        if problem(area):
            return None
        if check and not check(area):
            return None
        return area
    try:
        return wait_for('the figure', ready)
    except Failed:
        # What the page showed last, for the one who reads the failure.
        path = os.path.join(os.environ.get('TMPDIR', '/tmp'), 'lb-web-failed-%d.png' % os.getpid())
        last[0].save(path)
        wrong = problem(Area(last[0]))
        raise Failed('never happened: the figure%s; the page is in %s; console: %s'
                     % (' (%s)' % wrong if wrong else '', path, browser.console_log[-20:]))


class WebCase(unittest.TestCase):
    width, height, ratio = 1280, 800, 1

    def setUp(self):
        self.server = Server(FOLDER)
        self.browser = Browser(self.width, self.height)
        self.browser.metrics(self.width, self.height, self.ratio)
        self.browser.open(self.server.url)
        self.area = figure_area(self.browser)

    def tearDown(self):
        errors = list(self.browser.console_errors)
        self.browser.close()
        self.server.stop()
        self.assertEqual(errors, [], 'errors in the browser\'s console')

    # CSS pixels of a point of the drawing area, given in device pixels;
    # the middle of the device pixel, so it is that pixel at every ratio.
    def page_point(self, area, point):
        r = self.browser.ratio
        return ((area.left + point[0] + 0.5) / r, (area.top + point[1] + 0.5) / r)

    def field_text_by_clipboard(self):
        """The focused field's text: selected and copied with the keys a
        user presses, then read from the clipboard."""
        b = self.browser
        b.call('Browser.grantPermissions', permissions=['clipboardReadWrite', 'clipboardSanitizedWrite'])
        marker = '(nichts kopiert)'
        b.evaluate('navigator.clipboard.writeText(%r)' % marker, wait_promise=True)
        b.key('End')
        b.key('Home', modifiers=SHIFT)
        b.key('c', modifiers=CTRL)
        return wait_for('the copied text', lambda: (lambda t: t if t != marker else None)(
            b.evaluate('navigator.clipboard.readText()', wait_promise=True)))


class StartAndInput(WebCase):
    def test_start_figure_is_boundary_and_dash_dot_normal(self):
        a = self.area
        self.assertIsNone(a.boundary_problem())
        # Seven dashes and six dots down the normal; the boundary crossing
        # the middle dash inverts it, which splits it in two.
        self.assertEqual(a.normal_runs(), 14)
        self.assertEqual(a.pixel(a.x0 - 10, 30), WHITE)

    def test_press_and_drag_draw_the_rays(self):
        a = self.area
        press = (a.x0 - a.width // 4, a.y0 - a.height // 3)
        self.browser.press(*self.page_point(a, press))
        out = a.outgoing_end(press)
        centre = (a.x0, a.y0)
        drawn = figure_area(self.browser, lambda s: s.ray_drawn(press, centre) and s.ray_drawn(centre, out))
        # Nothing where a mirrored outgoing ray would run.
        self.assertTrue(drawn.ray_drawn(centre, (2 * a.x0 - out[0], out[1]), black=False))

        # A drag leaves the figure where the pointer is let go.
        path = [(a.x0 + a.width // 4, a.y0 - a.height // 4), (a.x0 + a.width // 5, a.y0 - a.height // 3),
                (a.x0 + a.width // 6, a.y0 - a.height // 3 - 20)]
        self.browser.drag([self.page_point(a, p) for p in path])
        end = path[-1]
        figure_area(self.browser, lambda s: s.ray_drawn(end, centre) and s.ray_drawn(centre, a.outgoing_end(end))
                    and s.ray_drawn(press, centre, black=False) and s.ray_drawn(path[0], centre, black=False))

    def test_typed_angle_gives_the_outgoing_angle(self):
        a = self.area
        # A press puts the focus in the outgoing angle's field; Tab leads to
        # the angle of incidence.
        press = (a.x0 - a.width // 4, a.y0 - a.height // 3)
        self.browser.press(*self.page_point(a, press))
        figure_area(self.browser, lambda s: s.ray_drawn(press, (a.x0, a.y0)))
        self.browser.key('Tab')
        self.browser.key('End')
        self.browser.key('Home', modifiers=SHIFT)
        self.browser.type('30')
        self.browser.key('Enter')
        # Light from the upper left at 30 degrees.
        length = 0.4 * a.height
        start = (a.x0 - length * math.sin(math.radians(30)), a.y0 - length * math.cos(math.radians(30)))
        figure_area(self.browser, lambda s: s.ray_drawn(start, (a.x0, a.y0)))
        # Enter leaves the focus in the outgoing angle's field.
        self.assertEqual(self.field_text_by_clipboard(), '19,4712206344907')

    def test_follows_a_resize(self):
        a = self.area
        self.browser.metrics(self.width - 200, self.height - 100, 1)
        smaller = figure_area(self.browser, lambda s: s.height < a.height)
        self.assertEqual(a.height - smaller.height, 100)
        self.assertEqual(a.width - smaller.width, 200)
        # Turned on its side.
        self.browser.metrics(self.height, self.width, 1)
        turned = figure_area(self.browser, lambda s: s.height > a.height)
        self.assertEqual(turned.height - a.height, self.width - self.height)


class DoubleDensity(WebCase):
    ratio = 2

    def test_one_canvas_pixel_per_device_pixel(self):
        a = self.area
        # Twice the CSS pixels in each direction, and the boundary still
        # PEN device pixels wide (checked in finding it).
        self.assertGreater(a.width, self.width)
        self.assertEqual(a.normal_runs(), 14)
        press = (a.x0 - a.width // 4, a.y0 - a.height // 3)
        self.browser.press(*self.page_point(a, press))
        figure_area(self.browser, lambda s: s.ray_drawn(press, (a.x0, a.y0))
                    and s.ray_drawn((a.x0, a.y0), a.outgoing_end(press)))


class TripleDensity(DoubleDensity):
    ratio = 3


class SingleFile(WebCase):
    """The page that holds the whole program, opened from disk."""

    def setUp(self):
        self.server = None
        self.browser = Browser(self.width, self.height)
        self.browser.open('file://' + os.environ['LB_WEB_SINGLE_PAGE'])
        self.area = figure_area(self.browser)

    def tearDown(self):
        errors = list(self.browser.console_errors)
        self.browser.close()
        self.assertEqual(errors, [], 'errors in the browser\'s console')

    def test_runs_from_disk(self):
        a = self.area
        self.assertEqual(a.normal_runs(), 14)
        press = (a.x0 - a.width // 4, a.y0 - a.height // 3)
        self.browser.press(*self.page_point(a, press))
        figure_area(self.browser, lambda s: s.ray_drawn(press, (a.x0, a.y0)))


class WithoutWebAssembly(WebCase):
    """A browser that cannot run the program says so, in German."""

    def setUp(self):
        self.server = Server(FOLDER)
        self.browser = Browser(self.width, self.height)
        self.browser.call('Page.addScriptToEvaluateOnNewDocument', source='delete window.WebAssembly')
        self.browser.open(self.server.url)

    def test_says_why_in_german(self):
        text = wait_for('the message', lambda: (lambda t: t if 'WebAssembly' in t else None)(
            self.browser.evaluate('document.getElementById("status").textContent')))
        self.assertTrue(text.startswith('Dieser Browser kann das Programm nicht ausführen'), text)
        self.assertTrue(self.browser.evaluate('getComputedStyle(document.getElementById("start")).display != "none"'
                                              ' && getComputedStyle(document.getElementById("progress")).display'
                                              ' == "none"'))


class WithoutNetwork(WebCase):
    def test_starts_again_without_the_network(self):
        b = self.browser
        # Its files are kept once the worker is in charge of the page.
        wait_for('the service worker in charge', lambda: b.evaluate('!!navigator.serviceWorker.controller'))
        self.server.stop()
        b.evaluate('window.lbFirstVisit = true')
        b.reload()
        wait_for('the new page', lambda: b.evaluate('window.lbFirstVisit === undefined'))
        figure_area(b)


if __name__ == '__main__':
    FOLDER = sys.argv.pop(1)
    unittest.main()
