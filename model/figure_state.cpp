#include "figure_state.h"

#include <cstddef>
#include <type_traits>

static_assert(sizeof(long double) >= 10, "needs the 80-bit extended type");
static_assert(std::is_standard_layout_v<FigureState>);

// The arc copy in neue_sind_alte_Winkel walks both groups as blocks.
static_assert(offsetof(FigureState, y4aus) - offsetof(FigureState, x1) == 15 * sizeof(std::int32_t));
static_assert(offsetof(FigureState, arc_y4_alt_aus) - offsetof(FigureState, arc_x1_alt) ==
              15 * sizeof(std::int32_t));

FigureState fig;

void resetFigureState() { fig = FigureState{}; }
