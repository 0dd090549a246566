// SPDX-License-Identifier: GPL-3.0-or-later
#include "frames.h"

#include "errors.h"
#include "ext_trig.h"
#include "figure_state.h"

#include <cmath>
#include <cstring>

std::int32_t RoundToPixel(Ext value)
{
    // Rounds in the current mode, which is to-nearest-even (rintl, unlike
    // nearbyintl, does not save and restore the floating-point environment).
    const Ext r = RintExt(value);
    // Written so that a not-a-number fails both comparisons.
    if (!(r >= INT32_MIN && r <= INT32_MAX))
        throw RangeError();
    return static_cast<std::int32_t>(r);
}

double TiltToRad(int degrees)
{
    const float asSingle = static_cast<float>(degrees);
    const float product = static_cast<float>(Ext(asSingle) * (PI_EXT / 180));
    return static_cast<double>(product);
}

void CosSinPhi(const FigureState& fig, Ext& c, Ext& s)
{
    FigureState::TiltTrig& t = fig.tiltTrig;
    // Compared bit for bit: -0.0 and 0.0 differ in sign only, with equal results anyway.
    if (std::memcmp(&t.of, &fig.phi_rad, sizeof t.of) != 0) {
        t.of = fig.phi_rad;
        t.cos = CosExt(t.of);
        t.sin = SinExt(t.of);
    }
    c = t.cos;
    s = t.sin;
}

void B2N(const FigureState& fig, const TPoint& ein_B, WPt& ein_N)
{
    const TPoint B = ein_B;
    const Ext maxXN = fig.maxXN, maxYN = fig.maxYN;
    const Ext maxXB = fig.maxXB, maxYB = fig.maxYB;
    ein_N.X = static_cast<double>(((2 * maxXN) * B.X) / maxXB - maxXN);
    ein_N.Y = static_cast<double>(((-2 * maxYN) * B.Y) / maxYB + maxYN);
}

void N2W(const FigureState& fig, const WPt& ein_N, WPt& ein_W)
{
    const WPt N = ein_N;
    Ext c, s;
    CosSinPhi(fig, c, s);
    ein_W.X = static_cast<double>(c * N.X + s * N.Y);
    ein_W.Y = static_cast<double>(s * (-Ext(N.X)) + c * N.Y);
}

void W2N(const FigureState& fig, const WPt& ein_W, WPt& ein_N)
{
    const WPt W = ein_W;
    Ext c, s;
    CosSinPhi(fig, c, s);
    ein_N.X = static_cast<double>(c * W.X - s * W.Y);
    ein_N.Y = static_cast<double>(s * W.X + c * W.Y);
}

std::int32_t PixelX(const FigureState& fig, Ext x, Ext halfWidth) { return RoundToPixel(((x + halfWidth) * fig.maxXB) / (2 * halfWidth)); }

std::int32_t PixelY(const FigureState& fig, Ext y, Ext halfHeight) { return RoundToPixel(((y - halfHeight) * fig.maxYB) / (-2 * halfHeight)); }

std::int32_t PixelXFromPixelAspect(const FigureState& fig, Ext x)
{
    const Ext maxXB = fig.maxXB, maxYB = fig.maxYB;
    const Ext a = maxXB / maxYB;
    // Written from the middle, which is then exact: (a + 0) * maxXB / (2 a)
    // can land a hair beyond maxXB / 2 and round the normal of tilt 0 a
    // column past the middle of an odd width (1545 x 994: 773, not 772).
    return RoundToPixel(maxXB / 2 + (x * maxXB) / (a * 2));
}

void N2B(const FigureState& fig, const WPt& ein_N, TPoint& ein_B)
{
    const WPt N = ein_N;
    ein_B.X = PixelX(fig, N.X, fig.maxXN);
    ein_B.Y = PixelY(fig, N.Y, fig.maxYN);
}

void W2B(const FigureState& fig, const WPt& W, TPoint& B)
{
    const WPt P = W;
    B.X = PixelXFromPixelAspect(fig, P.X);
    B.Y = PixelY(fig, P.Y, 1);
}

void DeriveExtents(FigureState& fig, std::int32_t widthPx, std::int32_t heightPx)
{
    fig.maxXB = widthPx;
    fig.maxYB = heightPx;
    fig.maxXW = static_cast<double>(Ext(widthPx) / heightPx);
    fig.maxXN = fig.maxXW;
    fig.x0 = widthPx / 2;
    fig.y0 = heightPx / 2;
}
