#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The icon stays inside its rounded frame at the sizes desktops draw it:
every pixel outside the frame's outer edge is transparent.

    test_icon.py ICON.svg
"""
import math
import subprocess
import sys
import unittest

ICON = sys.argv[1]
# The frame in the icon's own 64-unit grid: its outer edge, with the corner
# radius of the stroke's outside.
LEFT, TOP, RIGHT, BOTTOM, RADIUS = 1.0, 1.0, 63.0, 63.0, 9.0


def outside_frame(x, y):
    """Distance (in icon units) by which a point lies outside the frame."""
    cx = min(max(x, LEFT + RADIUS), RIGHT - RADIUS)
    cy = min(max(y, TOP + RADIUS), BOTTOM - RADIUS)
    return math.hypot(x - cx, y - cy) - RADIUS


def render(size):
    raw = subprocess.run(["convert", "-background", "none", "-density", str(96 * size / 64), ICON,
                          "-depth", "8", "rgba:-"],
                         check=True, capture_output=True).stdout
    assert len(raw) == size * size * 4, (size, len(raw))
    return raw


class Icon(unittest.TestCase):
    def test_drawn_within_its_frame(self):
        for size in (16, 32, 48, 64, 128):
            with self.subTest(size=size):
                raw = render(size)
                unit = 64 / size
                # A pixel lying outside by more than the smoothing of one
                # pixel must be clear; ImageMagick's renderer leaves a faint
                # halo (up to about a sixth, at the lower right even with the frame alone) around the frame's curves.
                stray = [(px, py, raw[(py * size + px) * 4 + 3]) for py in range(size) for px in range(size)
                         if outside_frame((px + 0.5) * unit, (py + 0.5) * unit) > 1.2 * unit
                         and raw[(py * size + px) * 4 + 3] > 48]
                self.assertEqual(stray, [])
                # And the frame itself is there.
                centre = raw[((size // 2) * size + size // 2) * 4 + 3]
                self.assertGreater(centre, 200)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
