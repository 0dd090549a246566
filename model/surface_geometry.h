// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

struct FigureState;

#include "types.h"

#include <cstdint>

// The geometry of the boundary line and the normal: the two axes of the
// surface frame, in display units and in pixels.

// The normal is always 7 dashes over 2 display units.
constexpr std::int32_t kLotStriche = 7;
constexpr std::int32_t kLotLaenge = 2;

// The normal as dashes and dots: for dash i (0-based here) its upper and
// lower end, and for each gap the dot in its middle.
struct LotGeometry {
    static constexpr int kMaxDashes = 7;
    int dashes = 0;
    WPt LW[kMaxDashes][2];
    TPoint LB[kMaxDashes][2];
    WPt LPktW[kMaxDashes - 1];
    TPoint LPktB[kMaxDashes - 1];
};

// The normal for a tilt: ZdS dashes, ZdWE display units long in all.
// Writes phi_rad, PW and P1W. More than 7 dashes throws RangeError.
void BerechneLot(FigureState& fig, std::int32_t ZdS, std::int32_t ZdWE, std::int32_t phi_grad, LotGeometry& g);

// The ends of the boundary line drawn first after the window is shown: a
// horizontal line across the middle row. Writes RB, SB, their remembered
// copies and Phi_alt = 0.
void BerechneStartLinie(FigureState& fig);

// The ends of the boundary line for a tilt other than the first one:
// writes phi_rad, PWNull, Streckfaktor, RW, SW and RB, SB.
void BerechneFlaechenEnden(FigureState& fig, std::uint16_t phi_grad);
