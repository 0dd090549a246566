// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// The main window's size and place when it is not maximised: 98 % of the
// work area's width and 90 % of its height (rounded up), offset from the
// screen's top-left corner by half of what the work area leaves over.
struct NormalBounds {
    std::int32_t left = 0, top = 0, width = 0, height = 0;
};

NormalBounds NormalBoundsForWorkArea(std::int32_t Xmax, std::int32_t Ymax);
