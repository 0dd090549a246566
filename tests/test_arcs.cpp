// SPDX-License-Identifier: GPL-3.0-or-later
// Angle-marker geometry: box, start and end pixels of both arcs.
#include "arcs.h"
#include "figure_state.h"
#include "frames.h"
#include "refraction.h"
#include "model_driver.h"
#include "test_support.h"

namespace {

// Checks the angle markers in three frames: the surface frame (ArcW), the frame turned by the tilt
// (ArcN) and the pixels (Bogen). Each test sets up a fresh figure, gets angles and quadrants from
// a typed angle, a start point or by hand, and then calls Berechne_Winkel, which needs them in
// place. The expected arcs run counter-clockwise on the screen, so whether an arc starts on the
// normal or on the ray depends on the quadrant.
void Setup(FigureState& fig, int w, int h, int tilt, double n1, double n2) { SetupModel(fig, w, h, tilt, n1, n2); }

}  // namespace

// Qt Test runs all slots on the same object, so fig keeps the values of the test before; each test
// must begin with Setup.
class TestArcs : public QObject {
    Q_OBJECT

    // The figure each test computes and draws.
    FigureState fig;

private slots:
    void refraction_at_tilt_20()
    {
        Setup(fig, 1320, 880, 20, 1.0, 1.5);
        BerechneStrahlAusWinkel(fig, Rad(30));
        QVERIFY(fig.inQ2 && fig.nachQ4);
        Berechne_Winkel(fig);
        QCOMPARE(fig.Radius, 0.2f);

        COMPARE_NEAR(fig.ArcW.x3, 0, 0);
        COMPARE_NEAR(fig.ArcW.y3, 0.2, 1e-7);
        // The ray comes in 30 degrees left of the normal: -0.2 * sin 30 = -0.1 and 0.2 * cos 30 =
        // 0.1732051.
        COMPARE_NEAR(fig.ArcW.x4, -0.1, 5e-8);
        COMPARE_NEAR(fig.ArcW.y4, 0.1732051, 5e-8);
        COMPARE_NEAR(fig.ArcWaus.x3, 0, 0);
        COMPARE_NEAR(fig.ArcWaus.y3, -0.2, 1e-7);
        // Snell's law gives sin = 0.5 / 1.5 = 1/3 for the outgoing ray, so x is 0.2 / 3 =
        // 0.0666667 and y is -0.2 * 0.9428090 = -0.1885618.
        COMPARE_NEAR(fig.ArcWaus.x4, 0.0666667, 5e-8);
        COMPARE_NEAR(fig.ArcWaus.y4, -0.1885618, 5e-8);
        // The same points turned counter-clockwise by the tilt: the normal's end goes to -0.2 *
        // sin 20 and 0.2 * cos 20, the ray's end to 30 + 20 = 50 degrees from the vertical.
        COMPARE_NEAR(fig.ArcN.x3, -0.0684040, 5e-8);
        COMPARE_NEAR(fig.ArcN.y3, 0.1879385, 5e-8);
        COMPARE_NEAR(fig.ArcN.x4, -0.1532089, 5e-8);
        COMPARE_NEAR(fig.ArcN.y4, 0.1285575, 5e-8);
        COMPARE_NEAR(fig.ArcNaus.x3, 0.0684040, 5e-8);
        COMPARE_NEAR(fig.ArcNaus.y3, -0.1879385, 5e-8);
        COMPARE_NEAR(fig.ArcNaus.x4, 0.1271381, 5e-8);
        COMPARE_NEAR(fig.ArcNaus.y4, -0.1543888, 5e-8);

        const int incoming[8] = {fig.Bogen.corner1.X, fig.Bogen.corner1.Y, fig.Bogen.corner2.X, fig.Bogen.corner2.Y, fig.Bogen.start.X, fig.Bogen.start.Y, fig.Bogen.end.X, fig.Bogen.end.Y};
        // The centre is (660, 440) and one unit is 440 pixels, so the radius is 0.2 * 440 = 88 and
        // the box runs from 572 to 748 and from 352 to 528. The start's x is 660 - 0.0684040 * 440
        // = 629.9, rounded to 630.
        const int expectedIn[8] = {572, 352, 748, 528, 630, 357, 593, 383};
        const int outgoing[8] = {fig.Bogen_aus.corner1.X, fig.Bogen_aus.corner1.Y, fig.Bogen_aus.corner2.X, fig.Bogen_aus.corner2.Y, fig.Bogen_aus.start.X, fig.Bogen_aus.start.Y, fig.Bogen_aus.end.X, fig.Bogen_aus.end.Y};
        const int expectedOut[8] = {572, 352, 748, 528, 690, 523, 716, 508};
        for (int i = 0; i < 8; ++i) {
            QCOMPARE(incoming[i], expectedIn[i]);
            QCOMPARE(outgoing[i], expectedOut[i]);
        }
    }

    void total_reflection_at_tilt_0()
    {
        Setup(fig, 1320, 880, 0, 1.5, 1.0);
        // A start point 60 degrees right of the normal. 1.5 * sin 60 is about 1.3, more than 1, so
        // no refracted ray exists and the light goes back up into quadrant 2.
        FromPoint(fig, std::sin(Rad(60)), std::cos(Rad(60)));
        QVERIFY(fig.inQ1 && fig.nachQ2);
        Berechne_Winkel(fig);
        const int got[12] = {fig.Bogen.start.X, fig.Bogen.start.Y, fig.Bogen.end.X, fig.Bogen.end.Y, fig.Bogen_aus.start.X, fig.Bogen_aus.start.Y, fig.Bogen_aus.end.X, fig.Bogen_aus.end.Y,
                             fig.Bogen_aus.corner1.X, fig.Bogen_aus.corner1.Y, fig.Bogen_aus.corner2.X, fig.Bogen_aus.corner2.Y};
        // Here the incoming arc runs from the ray to the normal and the outgoing one from the
        // normal to the ray, so they share (660, 352). The ray's end is 88 * sin 60 = 76.2 pixels
        // to the side and 44 above the centre.
        const int expected[12] = {736, 396, 660, 352, 660, 352, 584, 396, 572, 352, 748, 528};
        for (int i = 0; i < 12; ++i)
            QCOMPARE(got[i], expected[i]);
    }

    // With no angle, start and end of each arc fall on the same point of the
    // normal, so each arc becomes a whole circle.
    void angle_0_in_each_quadrant_pair_data()
    {
        QTest::addColumn<int>("inQ");
        QTest::addColumn<int>("outQ");
        QTest::addColumn<int>("tilt");
        QTest::newRow("1 to 3 (transmission)") << 1 << 3 << 0;
        QTest::newRow("2 to 4 (transmission)") << 2 << 4 << 20;
        QTest::newRow("3 to 1 (transmission)") << 3 << 1 << 45;
        QTest::newRow("4 to 2 (transmission)") << 4 << 2 << 90;
        QTest::newRow("1 to 2 (reflection)") << 1 << 2 << 33;
        QTest::newRow("2 to 1 (reflection)") << 2 << 1 << 0;
        QTest::newRow("3 to 4 (reflection)") << 3 << 4 << 7;
        QTest::newRow("4 to 3 (reflection)") << 4 << 3 << 60;
    }
    void angle_0_in_each_quadrant_pair()
    {
        QFETCH(int, inQ);
        QFETCH(int, outQ);
        QFETCH(int, tilt);
        Setup(fig, 1359, 906, tilt, 1.0, 1.5);
        // Angles and quadrants are set by hand, without the ray calculation, so that each pair of
        // quadrants can be tested at exactly 0 degrees.
        fig.eps_ein_rad = 0.0;
        fig.eps_aus_rad = 0.0;
        fig.inQ1 = inQ == 1;
        fig.inQ2 = inQ == 2;
        fig.inQ3 = inQ == 3;
        fig.inQ4 = inQ == 4;
        fig.nachQ1 = outQ == 1;
        fig.nachQ2 = outQ == 2;
        fig.nachQ3 = outQ == 3;
        fig.nachQ4 = outQ == 4;
        Berechne_Winkel(fig);
        QCOMPARE(fig.Bogen.start.X, fig.Bogen.end.X);
        QCOMPARE(fig.Bogen.start.Y, fig.Bogen.end.Y);
        QCOMPARE(fig.Bogen_aus.start.X, fig.Bogen_aus.end.X);
        QCOMPARE(fig.Bogen_aus.start.Y, fig.Bogen_aus.end.Y);
        // On the normal, a radius from the centre: above for quadrants 1 and 2.
        const float expectInY = (inQ <= 2) ? 0.2f : -0.2f;
        // ArcW is in the surface frame, so the tilt of the row does not show here.
        QCOMPARE(fig.ArcW.y3, expectInY);
        QCOMPARE(fig.ArcW.y4, expectInY);
    }

    void start_on_the_normal_below()
    {
        Setup(fig, 1359, 906, 0, 1.0, 1.5);
        FromPoint(fig, 0.0, -1.0);
        Berechne_Winkel(fig);
        // A start on the lower normal lies between quadrants 3 and 4 and is expected to count as
        // 4, with the ray leaving through 2.
        QVERIFY(fig.inQ4 && fig.nachQ2);
        QCOMPARE(fig.Bogen.start.X, fig.Bogen.end.X);
        QCOMPARE(fig.Bogen.start.Y, fig.Bogen.end.Y);
        QCOMPARE(fig.Bogen_aus.start.X, fig.Bogen_aus.end.X);
        QCOMPARE(fig.Bogen_aus.start.Y, fig.Bogen_aus.end.Y);
        // Pixel rows grow downwards, so a larger Y is below the centre.
        QVERIFY(fig.Bogen.start.Y > fig.y0);     // incoming marker on the lower normal
        QVERIFY(fig.Bogen_aus.start.Y < fig.y0);  // outgoing marker on the upper normal
    }

    void box_is_the_same_for_every_case_data()
    {
        QTest::addColumn<int>("tilt");
        QTest::addColumn<double>("X");
        QTest::addColumn<double>("Y");
        QTest::newRow("tilt 0, upper left") << 0 << -0.3 << 0.7;
        QTest::newRow("tilt 90, lower right") << 90 << 0.9 << -0.1;
        // Y = 0 puts the ray along the surface itself, 90 degrees from the normal.
        QTest::newRow("tilt 45, grazing") << 45 << -1.0 << 0.0;
    }
    void box_is_the_same_for_every_case()
    {
        QFETCH(int, tilt);
        QFETCH(double, X);
        QFETCH(double, Y);
        Setup(fig, 1320, 880, tilt, 1.0, 1.5);
        FromPoint(fig, X, Y);
        Berechne_Winkel(fig);
        // The box is the centre (660, 440) plus and minus 88 pixels, the same as at tilt 20: it
        // follows from the size of the area, not from tilt or ray.
        QCOMPARE(fig.Bogen.corner1.X, 572);
        QCOMPARE(fig.Bogen.corner1.Y, 352);
        QCOMPARE(fig.Bogen.corner2.X, 748);
        QCOMPARE(fig.Bogen.corner2.Y, 528);
        QCOMPARE(fig.Bogen_aus.corner1.X, fig.Bogen.corner1.X);
        QCOMPARE(fig.Bogen_aus.corner1.Y, fig.Bogen.corner1.Y);
        QCOMPARE(fig.Bogen_aus.corner2.X, fig.Bogen.corner2.X);
        QCOMPARE(fig.Bogen_aus.corner2.Y, fig.Bogen.corner2.Y);
    }
};

QTEST_APPLESS_MAIN(TestArcs)
#include "test_arcs.moc"
