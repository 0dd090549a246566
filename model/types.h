// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// A point of a continuous frame (display or surface frame), in display units.
struct WPt {
    double X = 0.0;
    double Y = 0.0;
};

// A pixel of the drawing area: X to the right, Y downwards, (0, 0) top left.
struct TPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
};

inline bool operator==(const TPoint& a, const TPoint& b) { return a.X == b.X && a.Y == b.Y; }
inline bool operator!=(const TPoint& a, const TPoint& b) { return !(a == b); }

// One angle marker as the canvas strokes it, in pixels: two opposite
// corners of its circle's box, then the points where the arc starts and
// ends (it runs counter-clockwise from start to end).
struct TArc {
    TPoint corner1, corner2, start, end;
};

inline bool operator==(const TArc& a, const TArc& b)
{
    return a.corner1 == b.corner1 && a.corner2 == b.corner2 && a.start == b.start && a.end == b.end;
}
inline bool operator!=(const TArc& a, const TArc& b) { return !(a == b); }

// An arc in a continuous frame: box corners (x1, y1)-(x2, y2), start (x3, y3),
// end (x4, y4). Single precision on purpose: every intermediate of the arc
// geometry is rounded to single when it is stored here.
struct TArcW {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0, x4 = 0, y4 = 0;
};
