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
