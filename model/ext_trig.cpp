// SPDX-License-Identifier: GPL-3.0-or-later
#include "ext_trig.h"

#include <cmath>

#if defined(_WIN32) && !defined(LB_EXT_EMULATED)

namespace {

// pi/2 in three parts: 33 bits, 31 bits and 64 bits, so that k times
// either of the first two is exact for the quadrants met here.
constexpr Ext kHalfPi1 = ExtConstant(0x1.921fb544p+0L);
constexpr Ext kHalfPi2 = ExtConstant(0x42d18469p-64L);
constexpr Ext kHalfPi3 = ExtConstant(0x898cc51701b839a2p-128L);
constexpr Ext kTwoOverPi = ExtConstant(0xa.2f9836e4e44152ap-4L);  // 2/pi
// Beyond this the parts' products would round, and no angle of the
// figure comes near it.
constexpr Ext kReduceUpTo = ExtConstant(0x1p24L);

struct Reduced {
    Ext r;
    int quadrant;
};

Reduced Reduce(Ext x)
{
    const Ext k = std::nearbyint(x * kTwoOverPi);
    const Ext r = ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
    return {r, static_cast<int>(static_cast<long long>(k) & 3)};
}

// sin(r + quadrant * pi/2).
Ext SinInQuadrant(Ext r, int quadrant)
{
    switch (quadrant & 3) {
    case 0: return std::sin(r);
    case 1: return std::cos(r);
    case 2: return -std::sin(r);
    default: return -std::cos(r);
    }
}

}  // namespace

Ext SinExt(Ext x)
{
    if (!(std::fabs(x) <= kReduceUpTo))
        return std::sin(x);
    const Reduced a = Reduce(x);
    return SinInQuadrant(a.r, a.quadrant);
}

// cos(x) = sin(x + pi/2)
Ext CosExt(Ext x)
{
    if (!(std::fabs(x) <= kReduceUpTo))
        return std::cos(x);
    const Reduced a = Reduce(x);
    return SinInQuadrant(a.r, a.quadrant + 1);
}

#elif defined(LB_EXT_EMULATED)

Ext SinExt(Ext x) { return ext_detail::WideSin(x); }
Ext CosExt(Ext x) { return ext_detail::WideCos(x); }

#else

Ext SinExt(Ext x) { return std::sin(x); }
Ext CosExt(Ext x) { return std::cos(x); }

#endif
