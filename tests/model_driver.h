// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Helpers for tests that run the optics model without a window.
#include "figure_state.h"
#include "frames.h"
#include "refraction.h"

// A fresh figure state for a drawing area, a tilt and two indices.
inline void SetupModel(FigureState& fig, int width, int height, int tilt, double n1, double n2)
{
    fig = FigureState{};
    DeriveExtents(fig, width, height);
    fig.phi_rad = TiltToRad(tilt);
    fig.n1 = n1;
    fig.n2 = n2;
}

inline double Rad(double degrees) { return static_cast<double>(PI_EXT * degrees / 180); }

// The ray calculation from a start point given in the surface frame.
inline void FromPoint(FigureState& fig, double X, double Y)
{
    fig.ein_W = WPt{X, Y};
    Berechne_eps_ein_rad(fig, fig.ein_W);
    Berechne_eps_aus_rad(fig, fig.eps_ein_rad);
    Berechne_aus_W(fig, fig.eps_aus_rad);
    Berechne_aus_B(fig, fig.aus_W);
}
