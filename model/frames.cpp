#include "frames.h"

#include "errors.h"
#include "figure_state.h"

#include <cmath>

using LD = long double;

std::int32_t RoundToPixel(LD value)
{
    // nearbyintl rounds in the current mode, which is to-nearest-even.
    const LD r = std::nearbyintl(value);
    // Written so that a not-a-number fails both comparisons.
    if (!(r >= -2147483648.0L && r <= 2147483647.0L))
        throw RangeError();
    return static_cast<std::int32_t>(r);
}

double TiltToRad(int degrees)
{
    const float asSingle = static_cast<float>(degrees);
    const float product = static_cast<float>(static_cast<LD>(asSingle) * (PI_EXT / 180.0L));
    return static_cast<double>(product);
}

void B2N(const TPoint& ein_B, WPt& ein_N)
{
    const TPoint B = ein_B;
    const LD maxXN = fig.maxXN, maxYN = fig.maxYN;
    const LD maxXB = fig.maxXB, maxYB = fig.maxYB;
    ein_N.X = static_cast<double>(((2.0L * maxXN) * B.X) / maxXB - maxXN);
    ein_N.Y = static_cast<double>(((-2.0L * maxYN) * B.Y) / maxYB + maxYN);
}

void N2W(const WPt& ein_N, WPt& ein_W)
{
    const WPt N = ein_N;
    const LD c = std::cos(static_cast<LD>(fig.phi_rad));
    const LD s = std::sin(static_cast<LD>(fig.phi_rad));
    ein_W.X = static_cast<double>(c * N.X + s * N.Y);
    ein_W.Y = static_cast<double>(s * (-static_cast<LD>(N.X)) + c * N.Y);
}

void W2N(const WPt& ein_W, WPt& ein_N)
{
    const WPt W = ein_W;
    const LD c = std::cos(static_cast<LD>(fig.phi_rad));
    const LD s = std::sin(static_cast<LD>(fig.phi_rad));
    ein_N.X = static_cast<double>(c * W.X - s * W.Y);
    ein_N.Y = static_cast<double>(s * W.X + c * W.Y);
}

void N2B(const WPt& ein_N, TPoint& ein_B)
{
    const WPt N = ein_N;
    const LD maxXN = fig.maxXN, maxYN = fig.maxYN;
    const LD maxXB = fig.maxXB, maxYB = fig.maxYB;
    ein_B.X = RoundToPixel(((N.X + maxXN) * maxXB) / (2.0L * maxXN));
    ein_B.Y = RoundToPixel(((N.Y - maxYN) * maxYB) / ((-maxYN) * 2.0L));
}

void W2B(const WPt& W, TPoint& B)
{
    const WPt P = W;
    const LD maxXB = fig.maxXB, maxYB = fig.maxYB;
    // Taken afresh from the pixel size rather than from maxXN.
    const LD a = maxXB / maxYB;
    B.X = RoundToPixel(((a + P.X) * maxXB) / (a * 2.0L));
    B.Y = RoundToPixel(((P.Y - 1.0L) * maxYB) / (-2.0L));
}

void DeriveExtents(std::int32_t widthPx, std::int32_t heightPx)
{
    fig.maxXB = widthPx;
    fig.maxYB = heightPx;
    fig.maxXW = static_cast<double>(static_cast<LD>(widthPx) / heightPx);
    fig.maxXN = fig.maxXW;
    fig.x0 = widthPx / 2;
    fig.y0 = heightPx / 2;
}
