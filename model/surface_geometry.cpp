// SPDX-License-Identifier: GPL-3.0-or-later
#include "surface_geometry.h"

#include "errors.h"
#include "ext_trig.h"
#include "figure_state.h"
#include "frames.h"

#include <cmath>

namespace {

// The boundary line reaches this far beyond the centre, relative to the
// drawing area's half-height: 1.5 for flat tilts (cosine above the
// threshold, tilts 0 to 33), 1.0 for steep ones; the small term keeps
// tilt 0 from dividing by zero. Either way the visible line runs from edge
// to edge.
constexpr Ext kFlachSchwelle = ExtConstant(0xd.4fdf3b645a1cac1p-4L);  // 0.832
constexpr Ext kReichweiteFlach = 1.5;
constexpr Ext kReichweiteSteil = 1.0;
constexpr Ext kSinusVersatz = ExtConstant(0xd.1b71758e219652cp-17L);  // 0.0001

}  // namespace

void BerechneLot(FigureState& fig, std::int32_t ZdS, std::int32_t ZdWE, std::int32_t phi_grad, LotGeometry& g)
{
    g.dashes = ZdS;
    // ZdS dashes with ZdS - 1 half-length gaps fill ZdWE exactly.
    const double WEpS = static_cast<double>(Ext(ZdWE) / (ZdS + (ZdS - 1) / Ext(2)));
    fig.phi_rad = TiltToRad(phi_grad);
    const Ext phi = fig.phi_rad;
    fig.PW.X = static_cast<double>(CosExt(phi));
    fig.PW.Y = static_cast<double>(SinExt(phi));
    fig.P1W.X = -fig.PW.Y;
    fig.P1W.Y = fig.PW.X;
    const double dx = static_cast<double>(SinExt(phi) * WEpS);
    const double dy = static_cast<double>(CosExt(phi) * WEpS);

    // Each end is stepped from the one before, so rounding accumulates along the normal.
    auto step = [](const WPt& from, Ext sx, Ext sy) {
        return WPt{static_cast<double>(from.X + sx), static_cast<double>(from.Y - sy)};
    };

    g.LW[0][0] = fig.P1W;
    W2B(fig, g.LW[0][0], g.LB[0][0]);
    for (int i = 1; i < ZdS; ++i) {
        if (i >= LotGeometry::kMaxDashes)
            throw RangeError();
        g.LW[i][0] = step(g.LW[i - 1][0], Ext(1.5) * dx, Ext(1.5) * dy);
        W2B(fig, g.LW[i][0], g.LB[i][0]);
    }
    g.LW[0][1] = step(g.LW[0][0], dx, dy);
    W2B(fig, g.LW[0][1], g.LB[0][1]);
    for (int i = 1; i < ZdS; ++i) {
        g.LW[i][1] = step(g.LW[i - 1][1], Ext(1.5) * dx, Ext(1.5) * dy);
        W2B(fig, g.LW[i][1], g.LB[i][1]);
    }
    for (int i = 0; i + 1 < ZdS; ++i) {
        g.LPktW[i] = step(g.LW[i][1], Ext(0.25) * dx, Ext(0.25) * dy);
        W2B(fig, g.LPktW[i], g.LPktB[i]);
    }
}

void BerechneStartLinie(FigureState& fig)
{
    FigureState& f = fig;
    f.Phi_alt = 0;
    f.RB = TPoint{f.maxXB, f.maxYB / 2};
    f.SB = TPoint{0, f.maxYB / 2};
    f.RB_alt = f.RB;
    f.SB_alt = f.SB;
}

void BerechneFlaechenEnden(FigureState& fig, std::uint16_t phi_grad)
{
    FigureState& f = fig;
    f.phi_rad = TiltToRad(phi_grad);
    const Ext phi = f.phi_rad;
    f.PWNull.X = static_cast<double>(CosExt(phi));
    f.PWNull.Y = static_cast<double>(SinExt(phi));
    const Ext k = f.PWNull.X > kFlachSchwelle ? kReichweiteFlach : kReichweiteSteil;
    f.Streckfaktor = k / (f.PWNull.Y + kSinusVersatz);
    f.RW.X = static_cast<double>(f.Streckfaktor * f.PWNull.X);
    f.RW.Y = static_cast<double>(f.Streckfaktor * f.PWNull.Y);
    f.SW.X = -f.RW.X;
    f.SW.Y = -f.RW.Y;
    f.RB.X = PixelX(fig, f.RW.X, f.maxXW);
    f.RB.Y = PixelY(fig, f.RW.Y, f.maxYW);
    f.SB.X = PixelX(fig, f.SW.X, f.maxXW);
    f.SB.Y = PixelY(fig, f.SW.Y, f.maxYW);
}
