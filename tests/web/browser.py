# SPDX-License-Identifier: GPL-3.0-or-later
"""The web folder served on 127.0.0.1 and opened in headless Chromium,
driven over the DevTools protocol; screenshots read as pixels."""

import base64
import io
import json
import os
import queue
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

import websocket
from PIL import Image

# Only a guard against a browser that never answers: every wait below ends
# on the event it waits for.
GIVE_UP_S = float(os.environ.get('LB_WEB_GIVE_UP_S', '120'))


class Failed(AssertionError):
    pass


def wait_for(what, condition):
    """Asks condition() until it returns something true, and returns that."""
    deadline = time.monotonic() + GIVE_UP_S
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failed('never happened: ' + what)


class Server:
    """python3 -m http.server on a free port of 127.0.0.1."""

    def __init__(self, folder):
        self.process = subprocess.Popen(
            [sys.executable, '-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', folder],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        line = self.process.stdout.readline()
        # "Serving HTTP on 127.0.0.1 port 41234 (http://127.0.0.1:41234/) ..."
        self.port = int(line.split(' port ')[1].split()[0])
        self.url = 'http://127.0.0.1:%d/' % self.port

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait()


def chromium_binary():
    for name in ('chromium', 'chromium-browser'):
        path = shutil.which(name)
        if path:
            return path
    raise Failed('no chromium installed')


class MessageSocket:
    """Calls and events over a browser's websocket, CDP's or WebDriver
    BiDi's: a reader thread files replies by id and queues the events."""

    def _connect(self, url):
        self.ws = websocket.create_connection(url, suppress_origin=True)
        self.next_id = 0
        self.events = queue.Queue()
        self.replies = {}
        self.console_errors = []
        self.console_log = []
        self.lock = threading.Condition()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        while True:
            try:
                message = json.loads(self.ws.recv())
            except (websocket.WebSocketException, OSError, ValueError):
                return
            if self._is_reply(message):
                with self.lock:
                    self.replies[message.get('id')] = message
                    self.lock.notify_all()
                continue
            self._note(message)
            self.events.put(message)

    def call(self, method, **params):
        with self.lock:
            self.next_id += 1
            ident = self.next_id
        self.ws.send(json.dumps({'id': ident, 'method': method, 'params': params}))
        with self.lock:
            deadline = time.monotonic() + GIVE_UP_S
            while ident not in self.replies:
                if not self.lock.wait(timeout=max(0.0, deadline - time.monotonic())):
                    raise Failed('no answer to ' + method)
            reply = self.replies.pop(ident)
        error = self._error_of(reply)
        if error:
            raise Failed('%s: %s' % (method, error))
        return reply.get('result', {})


class Browser(MessageSocket):
    """One headless Chromium with a fresh profile and its first page."""

    def __init__(self, width=1280, height=800, lang='en-US'):
        self.profile = tempfile.mkdtemp(prefix='lb-chromium-')
        # In English unless asked: the fields' decimal comma must not come
        # from the browser's language.
        args = [chromium_binary(), '--headless', '--disable-gpu', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--lang=' + lang, '--accept-lang=' + lang, '--user-data-dir=' + self.profile, '--remote-debugging-port=0',
                '--window-size=%d,%d' % (width, height), 'about:blank']
        if os.geteuid() == 0:
            args.insert(1, '--no-sandbox')
        # A group of its own, so that its helpers end with it.
        self.process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        start_new_session=True)
        active = os.path.join(self.profile, 'DevToolsActivePort')
        port = wait_for('Chromium\'s debugging port', lambda: self._read_port(active))
        pages = wait_for('Chromium\'s first page', lambda: self._pages(port))
        self._connect(pages[0]['webSocketDebuggerUrl'])
        for domain in ('Page', 'Runtime', 'Log'):
            self.call(domain + '.enable')
        self.metrics(width, height, 1)

    @staticmethod
    def _read_port(path):
        try:
            with open(path) as f:
                return int(f.readline())
        except (OSError, ValueError):
            return None

    @staticmethod
    def _pages(port):
        try:
            with urllib.request.urlopen('http://127.0.0.1:%d/json/list' % port) as reply:
                return [t for t in json.load(reply) if t['type'] == 'page']
        except OSError:
            return None

    @staticmethod
    def _is_reply(message):
        return 'id' in message

    @staticmethod
    def _error_of(reply):
        return reply.get('error')

    def _note(self, message):
        method, params = message.get('method'), message.get('params', {})
        if method == 'Runtime.consoleAPICalled':
            with self.lock:
                self.console_log.append(' '.join(str(a.get('value', a.get('description', '')))
                                                 for a in params.get('args', [])))
        text = None
        if method == 'Runtime.consoleAPICalled' and params.get('type') == 'error':
            text = ' '.join(str(a.get('value', a.get('description', ''))) for a in params.get('args', []))
        elif method == 'Runtime.exceptionThrown':
            details = params.get('exceptionDetails', {})
            text = details.get('exception', {}).get('description') or details.get('text')
        elif method == 'Log.entryAdded' and params.get('entry', {}).get('level') == 'error':
            text = params['entry'].get('text')
        if text is not None:
            with self.lock:
                self.console_errors.append(text)


    def evaluate(self, expression, wait_promise=False):
        result = self.call('Runtime.evaluate', expression=expression, returnByValue=True,
                           awaitPromise=wait_promise, userGesture=True)
        if 'exceptionDetails' in result:
            raise Failed('%s: %s' % (expression, result['exceptionDetails']))
        return result['result'].get('value')

    def metrics(self, width, height, ratio):
        self.width, self.height, self.ratio = width, height, ratio
        self.call('Emulation.setDeviceMetricsOverride', width=width, height=height, deviceScaleFactor=ratio,
                  mobile=False)

    def open(self, url):
        self.call('Page.navigate', url=url)
        wait_for('the page at ' + url, lambda: self._loaded(url))

    def _loaded(self, url):
        try:
            return self.evaluate('location.href === %r && document.readyState === "complete"' % url)
        except Failed:
            return False

    def reload(self):
        self.call('Page.reload', ignoreCache=False)

    def screenshot(self):
        data = self.call('Page.captureScreenshot', format='png')['data']
        return Image.open(io.BytesIO(base64.b64decode(data))).convert('RGB')

    # Pointer and keys, in CSS pixels.
    def mouse(self, kind, x, y, buttons=1):
        self.call('Input.dispatchMouseEvent', type=kind, x=x, y=y, button='left', buttons=buttons,
                  clickCount=1)

    def press(self, x, y):
        self.mouse('mouseMoved', x, y, buttons=0)
        self.mouse('mousePressed', x, y)
        self.mouse('mouseReleased', x, y, buttons=0)

    def drag(self, points):
        first, *rest = points
        self.mouse('mouseMoved', *first, buttons=0)
        self.mouse('mousePressed', *first)
        for point in rest:
            self.mouse('mouseMoved', *point)
        self.mouse('mouseReleased', *points[-1], buttons=0)

    KEYS = {
        'Enter': dict(key='Enter', code='Enter', windowsVirtualKeyCode=13, text='\r'),
        'Tab': dict(key='Tab', code='Tab', windowsVirtualKeyCode=9),
        'End': dict(key='End', code='End', windowsVirtualKeyCode=35),
        'Home': dict(key='Home', code='Home', windowsVirtualKeyCode=36),
    }

    def key(self, name, modifiers=0, commands=None):
        if name in self.KEYS:
            event = dict(self.KEYS[name])
        elif name.isdigit():
            event = dict(key=name, code='Digit' + name, windowsVirtualKeyCode=ord(name), text=name)
        else:
            event = dict(key=name, code='Key' + name.upper(), windowsVirtualKeyCode=ord(name.upper()))
            if not modifiers:
                event['text'] = name
        if modifiers:
            event.pop('text', None)
        extra = {'commands': commands} if commands else {}
        self.call('Input.dispatchKeyEvent', type='keyDown' if 'text' in event else 'rawKeyDown',
                  modifiers=modifiers, **event, **extra)
        self.call('Input.dispatchKeyEvent', type='keyUp', modifiers=modifiers,
                  **{k: v for k, v in event.items() if k != 'text'})

    def type(self, text):
        for c in text:
            self.key(c)

    def close(self):
        try:
            self.ws.close()
        except websocket.WebSocketException:
            pass
        group = os.getpgid(self.process.pid)
        os.killpg(group, signal.SIGTERM)
        try:
            self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        try:
            os.killpg(group, signal.SIGKILL)
        except ProcessLookupError:
            pass
        shutil.rmtree(self.profile, ignore_errors=True)


SHIFT, CTRL = 8, 2
