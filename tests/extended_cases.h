// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The cases of test_extended, made the same way on every target: operand
// pairs for the four operations and the square root, values to convert,
// decimal texts on and beside midpoints. gen_extended_table computes them
// on x86 with the hardware's 80-bit type and writes the results' bits
// (extended_table.txt: each named case, and digests of the sweeps in
// blocks); test_extended_table wants the same bits from Ext wherever it
// runs, in the browser too, where no x87 can be asked.
//
// Every value here is an 80-bit one, held in long double: x87's type on
// x86, a quad (which holds each of them exactly) elsewhere. The limits
// are the 80-bit format's, whatever long double is.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <quadmath.h>
#endif

namespace extended_cases {

using LD = long double;

constexpr LD kMax = 0xf.fffffffffffffffp+16380L;
constexpr LD kMin = 0x1p-16382L;
constexpr LD kTrueMin = 0x1p-16445L;

// A quad, for the midpoints of two 80-bit values.
#if defined(__x86_64__) || defined(__i386__)
using Quad = __float128;
inline std::string QuadText(int digits, Quad q)
{
    std::string s(static_cast<std::size_t>(digits) + 60, '\0');
    s.resize(static_cast<std::size_t>(quadmath_snprintf(&s[0], s.size(), "%.*Qe", digits, q)));
    return s;
}
#else
using Quad = long double;
inline std::string QuadText(int digits, Quad q)
{
    std::string s(static_cast<std::size_t>(digits) + 60, '\0');
    s.resize(static_cast<std::size_t>(std::snprintf(&s[0], s.size(), "%.*Le", digits, q)));
    return s;
}
#endif

enum class Op { Add, Sub, Mul, Div, Sqrt };

inline const char* Name(Op op)
{
    const char* names[] = {"+", "-", "*", "/", "sqrt"};
    return names[static_cast<int>(op)];
}

// The operation in long double: on x86 the hardware's 80-bit result, the
// reference of test_extended and the table.
inline LD Hardware(Op op, LD a, LD b)
{
    switch (op) {
    case Op::Add: return a + b;
    case Op::Sub: return a - b;
    case Op::Mul: return a * b;
    case Op::Div: return a / b;
    default: return std::sqrt(a);
    }
}

// An 80-bit value as text that reads back the same on every target:
// sign, exponent and the 64-bit significand, or zero, infinity, nan.
inline std::string Token(LD v)
{
    if (v != v)
        return "nan";
    const char* sign = std::signbit(v) ? "-" : "";
    if (v == 0)
        return std::string(sign) + "0";
    if (std::isinf(v))
        return std::string(sign) + "inf";
    const int e = std::ilogb(v);
    const auto m = static_cast<unsigned long long>(std::ldexp(std::fabs(v), 63 - e));
    char text[48];
    std::snprintf(text, sizeof text, "%s%016llxp%d", sign, m, e);
    return text;
}

inline LD FromToken(const std::string& t)
{
    const bool negative = !t.empty() && t[0] == '-';
    const std::string u = t.substr(negative ? 1 : 0);
    LD v;
    if (u == "nan")
        return NAN;
    if (u == "0")
        v = 0;
    else if (u == "inf")
        v = INFINITY;
    else
        v = std::ldexp(static_cast<LD>(std::stoull(u.substr(0, 16), nullptr, 16)), std::stoi(u.substr(17)) - 63);
    return negative ? -v : v;
}

// FNV-1a over the results of a block of cases.
struct Digest {
    std::uint64_t h = 0xcbf29ce484222325u;
    void Add(const std::string& s)
    {
        for (unsigned char c : s + ";")
            h = (h ^ c) * 0x100000001b3u;
    }
    std::string Text() const
    {
        char text[20];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
        return text;
    }
};

// splitmix64: the same sequence everywhere.
struct Random {
    std::uint64_t state;
    std::uint64_t Next()
    {
        std::uint64_t z = (state += 0x9e3779b97f4a7c15u);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
        return z ^ (z >> 31);
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
};

// A significand in [2^63, 2^64): random bits, or few bits set or cleared
// near the ends, whose products, quotients and roots land near midpoints.
inline std::uint64_t Significand(Random& r)
{
    // One draw per statement: the order in which a compiler evaluates the
    // operands of | or - is its own.
    const std::uint64_t top = std::uint64_t(1) << 63;
    switch (r.Below(4)) {
    case 0: return r.Next() | top;
    case 1: {
        const std::uint64_t first = std::uint64_t(1) << r.Below(63);
        const std::uint64_t second = std::uint64_t(1) << r.Below(63);
        return top | first | second | static_cast<std::uint64_t>(r.Below(2));
    }
    case 2: {
        const std::uint64_t bit = std::uint64_t(1) << r.Below(63);
        return ~std::uint64_t(0) - bit - static_cast<std::uint64_t>(r.Below(3));
    }
    default: return top + static_cast<std::uint64_t>(r.Below(1 << 20)) * 2 + 1;
    }
}

// An exponent near 1, anywhere, at the top or at the bottom of the range
// (where results become subnormal).
inline int Exponent(Random& r)
{
    switch (r.Below(4)) {
    case 0: return r.Below(9) - 4;
    case 1: return r.Below(32000) - 16000;
    case 2: return 16383 - r.Below(70);
    default: return -16382 - r.Below(70) + 8;
    }
}

inline LD Special(Random& r)
{
    const LD values[] = {0.0L, kMax, kMin, kTrueMin, INFINITY, NAN, 1.0L, 0x1p-16400L};
    const LD v = values[r.Below(8)];
    return r.Below(2) ? -v : v;
}

// The significand's bits below the 80-bit format's smallest quantum,
// 2^-16445, are cleared first, so that ldexp is exact on every target
// (how a library rounds there is none of these cases' business).
inline LD Value(Random& r, int exponent)
{
    if (r.Below(40) == 0)
        return Special(r);
    std::uint64_t significand = Significand(r);
    const int below = -16445 - (exponent - 63);
    if (below >= 64)
        significand = 0;
    else if (below > 0)
        significand &= ~((std::uint64_t(1) << below) - 1);
    const LD v = std::ldexp(static_cast<LD>(significand), exponent - 63);
    return r.Below(2) ? -v : v;
}

// An operand pair: the second near the first's size, or far below it (a
// sum then keeps only part of it), or anywhere.
inline void Operands(Random& r, LD& a, LD& b)
{
    const int e = Exponent(r);
    a = Value(r, e);
    switch (r.Below(3)) {
    case 0: b = Value(r, e + r.Below(5) - 2); break;
    case 1: b = Value(r, e - 60 - r.Below(10)); break;
    default: b = Value(r, Exponent(r));
    }
}

constexpr int kSweepPairs = 1000000;
constexpr int kSweepBlock = 10000;
inline std::uint64_t SweepSeed(Op op) { return 0x5eed0000u + static_cast<std::uint64_t>(op); }

// The named operations of test_extended.
struct Operation {
    const char* name;
    Op op;
    LD a, b;
};

inline std::vector<Operation> Operations()
{
    const LD ulp4 = 0x1p-62L;  // one unit below 4
    const Op add = Op::Add, sub = Op::Sub, mul = Op::Mul, div = Op::Div, root = Op::Sqrt;
    return {
        {"1 / (4 - ulp), the quad lands on a midpoint", div, 1.0L, 4 - ulp4},
        {"2 / (4 - ulp)", div, 2.0L, 4 - ulp4},
        {"(1 + 2^-63) / (1 - 2^-64)", div, 1 + 0x1p-63L, 1 - 0x1p-64L},
        {"sum: half a unit and a little more", add, 1.0L, 0x1p-64L + 0x1p-124L},
        {"sum: half a unit less a little", add, 1 + 0x1p-63L, 0x1p-64L - 0x1p-127L},
        {"difference: half a unit below, a tie", sub, 1.0L, 0x1p-65L},
        {"sum: a tie rounds to even", add, 1 + 0x1p-63L, 0x1p-64L},
        {"product below a midpoint: 3 * (2^62 + 2) / 3", mul, 0x3p0L, LD(((std::uint64_t(1) << 62) + 2) / 3) * 0x1p-62L},
        {"product: an exact tie", mul, 1 + 0x1p-32L, 1 + 0x1p-32L},
        {"root of 1 + 3 * 2^-63, just below a midpoint", root, 1 + 0x3p-63L, 0.0L},
        {"root near the top", root, kMax, 0.0L},
        {"root of the smallest subnormal", root, kTrueMin, 0.0L},
        {"root of -0", root, -0.0L, 0.0L},
        {"root of -1", root, -1.0L, 0.0L},
        {"subnormal product, a tie at 2^-16446", mul, 0x1p-16000L, 0x1p-446L},
        {"subnormal product, just above a tie", mul, 0x1p-16000L, 0x1.0000000000000002p-446L},
        {"subnormal quotient near a midpoint", div, 0x1p-16400L, 4 - ulp4},
        {"subnormal quotient: 3 units / 2", div, 3 * kTrueMin, 2.0L},
        {"rounds up to the smallest normal", mul, kMin, 1 - 0x1p-64L},
        {"overflow", mul, kMax, 1 + 0x1p-63L},
        {"largest value plus half a unit: a tie to infinity", add, kMax, 0x1p16319L},
        {"largest value plus less than half a unit", add, kMax, 0x1.fffffffffffffffep16318L},
        {"-0 + -0", add, -0.0L, -0.0L},
        {"-0 + 0", add, -0.0L, 0.0L},
        {"x - x is +0", sub, 1.5L, 1.5L},
        {"-0 * 5", mul, -0.0L, 5.0L},
        {"1 / -0", div, 1.0L, -0.0L},
        {"0 / 0", div, 0.0L, 0.0L},
        {"inf - inf", sub, LD(INFINITY), LD(INFINITY)},
        {"inf * 0", mul, LD(INFINITY), 0.0L},
        {"NaN carried", add, LD(NAN), 1.0L},
    };
}

// Values whose conversions to double, float and integers are checked.
inline std::vector<LD> Conversions()
{
    return {1 + 0x1p-53L, 1 + 0x1p-53L + 0x1p-63L, 0x1p1100L, 0x1.8p-1075L, 0x1.00000000000008p-1060L,
            1 + 0x1p-24L, -0.0L, -0x1p63L, -7.99L};
}

inline std::vector<std::string> NamedTexts()
{
    return {"0.1", "2.4", "90.000001", "  -1.25E-3", "000000000000000000000000000000000012.5e-1", "1e5000",
            "1.18973149535723176515e4932", "1e-5000", "3.6451995318824746025e-4951",
            "1.8225997659412373012e-4951", "-0.0", "0." + std::string(3000, '3')};
}

// The 80-bit value after v, toward +infinity (v finite, not the largest).
inline Quad NextUp(LD v)
{
    const int e = v == 0 ? -16382 : std::ilogb(v);
    int quantum = (e < -16382 ? -16382 : e) - 63;
    // Just below a power of two in magnitude the step down is half as big.
    if (v < 0 && std::ldexp(std::fabs(v), -e) == 1 && e > -16382)
        --quantum;
    return static_cast<Quad>(v) + static_cast<Quad>(std::ldexp(static_cast<LD>(1), quantum));
}

// The exact decimal expansion of the midpoint above v (every digit), as C
// writes it. The midpoint is an integer times 2^q, q one below v's quantum.
inline std::string MidpointText(LD v)
{
    const Quad a = v, b = NextUp(v);
    const Quad midpoint = a + (b - a) / 2;
    const int e = v == 0 ? -16382 : std::ilogb(v);
    const int q = (e < -16382 ? -16382 : e) - 64;
    const std::string s = QuadText(30 + (q < 0 ? -q : q), midpoint);
    const std::size_t x = s.find('e');
    const std::size_t last = s.find_last_not_of('0', x - 1);
    return s.substr(0, last + 1) + s.substr(x);
}

constexpr int kMidpointValues = 3000;
constexpr int kMidpointBlock = 100;

// The texts made from the i-th value: on its midpoint, a hair above, cut
// short, a hair below. The quad reads the second and fourth as the
// midpoint itself.
inline std::vector<std::string> MidpointTexts(Random& r, int i)
{
    LD v;
    do
        v = Value(r, i % 3 == 0 ? r.Below(200) - 100 : Exponent(r));
    while (!std::isfinite(v) || v == kMax || v == 0);
    const std::string exact = MidpointText(v);
    const std::size_t e = exact.find('e');
    const std::string mantissa = exact.substr(0, e), exponent = exact.substr(e);
    std::vector<std::string> texts{exact, mantissa + "000000000000000000000000000000000000000001" + exponent};
    if (mantissa.size() > 45)
        texts.push_back(mantissa.substr(0, 45) + exponent);
    texts.push_back(mantissa.substr(0, mantissa.size() - 1) + "4999999999999999999999999999999999999999" + exponent);
    return texts;
}

constexpr int kDecimalTexts = 100000;
constexpr int kDecimalBlock = 10000;

// 15 to 26 significant digits of a random value, as C writes it.
inline std::string DecimalText(Random& r)
{
    const LD v = Value(r, Exponent(r));
    char text[80];
    std::snprintf(text, sizeof text, "%.*Le", 15 + r.Below(12), v);
    return text;
}

}  // namespace extended_cases
