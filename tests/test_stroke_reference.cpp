// SPDX-License-Identifier: GPL-3.0-or-later
// The strokes compared pixel by pixel with the reference written from the
// pen's contract (stroke_reference.h).
#include "canvas.h"
#include "stroke_reference.h"
#include "test_support.h"

#include <QImage>

namespace {

using namespace stroke_reference;

// Draws one line or arc on a fresh 120 x 80 canvas and compares the picture with a reference
// computed from the stroke's geometry. The data slots list strokes and pen widths; each test draws
// its row through Canvas, then hands CompareWithReference the image and a function giving the
// margin at a point. That function works from the same unclipped coordinates as the drawing call,
// so clipping must not bend or shift a stroke.
Canvas MakeCanvas(int w, int h, int penWidth)
{
    Canvas c(w, h);
    c.SetPen(qRgb(0, 0, 0), penWidth, Canvas::PenMode::NotXor);
    return c;
}

}  // namespace

class TestStrokeReference : public QObject {
    Q_OBJECT

private slots:
    void line_covers_the_pixels_within_half_the_pen_width_data()
    {
        QTest::addColumn<int>("penWidth");
        QTest::addColumn<QLine>("segment");
        QTest::newRow("flat") << 3 << QLine(10, 40, 110, 40);
        QTest::newRow("flat, a slope of 1 in 100") << 3 << QLine(5, 30, 115, 31);
        QTest::newRow("steep") << 3 << QLine(60, 3, 61, 77);
        QTest::newRow("vertical") << 3 << QLine(33, 10, 33, 70);
        QTest::newRow("diagonal") << 3 << QLine(0, 0, 79, 79);
        QTest::newRow("corner to corner, backwards") << 3 << QLine(119, 79, 0, 0);
        QTest::newRow("other diagonal") << 3 << QLine(0, 79, 119, 0);
        QTest::newRow("odd angle") << 3 << QLine(7, 66, 101, 13);
        // The line rises 1 in 30, so it enters at the left edge near y = 36.7 and leaves at the
        // right near 40.6. Clipping has to keep these fractions.
        QTest::newRow("clipped at the left and right") << 3 << QLine(-500, 20, 700, 60);
        // The ends are 4,000,000,000 apart, more than a 32-bit int holds. On the picture the line
        // is y = x + 50, from (0, 50) to (29, 79).
        QTest::newRow("clipped far away") << 3 << QLine(-2000000000, -1999999950, 2000000000, 2000000050);
        QTest::newRow("end on the picture's edge") << 3 << QLine(119, 40, 60, 79);
        // There is no direction here, and dividing by the length would give 0 / 0.
        QTest::newRow("zero length") << 3 << QLine(50, 50, 50, 50);
        QTest::newRow("pen 1") << 1 << QLine(3, 71, 113, 9);
        QTest::newRow("pen 2") << 2 << QLine(3, 9, 113, 71);
        QTest::newRow("pen 7") << 7 << QLine(20, 70, 90, 12);
    }
    void line_covers_the_pixels_within_half_the_pen_width()
    {
        QFETCH(int, penWidth);
        QFETCH(QLine, segment);
        Canvas c = MakeCanvas(120, 80, penWidth);
        c.MoveTo(segment.x1(), segment.y1());
        c.LineTo(segment.x2(), segment.y2());
        // Converted before dividing, so that pen 3 gives 1.5 and not 1.
        const Real half = Real(penWidth) / 2;
        CompareWithReference(c.image(), [&](Real x, Real y) {
            return SegmentMargin(x, y, segment.x1(), segment.y1(), segment.x2(), segment.y2(), half);
        });
    }

    void arc_covers_the_ring_inside_its_sector_data()
    {
        QTest::addColumn<int>("penWidth");
        QTest::addColumn<int>("x1");
        QTest::addColumn<int>("y1");
        QTest::addColumn<int>("x2");
        QTest::addColumn<int>("y2");
        QTest::addColumn<int>("x3");
        QTest::addColumn<int>("y3");
        QTest::addColumn<int>("x4");
        QTest::addColumn<int>("y4");
        // Counter-clockwise on the screen from the radial through (x3, y3)
        // to the one through (x4, y4).
        QTest::newRow("whole circle") << 3 << 20 << 10 << 80 << 70 << 90 << 40 << 90 << 40;
        // Equal radials mean the full curve, not an empty one.
        QTest::newRow("whole ellipse") << 3 << 10 << 20 << 110 << 60 << 0 << 0 << 0 << 0;
        // The radial points give directions only and need not lie on the curve: from the middle
        // (50, 40), (90, 40) points right and (50, 0) up.
        QTest::newRow("quarter, right to top") << 3 << 20 << 10 << 80 << 70 << 90 << 40 << 50 << 0;
        // The same two radials exchanged give the rest of the circle.
        QTest::newRow("three quarters, top to right") << 3 << 20 << 10 << 80 << 70 << 50 << 0 << 90 << 40;
        QTest::newRow("narrow, odd radials") << 3 << 15 << 5 << 95 << 75 << 90 << 20 << 30 << 3;
        QTest::newRow("half, left to right through the bottom") << 3 << 20 << 10 << 80 << 70 << 0 << 40 << 119 << 40;
        // The middle is (40, 70) and the radius 60, so the upper half is drawn and its left end,
        // at x = -20, is cut off.
        QTest::newRow("clipped at the picture's edges") << 3 << -20 << 10 << 100 << 130 << 119 << 70 << 0 << 70;
        // The radius is 1 and half the pen 1.5, so the inner edge of the ring vanishes.
        QTest::newRow("small, pen wider than the ring's hole") << 3 << 50 << 35 << 52 << 37 << 60 << 36 << 51 << 20;
        QTest::newRow("pen 7") << 7 << 20 << 10 << 100 << 70 << 119 << 79 << 0 << 0;
    }
    void arc_covers_the_ring_inside_its_sector()
    {
        QFETCH(int, penWidth);
        QFETCH(int, x1);
        QFETCH(int, y1);
        QFETCH(int, x2);
        QFETCH(int, y2);
        QFETCH(int, x3);
        QFETCH(int, y3);
        QFETCH(int, x4);
        QFETCH(int, y4);
        Canvas c = MakeCanvas(120, 80, penWidth);
        c.Arc(x1, y1, x2, y2, x3, y3, x4, y4);
        // Takes the eight numbers in the order of the Arc call; exchanging the two radials would
        // describe the complementary arc.
        const ArcBox box{x1, y1, x2, y2, x3, y3, x4, y4};
        const Real half = Real(penWidth) / 2;
        CompareWithReference(c.image(), [&](Real x, Real y) { return ArcMargin(x, y, box, half); });
    }
};

QTEST_APPLESS_MAIN(TestStrokeReference)

#include "test_stroke_reference.moc"
