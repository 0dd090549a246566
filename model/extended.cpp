// SPDX-License-Identifier: GPL-3.0-or-later
// The emulated extended type: each operation in the quad, then rounded to a
// 64-bit significand.
//
// Rounding the quad result again would be wrong in rare cases: a quad has
// 113 bits, fewer than 2 * 64 + 2, so the quad result can land exactly on
// the midpoint of two 64-bit values while the exact result lies beside it
// (1 / (4 - 2^-62) is one). Wherever the quad result is within a few quad
// units of such a midpoint, the side of the exact result is decided
// exactly: from the error of the sum, or from a fused multiply-add of the
// midpoint (a*b - m, a - m*b, a - m*m), whose sign a correct rounding
// keeps. That also covers a quad operation that is only faithful.
#include "extended.h"

#ifdef LB_EXT_EMULATED

#include "decimal_text.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <clocale>
#include <cstdlib>
#include <locale.h>

#if defined(__SIZEOF_FLOAT128__) && (defined(__x86_64__) || defined(__i386__))
#include <quadmath.h>
#else
#include <cfloat>
static_assert(LDBL_MANT_DIG == 113 && LDBL_MAX_EXP == 16384, "long double must be an IEEE quad here");
#endif

namespace {

using Wide = ext_detail::Wide;
using Bits = unsigned __int128;

static_assert(sizeof(Wide) == sizeof(Bits), "an IEEE quad in 16 bytes");

#if defined(__SIZEOF_FLOAT128__) && (defined(__x86_64__) || defined(__i386__))
Wide Fma(Wide a, Wide b, Wide c) { return fmaq(a, b, c); }
Wide Sqrt(Wide x) { return sqrtq(x); }
Wide Sin(Wide x) { return sinq(x); }
Wide Cos(Wide x) { return cosq(x); }
Wide Atan2(Wide y, Wide x) { return atan2q(y, x); }
Wide Rint(Wide x) { return rintq(x); }
// libquadmath reads the decimal point of the thread's locale: C's, for a while.
Wide ParseWide(const char* text)
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const locale_t before = uselocale(c);
    const Wide w = strtoflt128(text, nullptr);
    uselocale(before);
    return w;
}
void PrintWide(std::vector<char>& buf, int digits, Wide w)
{
    quadmath_snprintf(buf.data(), buf.size(), "%.*Qe", digits, w);
}
#else
Wide Fma(Wide a, Wide b, Wide c) { return std::fma(a, b, c); }
Wide Sqrt(Wide x) { return std::sqrt(x); }
Wide Sin(Wide x) { return std::sin(x); }
Wide Cos(Wide x) { return std::cos(x); }
Wide Atan2(Wide y, Wide x) { return std::atan2(y, x); }
Wide Rint(Wide x) { return std::rint(x); }
Wide ParseWide(const char* text)
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return strtold_l(text, nullptr, c);
}
void PrintWide(std::vector<char>& buf, int digits, Wide w) { std::snprintf(buf.data(), buf.size(), "%.*Le", digits, w); }
#endif

// The quad's layout: sign, 15 exponent bits, 112 fraction bits. The 80-bit
// format has the same exponent range and keeps the top 64 bits of the
// significand, so its values are the quads whose lowest 49 fraction bits
// are zero; below 2^-16382 both are subnormal and that still holds, its
// quantum being 2^49 times the quad's. Rounding is thus integer rounding of
// the encoding at bit 49: a carry runs into the exponent as it should, the
// largest value rounds up into infinity.
constexpr int kDropped = 49;
constexpr Bits kOne = Bits(1) << kDropped;
constexpr Bits kLow = kOne - 1;
constexpr Bits kHalf = kOne >> 1;
constexpr Bits kSign = Bits(1) << 127;
constexpr Bits kInfinity = Bits(0x7fff) << 112;
// Quad units around a midpoint within which its side is decided exactly.
constexpr Bits kNearMidpoint = 16;

Bits ToBits(Wide w)
{
    Bits b;
    std::memcpy(&b, &w, sizeof b);
    return b;
}

Wide FromBits(Bits b)
{
    Wide w;
    std::memcpy(&w, &b, sizeof w);
    return w;
}

int Sign(Wide x) { return (x > 0) - (x < 0); }

// Rounds w, the quad result of an operation, to the 64-bit format.
// sideOf(m) gives the sign of (exact result - m) for a midpoint m near w.
template <class SideOf>
Wide Round(Wide w, SideOf sideOf)
{
    const Bits bits = ToBits(w);
    const Bits sign = bits & kSign;
    const Bits magnitude = bits & ~kSign;
    if (magnitude >= kInfinity)  // infinities and not-a-number
        return w;
    const Bits low = magnitude & kLow;
    const Bits below = magnitude - low;
    const Bits above = below + kOne;
    const bool odd = (below & kOne) != 0;
    Bits rounded;
    if (low + kNearMidpoint >= kHalf && low <= kHalf + kNearMidpoint) {
        const Wide midpoint = FromBits(sign | (below + kHalf));
        const int side = sideOf(midpoint) * (sign ? -1 : 1);  // > 0: beyond the midpoint in magnitude
        rounded = side > 0 || (side == 0 && odd) ? above : below;
    } else {
        rounded = low > kHalf ? above : below;
    }
    return FromBits(sign | rounded);
}

Wide RoundExact(Wide w)
{
    return Round(w, [w](Wide m) { return Sign(w - m); });
}

// Powers of two for the fused multiply-adds near the bottom of the range,
// where the residual itself would underflow and lose its sign.
constexpr Wide kTiny = 0x1p-15000L;
constexpr Wide kScale = 0x1p512L;
constexpr Wide kScaleSquared = 0x1p1024L;

Wide Sum(Wide a, Wide b)
{
    const Wide s = a + b;
    return Round(s, [a, b, s](Wide m) {
        // Fast2Sum: s + e is the exact sum; s - m is exact, the two being close.
        const bool aFirst = (a < 0 ? -a : a) >= (b < 0 ? -b : b);
        const Wide big = aFirst ? a : b, small = aFirst ? b : a;
        const Wide e = small - (s - big);
        return Sign((s - m) + e);
    });
}

Wide Product(Wide a, Wide b)
{
    return Round(a * b, [a, b](Wide m) {
        const bool tiny = (m < 0 ? -m : m) < kTiny;
        return Sign(Fma(tiny ? a * kScale : a, b, tiny ? -m * kScale : -m));
    });
}

Wide Quotient(Wide a, Wide b)
{
    return Round(a / b, [a, b](Wide m) {
        const bool tiny = (m < 0 ? -m : m) < kTiny || (a < 0 ? -a : a) < kTiny;
        const Wide s = tiny ? kScale : 1;
        // a/b - m has the sign of (a - m*b) / b.
        return Sign(Fma(-m * s, b, a * s)) * Sign(b);
    });
}

Wide Root(Wide a)
{
    return Round(Sqrt(a), [a](Wide m) {
        const bool tiny = a < kTiny;
        return Sign(Fma(-(tiny ? m * kScale : m), tiny ? m * kScale : m, tiny ? a * kScaleSquared : a));
    });
}

// The exact decimal value of a nonzero midpoint: significant digits and
// exponent E, the value being 0.digits * 10^E.
struct Decimal {
    std::string digits;
    long long exponent = 0;
};

void TrimZeros(std::string& digits)
{
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
}

Decimal ExactDecimal(Wide m)
{
    // m is a 65-bit integer M times 2^q, its lowest bit being the quad's bit
    // 48: M * 5^-q has at most 20 + 0.7 * -q digits, M * 2^q 20 + 0.31 * q.
    const int biased = static_cast<int>((ToBits(m) & ~kSign) >> 112);
    const int q = (biased ? biased : 1) - 16383 - 112 + 48;
    const int digits = 20 + (q < 0 ? -q * 7 / 10 + 1 : q * 31 / 100 + 1);
    std::vector<char> buf(static_cast<std::size_t>(digits) + 40);
    PrintWide(buf, digits, m < 0 ? -m : m);
    Decimal d;
    const char* c = buf.data();
    for (; *c && *c != 'e' && *c != 'E'; ++c)
        if (*c >= '0' && *c <= '9')
            d.digits += *c;
    d.exponent = std::atoll(*c ? c + 1 : c) + 1;
    TrimZeros(d.digits);
    return d;
}

// A plain decimal text as strtold reads it; false for anything else (hex,
// infinity, not-a-number), which is then rounded as the quad has it.
bool ReadDecimal(const char* text, Decimal& d)
{
    DecimalText t;
    if (!SplitDecimalText(text, t))
        return false;
    d.digits = t.digits;
    d.exponent = t.k + static_cast<long long>(t.digits.size());
    return true;
}

// Sign of (|text| - |m|), both decimal.
int CompareMagnitudes(const Decimal& text, const Decimal& m)
{
    if (text.digits.empty())
        return -1;
    if (text.exponent != m.exponent)
        return text.exponent < m.exponent ? -1 : 1;
    const int order = text.digits.compare(m.digits);
    return (order > 0) - (order < 0);
}

}  // namespace

Ext::Ext(long double v) : m_v(RoundExact(static_cast<Wide>(v))) {}

Ext Ext::FromWide(Wide w) { return Ext(RoundExact(w), Exact{}); }

Ext operator+(Ext a, Ext b) { return Ext(Sum(a.m_v, b.m_v), Ext::Exact{}); }
Ext operator-(Ext a, Ext b) { return Ext(Sum(a.m_v, -b.m_v), Ext::Exact{}); }
Ext operator*(Ext a, Ext b) { return Ext(Product(a.m_v, b.m_v), Ext::Exact{}); }
Ext operator/(Ext a, Ext b) { return Ext(Quotient(a.m_v, b.m_v), Ext::Exact{}); }

Ext FabsExt(Ext x) { return Ext::FromWide(FromBits(ToBits(x.wide()) & ~kSign)); }
Ext SqrtExt(Ext x) { return Ext::FromWide(Root(x.wide())); }
Ext Atan2Ext(Ext y, Ext x) { return Ext::FromWide(Atan2(y.wide(), x.wide())); }
Ext RintExt(Ext x) { return Ext::FromWide(Rint(x.wide())); }

namespace ext_detail {

Ext WideSin(Ext x) { return Ext::FromWide(Sin(x.wide())); }
Ext WideCos(Ext x) { return Ext::FromWide(Cos(x.wide())); }

Ext ParseC(const char* text)
{
    const int before = errno;
    errno = 0;
    const Wide w = ParseWide(text);
    int error = errno;
    Decimal exact;
    const bool decimal = ReadDecimal(text, exact);
    const Wide r = Round(w, [&](Wide m) {
        if (!decimal)
            return Sign(w - m);
        return CompareMagnitudes(exact, ExactDecimal(m)) * (m < 0 ? -1 : 1);
    });
    // Over- and underflow of the 64-bit format, which the quad need not see.
    const Wide magnitude = r < 0 ? -r : r;
    const bool overflow = r - r != 0 && w - w == 0;
    const bool underflow = magnitude < static_cast<Wide>(0x1p-16382L) && r != w;
    if (error == 0 && (overflow || underflow))
        error = ERANGE;
    errno = error ? error : before;
    return Ext::FromWide(r);
}

}  // namespace ext_detail

#endif
