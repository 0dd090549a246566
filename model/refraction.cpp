// SPDX-License-Identifier: GPL-3.0-or-later
#include "refraction.h"

#include "ext_trig.h"
#include "figure_state.h"
#include "frames.h"

#include <cmath>
#include <cstring>

namespace {

constexpr double kPiDouble = static_cast<double>(PI_EXT);

// Both through the two-argument arc tangent, as the runtime computes them.
Ext ArcCos(Ext c) { return Atan2Ext(SqrtExt((1 + c) * (1 - c)), c); }
Ext ArcSin(Ext s) { return Atan2Ext(s, SqrtExt((1 + s) * (1 - s))); }

// The critical angle and its sine: the arc sine is evaluated again only
// when the indices change (a drag asks for it at every event). The record's
// start values, 0 and 0, belong together.
void SetCriticalSine(FigureState& fig, double sinGw)
{
    if (std::memcmp(&fig.sin_eps_gw, &sinGw, sizeof sinGw) == 0)
        return;
    fig.sin_eps_gw = sinGw;
    fig.eps_gw_rad = static_cast<double>(ArcSin(sinGw));
}

double ToDegrees(double rad) { return static_cast<double>((Ext(rad) * 180) / PI_EXT); }

void Refract(FigureState& fig)
{
    const Ext ratio = fig.L_in_n1 ? Ext(fig.n1) / fig.n2 : Ext(fig.n2) / fig.n1;
    double s = static_cast<double>(ratio * fig.sin_eps_ein);
    // At the critical angle rounding can land a hair above 1, whose arc sine
    // would be not-a-number; the ray then simply grazes the surface.
    if (s > 1.0)
        s = 1.0;
    fig.sin_eps_aus = s;
    fig.eps_aus_rad = static_cast<double>(ArcSin(fig.sin_eps_aus));
    fig.eps_aus_deg = ToDegrees(fig.eps_aus_rad);
}

}  // namespace

void Berechne_ein_W(FigureState& fig)
{
    B2N(fig, fig.ein_B, fig.ein_N);
    N2W(fig, fig.ein_N, fig.ein_W);
}

void Berechne_eps_ein_rad(FigureState& fig, const WPt& ein_W)
{
    const Ext X = ein_W.X, Y = ein_W.Y;
    const Ext r = SqrtExt(X * X + Y * Y);
    fig.eps_ein_rad = static_cast<double>(ArcCos(Y / r));
    // Beyond pi/2 the start point lies below: measure from the other half of
    // the normal. The fold subtracts pi as stored in a double, so a point on
    // the normal below (arc cosine exactly that double) folds to exactly 0 and
    // its two angle markers cancel like those of any other angle 0.
    if (fig.eps_ein_rad > PI_EXT / 2)
        fig.eps_ein_rad = static_cast<double>(FabsExt(fig.eps_ein_rad - Ext(kPiDouble)));
    fig.eps_ein_deg = ToDegrees(fig.eps_ein_rad);
    fig.sin_eps_ein = static_cast<double>(SinExt(fig.eps_ein_rad));
}

bool TotallyReflected(const FigureState& fig) { return fig.LichtvonDicht && fig.gw_ueberschritten; }

void Berechne_eps_aus_rad(FigureState& fig, double eps_ein_rad)
{
    const Ext theta = eps_ein_rad;
    SetCriticalSine(fig, fig.n2 > fig.n1 ? static_cast<double>(Ext(fig.n1) / fig.n2)
                                         : static_cast<double>(Ext(fig.n2) / fig.n1));
    fig.gw_ueberschritten = theta > fig.eps_gw_rad;

    if (fig.ein_W.Y < 0.0) {
        fig.L_in_n1 = false;
        fig.LichtvonDicht = fig.n2 > fig.n1;
    } else {
        fig.L_in_n1 = true;
        fig.LichtvonDicht = fig.n1 > fig.n2;
    }

    if (TotallyReflected(fig)) {
        // Total reflection: the outgoing angle is the incoming one, to the bit.
        fig.eps_aus_rad = eps_ein_rad;
        fig.eps_aus_deg = ToDegrees(fig.eps_aus_rad);
    } else {
        Refract(fig);
    }
}

void Berechne_aus_W(FigureState& fig, double eps_aus_rad)
{
    const double X = fig.ein_W.X, Y = fig.ein_W.Y;
    fig.inQ1 = X >= 0 && Y >= 0;
    fig.inQ2 = X < 0 && Y >= 0;
    fig.inQ3 = X < 0 && Y < 0;
    fig.inQ4 = X >= 0 && Y < 0;
    fig.nachQ1 = fig.nachQ2 = fig.nachQ3 = fig.nachQ4 = false;

    const bool reflected = TotallyReflected(fig);
    // Reflection mirrors about the normal; refraction crosses to the opposite quadrant.
    if (fig.inQ1)
        (reflected ? fig.nachQ2 : fig.nachQ3) = true;
    else if (fig.inQ2)
        (reflected ? fig.nachQ1 : fig.nachQ4) = true;
    else if (fig.inQ3)
        (reflected ? fig.nachQ4 : fig.nachQ1) = true;
    else if (fig.inQ4)
        (reflected ? fig.nachQ3 : fig.nachQ2) = true;

    const Ext alpha = eps_aus_rad;
    fig.aus_W.X = static_cast<double>(2 * SinExt(alpha));
    fig.aus_W.Y = static_cast<double>(2 * CosExt(alpha));
    if (fig.nachQ3 || fig.nachQ4)
        fig.aus_W.Y = -fig.aus_W.Y;
    if (fig.nachQ2 || fig.nachQ3)
        fig.aus_W.X = -fig.aus_W.X;
}

void Berechne_aus_B(FigureState& fig, const WPt& aus_W)
{
    W2N(fig, aus_W, fig.aus_N);
    N2B(fig, fig.aus_N, fig.aus_B);
}

void BerechneStrahlAusPixel(FigureState& fig)
{
    Berechne_ein_W(fig);
    Berechne_eps_ein_rad(fig, fig.ein_W);
    Berechne_eps_aus_rad(fig, fig.eps_ein_rad);
    Berechne_aus_W(fig, fig.eps_aus_rad);
    Berechne_aus_B(fig, fig.aus_W);
}

void BerechneStrahlAusWinkel(FigureState& fig, double eps_ein_rad)
{
    const Ext e = eps_ein_rad;
    fig.ein_W.X = static_cast<double>(-SinExt(e));
    fig.ein_W.Y = static_cast<double>(CosExt(e));
    Berechne_eps_ein_rad(fig, fig.ein_W);
    Berechne_eps_aus_rad(fig, eps_ein_rad);
    Berechne_aus_W(fig, fig.eps_aus_rad);
    Berechne_aus_B(fig, fig.aus_W);
    W2N(fig, fig.ein_W, fig.ein_N);
    N2B(fig, fig.ein_N, fig.ein_B);
}
