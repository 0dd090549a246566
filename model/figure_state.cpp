// SPDX-License-Identifier: GPL-3.0-or-later
#include "figure_state.h"

#include <type_traits>

static_assert(sizeof(long double) >= 10, "needs the 80-bit extended type");
static_assert(std::is_standard_layout_v<FigureState>);

