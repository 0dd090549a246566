// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "extended.h"
#include "types.h"

#include <cstdint>

// Everything the program knows about one figure between two events. The
// main window owns its figure and hands it to every routine that computes
// or draws; tests make as many as they need. A new record holds the start
// values; the window's creation handler then sets the indices and flags.
struct FigureState {
    double maxXW = 0.0;  // half-width of the display frame, copy used for the boundary line
    double maxXN = 0.0;  // the same, copy used by the conversions
    double maxYW = 1.0;  // half-height, never changed
    double maxYN = 1.0;

    double n1 = 0.0;  // refractive index of the upper medium (+Y of the surface frame)
    double n2 = 0.0;  // refractive index of the lower medium

    TPoint ein_B;      // start of the incoming ray, pixels
    TPoint aus_B;      // end of the outgoing ray, pixels
    TPoint ein_B_alt;  // the incoming ray's start as drawn
    TPoint aus_B_alt;  // the outgoing ray's end as drawn
    WPt ein_N;
    WPt aus_N;
    WPt ein_W;
    WPt aus_W;  // 2 display units from the point of incidence

    std::int32_t maxXB = 0;  // drawing area width, pixels
    std::int32_t maxYB = 0;  // drawing area height, pixels

    double eps_ein_rad = 0.0;
    double eps_ein_deg = 0.0;
    double eps_aus_rad = 0.0;
    double eps_aus_deg = 0.0;
    double sin_eps_ein = 0.0;
    double sin_eps_aus = 0.0;  // left alone under total reflection
    double eps_gw_rad = 0.0;   // critical angle, the arc sine of sin_eps_gw
    double sin_eps_gw = 0.0;

    bool LichtvonDicht = false;      // light starts in the strictly denser medium
    bool gw_ueberschritten = false;  // angle of incidence beyond the critical angle
    bool inQ1 = false, inQ2 = false, inQ3 = false, inQ4 = false;
    bool nachQ1 = false, nachQ2 = false, nachQ3 = false, nachQ4 = false;
    bool L_in_n1 = false;         // light starts in the upper medium
    bool Licht_sichtbar = false;  // a pair of rays is on the canvas

    std::int32_t ZFB = 0;  // drawing area as last measured (at the first show and every resize)
    std::int32_t ZFH = 0;
    std::int32_t Xmax = 0;  // screen work area
    std::int32_t Ymax = 0;
    std::int32_t x0 = 0;  // pixel where both rays meet
    std::int32_t y0 = 0;

    WPt PWNull;  // unit vector along the boundary
    std::uint16_t Phi_alt = 0;  // tilt of the boundary and normal on the canvas
    std::uint16_t Phi = 0;      // tilt chosen with the scroll bar
    double phi_rad = 0.0;
    // Cosine and sine of phi_rad in extended precision, kept with the value
    // they were computed for: a drag asks for them many times per event.
    struct TiltTrig {
        double of = 0.0;
        Ext cos = 1, sin = 0;
    };
    mutable TiltTrig tiltTrig;
    WPt RW;
    WPt SW;
    TPoint RB;
    TPoint SB;
    TPoint RB_alt;
    TPoint SB_alt;
    Ext Streckfaktor = 0;
    bool StartTransform = false;
    WPt P1W;
    WPt PW;

    // The incoming and outgoing arc on the canvas.
    TArc Bogen_alt, Bogen_alt_aus;

    bool winkelfirst = false;  // no arcs on the canvas (the window sets it true)

    TArcW ArcW;     // incoming arc, surface frame
    TArcW ArcWaus;  // outgoing arc, surface frame
    TArcW ArcN;     // incoming arc, display frame, with its box
    TArcW ArcNaus;  // outgoing arc, display frame

    // The incoming and outgoing arc to draw.
    TArc Bogen, Bogen_aus;

    float Radius = 0.0f;
};
