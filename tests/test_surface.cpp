// SPDX-License-Identifier: GPL-3.0-or-later
// Boundary line and normal: their pixels as values, and erasing by repetition.
#include "canvas.h"
#include "errors.h"
#include "figure_state.h"
#include "frames.h"
#include "surface.h"
#include "test_support.h"

// Checks the tilted boundary line and its dashed normal on a 1359 x 906 figure, first as computed
// end points, then as pixels on a canvas. Area resets the record, StartPicture makes the first
// drawing, and ChangeTilt goes on from there. The pen inverts, so an old line vanishes when it is
// drawn again through the same ends; the record has to remember those ends between calls. OnlyTilt
// supplies the picture to compare with. TPoint becomes a metatype because test columns hold it.
Q_DECLARE_METATYPE(TPoint)

namespace {

void Area(FigureState& fig, int w = 1359, int h = 906)
{
    // The slots share one fig, so a blank record keeps the tilt and saved line ends of one test
    // out of the next.
    fig = FigureState{};
    DeriveExtents(fig, w, h);
}

// What the scroll bar does for a new tilt, without the window.
void ChangeTilt(FigureState& fig, Canvas& c, std::uint16_t tilt)
{
    // Phi_alt is set after the drawing, because during the call it must still name the tilt on the
    // canvas. Set before, old and new tilt would be equal and nothing would be drawn, as
    // same_tilt_draws_nothing shows.
    ZeichneFlaecheUndLot(fig, c, tilt);
    fig.Phi_alt = tilt;
}

Canvas StartPicture(FigureState& fig)
{
    Canvas c(fig.maxXB, fig.maxYB);
    // Marks the first drawing, when there is no old line to erase. The call clears the flag and
    // saves ends on the canvas edges, (1359, 453) and (0, 453).
    fig.StartTransform = true;
    ZeichneFlaecheUndLot(fig, c, 0);
    return c;
}

// A fresh picture with only the boundary and normal of one tilt.
QImage OnlyTilt(FigureState& fig, std::uint16_t tilt)
{
    Canvas expected(fig.maxXB, fig.maxYB);
    SetzeInvertierStift(expected);
    // Overwrites RB and SB in fig, so a test that wants the ends of its own last drawing must read
    // them before it calls OnlyTilt.
    BerechneFlaechenEnden(fig, tilt);
    expected.MoveTo(fig.RB.X, fig.RB.Y);
    expected.LineTo(fig.SB.X, fig.SB.Y);
    Lot(fig, expected, 7, 2, tilt);
    return expected.image();
}

}  // namespace

class TestSurface : public QObject {
    Q_OBJECT

    // The figure each test computes and draws.
    FigureState fig;

private slots:
    void normal_worked_example_data()
    {
        QTest::addColumn<int>("tilt");
        QTest::addColumn<QList<int>>("dashes");  // upper x, y, lower x, y per dash
        QTest::addColumn<QList<int>>("dots");    // x, y per dot
        // Seven dashes of two units and six gaps of one make 20 units on 906 pixels, 45.3 each.
        // The first dash ends at 90.6, so 91; the next starts at 135.9, so 136; the dot sits in
        // the middle of the gap at 113.25, so 113.
        QTest::newRow("tilt 0") << 0
                                << QList<int>{680, 0,   680, 91,  680, 136, 680, 226, 680, 272, 680, 362, 680, 408,
                                              680, 498, 680, 544, 680, 634, 680, 680, 680, 770, 680, 815, 680, 906}
                                << QList<int>{680, 113, 680, 249, 680, 385, 680, 521, 680, 657, 680, 793};
        // The same length turned about the centre: the upper end lies at 453 - 453 * cos 30° =
        // 60.7, so row 61.
        QTest::newRow("tilt 30") << 30
                                 << QList<int>{453, 61,  498, 139, 521, 178, 566, 257, 589, 296, 634, 375, 657, 414,
                                               702, 492, 725, 531, 770, 610, 793, 649, 838, 728, 861, 767, 906, 845}
                                 << QList<int>{510, 159, 578, 276, 646, 394, 713, 512, 781, 630, 849, 747};
    }
    void normal_worked_example()
    {
        QFETCH(int, tilt);
        QFETCH(QList<int>, dashes);
        QFETCH(QList<int>, dots);
        Area(fig);
        LotGeometry g;
        BerechneLot(fig, 7, 2, tilt, g);
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(g.LB[i][0].X, dashes[4 * i]);
            QCOMPARE(g.LB[i][0].Y, dashes[4 * i + 1]);
            QCOMPARE(g.LB[i][1].X, dashes[4 * i + 2]);
            QCOMPARE(g.LB[i][1].Y, dashes[4 * i + 3]);
        }
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(g.LPktB[i].X, dots[2 * i]);
            QCOMPARE(g.LPktB[i].Y, dots[2 * i + 1]);
        }
        COMPARE_EXACT(fig.phi_rad, TiltToRad(tilt));
        COMPARE_EXACT(fig.P1W.X, -fig.PW.Y);
        COMPARE_EXACT(fig.P1W.Y, fig.PW.X);
    }

    void dots_are_short_diagonal_strokes()
    {
        Area(fig);
        Canvas c(1359, 906);
        SetzeInvertierStift(c);
        Lot(fig, c, 7, 2, 0);
        // Dot 1 is the stroke from (680, 113) to (681, 112): black there,
        // white in the gap above and below it.
        const auto black = [&](int x, int y) { return (c.image().pixel(x, y) & 0xFFFFFF) == 0; };
        QVERIFY(black(680, 113));
        QVERIFY(black(681, 112));
        QVERIFY(!black(680, 100));
        QVERIFY(!black(680, 126));
    }

    void too_many_dashes_raise_the_range_error_before_drawing()
    {
        Area(fig);
        Canvas c(1359, 906);
        SetzeInvertierStift(c);
        const QImage before = c.image().copy();
        // The error has to come before the first stroke: with an inverting pen, a half-drawn
        // normal would stay on the canvas.
        QVERIFY_THROWS_EXCEPTION(RangeError, Lot(fig, c, 8, 2, 0));
        QVERIFY(c.image() == before);
    }

    void one_dash_is_one_unbroken_line()
    {
        Area(fig);
        LotGeometry g;
        BerechneLot(fig, 1, 2, 0, g);
        QCOMPARE(g.LB[0][0].Y, 0);
        QCOMPARE(g.LB[0][1].Y, 906);
    }

    void boundary_ends_data()
    {
        QTest::addColumn<int>("tilt");
        QTest::addColumn<double>("stretch");
        QTest::addColumn<TPoint>("RB");
        QTest::addColumn<TPoint>("SB");
        QTest::newRow("0, later call") << 0 << 15000.0 << TPoint{6795680, 453} << TPoint{-6794320, 453};
        QTest::newRow("1") << 1 << 85.458 << TPoint{39386, -223} << TPoint{-38027, 1129};
        // Up to tilt 33 the ends lie 1.5 half heights from the centre: 453 * 1.5 = 679.5 puts them
        // at rows -226 and 1132, outside the canvas. From 34 on the factor 1.0 puts them on rows 0
        // and 906.
        QTest::newRow("30") << 30 << 2.9994 << TPoint{1856, -226} << TPoint{-497, 1132};
        QTest::newRow("33, last with k 1.5") << 33 << 2.7536 << TPoint{1726, -226} << TPoint{-367, 1132};
        QTest::newRow("34, first with k 1.0") << 34 << 1.7880 << TPoint{1351, 0} << TPoint{8, 906};
        QTest::newRow("45") << 45 << 1.4140 << TPoint{1132, 0} << TPoint{227, 906};
        QTest::newRow("90, one pixel out of vertical") << 90 << 0.9999 << TPoint{679, 0} << TPoint{680, 906};
    }
    void boundary_ends()
    {
        QFETCH(int, tilt);
        QFETCH(double, stretch);
        QFETCH(TPoint, RB);
        QFETCH(TPoint, SB);
        Area(fig);
        BerechneFlaechenEnden(fig, tilt);
        // The tolerance is relative, as the stretch runs from about 1 to 15000: 0.75 at 15000,
        // 0.00015 at 2.9994.
        COMPARE_NEAR(double(fig.Streckfaktor), stretch, stretch * 5e-5);
        QCOMPARE(fig.RB.X, RB.X);
        QCOMPARE(fig.RB.Y, RB.Y);
        QCOMPARE(fig.SB.X, SB.X);
        QCOMPARE(fig.SB.Y, SB.Y);
        COMPARE_EXACT(fig.SW.X, -fig.RW.X);
    }

    void first_call_draws_the_middle_row()
    {
        Area(fig);
        Canvas c = StartPicture(fig);
        QVERIFY(!fig.StartTransform);
        QCOMPARE(fig.Phi_alt, std::uint16_t(0));
        QCOMPARE(fig.RB_alt, (TPoint{1359, 453}));
        QCOMPARE(fig.SB_alt, (TPoint{0, 453}));
        const auto black = [&](int x, int y) { return (c.image().pixel(x, y) & 0xFFFFFF) == 0; };
        for (int x = 0; x < 1359; ++x) {
            if (x >= 678 && x <= 682)
                continue;  // the normal crosses here
            QVERIFY2(black(x, 453), qPrintable(QString::number(x)));
            QVERIFY(!black(x, 449));
            QVERIFY(!black(x, 457));
        }
    }

    void same_tilt_draws_nothing()
    {
        Area(fig);
        Canvas c = StartPicture(fig);
        ChangeTilt(fig, c, 30);
        const QImage before = c.image().copy();
        ZeichneFlaecheUndLot(fig, c, 30);
        QVERIFY(c.image() == before);
    }

    // Every tilt and back leaves exactly the start picture, so the start
    // line is erased through its own ends although a later tilt-0 line
    // reaches millions of pixels further.
    void every_tilt_and_back_restores_the_start_picture()
    {
        Area(fig);
        Canvas c = StartPicture(fig);
        const QImage start = c.image().copy();
        for (int tilt = 0; tilt <= 90; ++tilt) {
            ChangeTilt(fig, c, tilt);
            ChangeTilt(fig, c, 0);
            if (c.image() != start)
                QFAIL(qPrintable(QStringLiteral("tilt %1 and back left a trace").arg(tilt)));
        }
    }

    void first_tilt_change_leaves_only_the_new_tilt()
    {
        Area(fig);
        Canvas c = StartPicture(fig);
        ChangeTilt(fig, c, 37);
        QVERIFY(c.image() == OnlyTilt(fig, 37));
    }

    void tilt_chain_keeps_one_boundary_and_normal()
    {
        Area(fig);
        Canvas c = StartPicture(fig);
        // The chain crosses the change of k between 34 and 33 and touches both ends of the range,
        // so each erasure must use the ends saved from the previous drawing, not ends worked out
        // for the new tilt.
        for (int tilt : {10, 34, 33, 90, 1, 45, 0, 89})
            ChangeTilt(fig, c, tilt);
        QVERIFY(c.image() == OnlyTilt(fig, 89));
        COMPARE_EXACT(fig.phi_rad, TiltToRad(89));
    }
};

QTEST_MAIN(TestSurface)
#include "test_surface.moc"
