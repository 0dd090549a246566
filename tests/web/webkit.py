# SPDX-License-Identifier: GPL-3.0-or-later
"""WebKitGTK's MiniBrowser, Safari's engine, driven by WebKitWebDriver
through Selenium: the same few calls as browser.py's Chromium. MiniBrowser
has no headless mode, so it gets an Xvfb of its own. Its WebDriver has no
console log (nor BiDi), so the server adds a first script to the start
page that notes the page's errors."""

import functools
import glob
import http.server
import io
import os
import shutil
import subprocess
import tempfile
import threading

from PIL import Image
from selenium import webdriver
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.webkitgtk.options import Options
from selenium.webdriver.webkitgtk.service import Service

from browser import Failed, wait_for


def minibrowser_binary():
    found = glob.glob('/usr/lib/*/webkit2gtk-4.1/MiniBrowser') + glob.glob('/usr/lib/*/webkitgtk-6.0/MiniBrowser')
    if not found:
        raise Failed('no MiniBrowser installed')
    return found[0]


# Console errors, uncaught exceptions, rejected promises and files that
# failed to load, from the page's first script on.
NOTE_ERRORS = b"""<script>
window.lbConsoleErrors = [];
(() => {
  const note = text => window.lbConsoleErrors.push(String(text));
  const error = console.error.bind(console);
  console.error = (...args) => { note(args.join(' ')); error(...args); };
  addEventListener('error', e => note(e.message || 'not loaded: ' + (e.target.src || e.target.href)), true);
  addEventListener('unhandledrejection', e => note('rejected: ' + e.reason));
})();
</script>
"""


class NotingServer:
    """The web folder on a free port of 127.0.0.1, its start page with
    NOTE_ERRORS first in its head."""

    def __init__(self, folder):
        class Handler(http.server.SimpleHTTPRequestHandler):
            extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                              '.wasm': 'application/wasm'}

            def do_GET(self):
                if self.path.split('?')[0] not in ('/', '/index.html'):
                    return super().do_GET()
                with open(os.path.join(folder, 'index.html'), 'rb') as f:
                    page = f.read().replace(b'<head>', b'<head>\n' + NOTE_ERRORS, 1)
                self.send_response(200)
                self.send_header('Content-Type', 'text/html; charset=utf-8')
                self.send_header('Content-Length', str(len(page)))
                self.end_headers()
                self.wfile.write(page)

            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(('127.0.0.1', 0), functools.partial(Handler, directory=folder))
        self.url = 'http://127.0.0.1:%d/' % self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class Xvfb:
    """An X server of its own; -displayfd tells its number once it listens."""

    def __init__(self, width=1920, height=1200):
        read, write = os.pipe()
        self.process = subprocess.Popen(
            ['Xvfb', '-displayfd', str(write), '-screen', '0', '%dx%dx24' % (width, height), '-nolisten', 'tcp'],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            number = f.readline().strip()
        if not number:
            raise Failed('Xvfb did not start')
        self.display = ':' + number

    def stop(self):
        self.process.terminate()
        self.process.wait()


class WebKit:
    """One MiniBrowser window on its own X server, at ratio 1."""

    ratio = 1

    def __init__(self, width=1280, height=800):
        self.xvfb = Xvfb()
        self.home = tempfile.mkdtemp(prefix='lb-webkit-')
        self.log_path = os.path.join(self.home, 'webdriver.log')
        self.console_log = []
        options = Options()
        options.binary_location = minibrowser_binary()
        options.add_argument('--automation')
        env = dict(os.environ, DISPLAY=self.xvfb.display, HOME=self.home, LANG='C.UTF-8', XDG_RUNTIME_DIR=self.home, NO_AT_BRIDGE='1')
        env.pop('WAYLAND_DISPLAY', None)
        self.log = open(self.log_path, 'w')
        service = Service(executable_path=shutil.which('WebKitWebDriver'), log_output=self.log, env=env)
        try:
            self.driver = webdriver.WebKitGTK(options=options, service=service)
        except Exception:
            self.xvfb.stop()
            raise
        self.metrics(width, height, 1)

    @property
    def console_errors(self):
        return self.evaluate('window.lbConsoleErrors')

    def metrics(self, width, height, ratio):
        """The page's viewport in CSS pixels: the window is sized so that its
        inner size is that (the window's frame and bars are added)."""
        if ratio != 1:
            raise Failed('MiniBrowser has no other density')
        self.width, self.height = width, height
        self.driver.set_window_size(width, height)
        inner = self.evaluate('[innerWidth, innerHeight]')
        self.driver.set_window_size(2 * width - inner[0], 2 * height - inner[1])
        wait_for('the viewport at %dx%d' % (width, height),
                 lambda: self.evaluate('[innerWidth, innerHeight]') == [width, height])

    def evaluate(self, expression):
        return self.driver.execute_script('return (%s);' % expression)

    def evaluate_promise(self, expression):
        """The value a promise settles to (a rejection as an error)."""
        return self.driver.execute_async_script(
            'const done = arguments[arguments.length - 1];'
            'Promise.resolve(%s).then(v => done([true, v]), e => done([false, String(e)]));' % expression)

    def open(self, url):
        self.driver.get(url)
        wait_for('the page at ' + url, lambda: self.evaluate('document.readyState') == 'complete')

    def screenshot(self):
        return Image.open(io.BytesIO(self.driver.get_screenshot_as_png())).convert('RGB')

    # The mouse, in CSS pixels of the viewport.
    def _pointer(self):
        return ActionBuilder(self.driver)

    def press(self, x, y):
        actions = self._pointer()
        actions.pointer_action.move_to_location(int(x), int(y)).click()
        actions.perform()

    def hold(self, points):
        """Pressed at the first point and moved along the others, not let go."""
        actions = self._pointer()
        first, *rest = points
        actions.pointer_action.move_to_location(int(first[0]), int(first[1])).pointer_down()
        for x, y in rest:
            actions.pointer_action.move_to_location(int(x), int(y))
        actions.perform()

    def let_go(self):
        actions = self._pointer()
        actions.pointer_action.pointer_up()
        actions.perform()

    KEYS = {'Enter': Keys.ENTER, 'Tab': Keys.TAB, 'End': Keys.END, 'Home': Keys.HOME}

    def key(self, name, shift=False, control=False):
        held = [k for k, down in ((Keys.SHIFT, shift), (Keys.CONTROL, control)) if down]
        chain = ActionChains(self.driver)
        for k in held:
            chain.key_down(k)
        chain.send_keys(self.KEYS.get(name, name))
        for k in reversed(held):
            chain.key_up(k)
        chain.perform()

    def type(self, text):
        ActionChains(self.driver).send_keys(text).perform()

    def close(self):
        try:
            self.driver.quit()
        except Exception:
            pass  # a session that has ended already
        finally:
            self.log.close()
            self.xvfb.stop()
            shutil.rmtree(self.home, ignore_errors=True)
