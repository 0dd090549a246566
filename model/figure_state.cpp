// SPDX-License-Identifier: GPL-3.0-or-later
#include "figure_state.h"

#include <type_traits>

// Stops the build if FigureState gains virtual functions or data members of mixed access.
static_assert(std::is_standard_layout_v<FigureState>);

