#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Every letter of the program's own texts is in the letters the fonts
built into the browser's program keep (platform/web/font_subset.txt):
captions, accessible names, message boxes, the end page. A letter outside
would come from Qt's stand-in font in the browser and look otherwise than
on the desktop.

The texts are the string literals of the program's sources (comments left
out), with their escapes resolved.
    test_font_subset.py SOURCE-DIR"""
import pathlib
import re
import sys
import unittest

FOLDERS = ["app", "window", "widgets", "platform", "model", "draw"]
SUFFIXES = {".cpp", ".h", ".js"}
RANGE = re.compile(r"^U\+([0-9A-Fa-f]{4,6})(?:-([0-9A-Fa-f]{4,6}))?$")
ESCAPE = re.compile(r"\\(u[0-9A-Fa-f]{4}|U[0-9A-Fa-f]{8}|x[0-9A-Fa-f]{1,2}|.)", re.S)


def kept_letters(path):
    """The code points of the subset file: one code point or range a line,
    U+XXXX or U+XXXX-YYYY, anything after a '#' a comment."""
    kept = set()
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        m = RANGE.match(line)
        if not m:
            raise ValueError("%s:%d: not a code point or range: %r" % (path, number, line))
        first = int(m.group(1), 16)
        kept.update(range(first, int(m.group(2) or m.group(1), 16) + 1))
    return kept


def string_literals(text):
    """The contents of the double-quoted literals of C++ or JavaScript
    source, outside comments and character literals."""
    literals, i, n = [], 0, len(text)
    while i < n:
        if text.startswith("//", i):
            i = text.find("\n", i)
            i = n if i < 0 else i
        elif text.startswith("/*", i):
            i = text.find("*/", i + 2)
            i = n if i < 0 else i + 2
        elif text[i] in "\"'":
            quote, start, i = text[i], i + 1, i + 1
            while i < n and text[i] != quote:
                i += 2 if text[i] == "\\" else 1
            if quote == '"':
                literals.append(text[start:i])
            i += 1
        else:
            i += 1
    return literals


def unescaped(literal):
    def one(m):
        e = m.group(1)
        if e[0] in "uU" and len(e) > 1:
            return chr(int(e[1:], 16))
        if e[0] == "x" and len(e) > 1:
            return chr(int(e[1:], 16))
        return {"n": "\n", "t": "\t", "r": "\r", "0": "\0"}.get(e, e)
    return ESCAPE.sub(one, literal)


def program_texts(root):
    for folder in FOLDERS:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix in SUFFIXES:
                for literal in string_literals(path.read_text(encoding="utf-8")):
                    yield path.relative_to(root), unescaped(literal)


def letters_missing(texts, kept):
    """(file, text, letters) for each text with a letter the subset lacks;
    control characters (new lines, tabs) are never drawn."""
    missing = []
    for path, text in texts:
        lacking = sorted({c for c in text if ord(c) >= 0x20 and ord(c) not in kept})
        if lacking:
            missing.append((str(path), text, "".join(lacking)))
    return missing


class FontSubset(unittest.TestCase):
    def test_program_texts_are_in_the_subset(self):
        kept = kept_letters(ROOT / "platform" / "web" / "font_subset.txt")
        texts = list(program_texts(ROOT))
        # The texts a pupil sees first are among those read.
        read = {t for _, t in texts}
        for expected in ("Lichtbrechung an ebener Fläche", "ε", "°", "Eingabe mit Enter abschließen"):
            self.assertIn(expected, read)
        self.assertEqual(letters_missing(texts, kept), [])

    def test_a_letter_outside_is_found(self):
        kept = kept_letters(ROOT / "platform" / "web" / "font_subset.txt")
        source = 'label(u"Winkel \\u2192 30°"); // a comment may say → freely\nQChar c = \'"\';\n"n 1"'
        texts = [("fixture.cpp", unescaped(s)) for s in string_literals(source)]
        self.assertEqual(letters_missing(texts, kept), [("fixture.cpp", "Winkel → 30°", "→")])


if __name__ == "__main__":
    ROOT = pathlib.Path(sys.argv.pop(1)).resolve()
    unittest.main()
