// SPDX-License-Identifier: GPL-3.0-or-later
// The emulated extended type against x87's long double, bit for bit: the
// four operations and the square root, conversions, decimal text, on the
// cases of extended_cases.h. Built where Ext is the emulation and long
// double the hardware's 80-bit type.
#include "c_number.h"
#include "extended.h"
#include "extended_cases.h"
#include "extended_ops.h"

#include <QtTest>

#include <cerrno>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

static_assert(LDBL_MANT_DIG == 64, "the reference is x87's extended type");

using namespace extended_cases;

namespace {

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
        for (const Operation& o : Operations())
            QTest::newRow(o.name) << int(o.op) << o.a << o.b;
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
        Random r{SweepSeed(Op(op))};
        int onMidpoint = 0;
        for (int i = 0; i < kSweepPairs; ++i) {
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
        for (LD v : Conversions())
            QTest::newRow(qPrintable(Hex(v))) << v;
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
        for (const std::string& text : NamedTexts())
            QTest::newRow(text.substr(0, 40).c_str()) << QString::fromStdString(text);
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
        for (int value = 0; value < kMidpointValues; ++value)
            for (const std::string& text : MidpointTexts(r, value))
                CompareText(text);
    }

    void decimal_sweep()
    {
        Random r{0x7e47};
        for (int i = 0; i < kDecimalTexts; ++i)
            CompareText(DecimalText(r));
    }
};

QTEST_APPLESS_MAIN(TestExtended)
#include "test_extended.moc"
