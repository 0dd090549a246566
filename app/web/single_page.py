#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The start page as one file that a browser opens straight from disk: the
program's module inside its JavaScript, every script and the icon inside
the page; nothing is fetched, so file:// is enough.
    single_page.py INDEX.HTML START.JS END_PAGE.JS QTLOADER.JS PROGRAM.JS ICON.SVG OUT.HTML"""

import base64
import re
import sys

index, start, end_page, loader, program, icon, out = sys.argv[1:]


def read(path):
    with open(path, encoding='utf-8') as f:
        return f.read()


def inline(path):
    text = read(path)
    # The page's parser would end the script at the first "</script".
    if re.search(r'</script', text, re.IGNORECASE):
        sys.exit('%s holds "</script": it cannot be put inside the page' % path)
    return '<script>\n' + text + '\n</script>'


page = read(index)
# Links to files beside the page go: there are none.
page = re.sub(r'\s*<link rel="(manifest|icon|apple-touch-icon)"[^>]*>', '', page)
svg = 'data:image/svg+xml;base64,' + base64.b64encode(read(icon).encode()).decode()
page = page.replace('src="lichtbrechung.svg"', 'src="%s"' % svg)
page = re.sub(r'\s*data-bytes="[^"]*"', '', page)
scripts = '\n'.join(['<script>window.lichtbrechungInline = true;</script>', inline(loader), inline(program),
                     inline(start)])
page = page.replace('<script src="end_page.js"></script>', inline(end_page))
page = page.replace('<script src="start.js"></script>', scripts)
with open(out, 'w', encoding='utf-8') as f:
    f.write(page)
