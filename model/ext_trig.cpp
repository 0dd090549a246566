// SPDX-License-Identifier: GPL-3.0-or-later
#include "ext_trig.h"

#include <cmath>

#if defined(_WIN32)

namespace {

// pi/2 in three parts: 33 bits, 31 bits and 64 bits, so that k times
// either of the first two is exact for the quadrants met here.
constexpr long double kHalfPi1 = 0x1.921fb544p+0L;
constexpr long double kHalfPi2 = 0x42d18469p-64L;
constexpr long double kHalfPi3 = 0x898cc51701b839a2p-128L;
constexpr long double kTwoOverPi = 0.636619772367581343075535053490057448L;
// Beyond this the parts' products would round, and no angle of the
// figure comes near it.
constexpr long double kReduceUpTo = 0x1p24L;

struct Reduced {
    long double r;
    int quadrant;
};

Reduced Reduce(long double x)
{
    const long double k = std::nearbyint(x * kTwoOverPi);
    const long double r = ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
    return {r, static_cast<int>(static_cast<long long>(k) & 3)};
}

// sin(r + quadrant * pi/2).
long double SinInQuadrant(long double r, int quadrant)
{
    switch (quadrant & 3) {
    case 0: return std::sin(r);
    case 1: return std::cos(r);
    case 2: return -std::sin(r);
    default: return -std::cos(r);
    }
}

}  // namespace

long double SinExt(long double x)
{
    if (!(std::fabs(x) <= kReduceUpTo))
        return std::sin(x);
    const Reduced a = Reduce(x);
    return SinInQuadrant(a.r, a.quadrant);
}

// cos(x) = sin(x + pi/2)
long double CosExt(long double x)
{
    if (!(std::fabs(x) <= kReduceUpTo))
        return std::cos(x);
    const Reduced a = Reduce(x);
    return SinInQuadrant(a.r, a.quadrant + 1);
}

#else

long double SinExt(long double x) { return std::sin(x); }
long double CosExt(long double x) { return std::cos(x); }

#endif
