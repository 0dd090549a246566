// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

struct FigureState;

// The two angle markers: from the angles, the quadrant flags and the tilt,
// the pixel box, start and end of the incoming arc (Bogen) and of the
// outgoing arc (Bogen_aus). Both share one square box of radius 0.2
// display units around the point of incidence. May throw RangeError.
void Berechne_Winkel(FigureState& fig);

// Radius of both angle markers, display units.
constexpr float kBogenRadius = 0.2f;
