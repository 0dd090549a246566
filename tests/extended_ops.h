// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The operations of extended_cases.h on Ext, and where the quad's own
// result would be rounded twice: for test_extended and test_extended_table.

#include "extended.h"
#include "extended_cases.h"

#include <cstring>

namespace extended_cases {

inline LD Emulated(Op op, LD a, LD b)
{
    const Ext x(a), y(b);
    switch (op) {
    case Op::Add: return static_cast<LD>(x + y);
    case Op::Sub: return static_cast<LD>(x - y);
    case Op::Mul: return static_cast<LD>(x * y);
    case Op::Div: return static_cast<LD>(x / y);
    default: return static_cast<LD>(SqrtExt(x));
    }
}

// Whether the quad result lies exactly on a midpoint of two 64-bit values:
// where rounding it once more would round twice.
inline bool QuadOnMidpoint(Op op, LD a, LD b)
{
    const Quad x = a, y = b;
    Quad q;
    switch (op) {
    case Op::Add: q = x + y; break;
    case Op::Sub: q = x - y; break;
    case Op::Mul: q = x * y; break;
    case Op::Div: q = x / y; break;
#if defined(__x86_64__) || defined(__i386__)
    default: q = sqrtq(x);
#else
    default: q = std::sqrt(x);
#endif
    }
    unsigned __int128 bits;
    std::memcpy(&bits, &q, sizeof bits);
    const unsigned __int128 low = bits & ((static_cast<unsigned __int128>(1) << 49) - 1);
    return q == q && low == static_cast<unsigned __int128>(1) << 48;
}

}  // namespace extended_cases
