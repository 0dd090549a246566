#pragma once

#include "types.h"

#include <cstdint>

class Canvas;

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
void BerechneLot(std::int32_t ZdS, std::int32_t ZdWE, std::int32_t Phi_deg, LotGeometry& g);

// Strokes the normal computed by BerechneLot; with the inverting pen a
// second call with the same arguments erases it.
void Lot(Canvas& canvas, std::int32_t ZdS, std::int32_t ZdWE, std::int32_t Phi_deg);

// The ends of the boundary line for a tilt other than the first one:
// writes phi_rad, PWNull, Streckfaktor, RW, SW, RB and SB.
void BerechneFlaechenEnden(std::uint16_t phi_grad);

// Sets the inverting pen, then draws the boundary line and the normal for
// the tilt, erasing those drawn before; the first call after the window is
// shown draws a horizontal line across the middle row. Does nothing when
// the tilt is already on the canvas.
void ZeichneFlaecheUndLot(Canvas& canvas, std::uint16_t phi_grad);

// The inverting pen every figure element is drawn with.
void SetzeInvertierStift(Canvas& canvas);
