// SPDX-License-Identifier: GPL-3.0-or-later
// Extended sine and cosine, near the multiples of pi/2 above all, against
// values summed from their series to 25 digits.
#include "ext_trig.h"

#include <QtTest>

#include <cmath>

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

    void not_a_number_stays_one()
    {
        QVERIFY(std::isnan(Sin(NAN)));
        QVERIFY(std::isnan(Cos(INFINITY)));
    }
};

QTEST_APPLESS_MAIN(TestExtTrig)
#include "test_ext_trig.moc"
