#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program in the browser beside a minimal Qt Widgets program built
with the same Qt, both in the same headless Chromium: the bytes a first
visit transfers, the time to the first figure (the minimal program's first
frame, and that of the program's controls without the program), and the
drag benchmark's event against its floor, run in the page.
Nothing here is a test: it prints figures.
    web_bench.py PROGRAM-FOLDER MINIMAL-FOLDER CONTROLS-FOLDER DRAG-FOLDER [ROUNDS]"""

import http.server
import os
import statistics
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tests', 'web'))
import browser  # noqa: E402
from browser import Browser, Failed  # noqa: E402

# The drag's passes take a while; every wait still ends on its event.
browser.GIVE_UP_S = float(os.environ.get('LB_WEB_GIVE_UP_S', '900'))
WIDTH, HEIGHT = 1920, 1080

# Every frame Qt puts on a window's canvas (putImageData, the whole
# window's picture), with its time since the navigation began; a frame
# "shows the figure" when some row of it is pure black over a quarter of
# the page's width, which only the drawing area's boundary is.
FRAME_HOOK = r'''
(function () {
    var put = CanvasRenderingContext2D.prototype.putImageData;
    var frames = 0, figure = false;
    function showsFigure(image) {
        var w = image.width, h = image.height, d = image.data, samples = 128;
        for (var y = 0; y < h; ++y) {
            var run = 0;
            for (var i = 0; i < samples; ++i) {
                var at = (y * w + Math.floor(i * w / samples)) * 4;
                run = d[at] === 0 && d[at + 1] === 0 && d[at + 2] === 0 && d[at + 3] === 255 ? run + 1 : 0;
                if (run >= samples / 4)
                    return true;
            }
        }
        return false;
    }
    CanvasRenderingContext2D.prototype.putImageData = function (image) {
        var result = put.apply(this, arguments);
        var t = performance.now();
        if (++frames === 1)
            console.log('lb-frame first ' + t);
        if (!figure && frames <= 40 && showsFigure(image)) {
            figure = true;
            console.log('lb-frame figure ' + t);
        }
        return result;
    };
})();
'''


class Counted:
    """A response stream that counts what is written to it."""

    def __init__(self, stream, add):
        self.stream, self.add = stream, add

    def write(self, data):
        self.add(len(data))
        return self.stream.write(data)

    def __getattr__(self, name):
        return getattr(self.stream, name)


class Handler(http.server.SimpleHTTPRequestHandler):
    """Serves a folder as a static server with precompressed copies does
    (nginx's gzip_static and brotli_static): X.br or X.gz where the browser
    accepts that encoding, the first of the server's list that exists."""

    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json',
                      '.js': 'text/javascript'}

    def setup(self):
        super().setup()
        self.sent = 0
        self.wfile = Counted(self.wfile, self._add)

    def _add(self, n):
        self.sent += n

    def finish(self):
        super().finish()
        self.server.note(self.path, self.sent, getattr(self, 'encoding', None))

    def log_message(self, *args):
        pass

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, 'index.html')
        accepted = [e.split(';')[0].strip() for e in self.headers.get('Accept-Encoding', '').split(',')]
        for encoding, suffix in self.server.encodings:
            if encoding in accepted and os.path.isfile(path + suffix) and not self.path.endswith('/'):
                f = open(path + suffix, 'rb')
                self.encoding = encoding
                self.send_response(200)
                self.send_header('Content-Type', self.guess_type(path))
                self.send_header('Content-Encoding', encoding)
                self.send_header('Content-Length', str(os.fstat(f.fileno()).st_size))
                self.send_header('Last-Modified', self.date_time_string(int(os.stat(path).st_mtime)))
                self.end_headers()
                return f
        return super().send_head()


class CountingServer(http.server.ThreadingHTTPServer):
    """The folder on a free port of 127.0.0.1, counting the bytes it sends
    (headers and bodies) and the encodings the browser asked for."""

    def __init__(self, folder, encodings):
        self.encodings = encodings
        self.lock = threading.Lock()
        self.reset()
        super().__init__(('127.0.0.1', 0), lambda *a: Handler(*a, directory=folder))
        self.url = 'http://127.0.0.1:%d/' % self.server_address[1]
        threading.Thread(target=self.serve_forever, daemon=True).start()

    def reset(self):
        with self.lock:
            self.requests = []

    def note(self, path, sent, encoding):
        with self.lock:
            self.requests.append((path, sent, encoding))

    def total(self):
        with self.lock:
            return sum(sent for _, sent, _ in self.requests)

    def stop(self):
        self.shutdown()
        self.server_close()


def console_line(b, prefix, since):
    """What follows prefix on the first console line that starts with it,
    among the lines from index since on."""
    def found():
        with b.lock:
            lines = b.console_log[since:]
        for line in lines:
            if line.startswith(prefix):
                return line[len(prefix):] or True
        time.sleep(0.01)  # a poll of the browser's lines, not of the page
        return None
    return browser.wait_for(prefix, found)


def console_value(b, prefix, since):
    return float(console_line(b, prefix, since).split()[0])


def new_browser(cache_disabled):
    b = Browser(WIDTH, HEIGHT)
    b.call('Page.addScriptToEvaluateOnNewDocument', source=FRAME_HOOK)
    if cache_disabled:
        b.call('Network.enable')
        b.call('Network.setCacheDisabled', cacheDisabled=True)
        b.call('Network.setBypassServiceWorker', bypass=True)
    return b


def load(b, url, wait_for):
    """Opens url from a blank page and returns the time of the frame
    waited for (ms since the navigation began)."""
    b.open('about:blank')
    since = len(b.console_log)
    b.call('Page.navigate', url=url)
    return console_value(b, 'lb-frame ' + wait_for + ' ', since)


def first_visit(folder, encodings, wait_for, service_worker):
    """What a first visit transfers: a fresh browser, its cache on and
    empty, the page until its first figure and (where the page has one)
    its service worker active with every file kept."""
    server = CountingServer(folder, encodings)
    b = new_browser(cache_disabled=False)
    try:
        load(b, server.url, wait_for)
        if service_worker:
            b.evaluate('navigator.serviceWorker.ready.then(() => true)', wait_promise=True)
        # The server notes a request once its answer is sent.
        time.sleep(0.5)
        with server.lock:
            requests = list(server.requests)
        return requests
    finally:
        b.close()
        server.stop()


def describe(requests):
    total = sum(s for _, s, _ in requests)
    used = sorted({e for _, _, e in requests if e})
    return total, ', '.join(used) or 'none'


def bytes_table(program, minimal):
    print('\nFirst visit, a fresh Chromium profile (cache on, empty), served from 127.0.0.1 by a static server\n'
          'that sends the precompressed copy of a file where the browser accepts its encoding; bytes sent,\n'
          'headers included, until the first figure (the program: and its service worker active)\n')
    print('| %-34s | %12s | %-22s |' % ('what', 'bytes', 'encodings sent'))
    print('|------------------------------------|--------------|------------------------|')
    ratios = {}
    for label, encodings in (('brotli', [('br', '.br'), ('gzip', '.gz')]), ('gzip', [('gzip', '.gz')]),
                             ('uncompressed', [])):
        ours = first_visit(program, encodings, 'figure', True)
        theirs = first_visit(minimal, encodings, 'first', False)
        (a, ae), (m, me) = describe(ours), describe(theirs)
        print('| %-34s | %12d | %-22s |' % ('program, server with ' + label, a, ae))
        print('| %-34s | %12d | %-22s |' % ('  minimal Qt', m, me))
        ratios[label] = a / m
        if label == 'brotli':
            requests = ours
    print('\nprogram / minimal Qt program: ' + ', '.join('%s %.2f' % kv for kv in ratios.items()))
    print('the program\'s first visit by file (server with brotli; a file twice: the service worker kept it):')
    for path, sent, encoding in requests:
        print('  %-40s %10d %s' % (path, sent, encoding or ''))


def summary(values):
    values = sorted(values)
    return values[len(values) // 2], values[0], values[-1]


def row(name, values, unit):
    median, low, high = summary(values)
    print('| %-34s | %10.2f %-5s | %10.2f .. %-10.2f |' % (name, median, unit, low, high))


def start_table(program, minimal, controls, rounds):
    encodings = [('br', '.br'), ('gzip', '.gz')]
    servers = [CountingServer(folder, encodings) for folder in (program, minimal, controls)]
    ours_server, minimal_server, controls_server = servers
    b = new_browser(cache_disabled=True)
    ours_first, ours_figure, theirs_first, controls_first = [], [], [], []
    ratios, controls_ratios, own_ratios = [], [], []
    try:
        # Once each first: the service worker is installed by then.
        load(b, ours_server.url, 'figure')
        load(b, minimal_server.url, 'first')
        load(b, controls_server.url, 'first')
        for _ in range(rounds):
            since = len(b.console_log)
            ours_figure.append(load(b, ours_server.url, 'figure'))
            ours_first.append(console_value(b, 'lb-frame first ', since))
            theirs_first.append(load(b, minimal_server.url, 'first'))
            controls_first.append(load(b, controls_server.url, 'first'))
            ratios.append(ours_figure[-1] / theirs_first[-1])
            controls_ratios.append(controls_first[-1] / theirs_first[-1])
            own_ratios.append(ours_figure[-1] / controls_first[-1])
        errors = list(b.console_errors)
    finally:
        b.close()
        for server in servers:
            server.stop()
    print('\nStart to the first figure in the page, %d loads of each in turn, cache off (Network.setCacheDisabled)\n'
          'and the service worker bypassed, page %d x %d; times since the navigation began, taken when Qt\n'
          'puts the window\'s picture on its canvas\n' % (rounds, WIDTH, HEIGHT))
    print('| %-34s | %16s | %24s |' % ('what', 'median', 'spread (min .. max)'))
    print('|------------------------------------|------------------|--------------------------|')
    row('first figure, program', ours_figure, 'ms')
    row('  its first frame', ours_first, 'ms')
    row('first frame, minimal Qt', theirs_first, 'ms')
    row('first frame, the controls alone', controls_first, 'ms')
    print()
    for what, values in (('first figure / minimal Qt program\'s first frame', ratios),
                         ('the controls alone / minimal Qt program', controls_ratios),
                         ('first figure / the controls alone', own_ratios)):
        median, low, high = summary(values)
        print('%s = %.2f (%.2f .. %.2f, load by load)' % (what, median, low, high))
    if errors:
        print('errors in the console: %s' % errors[:5])


def drag_table(folder):
    server = CountingServer(folder, [('br', '.br'), ('gzip', '.gz')])
    b = Browser(WIDTH, HEIGHT)
    try:
        since = len(b.console_log)
        b.call('Page.navigate', url=server.url)
        console_line(b, 'lb-drag done', since)
        with b.lock:
            lines = [l.split() for l in b.console_log[since:] if l.startswith('lb-drag ')]
    finally:
        b.close()
        server.stop()
    area = next(l[2:4] for l in lines if l[1] == 'area')
    passes = {}
    for l in lines:
        if l[1] in ('program', 'floor') and int(l[2]) >= 0:
            passes.setdefault(int(l[2]), {})[l[1]] = float(l[3])
    ours = [p['program'] for p in passes.values()]
    floor = [p['floor'] for p in passes.values()]
    ratios = [p['program'] / p['floor'] for p in passes.values()]
    print('\nDrag in the page: headless Chromium, page %d x %d, drawing area %s x %s, tilt 20; 1000 events per pass,\n'
          'one per task of the browser\'s event loop (Qt paints at its animation frames); program and floor\n'
          'pass by pass in turn (%d rounds); wall clock per event, the browser\'s turns included\n'
          % (WIDTH, HEIGHT, area[0], area[1], len(passes)))
    print('| %-34s | %16s | %24s |' % ('what', 'median', 'spread (min .. max)'))
    print('|------------------------------------|------------------|--------------------------|')
    row('event, wall clock', ours, 'us')
    row('event floor, wall clock', floor, 'us')
    median, low, high = summary(ratios)
    print('\nevent / event floor (wall clock) = %.2f (%.2f .. %.2f, pass by pass)' % (median, low, high))


def main():
    program, minimal, controls, drag = sys.argv[1:5]
    rounds = int(sys.argv[5]) if len(sys.argv) > 5 else 15
    version = os.popen(browser.chromium_binary() + ' --version 2>/dev/null').read().strip()
    print('Browser: %s, headless' % version)
    bytes_table(program, minimal)
    start_table(program, minimal, controls, rounds)
    drag_table(drag)


if __name__ == '__main__':
    try:
        main()
    except Failed as e:
        sys.exit('web bench: %s' % e)
