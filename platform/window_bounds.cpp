// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_bounds.h"

// Sizes the window first, then halves the leftover to centre it.
NormalBounds NormalBoundsForWorkArea(std::int32_t Xmax, std::int32_t Ymax)
{
    NormalBounds b;
    // The division truncates, so 1079 gives 1079 - 107 = 972.
    b.height = Ymax - Ymax / 10;
    b.width = Xmax - Xmax / 50;
    b.left = (Xmax - b.width) / 2;
    b.top = (Ymax - b.height) / 2;
    return b;
}
