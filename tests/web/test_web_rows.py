#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program in the browser as a pupil uses it, in headless Chromium: the
end button and the page it leaves, the error box, a finger on the drawing
area, the tablet's keyboard and the decimal comma in an English browser.
Controls are found at the places the running page gives them (Qt's
accessibility elements over its canvas), not at copied coordinates.
    test_web_rows.py WEB-FOLDER [unittest options]"""

import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import test_web  # noqa: E402
from browser import SHIFT, Browser, Failed, Server, wait_for  # noqa: E402
from test_web import BLACK, WHITE, WebCase, figure_area  # noqa: E402

# The keys of a decimal separator, as a keyboard sends them.
Browser.KEYS.setdefault(',', dict(key=',', code='Comma', windowsVirtualKeyCode=188, text=','))
Browser.KEYS.setdefault('.', dict(key='.', code='Period', windowsVirtualKeyCode=190, text='.'))

N1_RANGE_MESSAGE = 'Eingabefehler: n1 muss zwischen 1 und 2,4 liegen'
NOT_A_NUMBER_MESSAGE = "'1,,5' ist kein gültiger Gleitkommawert."
# n1 = 1, n2 = 1,5, light at 30 degrees: asin(sin 30° / 1,5).
OUTGOING_AT_30 = '19,4712206344907'

# Every element of the page, through the open shadow roots Qt's screen and
# windows live in, as the part of it a test asks about.
ELEMENTS = r'''
(function elements() {
    const found = [];
    const walk = node => {
        for (const e of node.children) {
            found.push(e);
            if (e.shadowRoot)
                walk(e.shadowRoot);
            walk(e);
        }
    };
    walk(document.body);
    return found;
})()'''


def describe(select):
    """A JavaScript expression: what select (a function of one element,
    given as JavaScript) says of the first element it accepts."""
    return '(%s).map(%s).find(x => x)' % (ELEMENTS, select)


def rect_of(element_test):
    return describe('e => (%s) ? (r => ({x: r.left + r.width / 2, y: r.top + r.height / 2, left: r.left, '
                    'top: r.top, width: r.width, height: r.height}))(e.getBoundingClientRect()) : null'
                    % element_test)


def named(name):
    """A JavaScript test for the element Qt keeps over its canvas for the
    control of that accessible name: a button holds it as text, a field as
    its label."""
    return ('(!!e.closest(".qt-window-a11y-container") && (e.getAttribute("aria-label") === %r'
            ' || (e.tagName === "BUTTON" && e.textContent === %r)))' % (name, name))


DEEP_FOCUS = r'''
(() => {
    let e = document.activeElement;
    while (e && e.shadowRoot && e.shadowRoot.activeElement)
        e = e.shadowRoot.activeElement;
    return e ? {tag: e.tagName, editable: e.isContentEditable, type: e.type || null,
                name: e.getAttribute("aria-label"), readOnly: !!e.readOnly, value: e.value,
                inputMode: e.inputMode || null} : null;
})()'''


class RowsCase(WebCase):
    lang = 'en-US'
    # A script every page of the case runs before its own, if any.
    first_script = None

    def setUp(self):
        self.server = Server(test_web.FOLDER)
        self.browser = Browser(self.width, self.height, lang=self.lang)
        self.browser.metrics(self.width, self.height, self.ratio)
        if self.first_script:
            self.browser.call('Page.addScriptToEvaluateOnNewDocument', source=self.first_script)
        self.browser.open(self.server.url)
        self.area = figure_area(self.browser)

    def place_of(self, name):
        """The middle of the control of that accessible name, in CSS pixels."""
        rect = wait_for('the place of ' + name, lambda: self.browser.evaluate(rect_of(named(name))))
        return rect['x'], rect['y']

    def field_value(self, name):
        return self.browser.evaluate(describe('e => (%s) && e.value !== undefined ? {v: e.value} : null'
                                              % named(name)))['v']

    def replace_text(self, text):
        """Types text over the focused field's text and confirms it."""
        b = self.browser
        b.key('End')
        b.key('Home', modifiers=SHIFT)
        b.type(text)
        b.key('Enter')


# Keeps the program's WebAssembly instance and the imports it was given
# where a test can reach them.
KEEP_INSTANCE = r'''
(() => {
    const instantiate = WebAssembly.instantiate;
    WebAssembly.instantiate = function (source, imports) {
        return instantiate.apply(this, arguments).then(result => {
            window.lbWasm = {instance: result.instance || result, imports: imports};
            return result;
        });
    };
})();'''

# Fills the free part of the program's stack, the bytes just below the
# stack pointer between two events, with 0xff, and returns the pointer.
# Nothing may be kept there: the next event's calls overwrite it.
FILL_FREE_STACK = r'''
((stackPointer, size) => {
    const {instance, imports} = window.lbWasm;
    const memory = [...Object.values(instance.exports), ...Object.values(imports || {}).flatMap(Object.values)]
        .find(v => v instanceof WebAssembly.Memory);
    const top = instance.exports[stackPointer]();
    new Uint8Array(memory.buffer, top - size, size).fill(0xff);
    return top;
})(%r, %d)'''


def stack_pointer_export():
    """The name under which the program exports emscripten_stack_get_current
    (minified in a release build): its loader says."""
    with open(os.path.join(test_web.FOLDER, 'lichtbrechung.js'), encoding='utf-8') as f:
        loader = f.read()
    found = re.search(r'_emscripten_stack_get_current\s*=\s*\(\)\s*=>\s*\(_emscripten_stack_get_current'
                      r'\s*=\s*wasmExports\["([^"]+)"\]\)', loader)
    if not found:
        raise Failed('the loader names no export for the stack pointer')
    return found.group(1)


class EndPage(RowsCase):
    first_script = KEEP_INSTANCE

    def new_page_loaded(self):
        try:
            return self.browser.evaluate('window.lbEnded === undefined && document.readyState === "complete"')
        except Failed:
            return False

    def test_end_button_leaves_a_german_page_that_starts_again(self):
        b = self.browser
        b.press(*self.place_of('Programm beenden'))
        heading = wait_for('the end page', lambda: b.evaluate(
            '(e => e && e.offsetParent !== null && e.innerText)(document.querySelector("#lichtbrechung-beendet h1"))'))
        self.assertEqual(heading, 'Lichtbrechung ist beendet.')
        self.assertEqual(b.evaluate('document.documentElement.lang'), 'de')
        # The page shows the text, not an empty or grey screen: the heading's
        # place holds the text's dark pixels.
        box = b.evaluate('(r => [r.left, r.top, r.right, r.bottom])'
                         '(document.querySelector("#lichtbrechung-beendet h1").getBoundingClientRect())')
        shot = b.screenshot()
        heading_pixels = shot.crop(tuple(round(v * b.ratio) for v in box)).getcolors(1 << 20)
        self.assertTrue(any(sum(colour) < 200 for _, colour in heading_pixels), 'no text where the heading is')

        again = wait_for('the button that starts again', lambda: b.evaluate(
            '(r => r.width > 0 ? {x: r.left + r.width / 2, y: r.top + r.height / 2} : null)'
            '(document.getElementById("lichtbrechung-neu-starten").getBoundingClientRect())'))
        self.assertEqual(b.evaluate('document.getElementById("lichtbrechung-neu-starten").textContent'),
                         'Neu starten')
        b.evaluate('window.lbEnded = true')
        b.press(again['x'], again['y'])
        wait_for('the page loaded anew', lambda: self.new_page_loaded())
        figure_area(b)
        self.assertIsNone(b.evaluate('document.getElementById("lichtbrechung-beendet")'))

    def test_end_keeps_nothing_in_the_free_stack(self):
        # The end reaches Qt's event loop, an object on the stack of its
        # exec(), whose frame the program must keep. The bytes below the
        # stack pointer between two events are free: the next calls may
        # overwrite them at any time, and do here. What a lost frame would
        # read there depends on where the heap's blocks lie, which the
        # page's address shifts; so the end is tried from a dozen of them.
        b = self.browser
        stack_pointer = stack_pointer_export()
        for length in range(1, 13):
            b.open(self.server.url + '?' + 'x' * length)
            figure_area(b)
            b.evaluate(FILL_FREE_STACK % (stack_pointer, 64 * 1024))
            b.press(*self.place_of('Programm beenden'))
            wait_for('the end page', lambda: b.evaluate(
                '(e => e && e.offsetParent !== null)(document.querySelector("#lichtbrechung-beendet h1"))'))
            # An answer after the end's own task: its errors are in by then.
            b.evaluate('0')
            self.assertEqual(b.console_errors, [], 'errors at the end from the page at %s'
                             % b.evaluate('location.href'))


def tap(browser, x, y):
    browser.call('Input.dispatchTouchEvent', type='touchStart', touchPoints=[{'x': x, 'y': y}])
    browser.call('Input.dispatchTouchEvent', type='touchEnd', touchPoints=[])


def finger_drag(browser, points):
    first, *rest = points
    browser.call('Input.dispatchTouchEvent', type='touchStart', touchPoints=[{'x': first[0], 'y': first[1]}])
    for x, y in rest:
        browser.call('Input.dispatchTouchEvent', type='touchMove', touchPoints=[{'x': x, 'y': y}])
    browser.call('Input.dispatchTouchEvent', type='touchEnd', touchPoints=[])


def use_touch(browser):
    browser.call('Emulation.setTouchEmulationEnabled', enabled=True, maxTouchPoints=5)


class MessageBox(RowsCase):
    """n1 out of range: an information box inside the page."""

    def box_says(self, message):
        return self.browser.evaluate(describe('e => !e.children.length && e.textContent === %r' % message))

    def enter_and_see_box(self, field, text, message):
        b = self.browser
        b.press(*self.place_of(field))
        b.key('End')
        b.key('Home', modifiers=SHIFT)
        b.type(text)
        b.key('Enter')
        wait_for('the error box\'s text', lambda: self.box_says(message))

    def show_box(self):
        self.enter_and_see_box('Brechzahl n 1', '3', N1_RANGE_MESSAGE)

    def box_gone(self):
        return not self.box_says(N1_RANGE_MESSAGE)

    def assert_box_centred_on_a_live_window(self):
        b = self.browser
        r = b.ratio
        # The box (Qt's element for it) and the frame around it.
        rects = wait_for('the box\'s frame', lambda: b.evaluate(describe(
            'e => e.classList.contains("qt-window") && e.querySelector(".qt-window-a11y-container [role=alertdialog]")'
            ' ? [e, e.querySelector("[role=alertdialog]")].map(x => (q => [q.left, q.top, q.right, q.bottom])'
            '(x.getBoundingClientRect())) : null')))
        frame, box = rects
        # The frame holds the box and no more than a title bar and a border.
        self.assertTrue(frame[0] <= box[0] < box[2] <= frame[2] and frame[1] <= box[1] < box[3] <= frame[3], rects)
        self.assertLessEqual(box[0] - frame[0] + frame[2] - box[2], 20, rects)
        self.assertLessEqual(box[1] - frame[1] + frame[3] - box[3], 60, rects)
        window = b.evaluate('[innerWidth, innerHeight]')
        left, top, right, bottom = (v * r for v in frame)
        cx, cy = round((left + right) / 2), round((top + bottom) / 2)
        self.assertAlmostEqual((left + right) / 2, window[0] * r / 2, delta=2 * r)
        self.assertAlmostEqual((top + bottom) / 2, window[1] * r / 2, delta=2 * r)
        # Drawn there: one frame colour at the middle of each edge, the
        # box's own face inside, not the drawing area's white.
        def drawn(shot):
            edges = {shot.getpixel(p) for p in ((round(left) + 1, cy), (round(right) - 2, cy),
                                                (cx, round(top) + 1), (cx, round(bottom) - 2))}
            return (len(edges) == 1 and not edges & {WHITE, BLACK}
                    and shot.getpixel((cx, cy - round(10 * r))) not in (WHITE, BLACK))
        shot = wait_for('the box drawn in its frame', lambda: (lambda s: s if drawn(s) else None)(b.screenshot()))
        # Around it (and its shadow) the window is drawn as before, nothing
        # greyed over it.
        a = self.area
        for x in range(5, round(left - 40 * r) - a.left, 7):
            self.assertEqual(shot.getpixel((a.left + x, a.top + a.y0)), BLACK)
            self.assertEqual(shot.getpixel((a.left + x, a.top + a.y0 - 5 * round(r))), WHITE)

    def assert_focus_back_in_n1(self):
        b = self.browser
        wait_for('the box closed', self.box_gone)
        figure_area(b)
        b.key('End')
        b.key('Home', modifiers=SHIFT)
        b.type('1,2')
        self.assertEqual(wait_for('the typed text in n1', lambda: (lambda v: v if v != '3' else None)(
            self.field_value('Brechzahl n 1'))), '1,2')
        self.assertEqual(self.field_value('Brechzahl n 2'), '1,5')

    def test_answered_by_enter(self):
        self.show_box()
        self.assert_box_centred_on_a_live_window()
        self.browser.key('Enter')
        self.assert_focus_back_in_n1()

    def test_answered_by_a_tap_on_ok(self):
        self.show_box()
        self.assert_box_centred_on_a_live_window()
        use_touch(self.browser)
        tap(self.browser, *self.place_of('OK'))
        self.assert_focus_back_in_n1()

    def test_answered_by_a_click_on_ok(self):
        self.show_box()
        self.browser.press(*self.place_of('OK'))
        self.assert_focus_back_in_n1()

    def test_a_number_that_is_no_number(self):
        # The error is thrown deep in the number parsing and caught by the
        # handler: in the browser too it ends in its box, not in the console.
        self.enter_and_see_box('Brechzahl n 1', '1,,5', NOT_A_NUMBER_MESSAGE)
        self.browser.key('Enter')
        wait_for('the box closed', lambda: not self.box_says(NOT_A_NUMBER_MESSAGE))

class Touch(RowsCase):
    """A finger on the drawing area does what the mouse does, on the device
    pixel under it."""

    def area_pixels(self, shot):
        a = self.area
        return shot.crop((a.left, a.top, a.right + 1, a.bottom + 1)).tobytes()

    def drawn_for(self, point):
        """The drawing area and the angle of incidence once the figure for
        light from point is drawn."""
        a = self.area
        shot = figure_area(self.browser, lambda s: s.ray_drawn(point, (a.x0, a.y0))
                           and s.ray_drawn((a.x0, a.y0), a.outgoing_end(point))).shot
        return self.area_pixels(shot), self.field_value('Einfallswinkel in Grad')

    def assert_same(self, by_finger, by_mouse):
        self.assertEqual(by_finger[1], by_mouse[1], 'the angle of incidence')
        self.assertTrue(by_finger[0] == by_mouse[0], 'the drawing areas differ')

    def by_mouse(self, point):
        a = self.area
        # From elsewhere first, so that the figure is drawn anew.
        elsewhere = (a.x0 + a.width // 5, a.y0 - a.height // 5)
        self.browser.press(*self.page_point(a, elsewhere))
        self.drawn_for(elsewhere)
        self.browser.press(*self.page_point(a, point))
        return self.drawn_for(point)

    def test_a_tap_draws_what_a_click_draws(self):
        a = self.area
        use_touch(self.browser)
        point = (a.x0 - a.width // 4, a.y0 - a.height // 3)
        tap(self.browser, *self.page_point(a, point))
        tapped = self.drawn_for(point)
        self.assertNotEqual(tapped[1], '')
        self.assert_same(tapped, self.by_mouse(point))

    def test_a_finger_drag_follows_the_finger(self):
        a = self.area
        use_touch(self.browser)
        path = [(a.x0 + a.width // 4, a.y0 - a.height // 4), (a.x0 + a.width // 5, a.y0 - a.height // 3),
                (a.x0 - a.width // 6, a.y0 - a.height // 3 - 21)]
        finger_drag(self.browser, [self.page_point(a, p) for p in path])
        end = path[-1]
        dragged = self.drawn_for(end)
        figure_area(self.browser, lambda s: s.ray_drawn(path[0], (a.x0, a.y0), black=False))
        self.assert_same(dragged, self.by_mouse(end))

    def test_neighbouring_device_pixels_give_their_own_angles(self):
        a = self.area
        use_touch(self.browser)
        point = (a.x0 - a.width // 4, a.y0 - a.height // 3)
        tap(self.browser, *self.page_point(a, point))
        first = self.drawn_for(point)
        beside = (point[0] + 1, point[1])
        tap(self.browser, *self.page_point(a, beside))
        second = wait_for('the angle for the pixel beside', lambda: (lambda v: v if v != first[1] else None)(
            self.field_value('Einfallswinkel in Grad')))
        self.assertEqual((self.drawn_for(beside)[1]), second)
        self.assertEqual(self.by_mouse(beside)[1], second)


class TouchDoubleDensity(Touch):
    ratio = 2


class TabletKeyboard(RowsCase):
    """A tap on a field focuses an element of the page that takes text: that
    is what brings up a tablet's keyboard, and what its keys type into."""

    def tap_field(self, name):
        """Taps the field and returns the focused element once it stands
        for the field: it carries the field's name and holds its text."""
        b = self.browser
        text = self.field_value(name)
        tap(b, *self.place_of('Lichtstrahl löschen'))
        wait_for('the focus on the button', lambda: b.evaluate(DEEP_FOCUS)['name'] == 'Lichtstrahl löschen')
        tap(b, *self.place_of(name))
        return wait_for('the focus in the element for ' + name, lambda: (
            lambda f: f if f and f['name'] == name and f['value'] == text else None)(b.evaluate(DEEP_FOCUS)))

    def test_a_tap_on_a_field_focuses_an_editable_element(self):
        use_touch(self.browser)
        for name in ('Brechzahl n 1', 'Brechzahl n 2', 'Einfallswinkel in Grad'):
            with self.subTest(field=name):
                focus = self.tap_field(name)
                self.assertTrue(focus['tag'] in ('INPUT', 'TEXTAREA') or focus['editable'], focus)
                self.assertIn(focus['type'], (None, 'text', 'textarea'))
                self.assertFalse(focus['readOnly'])
                self.assertNotEqual(focus['inputMode'], 'none')

    def test_a_tap_on_a_button_brings_no_keyboard(self):
        # A tablet shows its keyboard for a focused element that takes
        # text, unless it is read-only or asks for none.
        use_touch(self.browser)
        b = self.browser
        self.tap_field('Brechzahl n 1')
        tap(b, *self.place_of('Lichtstrahl löschen'))
        focus = wait_for('the focus on the button', lambda: (
            lambda f: f if f and f['name'] == 'Lichtstrahl löschen' else None)(b.evaluate(DEEP_FOCUS)))
        takes_text = focus['tag'] in ('INPUT', 'TEXTAREA') or focus['editable']
        self.assertFalse(takes_text and not focus['readOnly'] and focus['inputMode'] != 'none', focus)

    def test_the_keyboard_types_into_the_tapped_field(self):
        use_touch(self.browser)
        self.tap_field('Einfallswinkel in Grad')
        # Text as a tablet's keyboard sends it, without key events.
        self.browser.call('Input.insertText', text='45')
        wait_for('45 in the field', lambda: self.field_value('Einfallswinkel in Grad') == '45')
        self.assertEqual(self.field_value('Brechzahl n 1'), '1,0')


class DecimalComma(RowsCase):
    """n2 typed with a comma, or a full stop that becomes one, and the
    result written with a comma, in a browser of either language."""

    def test_typed_index_and_angle_give_the_outgoing_angle(self):
        b = self.browser
        self.assertEqual(b.evaluate('navigator.language'), self.lang)
        for typed in ('1,5', '1.5'):
            with self.subTest(n2=typed):
                b.press(*self.place_of('Brechzahl n 2'))
                self.replace_text(typed)
                self.assertEqual(self.field_value('Brechzahl n 2'), '1,5')
                b.press(*self.place_of('Einfallswinkel in Grad'))
                self.replace_text('30')
                self.assertEqual(wait_for('the outgoing angle', lambda: self.field_value('Brechungswinkel in Grad')),
                                 OUTGOING_AT_30)
                self.assertEqual(self.field_text_by_clipboard(), OUTGOING_AT_30)


class DecimalCommaGerman(DecimalComma):
    lang = 'de-DE'


if __name__ == '__main__':
    test_web.FOLDER = sys.argv.pop(1)
    unittest.main()
