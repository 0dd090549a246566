# SPDX-License-Identifier: GPL-3.0-or-later
"""Firefox, headless, driven over its built-in WebDriver BiDi (Debian has no
geckodriver): the same few calls as browser.py's Chromium, and touch."""

import base64
import io
import json
import os
import shutil
import subprocess
import tempfile
import threading

import websocket
from PIL import Image

from browser import Failed, MessageSocket


def firefox_binary():
    for name in ('firefox-esr', 'firefox'):
        path = shutil.which(name)
        if path:
            return path
    raise Failed('no firefox installed')


# In English, so the fields' decimal comma cannot come from the browser's
# language; nothing that fetches from the network by itself.
PREFS = {
    'intl.accept_languages': 'en-US',
    'intl.locale.requested': 'en-US',
    'browser.shell.checkDefaultBrowser': False,
    'browser.startup.homepage_override.mstone': 'ignore',
    'datareporting.policy.dataSubmissionEnabled': False,
    'toolkit.telemetry.reportingpolicy.firstRun': False,
    'app.update.disabledForTesting': True,
    'browser.safebrowsing.update.enabled': False,
    'extensions.update.enabled': False,
}


class Firefox(MessageSocket):
    """One headless Firefox with a fresh profile, its first tab."""

    def __init__(self, width=1280, height=800):
        self.profile = tempfile.mkdtemp(prefix='lb-firefox-')
        with open(os.path.join(self.profile, 'user.js'), 'w') as f:
            for name, value in PREFS.items():
                f.write('user_pref(%s, %s);\n' % (json.dumps(name), json.dumps(value)))
        env = dict(os.environ, MOZ_HEADLESS='1', MOZ_CRASHREPORTER_DISABLE='1')
        self.process = subprocess.Popen(
            [firefox_binary(), '--headless', '--no-remote', '--profile', self.profile,
             '--remote-debugging-port=0', '--width=%d' % width, '--height=%d' % height, 'about:blank'],
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, env=env)
        self.url = self._listening_url()
        # Firefox's stderr must keep being read, or a chatty Firefox blocks.
        threading.Thread(target=self._drain, daemon=True).start()
        self._connect(self.url + '/session')
        self.call('session.new', capabilities={'alwaysMatch': {'acceptInsecureCerts': False}})
        self.call('session.subscribe', events=['log.entryAdded'])
        self.context = self.call('browsingContext.getTree')['contexts'][0]['context']
        self.metrics(width, height, 1)

    def _listening_url(self):
        # "WebDriver BiDi listening on ws://127.0.0.1:PORT"
        seen = []
        for line in self.process.stderr:
            seen.append(line)
            if 'WebDriver BiDi listening on ' in line:
                return line.split('listening on ')[1].strip()
        raise Failed('Firefox ended without its WebDriver BiDi: ' + ''.join(seen[-20:]))

    def _drain(self):
        for _ in self.process.stderr:
            pass
        self.process.stderr.close()

    @staticmethod
    def _is_reply(message):
        return message.get('type') != 'event'

    @staticmethod
    def _error_of(reply):
        if reply.get('type') == 'error':
            return '%s %s' % (reply.get('error'), reply.get('message'))
        return None

    def _note(self, message):
        if message.get('method') != 'log.entryAdded':
            return
        entry = message['params']
        with self.lock:
            self.console_log.append(entry.get('text') or '')
            if entry.get('level') == 'error':
                self.console_errors.append('%s: %s' % (entry.get('type'), entry.get('text')))

    def evaluate(self, expression, wait_promise=False):
        result = self.call('script.evaluate', expression=expression, awaitPromise=wait_promise,
                           target={'context': self.context}, userActivation=True)
        if result.get('type') == 'exception':
            raise Failed('%s: %s' % (expression, result['exceptionDetails'].get('text')))
        return self._value(result['result'])

    @classmethod
    def _value(cls, remote):
        kind, value = remote.get('type'), remote.get('value')
        if kind == 'array':
            return [cls._value(v) for v in value]
        if kind == 'object':
            return {k: cls._value(v) for k, v in value}
        return value

    def metrics(self, width, height, ratio):
        self.width, self.height, self.ratio = width, height, ratio
        self.call('browsingContext.setViewport', context=self.context,
                  viewport={'width': width, 'height': height}, devicePixelRatio=ratio)

    def open(self, url):
        self.call('browsingContext.navigate', context=self.context, url=url, wait='complete')

    def screenshot(self):
        data = self.call('browsingContext.captureScreenshot', context=self.context)['data']
        return Image.open(io.BytesIO(base64.b64decode(data))).convert('RGB')

    # A finger, in CSS pixels of the viewport. The finger stays down
    # between calls until lift (the session keeps the input state).
    def _touch(self, steps):
        self.call('input.performActions', context=self.context, actions=[
            {'type': 'pointer', 'id': 'finger', 'parameters': {'pointerType': 'touch'}, 'actions': steps}])

    @staticmethod
    def _move(x, y):
        return {'type': 'pointerMove', 'x': int(x), 'y': int(y), 'origin': 'viewport'}

    def tap(self, x, y):
        self._touch([self._move(x, y), {'type': 'pointerDown', 'button': 0}, {'type': 'pointerUp', 'button': 0}])

    def hold(self, points):
        """Down at the first point and along the others, not lifted."""
        self._touch([self._move(*points[0]), {'type': 'pointerDown', 'button': 0}]
                    + [self._move(*p) for p in points[1:]])

    def lift(self):
        self._touch([{'type': 'pointerUp', 'button': 0}])

    def close(self):
        try:
            self.ws.close()
        except websocket.WebSocketException:
            pass
        self.process.terminate()
        try:
            self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)
