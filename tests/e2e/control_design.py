# SPDX-License-Identifier: GPL-3.0-or-later
"""The controls' design as the window is built from it: the rows of
window/control_design.h, read as text (one row a line)."""
import pathlib
import re

HEADER = pathlib.Path(__file__).resolve().parents[2] / "window" / "control_design.h"
ROW = re.compile(r'^\s*\{"(\w+)", "(\w+)", (-?\d+), (-?\d+), (\d+), (\d+), u"')

DESIGN = {m[1]: (m[2], int(m[3]), int(m[4]), int(m[5]), int(m[6]))
          for m in map(ROW.match, HEADER.read_text(encoding="utf-8").splitlines()) if m}


def panel_rect(name):
    """The control's left, top, width and height in design pixels (192 dpi)
    from the panel's top-left corner."""
    parent, left, top, width, height = DESIGN[name]
    while parent != "Panel2":
        parent, up_left, up_top = DESIGN[parent][:3]
        left, top = left + up_left, top + up_top
    return left, top, width, height


def panel_centre(name):
    """The control's centre, as the window's PanelCentreOf gives it."""
    left, top, width, height = panel_rect(name)
    return left + width // 2, top + height // 2


if __name__ == "__main__":
    # scripts/demo-headless.sh asks for centres: control_design.py NAME...
    import sys
    for name in sys.argv[1:]:
        print(*panel_centre(name))
