// SPDX-License-Identifier: GPL-3.0-or-later
// The emulated extended type against x87's long double, bit for bit: the
// four operations and the square root, conversions, decimal text. Built
// where Ext is the emulation and long double the hardware's 80-bit type.
#include "c_number.h"
#include "extended.h"

#include <QtTest>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <quadmath.h>
#include <string>

static_assert(LDBL_MANT_DIG == 64, "the reference is x87's extended type");

namespace {

using LD = long double;

// The 80 bits that hold the value (the rest of the 16 bytes is padding).
bool SameBits(LD a, LD b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);  // payloads may differ
    return std::memcmp(&a, &b, 10) == 0;
}

QString Hex(LD v)
{
    char text[40];
    std::snprintf(text, sizeof text, "%La", v);
    return QString::fromLatin1(text);
}

enum class Op { Add, Sub, Mul, Div, Sqrt };

LD Hardware(Op op, LD a, LD b)
{
    switch (op) {
    case Op::Add: return a + b;
    case Op::Sub: return a - b;
    case Op::Mul: return a * b;
    case Op::Div: return a / b;
    default: return std::sqrt(a);
    }
}

LD Emulated(Op op, LD a, LD b)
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

// Whether the quad result of the operation lies exactly on a midpoint of
// two 64-bit values: where rounding it once more would round twice.
bool QuadOnMidpoint(Op op, LD a, LD b)
{
    const __float128 x = a, y = b;
    __float128 q;
    switch (op) {
    case Op::Add: q = x + y; break;
    case Op::Sub: q = x - y; break;
    case Op::Mul: q = x * y; break;
    case Op::Div: q = x / y; break;
    default: q = sqrtq(x);
    }
    unsigned __int128 bits;
    std::memcpy(&bits, &q, sizeof bits);
    const unsigned __int128 low = bits & ((static_cast<unsigned __int128>(1) << 49) - 1);
    return !std::isnan(static_cast<double>(q)) && low == static_cast<unsigned __int128>(1) << 48;
}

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
std::uint64_t Significand(Random& r)
{
    const std::uint64_t top = std::uint64_t(1) << 63;
    switch (r.Below(4)) {
    case 0: return r.Next() | top;
    case 1: return top | (std::uint64_t(1) << r.Below(63)) | (std::uint64_t(1) << r.Below(63)) | r.Below(2);
    case 2: return ~std::uint64_t(0) - (std::uint64_t(1) << r.Below(63)) - r.Below(3);
    default: return top + static_cast<std::uint64_t>(r.Below(1 << 20)) * 2 + 1;
    }
}

// An exponent near 1, anywhere, at the top or at the bottom of the range
// (where results become subnormal).
int Exponent(Random& r)
{
    switch (r.Below(4)) {
    case 0: return r.Below(9) - 4;
    case 1: return r.Below(32000) - 16000;
    case 2: return 16383 - r.Below(70);
    default: return -16382 - r.Below(70) + 8;
    }
}

LD Special(Random& r)
{
    const LD values[] = {0.0L, LDBL_MAX, LDBL_MIN, LDBL_TRUE_MIN, INFINITY, NAN, 1.0L, 0x1p-16400L};
    const LD v = values[r.Below(8)];
    return r.Below(2) ? -v : v;
}

LD Value(Random& r, int exponent)
{
    if (r.Below(40) == 0)
        return Special(r);
    const LD v = std::ldexp(static_cast<LD>(Significand(r)), exponent - 63);
    return r.Below(2) ? -v : v;
}

// An operand pair: the second near the first's size, or far below it (a
// sum then keeps only part of it), or anywhere.
void Operands(Random& r, LD& a, LD& b)
{
    const int e = Exponent(r);
    a = Value(r, e);
    switch (r.Below(3)) {
    case 0: b = Value(r, e + r.Below(5) - 2); break;
    case 1: b = Value(r, e - 60 - r.Below(10)); break;
    default: b = Value(r, Exponent(r));
    }
}

const char* Name(Op op)
{
    const char* names[] = {"+", "-", "*", "/", "sqrt"};
    return names[static_cast<int>(op)];
}

// The exact decimal expansion of the midpoint above v (every digit, up to
// its last 5), as a C text. The midpoint is an integer times 2^q, q one
// below v's quantum; 2^q has -q digits after the point.
std::string ExactText(LD v, __float128 midpoint)
{
    const int q = std::max(std::ilogb(v), LDBL_MIN_EXP - 1) - 64;
    const int digits = 30 + (q < 0 ? -q : q);
    std::string s(static_cast<std::size_t>(digits) + 40, '\0');
    const int n = quadmath_snprintf(&s[0], s.size(), "%.*Qe", digits, midpoint);
    s.resize(static_cast<std::size_t>(n));
    const std::size_t e = s.find('e');
    std::size_t last = s.find_last_not_of('0', e - 1);
    return s.substr(0, last + 1) + s.substr(e);
}

// The midpoint between v and the next 64-bit value up, as the quad holds it.
__float128 MidpointAbove(LD v)
{
    const __float128 a = v, b = std::nextafter(v, INFINITY);
    return a + (b - a) / 2;
}

void CompareText(const std::string& text)
{
    errno = 0;
    const LD expected = strtold(text.c_str(), nullptr);
    const bool expectedRange = errno == ERANGE;
    errno = 0;
    const LD got = static_cast<LD>(StrtoldC(text.c_str()));
    const bool gotRange = errno == ERANGE;
    QVERIFY2(SameBits(got, expected), qPrintable(QStringLiteral("%1: %2, expected %3")
                                                     .arg(QString::fromStdString(text.substr(0, 60)), Hex(got), Hex(expected))));
    // Overflow is what the program reads from errno.
    if (std::isinf(expected))
        QCOMPARE(gotRange, expectedRange);
}

}  // namespace

class TestExtended : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { std::setlocale(LC_ALL, "C"); }

    void operations_data()
    {
        QTest::addColumn<int>("op");
        QTest::addColumn<LD>("a");
        QTest::addColumn<LD>("b");
        const int add = int(Op::Add), sub = int(Op::Sub), mul = int(Op::Mul), div = int(Op::Div), root = int(Op::Sqrt);
        const LD ulp4 = 0x1p-62L;  // one unit below 4
        QTest::newRow("1 / (4 - ulp), the quad lands on a midpoint") << div << 1.0L << 4 - ulp4;
        QTest::newRow("2 / (4 - ulp)") << div << 2.0L << 4 - ulp4;
        QTest::newRow("(1 + 2^-63) / (1 - 2^-64)") << div << 1 + 0x1p-63L << 1 - 0x1p-64L;
        QTest::newRow("sum: half a unit and a little more") << add << 1.0L << 0x1p-64L + 0x1p-124L;
        QTest::newRow("sum: half a unit less a little") << add << 1 + 0x1p-63L << 0x1p-64L - 0x1p-127L;
        QTest::newRow("difference: half a unit below, a tie") << sub << 1.0L << 0x1p-65L;
        QTest::newRow("sum: a tie rounds to even") << add << 1 + 0x1p-63L << 0x1p-64L;
        QTest::newRow("product below a midpoint: 3 * (2^62 + 2) / 3") << mul << 0x3p0L << LD(((std::uint64_t(1) << 62) + 2) / 3) * 0x1p-62L;
        QTest::newRow("product: an exact tie") << mul << 1 + 0x1p-32L << 1 + 0x1p-32L;
        QTest::newRow("root of 1 + 3 * 2^-63, just below a midpoint") << root << 1 + 0x3p-63L << 0.0L;
        QTest::newRow("root near the top") << root << LDBL_MAX << 0.0L;
        QTest::newRow("root of the smallest subnormal") << root << LDBL_TRUE_MIN << 0.0L;
        QTest::newRow("root of -0") << root << -0.0L << 0.0L;
        QTest::newRow("root of -1") << root << -1.0L << 0.0L;
        QTest::newRow("subnormal product, a tie at 2^-16446") << mul << 0x1p-16000L << 0x1p-446L;
        QTest::newRow("subnormal product, just above a tie") << mul << 0x1p-16000L << 0x1.0000000000000002p-446L;
        QTest::newRow("subnormal quotient near a midpoint") << div << 0x1p-16400L << 4 - ulp4;
        QTest::newRow("subnormal quotient: 3 units / 2") << div << 3 * LDBL_TRUE_MIN << 2.0L;
        QTest::newRow("rounds up to the smallest normal") << mul << LDBL_MIN << 1 - 0x1p-64L;
        QTest::newRow("overflow") << mul << LDBL_MAX << 1 + 0x1p-63L;
        QTest::newRow("largest value plus half a unit: a tie to infinity") << add << LDBL_MAX << 0x1p16319L;
        QTest::newRow("largest value plus less than half a unit") << add << LDBL_MAX << 0x1.fffffffffffffffep16318L;
        QTest::newRow("-0 + -0") << add << -0.0L << -0.0L;
        QTest::newRow("-0 + 0") << add << -0.0L << 0.0L;
        QTest::newRow("x - x is +0") << sub << 1.5L << 1.5L;
        QTest::newRow("-0 * 5") << mul << -0.0L << 5.0L;
        QTest::newRow("1 / -0") << div << 1.0L << -0.0L;
        QTest::newRow("0 / 0") << div << 0.0L << 0.0L;
        QTest::newRow("inf - inf") << sub << LD(INFINITY) << LD(INFINITY);
        QTest::newRow("inf * 0") << mul << LD(INFINITY) << 0.0L;
        QTest::newRow("NaN carried") << add << LD(NAN) << 1.0L;
    }

    void operations()
    {
        QFETCH(int, op);
        QFETCH(LD, a);
        QFETCH(LD, b);
        const LD expected = Hardware(Op(op), a, b), got = Emulated(Op(op), a, b);
        QVERIFY2(SameBits(got, expected), qPrintable(QStringLiteral("%1, expected %2").arg(Hex(got), Hex(expected))));
    }

    // A million operand pairs of each operation; the sweep must reach the
    // cases where the quad lands on a midpoint, or it would not show that
    // they are decided right.
    void sweep_data()
    {
        QTest::addColumn<int>("op");
        for (Op op : {Op::Add, Op::Sub, Op::Mul, Op::Div, Op::Sqrt})
            QTest::newRow(Name(op)) << int(op);
    }

    void sweep()
    {
        QFETCH(int, op);
        Random r{0x5eed0000u + static_cast<std::uint64_t>(op)};
        int onMidpoint = 0;
        for (int i = 0; i < 1000000; ++i) {
            LD a, b;
            Operands(r, a, b);
            if (Op(op) == Op::Sqrt)
                a = std::fabs(a);
            const LD expected = Hardware(Op(op), a, b), got = Emulated(Op(op), a, b);
            if (!SameBits(got, expected))
                QFAIL(qPrintable(QStringLiteral("%1 %2 %3: %4, expected %5").arg(Hex(a), Name(Op(op)), Hex(b), Hex(got), Hex(expected))));
            onMidpoint += QuadOnMidpoint(Op(op), a, b);
        }
        QVERIFY2(onMidpoint > 0, "no case where rounding twice would go wrong");
    }

    void conversions_data()
    {
        QTest::addColumn<LD>("v");
        QTest::newRow("a double's midpoint, tie to even") << 1 + 0x1p-53L;
        QTest::newRow("above a double's midpoint") << 1 + 0x1p-53L + 0x1p-63L;
        QTest::newRow("beyond the doubles") << 0x1p1100L;
        QTest::newRow("below the doubles' subnormals") << 0x1.8p-1075L;
        QTest::newRow("a double subnormal, rounded") << 0x1.00000000000008p-1060L;
        QTest::newRow("a float's midpoint") << 1 + 0x1p-24L;
        QTest::newRow("-0") << -0.0L;
        QTest::newRow("-2^63") << -0x1p63L;
        QTest::newRow("an int truncated") << -7.99L;
    }

    void conversions()
    {
        QFETCH(LD, v);
        const Ext e(v);
        QVERIFY(SameBits(static_cast<LD>(e), v));
        const double d = static_cast<double>(v);
        const double de = static_cast<double>(e);
        QCOMPARE(std::memcmp(&d, &de, sizeof d), 0);
        const float f = static_cast<float>(v);
        const float fe = static_cast<float>(e);
        QCOMPARE(std::memcmp(&f, &fe, sizeof f), 0);
        QVERIFY(SameBits(static_cast<LD>(Ext(d)), static_cast<LD>(d)));
        QVERIFY(SameBits(static_cast<LD>(Ext(f)), static_cast<LD>(f)));
        if (std::fabs(v) < 0x1p62L)
            QCOMPARE(static_cast<long long>(e), static_cast<long long>(v));
        const long long i = static_cast<long long>(std::fabs(v) < 0x1p62L ? v : 0x1p62L) * 3 + 1;
        QVERIFY(SameBits(static_cast<LD>(Ext(i)), static_cast<LD>(i)));
    }

    void decimal_text_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("0.1") << "0.1";
        QTest::newRow("2,4 as C writes it") << "2.4";
        QTest::newRow("the angle field's 90.000001") << "90.000001";
        QTest::newRow("with blanks and sign") << "  -1.25E-3";
        QTest::newRow("leading zeros") << "000000000000000000000000000000000012.5e-1";
        QTest::newRow("overflow") << "1e5000";
        QTest::newRow("just beyond the largest value") << "1.18973149535723176515e4932";
        QTest::newRow("underflow to 0") << "1e-5000";
        QTest::newRow("the smallest subnormal") << "3.6451995318824746025e-4951";
        QTest::newRow("half the smallest subnormal, a tie to 0") << "1.8225997659412373012e-4951";
        QTest::newRow("-0") << "-0.0";
        QTest::newRow("a long text") << QString("0.") + QString(3000, '3');
    }

    void decimal_text()
    {
        QFETCH(QString, text);
        CompareText(text.toStdString());
    }

    // Texts exactly on a midpoint of two 64-bit values, and cut short
    // (a hair below) or lengthened (a hair above): the quad reads the latter
    // two as the midpoint itself.
    void decimal_midpoints()
    {
        Random r{0xdec1};
        for (int i = 0; i < 3000; ++i) {
            LD v;
            do
                v = Value(r, i % 3 == 0 ? r.Below(200) - 100 : Exponent(r));
            while (!std::isfinite(v) || !std::isfinite(std::nextafter(v, INFINITY)) || v == 0);
            const std::string exact = ExactText(v, MidpointAbove(v));
            const std::size_t e = exact.find('e');
            const std::string mantissa = exact.substr(0, e), exponent = exact.substr(e);
            CompareText(exact);
            CompareText(mantissa + "000000000000000000000000000000000000000001" + exponent);
            if (mantissa.size() > 45)
                CompareText(mantissa.substr(0, 45) + exponent);
            const std::string shorter = mantissa.substr(0, mantissa.size() - 1) + "4999999999999999999999999999999999999999";
            CompareText(shorter + exponent);
        }
    }

    void decimal_sweep()
    {
        Random r{0x7e47};
        for (int i = 0; i < 100000; ++i) {
            const LD v = Value(r, Exponent(r));
            char text[80];
            std::snprintf(text, sizeof text, "%.*Le", 15 + r.Below(12), v);
            CompareText(text);
        }
    }
};

QTEST_APPLESS_MAIN(TestExtended)
#include "test_extended.moc"
