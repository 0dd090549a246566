// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

struct FigureState;

#include "types.h"

// The ray at the refracting surface. The routines run as a chain, each
// relying on what the one before left in the figure state:
//   Berechne_ein_W; Berechne_eps_ein_rad(fig, ein_W); Berechne_eps_aus_rad(fig, eps_ein_rad);
//   Berechne_aus_W(fig, eps_aus_rad); Berechne_aus_B(fig, aus_W).

// ein_B (pixels) into ein_N and ein_W.
void Berechne_ein_W(FigureState& fig);
// Angle of incidence from the start point: eps_ein_rad, eps_ein_deg, sin_eps_ein.
void Berechne_eps_ein_rad(FigureState& fig, const WPt& ein_W);
// Critical angle, medium, kind of transition and the outgoing angle.
void Berechne_eps_aus_rad(FigureState& fig, double eps_ein_rad);
// Quadrant flags and the outgoing end point aus_W, 2 units from the centre.
void Berechne_aus_W(FigureState& fig, double eps_aus_rad);
// Whether the last computed ray is totally reflected: it comes from the
// denser medium at more than the critical angle.
bool TotallyReflected(const FigureState& fig);
// aus_W into aus_N and the pixel aus_B; may throw RangeError.
void Berechne_aus_B(FigureState& fig, const WPt& aus_W);

// The ray calculation that a pointer press or drag runs, from ein_B.
void BerechneStrahlAusPixel(FigureState& fig);

// The ray calculation for a typed angle of incidence (radians): the start
// point one unit from the centre in the upper medium, left of the normal;
// the outgoing angle from the typed angle itself; then ein_N and ein_B.
void BerechneStrahlAusWinkel(FigureState& fig, double eps_ein_rad);
