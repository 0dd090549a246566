// SPDX-License-Identifier: GPL-3.0-or-later
// The ray at the surface: angles, critical angle, cases, quadrants, end point.
#include "errors.h"
#include "figure_state.h"
#include "frames.h"
#include "refraction.h"
#include "model_driver.h"
#include "test_support.h"

#include <limits>

namespace {

// Checks where a light ray goes at the line Y = 0 between an upper medium of index n1 and a lower
// one of index n2. A ray starts from a typed angle, a point or a pixel; the calculation writes
// angles, case flags, quadrant flags and the end point into the one FigureState that the tests
// share, and the tests read them back there. Each test therefore begins with Setup, so that
// indices and picture size are its own. Slots ending in _data supply the rows that QTest feeds one
// by one to the slot of the same name.
constexpr Ext kPi = PI_EXT;

// At 1359 x 906 the picture spans 3 units by 2 around the point of incidence, 453 pixels to the
// unit, which keeps the expected pixel values easy to work out by hand.
void Setup(FigureState& fig, double n1, double n2, int tilt = 0) { SetupModel(fig, 1359, 906, tilt, n1, n2); }

// Quadrants count counter-clockwise from the upper right: 1 upper right, 2 upper left, 3 lower
// left, 4 lower right. Only the first flag set is reported, so a second one shows up in FlagCount
// alone.
int InFlag(const FigureState& fig)
{
    return fig.inQ1 ? 1 : fig.inQ2 ? 2 : fig.inQ3 ? 3 : fig.inQ4 ? 4 : 0;
}
int OutFlag(const FigureState& fig)
{
    return fig.nachQ1 ? 1 : fig.nachQ2 ? 2 : fig.nachQ3 ? 3 : fig.nachQ4 ? 4 : 0;
}
// Units count the incoming flags and tens the outgoing ones: 11 means exactly one of each, while
// 12 would mean two incoming quadrants at once.
int FlagCount(const FigureState& fig)
{
    return fig.inQ1 + fig.inQ2 + fig.inQ3 + fig.inQ4 + 10 * (fig.nachQ1 + fig.nachQ2 + fig.nachQ3 + fig.nachQ4);
}

// Chooses which calculation a row goes through. The table holds it as an int, since a QTest column
// needs a type known to Qt's meta-type system.
enum class Start { Typed, Point, Pixel };

}  // namespace

class TestRefraction : public QObject {
    Q_OBJECT

    // The figure each test computes and draws.
    FigureState fig;

private slots:
    void worked_examples_data()
    {
        QTest::addColumn<double>("n1");
        QTest::addColumn<double>("n2");
        QTest::addColumn<int>("start");  // Start
        QTest::addColumn<double>("a");   // typed degrees, point X or pixel X
        QTest::addColumn<double>("b");   // point Y or pixel Y
        QTest::addColumn<double>("einX");
        QTest::addColumn<double>("einY");
        QTest::addColumn<double>("einDeg");
        QTest::addColumn<bool>("exceeded");
        QTest::addColumn<bool>("inUpper");
        QTest::addColumn<bool>("fromDenser");
        QTest::addColumn<double>("sinOut");  // NaN: left unchanged
        QTest::addColumn<double>("ausDeg");
        QTest::addColumn<int>("inQ");
        QTest::addColumn<int>("outQ");
        QTest::addColumn<double>("ausX");
        QTest::addColumn<double>("ausY");
        QTest::addColumn<double>("sinGw");

        const double keep = std::numeric_limits<double>::quiet_NaN();
        const double s50 = std::sin(Rad(50)), c50 = std::cos(Rad(50));
        const double s30 = std::sin(Rad(30)), c30 = std::cos(Rad(30));
        const double s60 = std::sin(Rad(60)), c60 = std::cos(Rad(60));
        // sin 30 / 1.5 = 0.3333, which is 19.47 degrees. The end point lies 2 units from the
        // origin: X = 2 * 0.3333, Y = -2 * cos 19.47 = -1.8856.
        QTest::newRow("A: typed 30, into denser")
            << 1.0 << 1.5 << int(Start::Typed) << 30.0 << 0.0 << -0.5 << 0.8660254038 << 30.0 << false << true
            << false << 0.3333333333 << 19.4712206 << 2 << 4 << 0.6666666667 << -1.8856180832 << 0.6666666667;
        // The critical angle is asin(1 / 1.5) = 41.81 degrees. 50 is beyond it and the light comes
        // from the denser side, so the ray stays below, at the same angle: (2 sin 50, -2 cos 50).
        QTest::newRow("B: below left 50, total reflection")
            << 1.0 << 1.5 << int(Start::Point) << -s50 << -c50 << -0.7660444431 << -0.6427876097 << 50.0 << true
            << false << true << keep << 50.0 << 3 << 4 << 1.5320888862 << -1.2855752194 << 0.6666666667;
        QTest::newRow("C: below left 30, out of denser")
            << 1.0 << 1.5 << int(Start::Point) << -s30 << -c30 << -0.5 << -0.8660254038 << 30.0 << false << false
            << true << 0.75 << 48.5903779 << 3 << 1 << 1.5 << 1.3228756555 << 0.6666666667;
        QTest::newRow("D: above right 60, total reflection")
            << 1.5 << 1.0 << int(Start::Point) << s60 << c60 << 0.8660254038 << 0.5 << 60.0 << true << true << true
            << keep << 60.0 << 1 << 2 << -1.7320508076 << 1.0 << 0.6666666667;
        // With equal indices the ratio is 1 and the critical angle 90 degrees, and neither side
        // counts as the denser.
        QTest::newRow("E: equal indices go straight through")
            << 1.33 << 1.33 << int(Start::Typed) << 30.0 << 0.0 << -0.5 << 0.8660254038 << 30.0 << false << true
            << false << 0.5 << 30.0 << 2 << 4 << 1.0 << -1.7320508076 << 1.0;
        // X = 453 * 3 / 1359 - 1.5 = -0.5 and Y = 1 - 151 * 2 / 906 = 0.6667. This point is 0.8333
        // from the origin, not 1, so the sine must be divided by that distance: 0.5 / 0.8333 =
        // 0.6, then 0.6 / 1.5 = 0.4.
        QTest::newRow("F: pixel (453, 151)")
            << 1.0 << 1.5 << int(Start::Pixel) << 453.0 << 151.0 << -0.5 << 0.6666666667 << 36.8698976 << false
            << true << false << 0.4 << 23.5781785 << 2 << 4 << 0.8 << -1.8330302780 << 0.6666666667;
    }
    void worked_examples()
    {
        QFETCH(double, n1);
        QFETCH(double, n2);
        QFETCH(int, start);
        QFETCH(double, a);
        QFETCH(double, b);
        Setup(fig, n1, n2);
        // No sine can have this value, so finding it afterwards proves that the calculation did
        // not write the field.
        const double sentinel = -12345.0;
        fig.sin_eps_aus = sentinel;
        switch (Start(start)) {
        case Start::Typed:
            BerechneStrahlAusWinkel(fig, Rad(a));
            break;
        case Start::Point:
            FromPoint(fig, a, b);
            break;
        case Start::Pixel:
            fig.ein_B = TPoint{int(a), int(b)};
            BerechneStrahlAusPixel(fig);
            break;
        }
        QFETCH(double, einX);
        QFETCH(double, einY);
        QFETCH(double, einDeg);
        QFETCH(bool, exceeded);
        QFETCH(bool, inUpper);
        QFETCH(bool, fromDenser);
        QFETCH(double, sinOut);
        QFETCH(double, ausDeg);
        QFETCH(int, inQ);
        QFETCH(int, outQ);
        QFETCH(double, ausX);
        QFETCH(double, ausY);
        QFETCH(double, sinGw);
        // The tolerances are half a unit in the last decimal written in the table: ten decimals
        // for coordinates and sines, seven for degrees.
        COMPARE_NEAR(fig.ein_W.X, einX, 5e-11);
        COMPARE_NEAR(fig.ein_W.Y, einY, 5e-11);
        COMPARE_NEAR(fig.eps_ein_deg, einDeg, 5e-8);
        COMPARE_NEAR(fig.sin_eps_gw, sinGw, 5e-11);
        // asin(2/3) = 0.7297 holds for every row with the indices 1.0 and 1.5, whichever is on
        // top.
        COMPARE_NEAR(fig.eps_gw_rad, sinGw == 1.0 ? double(kPi / 2) : 0.7297276562, 5e-11);
        QCOMPARE(fig.gw_ueberschritten, exceeded);
        QCOMPARE(fig.L_in_n1, inUpper);
        QCOMPARE(fig.LichtvonDicht, fromDenser);
        // NaN equals nothing, itself included, so the marker has to be recognised with isnan.
        if (std::isnan(sinOut))
            COMPARE_EXACT(fig.sin_eps_aus, sentinel);
        else
            COMPARE_NEAR(fig.sin_eps_aus, sinOut, 5e-11);
        COMPARE_NEAR(fig.eps_aus_deg, ausDeg, 5e-8);
        QCOMPARE(InFlag(fig), inQ);
        QCOMPARE(OutFlag(fig), outQ);
        QCOMPARE(FlagCount(fig), 11);
        COMPARE_NEAR(fig.aus_W.X, ausX, 5e-11);
        COMPARE_NEAR(fig.aus_W.Y, ausY, 5e-11);
    }

    void example_F_pixels()
    {
        Setup(fig, 1.0, 1.5);
        fig.ein_B = TPoint{453, 151};
        BerechneStrahlAusPixel(fig);
        QVERIFY(UlpsApart(fig.ein_N.X, -0.5) == 0);
        QVERIFY(UlpsApart(fig.ein_N.Y, 0.6666666666666667) <= 1);
        // X = (0.8 + 1.5) * 453 = 1041.9 and Y = (1 + 1.8330) * 453 = 1283.4. The end point lies
        // below the 906 rows of the picture and is not clamped to them.
        QCOMPARE(fig.aus_B.X, 1042);
        QCOMPARE(fig.aus_B.Y, 1283);
    }

    void total_reflection_keeps_the_angle_to_the_bit()
    {
        Setup(fig, 1.0, 1.5);
        FromPoint(fig, -std::sin(Rad(50)), -std::cos(Rad(50)));
        // The reflected angle has to be the incoming one unchanged; a detour through sine and arc
        // sine could alter its last bits.
        COMPARE_EXACT(fig.eps_aus_rad, fig.eps_ein_rad);
    }

    void start_on_the_surface_line_data()
    {
        QTest::addColumn<double>("n1");
        QTest::addColumn<double>("n2");
        QTest::addColumn<int>("outQ");
        QTest::addColumn<double>("ausDeg");
        QTest::newRow("into denser: refracted at the critical angle") << 1.0 << 1.5 << 4 << 41.8103149;
        QTest::newRow("from denser: reflected at 90") << 1.5 << 1.0 << 1 << 90.0;
    }
    void start_on_the_surface_line()
    {
        QFETCH(double, n1);
        QFETCH(double, n2);
        QFETCH(int, outQ);
        QFETCH(double, ausDeg);
        Setup(fig, n1, n2);
        FromPoint(fig, -1.0, 0.0);
        QCOMPARE(InFlag(fig), 2);
        // A start with Y = 0 belongs to the upper medium, so n1 decides which way the light
        // passes.
        QVERIFY(fig.L_in_n1);
        COMPARE_NEAR(fig.eps_ein_deg, 90.0, 1e-12);
        // This flag compares the angle with the critical angle only. It is set for both rows,
        // although only light from the denser side is reflected; into the denser medium 90 degrees
        // becomes asin(1 / 1.5) = 41.81.
        QVERIFY(fig.gw_ueberschritten);
        QCOMPARE(OutFlag(fig), outQ);
        COMPARE_NEAR(fig.eps_aus_deg, ausDeg, 5e-8);
        if (outQ == 1) {
            COMPARE_NEAR(fig.aus_W.X, 2.0, 1e-15);
            // Y must stay just above 0: the cosine of the rounded right angle is tiny but
            // positive, which keeps the reflected ray on the upper side.
            QVERIFY(fig.aus_W.Y > 0 && fig.aus_W.Y < 1e-15);
        }
    }

    void start_on_the_normal_data()
    {
        QTest::addColumn<double>("Y");
        QTest::addColumn<int>("inQ");
        QTest::addColumn<int>("outQ");
        QTest::addColumn<double>("ausY");
        // X = 0 counts as the right half, so the start is in quadrant 4 and the ray leaves through
        // the opposite one, 2.
        QTest::newRow("below: folded to 0, straight up") << -1.0 << 4 << 2 << 2.0;
        QTest::newRow("above: straight down") << 1.0 << 1 << 3 << -2.0;
    }
    void start_on_the_normal()
    {
        QFETCH(double, Y);
        QFETCH(int, inQ);
        QFETCH(int, outQ);
        QFETCH(double, ausY);
        Setup(fig, 1.0, 1.5);
        FromPoint(fig, 0.0, Y);
        COMPARE_EXACT(fig.eps_ein_rad, 0.0);
        QCOMPARE(InFlag(fig), inQ);
        QCOMPARE(OutFlag(fig), outQ);
        COMPARE_EXACT(fig.aus_W.X, -0.0);
        COMPARE_EXACT(fig.aus_W.Y, ausY);
    }

    void typed_angle_0()
    {
        Setup(fig, 1.0, 1.5);
        BerechneStrahlAusWinkel(fig, 0.0);
        // X is the negated sine, and -0.0 still compares equal to 0. The start therefore falls
        // into quadrant 1, while a typed angle of 30 falls into 2.
        COMPARE_EXACT(fig.ein_W.X, -0.0);
        COMPARE_EXACT(fig.ein_W.Y, 1.0);
        QCOMPARE(InFlag(fig), 1);
        QCOMPARE(OutFlag(fig), 3);
        COMPARE_EXACT(fig.aus_W.X, -0.0);
        COMPARE_EXACT(fig.aus_W.Y, -2.0);
        // Straight along the normal: the start pixel is above the centre column.
        QCOMPARE(fig.ein_B.X, 680);
        QCOMPARE(fig.ein_B.Y, 0);
    }

    void typed_angle_90_data()
    {
        QTest::addColumn<double>("n1");
        QTest::addColumn<double>("n2");
        QTest::addColumn<int>("outQ");
        QTest::addColumn<double>("ausDeg");
        QTest::newRow("n1 < n2: critical angle") << 1.0 << 1.5 << 4 << 41.8103149;
        QTest::newRow("n1 > n2: reflected at 90") << 1.5 << 1.0 << 1 << 90.0;
    }
    void typed_angle_90()
    {
        QFETCH(double, n1);
        QFETCH(double, n2);
        QFETCH(int, outQ);
        QFETCH(double, ausDeg);
        Setup(fig, n1, n2);
        BerechneStrahlAusWinkel(fig, Rad(90));
        COMPARE_EXACT(fig.ein_W.X, -1.0);
        // The double nearest to a right angle is slightly too small, so its cosine is 6.1e-17
        // rather than 0 and the start lies just above the surface.
        COMPARE_NEAR(fig.ein_W.Y, 6.123234e-17, 1e-22);
        QCOMPARE(InFlag(fig), 2);
        COMPARE_NEAR(fig.eps_ein_deg, 90.0, 1e-12);
        QCOMPARE(OutFlag(fig), outQ);
        COMPARE_NEAR(fig.eps_aus_deg, ausDeg, 5e-8);
    }

    // The start of row B mirrored to the thinner side: beyond the critical angle, yet refracted,
    // with sin 50 / 1.5 = 0.5107.
    void fifty_degrees_mirrored_above_is_refracted()
    {
        Setup(fig, 1.0, 1.5);
        FromPoint(fig, -0.7660444431, 0.6427876097);
        QVERIFY(fig.gw_ueberschritten);
        QVERIFY(!fig.LichtvonDicht);
        QCOMPARE(OutFlag(fig), 4);
        COMPARE_NEAR(fig.eps_aus_deg, 30.7102208, 5e-8);
    }

    void point_of_incidence_ends_in_range_error()
    {
        Setup(fig, 1.0, 1.5);
        fig = FigureState{};
        // With a width of 1360 the pixel (680, 453) is exactly the middle; half of 1359 would fall
        // between two pixels.
        DeriveExtents(fig, 1360, 906);
        fig.n1 = 1.0;
        fig.n2 = 1.5;
        fig.aus_B = TPoint{7, 8};
        fig.ein_B = TPoint{680, 453};
        QVERIFY_THROWS_EXCEPTION(RangeError, BerechneStrahlAusPixel(fig));
        // A start at the origin has no direction, so the angle is NaN and carries through to aus_W
        // and aus_N. The end pixel keeps its 7 and 8, so the error comes before it is stored.
        QVERIFY(std::isnan(fig.eps_ein_rad));
        QVERIFY(std::isnan(fig.eps_ein_deg));
        QVERIFY(std::isnan(fig.sin_eps_ein));
        QVERIFY(!fig.gw_ueberschritten);
        QVERIFY(fig.L_in_n1);
        QCOMPARE(InFlag(fig), 1);
        QCOMPARE(OutFlag(fig), 3);
        QVERIFY(std::isnan(fig.eps_aus_deg));
        QVERIFY(std::isnan(fig.aus_W.X));
        QVERIFY(std::isnan(fig.aus_N.X));
        QCOMPARE(fig.aus_B.X, 7);
        QCOMPARE(fig.aus_B.Y, 8);
    }

    // Rounding near the critical angle must not make the arc sine undefined:
    // the ray grazes the surface at 90 degrees instead of ending in an error.
    void at_the_critical_angle_data()
    {
        QTest::addColumn<double>("n1");
        QTest::addColumn<double>("n2");
        QTest::newRow("1.5 / 1.0") << 1.5 << 1.0;
        QTest::newRow("1.33 / 1.0") << 1.33 << 1.0;
        QTest::newRow("2.4 / 1.0") << 2.4 << 1.0;
        QTest::newRow("2.4 / 1.33") << 2.4 << 1.33;
        QTest::newRow("1.7 / 1.1") << 1.7 << 1.1;
        QTest::newRow("1.52 / 1.33") << 1.52 << 1.33;
        // Pairs where the rounded sine lands one ulp above 1 at the critical angle.
        QTest::newRow("1.21 / 1.03, sine above 1") << 1.21 << 1.03;
        QTest::newRow("1.65 / 1.4, sine above 1") << 1.65 << 1.4;
        QTest::newRow("2.01 / 1.0, sine above 1") << 2.01 << 1.0;
    }
    void at_the_critical_angle()
    {
        QFETCH(double, n1);
        QFETCH(double, n2);
        Setup(fig, n1, n2);
        BerechneStrahlAusWinkel(fig, 0.1);  // fills eps_gw_rad for these indices
        const double gw = fig.eps_gw_rad;
        for (int ulps = -4; ulps <= 4; ++ulps) {
            double theta = gw;
            // Each step moves to the neighbouring double, so the loop covers the nine angles
            // closest to the limit.
            for (int i = 0; i < std::abs(ulps); ++i)
                theta = std::nextafter(theta, ulps < 0 ? 0.0 : 4.0);
            BerechneStrahlAusWinkel(fig, theta);
            const QString at = QStringLiteral("%1 ulps from the critical angle").arg(ulps);
            QVERIFY2(!std::isnan(fig.eps_aus_rad), qPrintable(at));
            QVERIFY2(fig.sin_eps_aus <= 1.0, qPrintable(at));
            if (ulps > 0) {
                // Strictly greater counts as exceeded. As n1 is the larger index in these rows,
                // the ray is then reflected to the upper right; sin_eps_aus keeps its value from
                // an earlier pass.
                QVERIFY2(fig.gw_ueberschritten && OutFlag(fig) == 1, qPrintable(at));
            } else {
                QVERIFY2(!fig.gw_ueberschritten && OutFlag(fig) == 4, qPrintable(at));
                // The arc sine is very steep near 1: a sine only 1.1e-16 too small already costs
                // 8.5e-7 degrees, hence the wide tolerance.
                COMPARE_NEAR(fig.eps_aus_deg, 90.0, 1e-5);
            }
        }
        // Exactly at the critical angle: not exceeded, refracted at 90 degrees.
        BerechneStrahlAusWinkel(fig, gw);
        COMPARE_NEAR(fig.eps_aus_deg, 90.0, 1e-6);
    }
};

// The tests only calculate, so they run without an application object.
QTEST_APPLESS_MAIN(TestRefraction)
#include "test_refraction.moc"
