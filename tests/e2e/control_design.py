# SPDX-License-Identifier: GPL-3.0-or-later
"""The controls' design as the window is built from it: the rows and the
sizes of window/control_design.h, read as text (one a line)."""
import pathlib
import re

HEADER = pathlib.Path(__file__).resolve().parents[2] / "window" / "control_design.h"
ROW = re.compile(r'^\s*\{"(\w+)", "(\w+)", (-?\d+), (-?\d+), (\d+), (\d+), u"')
SIZE = re.compile(r'^inline constexpr (int|double) (k\w+) = ([\d.]+);')

_LINES = HEADER.read_text(encoding="utf-8").splitlines()
DESIGN = {m[1]: (m[2], int(m[3]), int(m[4]), int(m[5]), int(m[6])) for m in map(ROW.match, _LINES) if m}
_SIZES = {m[2]: (int if m[1] == "int" else float)(m[3]) for m in map(SIZE.match, _LINES) if m}

# The design density and the bands' sizes at it, in design pixels.
DESIGN_DPI = _SIZES["kDesignDpi"]
HEADING_HEIGHT = _SIZES["kHeadingHeight"]
PANEL_WIDTH = _SIZES["kPanelWidth"]
PANEL_HEIGHT = _SIZES["kPanelHeight"]
STATUS_HEIGHT = _SIZES["kStatusHeight"]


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
