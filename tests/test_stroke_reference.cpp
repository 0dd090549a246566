// SPDX-License-Identifier: GPL-3.0-or-later
// The strokes compared pixel by pixel with a reference written from the
// pen's contract alone, not from the rasteriser: a pixel of a line changes
// exactly when its centre lies within half the pen width of the segment;
// a pixel of an arc exactly when its centre lies in the ring between the
// ellipse shrunk and grown by half the pen width and inside the arc's
// sector. Pixel (x, y) has its centre at (x, y).
#include "canvas.h"
#include "test_support.h"

#include <QImage>

#include <cmath>
#include <functional>

namespace {

using Real = long double;

// Centres this close to the edge of a stroke may fall either way: the
// rasteriser works in doubles, the reference in extended precision.
constexpr Real kEdge = 1e-9L;

enum class Side { In, Out, Edge };

// On the edge (margin 0) a centre is inside, as the contract says "within".
Side Classify(Real margin) { return margin > kEdge ? Side::In : margin < -kEdge ? Side::Out : Side::Edge; }

// Half the pen width minus the distance from (px, py) to the segment.
Real SegmentMargin(Real px, Real py, Real x0, Real y0, Real x1, Real y1, Real half)
{
    const Real dx = x1 - x0, dy = y1 - y0;
    const Real length2 = dx * dx + dy * dy;
    Real t = length2 == 0 ? 0 : ((px - x0) * dx + (py - y0) * dy) / length2;
    t = std::clamp<Real>(t, 0, 1);
    const Real ex = px - (x0 + t * dx), ey = py - (y0 + t * dy);
    return half - std::sqrt(ex * ex + ey * ey);
}

struct ArcBox {
    int x1, y1, x2, y2, x3, y3, x4, y4;
};

Real Cross(Real ax, Real ay, Real bx, Real by) { return ax * by - ay * bx; }

// How far inside the ring and the sector (x, y) lies, in the scale of the
// tests: the smaller of the two, each positive inside.
Real ArcMargin(Real px, Real py, const ArcBox& s, Real half)
{
    const Real cx = (Real(s.x1) + s.x2) / 2, cy = (Real(s.y1) + s.y2) / 2;
    const Real a = std::fabs(Real(s.x2) - s.x1) / 2, b = std::fabs(Real(s.y2) - s.y1) / 2;
    const Real u = px - cx, v = cy - py;  // y up: counter-clockwise is positive
    // Inside or on the grown ellipse, not strictly inside the shrunk one
    // (which holds nothing where the pen is wider than the ellipse).
    const auto level = [&](Real ra, Real rb) { return (u / ra) * (u / ra) + (v / rb) * (v / rb); };
    const Real outside = 1 - level(a + half, b + half);
    const Real notInside = (a - half > 0 && b - half > 0) ? level(a - half, b - half) - 1 : Real(INFINITY);
    const Real margin = std::min(outside, notInside);

    const Real sx = s.x3 - cx, sy = cy - s.y3, ex = s.x4 - cx, ey = cy - s.y4;
    const bool whole = (s.x3 == s.x4 && s.y3 == s.y4) || (sx == 0 && sy == 0) || (ex == 0 && ey == 0) ||
                       (Cross(sx, sy, ex, ey) == 0 && sx * ex + sy * ey > 0);
    if (whole)
        return margin;
    // Left of the start radial and right of the end radial; at most half a
    // turn both, more than half a turn either.
    const Real afterStart = Cross(sx, sy, u, v) / std::hypot(sx, sy);
    const Real beforeEnd = Cross(u, v, ex, ey) / std::hypot(ex, ey);
    const Real sector = Cross(sx, sy, ex, ey) > 0 ? std::min(afterStart, beforeEnd) : std::max(afterStart, beforeEnd);
    return std::min(margin, sector);
}

// Every pixel the reference puts clearly inside is black, every one it puts
// clearly outside white; the first few of the others are named.
void CompareWithReference(const QImage& picture, const std::function<Real(Real, Real)>& margin)
{
    int wrong = 0, inside = 0;
    QString first;
    for (int y = 0; y < picture.height(); ++y) {
        const uchar* row = picture.constScanLine(y);
        for (int x = 0; x < picture.width(); ++x) {
            const Side side = Classify(margin(x, y));
            const bool black = row[x] == 0;
            inside += side == Side::In;
            if (side == Side::Edge || (side == Side::In) == black)
                continue;
            if (++wrong <= 5)
                first += QStringLiteral(" (%1, %2) %3;").arg(x).arg(y).arg(black ? "changed" : "unchanged");
        }
    }
    QVERIFY2(wrong == 0, qPrintable(QStringLiteral("%1 pixels differ from the contract:%2").arg(wrong).arg(first)));
    QVERIFY2(inside > 0 || picture.isNull(), "the table row strokes nothing on the picture");
}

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
        QTest::newRow("clipped at the left and right") << 3 << QLine(-500, 20, 700, 60);
        QTest::newRow("clipped far away") << 3 << QLine(-2000000000, -1999999950, 2000000000, 2000000050);
        QTest::newRow("end on the picture's edge") << 3 << QLine(119, 40, 60, 79);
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
        QTest::newRow("whole ellipse") << 3 << 10 << 20 << 110 << 60 << 0 << 0 << 0 << 0;
        QTest::newRow("quarter, right to top") << 3 << 20 << 10 << 80 << 70 << 90 << 40 << 50 << 0;
        QTest::newRow("three quarters, top to right") << 3 << 20 << 10 << 80 << 70 << 50 << 0 << 90 << 40;
        QTest::newRow("narrow, odd radials") << 3 << 15 << 5 << 95 << 75 << 90 << 20 << 30 << 3;
        QTest::newRow("half, left to right through the bottom") << 3 << 20 << 10 << 80 << 70 << 0 << 40 << 119 << 40;
        QTest::newRow("clipped at the picture's edges") << 3 << -20 << 10 << 100 << 130 << 119 << 70 << 0 << 70;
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
        const ArcBox box{x1, y1, x2, y2, x3, y3, x4, y4};
        const Real half = Real(penWidth) / 2;
        CompareWithReference(c.image(), [&](Real x, Real y) { return ArcMargin(x, y, box, half); });
    }
};

QTEST_APPLESS_MAIN(TestStrokeReference)

#include "test_stroke_reference.moc"
