// SPDX-License-Identifier: GPL-3.0-or-later
// Extended sine and cosine, near the multiples of pi/2 above all, against
// values summed from their series to 25 digits; the arc tangent against
// correctly rounded values, to the bit.
#include "ext_trig.h"

#include <QtTest>

#include <cmath>
#include <cstdio>

namespace {

// Units in the last place of an extended value of this size.
long double Ulp(long double v) { return std::ldexp(1.0L, std::ilogb(v) - 63); }

long double Sin(long double x) { return static_cast<long double>(SinExt(Ext(x))); }
long double Cos(long double x) { return static_cast<long double>(CosExt(Ext(x))); }

}  // namespace

class TestExtTrig : public QObject {
    Q_OBJECT

private slots:
    void sin_and_cos_data()
    {
        QTest::addColumn<long double>("x");
        QTest::addColumn<long double>("sin");
        QTest::addColumn<long double>("cos");
        QTest::newRow("pi/2 in double") << 0x1.921fb54442d18p+0L << 1.0L << 6.1232339957367658861303297e-17L;
        QTest::newRow("pi/2 in extended") << 0xc90fdaa22168c235p-63L << 1.0L << -2.5082788063341660117786635e-20L;
        QTest::newRow("pi in double") << 0x1.921fb54442d18p+1L << 1.2246467991473531772260659e-16L << -1.0L;
        QTest::newRow("-pi/2 in double") << -0x1.921fb54442d18p+0L << -1.0L << 6.1232339957367658861303297e-17L;
        QTest::newRow("3 pi/2 in double") << 0x1.2d97c7f3321d2p+2L << -1.0L << -1.8369701987210297658390989e-16L;
        QTest::newRow("1") << 1.0L << 8.4147098480789650665250232e-1L << 5.4030230586813971740093661e-1L;
        QTest::newRow("2^-10") << 0x1p-10L << 9.7656234477957829890691017e-4L << 9.9999952316287969248636920e-1L;
        QTest::newRow("10") << 10.0L << -5.4402111088936981340474766e-1L << -8.3907152907645245225886395e-1L;
    }

    void sin_and_cos()
    {
        QFETCH(long double, x);
        QFETCH(long double, sin);
        QFETCH(long double, cos);
        // Within two units in the last place of the true value.
        QVERIFY2(std::fabs(Sin(x) - sin) <= 2 * Ulp(sin), qPrintable(QString::number(double(Sin(x)), 'g', 17)));
        QVERIFY2(std::fabs(Cos(x) - cos) <= 2 * Ulp(cos), qPrintable(QString::number(double(Cos(x)), 'g', 17)));
    }

    void arc_tangent_data()
    {
        QTest::addColumn<long double>("y");
        QTest::addColumn<long double>("x");
        QTest::addColumn<long double>("angle");
        // The true value's 64-bit significand ends in ...c400.5016: x87's
        // fpatan gave ...c400, and the double kept of it, ...258, drew
        // another outgoing angle than the correct ...259.
        QTest::newRow("0.0016 units past a tie") << 0xa.f9d5339fd488p-5L << 0xf.0785a4b41db474bp-4L
                                                 << 0xb34110834d12c401p-65L;
        QTest::newRow("pi/4") << 1.0L << 1.0L << 0xc90fdaa22168c235p-64L;
        QTest::newRow("3 pi/4") << 1.0L << -1.0L << 0x96cbe3f9990e91a8p-62L;
        QTest::newRow("3-4-5") << 3.0L << 4.0L << 0xa4bc7d1934f70924p-64L;
        QTest::newRow("second quadrant") << 0x8.3b5fe6b7df66711p-4L << -0xd.b84a8087c9aa4a5p-4L
                                         << 0xa6799ef62f4eff6ep-62L;
        QTest::newRow("-0 left of the origin") << -0.0L << -1.0L << -0xc90fdaa22168c235p-62L;
    }

    void arc_tangent()
    {
        QFETCH(long double, y);
        QFETCH(long double, x);
        QFETCH(long double, angle);
        const long double got = static_cast<long double>(Atan2Ext(Ext(y), Ext(x)));
        char text[96];
        std::snprintf(text, sizeof text, "%La, want %La", got, angle);
        QVERIFY2(got == angle, text);
    }

    void not_a_number_stays_one()
    {
        QVERIFY(std::isnan(Sin(NAN)));
        QVERIFY(std::isnan(Cos(INFINITY)));
    }
};

QTEST_APPLESS_MAIN(TestExtTrig)
#include "test_ext_trig.moc"
