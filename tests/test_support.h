// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtTest>

#include <cmath>
#include <cstdint>
#include <cstring>

// Distance of two doubles in units in the last place (0 = identical bits).
inline std::int64_t UlpsApart(double a, double b)
{
    if (a == b)
        return 0;
    std::int64_t ia, ib;
    std::memcpy(&ia, &a, sizeof a);
    std::memcpy(&ib, &b, sizeof b);
    if (ia < 0)
        ia = INT64_MIN - ia;
    if (ib < 0)
        ib = INT64_MIN - ib;
    return ia > ib ? ia - ib : ib - ia;
}

// Compares to the digits a table prints: |actual - expected| <= tolerance.
#define COMPARE_NEAR(actual, expected, tolerance)                                                          \
    do {                                                                                                   \
        const double a_ = (actual), e_ = (expected);                                                       \
        QVERIFY2(std::fabs(a_ - e_) <= (tolerance),                                                         \
                 qPrintable(QStringLiteral("%1 is %2, expected %3").arg(#actual).arg(a_, 0, 'g', 17).arg(e_, 0, 'g', 17))); \
    } while (0)

// Exactly the same double, to the bit.
#define COMPARE_EXACT(actual, expected)                                                                    \
    do {                                                                                                   \
        const double a_ = (actual), e_ = (expected);                                                       \
        QVERIFY2(UlpsApart(a_, e_) == 0 && std::signbit(a_) == std::signbit(e_),                            \
                 qPrintable(QStringLiteral("%1 is %2, expected %3").arg(#actual).arg(a_, 0, 'g', 17).arg(e_, 0, 'g', 17))); \
    } while (0)

// Extended sine and cosine of an angle from 0 to 90 degrees, for reference
// values. glibc's are accurate to the last bit. mingw-w64's come from the
// x87 instructions, which are not near pi/2 (they reduce with a 66-bit pi),
// so there the angle is taken from pi/2 (in two parts, the first the
// extended value nearest it) and its series summed.
inline void ReferenceSinCos(long double x, long double& s, long double& c)
{
#if defined(_WIN32)
    constexpr long double kHalfPiHi = 0xc90fdaa22168c235p-63L;
    constexpr long double kHalfPiLo = -2.50827880633416601178e-20L;  // pi/2 - kHalfPiHi
    const bool fromHalfPi = x > kHalfPiHi / 2;
    const long double r = fromHalfPi ? (kHalfPiHi - x) + kHalfPiLo : x;
    long double sinR = 0, cosR = 0, term = 1;
    for (int n = 0; n < 30; ++n) {
        (n % 2 ? sinR : cosR) += (n / 2 % 2 ? -term : term);
        term *= r / (n + 1);
    }
    s = fromHalfPi ? cosR : sinR;
    c = fromHalfPi ? sinR : cosR;
#else
    s = std::sin(x);
    c = std::cos(x);
#endif
}
