#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs one QtTest program of the web build in headless Chromium and
reports QtTest's own result: its output, read from the console, ends with
the line "Totals: P passed, F failed, S skipped, ..."; the test passes when
F is 0 and the page raised no error.
    run_qtest.py FOLDER NAME [QTEST-ARGUMENT...]"""

import os
import queue
import re
import sys
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import GIVE_UP_S, Browser, Failed, Server  # noqa: E402

TOTALS = re.compile(r'^Totals: (\d+) passed, (\d+) failed, (\d+) skipped')


def console_line(message):
    """The text of a console message, or None for other events."""
    if message.get('method') != 'Runtime.consoleAPICalled':
        return None
    return ' '.join(str(a.get('value', a.get('description', ''))) for a in message['params'].get('args', []))


def page_error(message):
    method, params = message.get('method'), message.get('params', {})
    if method == 'Runtime.exceptionThrown':
        details = params.get('exceptionDetails', {})
        return details.get('exception', {}).get('description') or details.get('text')
    if method == 'Runtime.consoleAPICalled' and params.get('type') == 'error':
        return console_line(message)
    return None


def run(folder, name, arguments):
    """QtTest's lines up to its totals; raises Failed on a page error."""
    server = Server(folder)
    browser = Browser()
    try:
        query = {'test': name}
        if arguments:
            query['args'] = ','.join(arguments)
        browser.open(server.url + 'qtest.html?' + urllib.parse.urlencode(query))
        lines = []
        # The guard counts from the last line seen: a long test that keeps
        # reporting is not cut short.
        while True:
            try:
                message = browser.events.get(timeout=GIVE_UP_S)
            except queue.Empty:
                raise Failed('no output for %d s after:\n%s' % (GIVE_UP_S, '\n'.join(lines[-20:])))
            error = page_error(message)
            if error is not None:
                raise Failed('error in the page: %s\n%s' % (error, '\n'.join(lines[-20:])))
            line = console_line(message)
            if line is None:
                continue
            print(line, flush=True)
            lines.append(line)
            totals = TOTALS.match(line)
            if totals:
                return int(totals.group(2))
    finally:
        browser.close()
        server.stop()


def main():
    folder, name, arguments = sys.argv[1], sys.argv[2], sys.argv[3:]
    start = time.monotonic()
    try:
        failed = run(folder, name, arguments)
    except Failed as e:
        print('%s in Chromium: %s' % (name, e), file=sys.stderr)
        return 1
    print('%s in Chromium: %s (%.1f s)' % (name, 'FAILED' if failed else 'passed', time.monotonic() - start))
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
