// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>

// Liang-Barsky: the part of the segment (x1, y1)-(x2, y2) inside the
// rectangle, as parameters t0 <= t1 along it; false when none is inside.
inline bool ClipSegment(double x1, double y1, double x2, double y2, double left, double top, double right,
                        double bottom, double& t0, double& t1)
{
    const double dx = x2 - x1, dy = y2 - y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - left, right - x1, y1 - top, bottom - y1};
    t0 = 0.0;
    t1 = 1.0;
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return true;
}
