// SPDX-License-Identifier: GPL-3.0-or-later
// Frames, rounding rule, tilt in radians, extents, normal window bounds.
#include "errors.h"
#include "figure_state.h"
#include "frames.h"
#include "surface_geometry.h"
#include "test_support.h"

#include <limits>

// Checks the arithmetic behind the drawing: pixels to display units and back, turning by the tilt,
// rounding to whole pixels, and the extents taken from the drawing area's size. Tests that need a
// figure call Area first, which rebuilds the shared figure, so no test depends on what an earlier
// one left in it. Methods ending in _data fill the rows that the test of the same name fetches,
// and the two metatype declarations let points travel in those rows. Expected values are worked
// numbers, compared exactly where the arithmetic allows it and within a stated tolerance
// elsewhere.
Q_DECLARE_METATYPE(TPoint)
Q_DECLARE_METATYPE(WPt)

class TestFrames : public QObject {
    Q_OBJECT

    // The figure each test computes and draws.
    FigureState fig;

private:
    // Starts each case from a blank figure. The reset has to come first, because it would
    // otherwise wipe the extents and the tilt set after it.
    void Area(int w, int h, int tilt = 0)
    {
        fig = FigureState{};
        DeriveExtents(fig, w, h);
        fig.phi_rad = TiltToRad(tilt);
    }

private slots:
    void B2N_worked_example_data()
    {
        QTest::addColumn<TPoint>("pixel");
        QTest::addColumn<WPt>("expected");
        QTest::newRow("top left") << TPoint{0, 0} << WPt{-1.5, 1.0};
        QTest::newRow("bottom right") << TPoint{1359, 906} << WPt{1.5, -1.0};
        // With 1359 pixels spanning 3 units, column 906 gives 906 * 3 / 1359 - 1.5 = 0.5; row 151
        // gives 1 - 151 * 2 / 906 = 2/3, as y grows upwards here and downwards in pixels.
        QTest::newRow("upper right") << TPoint{906, 151} << WPt{0.5, 0.6666666666666667};
        // The true centre of an odd width is 679.5, so columns 679 and 680 each lie half a pixel,
        // 1.5 / 1359 units, to either side of zero.
        QTest::newRow("x0, y0 left of centre") << TPoint{679, 453} << WPt{-0.0011037527593818985, 0.0};
        QTest::newRow("one right of x0") << TPoint{680, 453} << WPt{0.0011037527593818985, 0.0};
    }
    void B2N_worked_example()
    {
        QFETCH(TPoint, pixel);
        QFETCH(WPt, expected);
        Area(1359, 906);
        WPt n;
        B2N(fig, pixel, n);
        // The table's 0.6666666666666667 is the double-arithmetic result; with
        // 80-bit intermediates the sum rounds to the double just below 2/3.
        QVERIFY2(UlpsApart(n.X, expected.X) <= 1, qPrintable(QString::number(n.X, 'g', 17)));
        QVERIFY2(UlpsApart(n.Y, expected.Y) <= 1, qPrintable(QString::number(n.Y, 'g', 17)));
    }

    void N2B_and_W2B_worked_example_data()
    {
        QTest::addColumn<WPt>("point");
        QTest::addColumn<TPoint>("expected");
        QTest::newRow("centre, 679.5 to even") << WPt{0, 0} << TPoint{680, 453};
        // One unit is 453 pixels: 679.5 + 0.8 * 453 = 1041.9 gives 1042, and 453 + 1.833030278 *
        // 453 = 1283.36 gives 1283, a row below the 906 high area that must come back unclamped.
        QTest::newRow("below the bottom edge") << WPt{0.8, -1.833030278} << TPoint{1042, 1283};
        QTest::newRow("two units down, no clamping") << WPt{0, -2} << TPoint{680, 1359};
    }
    void N2B_and_W2B_worked_example()
    {
        QFETCH(WPt, point);
        QFETCH(TPoint, expected);
        Area(1359, 906);
        TPoint viaN, viaW;
        N2B(fig, point, viaN);
        // At tilt 0 the turned and unturned systems coincide, so both conversions must reach the
        // same pixel from the same point.
        W2B(fig, point, viaW);
        QCOMPARE(viaN.X, expected.X);
        QCOMPARE(viaN.Y, expected.Y);
        QCOMPARE(viaW.X, expected.X);
        QCOMPARE(viaW.Y, expected.Y);
    }

    void turn_at_tilt_30()
    {
        Area(1359, 906, 30);
        WPt w;
        // The turn is x cos + y sin and y cos - x sin: 0.4330 + 0.3333 = 0.7663 and 0.5774 - 0.25
        // = 0.3274. W2N below undoes it.
        N2W(fig, WPt{0.5, 0.6666666666666667}, w);
        COMPARE_NEAR(w.X, 0.76634604, 5e-9);
        COMPARE_NEAR(w.Y, 0.32735026, 5e-9);
        WPt n;
        W2N(fig, WPt{0.76634604, 0.32735026}, n);
        COMPARE_NEAR(n.X, 0.5, 5e-9);
        COMPARE_NEAR(n.Y, 0.66666667, 5e-9);
        // The exact cosine of 30 degrees is 0.8660254038, about 7e-9 away and far outside this
        // tolerance, so the check proves that the angle passed through single precision.
        COMPARE_NEAR(std::cos(static_cast<long double>(fig.phi_rad)), 0.8660253965, 5e-11);
        COMPARE_NEAR(std::sin(static_cast<long double>(fig.phi_rad)), 0.5000000126, 5e-11);
    }

    void turn_is_identity_at_tilt_0()
    {
        Area(1359, 906, 0);
        // Many-digit values show up a stray rounding; with cosine 1 and sine 0 both turns have to
        // return them bit for bit.
        const WPt p{0.123456789012345, -1.98765432109876};
        WPt w, n;
        N2W(fig, p, w);
        W2N(fig, p, n);
        COMPARE_EXACT(w.X, p.X);
        COMPARE_EXACT(w.Y, p.Y);
        COMPARE_EXACT(n.X, p.X);
        COMPARE_EXACT(n.Y, p.Y);
    }

    // Single precision rounds pi/2 up by about 4.37e-8, so the cosine comes out small and negative
    // instead of zero. Code that replaces it with an exact right angle would move points and fail
    // here.
    void tilt_90_cosine_is_not_zero()
    {
        Area(1359, 906, 90);
        COMPARE_EXACT(fig.phi_rad, 1.5707963705062866);
        COMPARE_NEAR(std::cos(static_cast<long double>(fig.phi_rad)), -4.371139000186241e-8, 1e-20);
        WPt w;
        N2W(fig, WPt{1, 0}, w);
        COMPARE_NEAR(w.X, -4.371139e-8, 1e-14);
        COMPARE_NEAR(w.Y, -0.999999999999999, 1e-15);
        // The value -1.0 is itself only about 1e-15 from the expected one, at the edge of the
        // tolerance above, so it is ruled out separately.
        QVERIFY(w.Y != -1.0);
    }

    void tilt_to_radians_data()
    {
        QTest::addColumn<int>("degrees");
        QTest::addColumn<double>("expected");
        QTest::newRow("0") << 0 << 0.0;
        // In double precision 30 degrees would be 0.5235987755982988; the digits differ from the
        // eighth place on because the result is rounded to a float and widened again.
        QTest::newRow("30 through single") << 30 << 0.5235987901687622;
        QTest::newRow("45 through single") << 45 << 0.7853981852531433;
        QTest::newRow("90 above pi/2") << 90 << 1.5707963705062866;
    }
    void tilt_to_radians()
    {
        QFETCH(int, degrees);
        QFETCH(double, expected);
        COMPARE_EXACT(TiltToRad(degrees), expected);
    }

    // The centre pixel is half the size rounded to even, while x0 and y0 drop the fraction. They
    // differ when the half lies just above an odd number: 679.5 gives 680 against 679, but 680.5
    // gives 680 for both.
    void center_column_for_odd_and_even_sizes_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<TPoint>("centrePixel");
        QTest::addColumn<TPoint>("origin");
        QTest::newRow("1359 wide: 680 against x0 679") << 1359 << 906 << TPoint{680, 453} << TPoint{679, 453};
        QTest::newRow("1361 wide: both 680") << 1361 << 906 << TPoint{680, 453} << TPoint{680, 453};
        QTest::newRow("1363 wide: 682 against 681") << 1363 << 906 << TPoint{682, 453} << TPoint{681, 453};
        QTest::newRow("907 high: row 454 against 453") << 1360 << 907 << TPoint{680, 454} << TPoint{680, 453};
    }
    void center_column_for_odd_and_even_sizes()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(TPoint, centrePixel);
        QFETCH(TPoint, origin);
        Area(width, height);
        TPoint b;
        N2B(fig, WPt{0, 0}, b);
        QCOMPARE(b.X, centrePixel.X);
        QCOMPARE(b.Y, centrePixel.Y);
        QCOMPARE(fig.x0, origin.X);
        QCOMPARE(fig.y0, origin.Y);
    }

    // The normal of tilt 0 runs down the middle column of the drawing area,
    // halves rounded to even exactly as the conversion says, whatever the
    // rounding of its intermediate steps (W2B, not N2B, draws it).
    void normal_of_tilt_0_is_on_the_middle_column_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("column");
        // Here the tie 772.5 goes down to 772, the opposite direction to 679.5, so an intermediate
        // step that lands slightly too high would show as 773.
        QTest::newRow("1545 x 994 (Xft.dpi 120, no window manager)") << 1545 << 994 << 772;
        QTest::newRow("1359 x 906: 679.5 to even") << 1359 << 906 << 680;
        QTest::newRow("1360 x 906") << 1360 << 906 << 680;
    }
    void normal_of_tilt_0_is_on_the_middle_column()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, column);
        Area(width, height);
        LotGeometry upright;
        // Both ends of all seven dashes are compared below, so an error that grows along the
        // normal is caught as well as one at the centre.
        BerechneLot(fig, 7, 2, 0, upright);
        for (int i = 0; i < 7; ++i)
            for (int end = 0; end < 2; ++end)
                QCOMPARE(upright.LB[i][end].X, column);
    }

    void even_size_centre_pixel_is_the_origin()
    {
        Area(1360, 906);
        WPt n;
        // An even width has a true centre pixel, 1360 / 2 = 680, and the conversion must give
        // exactly zero there, without a rounding residue.
        B2N(fig, TPoint{680, 453}, n);
        COMPARE_EXACT(n.X, 0.0);
        COMPARE_EXACT(n.Y, 0.0);
    }

    void round_trip_every_pixel_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("small odd") << 37 << 23;
        QTest::newRow("worked example area") << 1359 << 906;
        QTest::newRow("1001 x 700") << 1001 << 700;
    }
    void round_trip_every_pixel()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        Area(width, height);
        // Both bounds are included because column width and row height are the far edges of the
        // area, which map to the outermost units.
        for (int y = 0; y <= height; ++y) {
            for (int x = 0; x <= width; ++x) {
                WPt n;
                TPoint back;
                B2N(fig, TPoint{x, y}, n);
                N2B(fig, n, back);
                // A plain comparison keeps the loop cheap over more than 1.2 million points at
                // 1359 x 906, and the message names the first point that fails.
                if (back.X != x || back.Y != y)
                    QFAIL(qPrintable(QStringLiteral("(%1, %2) came back as (%3, %4)")
                                         .arg(x).arg(y).arg(back.X).arg(back.Y)));
            }
        }
    }

    // Ties go to the even neighbour, and the range is tested after rounding, not before. In rows
    // that fail, the expected column is only a filler.
    void rounding_rule_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<int>("expected");
        QTest::newRow("0.5 to 0") << 0.5 << false << 0;
        QTest::newRow("1.5 to 2") << 1.5 << false << 2;
        QTest::newRow("2.5 to 2") << 2.5 << false << 2;
        QTest::newRow("3.5 to 4") << 3.5 << false << 4;
        QTest::newRow("-0.5 to 0") << -0.5 << false << 0;
        QTest::newRow("-1.5 to -2") << -1.5 << false << -2;
        QTest::newRow("2147483647.4 fits") << 2147483647.4 << false << 2147483647;
        // The tie goes to the even 2147483648, one above the largest 32-bit value.
        QTest::newRow("2147483647.5 rounds out") << 2147483647.5 << true << 0;
        // The same tie at the lower end goes to the even -2147483648, which still fits, so the
        // limits are not symmetrical.
        QTest::newRow("-2147483648.5 to even, fits") << -2147483648.5 << false << int(INT32_MIN);
        QTest::newRow("-2147483649 out") << -2147483649.0 << true << 0;
        QTest::newRow("beyond 64 bits") << 1e30 << true << 0;
        // Not-a-number makes every ordered comparison false, so a check that only asks whether the
        // value is too large or too small would let it pass.
        QTest::newRow("not-a-number") << std::numeric_limits<double>::quiet_NaN() << true << 0;
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << true << 0;
        QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << true << 0;
    }
    void rounding_rule()
    {
        QFETCH(double, value);
        QFETCH(bool, fails);
        QFETCH(int, expected);
        if (fails) {
            QVERIFY_THROWS_EXCEPTION(RangeError, RoundToPixel(value));
            return;
        }
        QCOMPARE(RoundToPixel(value), expected);
    }

    void range_error_text()
    {
        QCOMPARE(QString::fromUtf8(RangeError().what()), QStringLiteral("Fehler bei Bereichsprüfung"));
    }

    // Pins the order of the side effects: x is rounded and stored before y is tried. The y here
    // overflows, so the caller is left with a new x of 680 beside its old y of 22.
    void N2B_stores_x_before_y_fails()
    {
        Area(1359, 906);
        TPoint out{11, 22};
        QVERIFY_THROWS_EXCEPTION(RangeError, N2B(fig, WPt{0, 5000000000.0}, out));
        QCOMPARE(out.X, 680);
        QCOMPARE(out.Y, 22);
    }

    // When x itself fails, nothing has been written yet and the caller's point stays whole.
    void N2B_failing_x_leaves_the_point()
    {
        Area(1359, 906);
        TPoint out{11, 22};
        QVERIFY_THROWS_EXCEPTION(RangeError, N2B(fig, WPt{std::nan(""), 0}, out));
        QCOMPARE(out.X, 11);
        QCOMPARE(out.Y, 22);
    }

    void conversions_accept_input_as_output()
    {
        Area(1359, 906, 30);
        WPt p{0.5, 0.6666666666666667};
        // The same variable is source and target, so both old coordinates must be read before
        // either is written. Using the new x for y would give about 0.194 instead of 0.327.
        N2W(fig, p, p);
        COMPARE_NEAR(p.X, 0.76634604, 5e-9);
        COMPARE_NEAR(p.Y, 0.32735026, 5e-9);
        W2N(fig, p, p);
        // The tolerance is tighter than in the tilt 30 test because the unrounded result is fed
        // back, not a value cut to eight digits.
        COMPARE_NEAR(p.X, 0.5, 1e-15);
        COMPARE_NEAR(p.Y, 0.6666666666666667, 1e-15);
    }

    void extents_from_the_drawing_area()
    {
        Area(1001, 700);
        QCOMPARE(fig.maxXB, 1001);
        QCOMPARE(fig.maxYB, 700);
        QCOMPARE(fig.x0, 500);
        QCOMPARE(fig.y0, 350);
        // Half the height counts as one unit, so the half width is simply width / height; x0 drops
        // the half from 500.5.
        COMPARE_EXACT(fig.maxXW, 1001.0 / 700.0);
        COMPARE_EXACT(fig.maxXN, fig.maxXW);
        COMPARE_EXACT(fig.maxYN, 1.0);
        COMPARE_EXACT(fig.maxYW, 1.0);
    }

    void worked_example_extents()
    {
        Area(1359, 906);
        // 1359 / 906 is exactly 1.5 in binary, which lets the other worked examples use round
        // numbers.
        COMPARE_EXACT(fig.maxXN, 1.5);
        QCOMPARE(fig.x0, 679);
        QCOMPARE(fig.y0, 453);
    }
};

// No application object is created, as these tests only calculate and open no window.
QTEST_APPLESS_MAIN(TestFrames)
#include "test_frames.moc"
