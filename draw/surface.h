// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

struct FigureState;

#include "surface_geometry.h"

#include <cstdint>

class Canvas;

// Strokes the normal computed by BerechneLot; with the inverting pen a
// second call with the same arguments erases it.
void Lot(FigureState& fig, Canvas& canvas, std::int32_t ZdS, std::int32_t ZdWE, std::int32_t phi_grad);

// Sets the inverting pen, then draws the boundary line and the normal for
// the tilt, erasing those drawn before; the first call after the window is
// shown draws a horizontal line across the middle row. Does nothing when
// the tilt is already on the canvas.
void ZeichneFlaecheUndLot(FigureState& fig, Canvas& canvas, std::uint16_t phi_grad);

// The inverting pen every figure element is drawn with.
void SetzeInvertierStift(Canvas& canvas);
