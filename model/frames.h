// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

struct FigureState;

#include "extended.h"
#include "types.h"

#include <cstdint>

// The three frames of the figure:
//  - pixel frame (_B): canvas pixels, Y downwards;
//  - display frame (_N): origin at the centre of the drawing area, Y upwards,
//    one unit = half the drawing area's height;
//  - surface frame (_W): the display frame turned counter-clockwise by phi_rad.
// All intermediates are 80-bit extended; the bracketing of every formula is
// kept as written, since it decides the last bits and the rounding of ties.

// pi in extended precision.
constexpr Ext PI_EXT = ExtConstant(0xc.90fdaa22168c235p-2L);

// Nearest integer, halves to even, checked into 32 bits; throws RangeError
// for a not-a-number, an infinity or a value out of range.
std::int32_t RoundToPixel(Ext value);

// Whole degrees to radians the way the tilt is formed everywhere: through
// single precision, then widened to double.
double TiltToRad(int degrees);

// Cosine and sine of the tilt phi_rad, in extended precision. They are the
// values a fresh evaluation gives; only remembered while the tilt stays, since
// a drag evaluates them many times per event.
void CosSinPhi(const FigureState& fig, Ext& c, Ext& s);

// Display units to a pixel column or row: the one formula every point of
// the figure goes through, for a frame whose half-width (half-height) is
// given; the canvas is maxXB x maxYB pixels. May throw RangeError.
std::int32_t PixelX(const FigureState& fig, Ext x, Ext halfWidth);
std::int32_t PixelY(const FigureState& fig, Ext y, Ext halfHeight);
// The column W2B forms: the half-width taken afresh from the pixel size in
// extended precision, rather than from the double stored in maxXN, which
// can differ in the last bits and so round a tie the other way.
std::int32_t PixelXFromPixelAspect(const FigureState& fig, Ext x);

// Each takes a copy of its input first, so input and output may be the same
// variable. N2B and W2B store X before computing Y: when Y fails the output
// already holds its new X.
void B2N(const FigureState& fig, const TPoint& ein_B, WPt& ein_N);
void N2W(const FigureState& fig, const WPt& ein_N, WPt& ein_W);
void W2N(const FigureState& fig, const WPt& ein_W, WPt& ein_N);
void N2B(const FigureState& fig, const WPt& ein_N, TPoint& ein_B);
void W2B(const FigureState& fig, const WPt& W, TPoint& B);

// Fixes the extents and the pixel of the point of incidence from the size of
// the drawing area; done when the window is first shown and again whenever
// the area's size in device pixels changes.
void DeriveExtents(FigureState& fig, std::int32_t widthPx, std::int32_t heightPx);
