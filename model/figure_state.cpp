// SPDX-License-Identifier: GPL-3.0-or-later
#include "figure_state.h"

#include <type_traits>

static_assert(sizeof(long double) >= 10, "needs the 80-bit extended type");
static_assert(std::is_standard_layout_v<FigureState>);

std::array<std::int32_t, 16> AktuelleBoegen(const FigureState& f)
{
    return {f.x1,    f.y1,    f.x2,    f.y2,    f.x3,    f.y3,    f.x4,    f.y4,
            f.x1aus, f.y1aus, f.x2aus, f.y2aus, f.x3aus, f.y3aus, f.x4aus, f.y4aus};
}
