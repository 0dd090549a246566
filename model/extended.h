// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Ext: the number type of every intermediate, 80-bit extended precision
// (64-bit significand, round to nearest, ties to even, the 15-bit exponent
// with its subnormals). On x86 it is long double itself. Where long double
// is something else (WebAssembly's is a 128-bit quad) Ext is a class over a
// quad that rounds every result to 64 bits as x87 does, to the bit;
// LB_EMULATED_EXTENDED builds that class on x86 too, so that the hardware
// can check it.
//
// Constants are constexpr and written at their 64-bit values in hex
// (ExtConstant): a decimal literal would be rounded twice where long double
// is a quad, and a constant needing dynamic initialisation could be read
// before it is set.

#include <cmath>

#if (defined(__x86_64__) || defined(__i386__)) && !defined(LB_EMULATED_EXTENDED)

using Ext = long double;

constexpr Ext ExtConstant(long double v) { return v; }
inline Ext SqrtExt(Ext x) { return std::sqrt(x); }
// In ext_trig.cpp, with the sine and cosine.
Ext Atan2Ext(Ext y, Ext x);
inline Ext FabsExt(Ext x) { return std::fabs(x); }
// Nearest integer, halves to even (the current mode, never changed).
inline Ext RintExt(Ext x) { return std::rint(x); }
inline bool IsInfExt(Ext x) { return std::isinf(x); }

#else

#define LB_EXT_EMULATED 1

namespace ext_detail {
#if defined(__SIZEOF_FLOAT128__) && (defined(__x86_64__) || defined(__i386__))
using Wide = __float128;  // GCC's quad, with libquadmath's functions
#else
using Wide = long double;  // a quad: checked where the operations are defined
#endif

// Whether v has at most 64 significant bits at or above the 80-bit
// format's smallest quantum, 2^-16445: then Ext holds it unrounded.
constexpr bool FitsExt(Wide v)
{
    if (!(v == v) || v - v != 0)  // not-a-number, infinities
        return true;
    if (v < 0)
        v = -v;
    constexpr Wide two63 = 9223372036854775808.0;
    int quantum = 0;
    while (v >= 2 * two63) {
        v /= 2;
        ++quantum;
    }
    while (v != 0 && v < two63 && quantum > -16445) {
        v *= 2;
        --quantum;
    }
    return v == static_cast<Wide>(static_cast<unsigned long long>(v));
}
}  // namespace ext_detail

class Ext {
public:
    using Wide = ext_detail::Wide;

    constexpr Ext() = default;
    // Exact: these all fit a 64-bit significand.
    constexpr Ext(double v) : m_v(v) {}
    constexpr Ext(float v) : m_v(v) {}
    constexpr Ext(int v) : m_v(v) {}
    constexpr Ext(unsigned v) : m_v(v) {}
    constexpr Ext(long v) : m_v(v) {}
    constexpr Ext(unsigned long v) : m_v(v) {}
    constexpr Ext(long long v) : m_v(v) {}
    constexpr Ext(unsigned long long v) : m_v(v) {}
    // Rounded to 64 bits once (where long double is a quad it may need it).
    explicit Ext(long double v);

    // A quad rounded to the 64-bit format once.
    static Ext FromWide(Wide w);
    constexpr Wide wide() const { return m_v; }

    explicit constexpr operator double() const { return static_cast<double>(m_v); }
    explicit constexpr operator float() const { return static_cast<float>(m_v); }
    explicit constexpr operator long double() const { return static_cast<long double>(m_v); }
    explicit constexpr operator int() const { return static_cast<int>(m_v); }
    explicit constexpr operator long long() const { return static_cast<long long>(m_v); }

    constexpr Ext operator-() const { return Ext(-m_v, Exact{}); }
    constexpr Ext operator+() const { return *this; }

    friend Ext operator+(Ext a, Ext b);
    friend Ext operator-(Ext a, Ext b);
    friend Ext operator*(Ext a, Ext b);
    friend Ext operator/(Ext a, Ext b);
    Ext& operator+=(Ext b) { return *this = *this + b; }
    Ext& operator-=(Ext b) { return *this = *this - b; }
    Ext& operator*=(Ext b) { return *this = *this * b; }
    Ext& operator/=(Ext b) { return *this = *this / b; }

    friend constexpr bool operator==(Ext a, Ext b) { return a.m_v == b.m_v; }
    friend constexpr bool operator!=(Ext a, Ext b) { return a.m_v != b.m_v; }
    friend constexpr bool operator<(Ext a, Ext b) { return a.m_v < b.m_v; }
    friend constexpr bool operator<=(Ext a, Ext b) { return a.m_v <= b.m_v; }
    friend constexpr bool operator>(Ext a, Ext b) { return a.m_v > b.m_v; }
    friend constexpr bool operator>=(Ext a, Ext b) { return a.m_v >= b.m_v; }

    friend constexpr Ext ExtConstant(long double v);

private:
    struct Exact {};
    constexpr Ext(Wide v, Exact) : m_v(v) {}

    Wide m_v = 0;
};

// A constant as written; one that does not fit the format fails to compile.
constexpr Ext ExtConstant(long double v)
{
    return ext_detail::FitsExt(static_cast<Ext::Wide>(v)) ? Ext(static_cast<Ext::Wide>(v), Ext::Exact{})
                                                          : throw "not an 80-bit value: write it in hex";
}

Ext FabsExt(Ext x);
Ext SqrtExt(Ext x);
Ext Atan2Ext(Ext y, Ext x);
// Nearest integer, halves to even.
Ext RintExt(Ext x);
constexpr bool IsInfExt(Ext x) { return x == x && !(x.wide() - x.wide() == 0); }

namespace ext_detail {
// The quad's sine and cosine, rounded once.
Ext WideSin(Ext x);
Ext WideCos(Ext x);
// Text as strtold reads it in the C locale, rounded once to 64 bits from
// its exact value; errno set as strtold sets it.
Ext ParseC(const char* text);
}  // namespace ext_detail

#endif
