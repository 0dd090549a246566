// SPDX-License-Identifier: GPL-3.0-or-later
#include "decimal_reader.h"

#include "decimal_text.h"

#if LDBL_MANT_DIG == 64

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Wide = unsigned __int128;

// A natural number, 32 bits a limb, the lowest first, no zero limb on top.
class Natural {
public:
    explicit Natural(Wide v = 0)
    {
        for (; v != 0; v >>= 32)
            m_limbs.push_back(static_cast<std::uint32_t>(v));
    }

    void MultiplyAdd(std::uint32_t factor, std::uint32_t addend)
    {
        std::uint64_t carry = addend;
        for (std::uint32_t& limb : m_limbs) {
            const std::uint64_t t = std::uint64_t(limb) * factor + carry;
            limb = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        if (carry != 0)
            m_limbs.push_back(static_cast<std::uint32_t>(carry));
    }

    void MultiplyByPowerOfFive(long long n)
    {
        constexpr std::uint32_t kFiveTo13 = 1220703125;
        for (; n >= 13; n -= 13)
            MultiplyAdd(kFiveTo13, 0);
        std::uint32_t rest = 1;
        for (; n > 0; --n)
            rest *= 5;
        MultiplyAdd(rest, 0);
    }

    Natural Times(const Natural& b) const
    {
        Natural r;
        if (IsZero() || b.IsZero())
            return r;
        r.m_limbs.assign(m_limbs.size() + b.m_limbs.size(), 0);
        for (std::size_t i = 0; i < m_limbs.size(); ++i) {
            std::uint64_t carry = 0;
            for (std::size_t j = 0; j < b.m_limbs.size(); ++j) {
                const std::uint64_t t = std::uint64_t(m_limbs[i]) * b.m_limbs[j] + r.m_limbs[i + j] + carry;
                r.m_limbs[i + j] = static_cast<std::uint32_t>(t);
                carry = t >> 32;
            }
            r.m_limbs[i + b.m_limbs.size()] = static_cast<std::uint32_t>(carry);
        }
        while (!r.m_limbs.empty() && r.m_limbs.back() == 0)
            r.m_limbs.pop_back();
        return r;
    }

    Natural ShiftedLeft(long long bits) const
    {
        Natural r;
        if (IsZero())
            return r;
        const int rest = static_cast<int>(bits % 32);
        r.m_limbs.assign(static_cast<std::size_t>(bits / 32), 0);
        std::uint32_t carry = 0;
        for (std::uint32_t limb : m_limbs) {
            r.m_limbs.push_back(rest ? (limb << rest) | carry : limb);
            carry = rest ? limb >> (32 - rest) : 0;
        }
        if (carry != 0)
            r.m_limbs.push_back(carry);
        return r;
    }

    bool IsZero() const { return m_limbs.empty(); }

    long long BitLength() const
    {
        if (IsZero())
            return 0;
        return static_cast<long long>(m_limbs.size() - 1) * 32 + (32 - __builtin_clz(m_limbs.back()));
    }

    friend int Compare(const Natural& a, const Natural& b)
    {
        if (a.m_limbs.size() != b.m_limbs.size())
            return a.m_limbs.size() < b.m_limbs.size() ? -1 : 1;
        for (std::size_t i = a.m_limbs.size(); i-- > 0;)
            if (a.m_limbs[i] != b.m_limbs[i])
                return a.m_limbs[i] < b.m_limbs[i] ? -1 : 1;
        return 0;
    }

private:
    std::vector<std::uint32_t> m_limbs;
};

// Sign of A * 2^a - B * 2^b.
int CompareScaled(const Natural& A, long long a, const Natural& B, long long b)
{
    if (A.IsZero() || B.IsZero())
        return int(!A.IsZero()) - int(!B.IsZero());
    const long long topA = A.BitLength() + a, topB = B.BitLength() + b;
    if (topA != topB)
        return topA < topB ? -1 : 1;
    return a >= b ? Compare(A.ShiftedLeft(a - b), B) : Compare(A, B.ShiftedLeft(b - a));
}

// A positive D * 10^k, ready to be compared with binary numbers m * 2^e:
// D * 2^k * 5^k against m * 2^e, the fives moved to whichever side keeps
// both integers.
class DecimalValue {
public:
    DecimalValue(const std::string& digits, long long k) : m_k(k)
    {
        for (std::size_t i = 0; i < digits.size(); i += 9) {
            std::uint32_t group = 0, scale = 1;
            for (std::size_t j = i; j < digits.size() && j < i + 9; ++j) {
                group = group * 10 + static_cast<std::uint32_t>(digits[j] - '0');
                scale *= 10;
            }
            m_a.MultiplyAdd(scale, group);
        }
        if (k >= 0) {
            m_a.MultiplyByPowerOfFive(k);
        } else {
            m_fives = Natural(1);
            m_fives.MultiplyByPowerOfFive(-k);
        }
    }

    // Sign of (value - m * 2^e).
    int CompareWith(Wide m, long long e) const
    {
        return CompareScaled(m_a, m_k, m_k >= 0 ? Natural(m) : m_fives.Times(Natural(m)), e);
    }

private:
    Natural m_a;
    Natural m_fives;
    long long m_k;
};

// The 80-bit values >= 0 in order: index = biased exponent * 2^63 + the 63
// fraction bits below the explicit integer bit.
constexpr Wide kLargestIndex = (Wide(0x7ffe) << 63) | ((Wide(1) << 63) - 1);

struct Binary {
    std::uint64_t significand;
    int biased;
    long long exponent;  // of the significand's last bit
};

Binary Of(Wide index)
{
    const int biased = static_cast<int>(index >> 63);
    const std::uint64_t fraction = static_cast<std::uint64_t>(index) & ((std::uint64_t(1) << 63) - 1);
    return {biased ? fraction | (std::uint64_t(1) << 63) : fraction, biased, (biased ? biased : 1) - 16383LL - 63};
}

// Whether the value rounds to the index or below: not beyond the midpoint
// above it, or on it with an even significand.
bool RoundsToOrBelow(const DecimalValue& x, Wide index)
{
    const Binary b = Of(index);
    const int side = x.CompareWith(Wide(b.significand) * 2 + 1, b.exponent - 1);
    return side < 0 || (side == 0 && (b.significand & 1) == 0);
}

long double Assemble(bool negative, const Binary& b)
{
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &b.significand, 8);
    const std::uint16_t top = static_cast<std::uint16_t>((negative ? 0x8000 : 0) | b.biased);
    std::memcpy(bytes + 8, &top, 2);
    long double v;
    std::memcpy(&v, bytes, sizeof v);
    return v;
}

// A midpoint of two 80-bit values has at most 11,518 significant digits
// (66 bits times 2^-16447): a text that agrees with the value in more
// digits and is longer compares with every midpoint as the value does.
constexpr std::size_t kDigitsKept = 12000;

void KeepDigits(DecimalText& t)
{
    if (t.digits.size() <= kDigitsKept)
        return;
    t.k += static_cast<long long>(t.digits.size() - kDigitsKept) - 1;
    t.digits.resize(kDigitsKept);
    t.digits += '1';  // what was cut off is not zero: its last digit is not
}

}  // namespace

bool ReadDecimalExactly(const char* text, long double& value, bool& range)
{
    DecimalText t;
    if (!SplitDecimalText(text, t))
        return false;
    KeepDigits(t);
    range = false;
    const long long top = t.k + static_cast<long long>(t.digits.size());  // value < 10^top
    if (t.digits.empty()) {
        value = t.negative ? -0.0L : 0.0L;
        return true;
    }
    // At least 10^4933, beyond the largest value; below 10^-4951, less
    // than half the smallest subnormal.
    if (top - 1 >= 4933 || top <= -4951) {
        range = true;
        const bool huge = top - 1 >= 4933;
        value = Assemble(t.negative, huge ? Binary{std::uint64_t(1) << 63, 0x7fff, 0} : Binary{0, 0, 0});
        return true;
    }
    const DecimalValue x(t.digits, t.k);
    Wide low = 0, high = kLargestIndex + 1;  // high: beyond the largest, infinity
    while (low < high) {
        const Wide middle = low + (high - low) / 2;
        if (RoundsToOrBelow(x, middle))
            high = middle;
        else
            low = middle + 1;
    }
    if (low > kLargestIndex) {
        range = true;
        value = Assemble(t.negative, Binary{std::uint64_t(1) << 63, 0x7fff, 0});
        return true;
    }
    const Binary b = Of(low);
    // Underflow as x87 has it: inexact, and tiny after rounding to 64 bits
    // with the exponent unbounded, that is below 2^-16382 - 2^-16447.
    range = x.CompareWith((Wide(1) << 65) - 1, -16447) < 0 && x.CompareWith(b.significand, b.exponent) != 0;
    value = Assemble(t.negative, b);
    return true;
}

#endif
