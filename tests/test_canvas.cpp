// SPDX-License-Identifier: GPL-3.0-or-later
// The inverting pen: exact inversion, restore on repetition, clipping of
// far-away ends, arcs, and the reported changed rectangles.
#include "canvas.h"
#include "test_support.h"

#include <QImage>

namespace {

// Draws strokes on small white canvases and compares the pixels before and after, or against
// pixels worked out in the test. MakeCanvas gives each test its own canvas with a black inverting
// pen 3 pixels wide. Because a pixel turns over once for each stroke that covers it, a repeated
// stroke must bring back the earlier picture, and many tests rest on that. The later tests also
// watch the change listener and the spans kept for it.
Canvas MakeCanvas(int w = 200, int h = 120)
{
    Canvas c(w, h);
    c.SetPen(qRgb(0, 0, 0), 3, Canvas::PenMode::NotXor);
    return c;
}

// The union of one-pixel rectangles around all differing pixels, null when none differ. The
// colours are compared as pixel() returns them, so the two images may have different formats, but
// b must be at least as large as a.
QRect ChangedBounds(const QImage& a, const QImage& b)
{
    QRect r;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                r |= QRect(x, y, 1, 1);
    return r;
}

// The mask drops the alpha byte, which is 255 for an opaque pixel and would make black compare
// unequal to 0.
bool IsBlack(const QImage& img, int x, int y) { return (img.pixel(x, y) & 0xFFFFFF) == 0; }

}  // namespace

class TestCanvas : public QObject {
    Q_OBJECT

private slots:
    void starts_white()
    {
        const Canvas c = MakeCanvas(31, 17);
        QCOMPARE(c.image().format(), QImage::Format_Grayscale8);
        QCOMPARE(c.image().size(), QSize(31, 17));
        // A reference in another format, filled by Qt and not by Canvas, so that white does not
        // depend on the code under test.
        QImage white(31, 17, QImage::Format_RGB32);
        white.fill(Qt::white);
        QVERIFY(ChangedBounds(c.image(), white).isNull());
        for (int y = 0; y < 17; ++y)
            for (int x = 0; x < 31; ++x)
                QCOMPARE(c.image().pixel(x, y), qRgb(255, 255, 255));
    }

    void same_stroke_twice_restores_data()
    {
        QTest::addColumn<QList<int>>("line");
        QTest::newRow("horizontal") << QList<int>{10, 50, 190, 50};
        QTest::newRow("steep") << QList<int>{20, 5, 31, 110};
        // Ends one pixel apart: little more than the pen's own width is drawn.
        QTest::newRow("diagonal dot") << QList<int>{100, 60, 101, 59};
        QTest::newRow("partly outside") << QList<int>{-50, -30, 150, 200};
        QTest::newRow("ends millions away") << QList<int>{-6794320, 61, 6795680, 60};
        QTest::newRow("steep, far beyond both edges") << QList<int>{20100, -300, -19900, 420};
    }
    void same_stroke_twice_restores()
    {
        QFETCH(QList<int>, line);
        Canvas c = MakeCanvas();
        c.MoveTo(5, 5);
        c.LineTo(180, 100);  // something underneath to restore
        // copy() makes a deep copy, so the strokes that follow cannot change it.
        const QImage before = c.image().copy();
        c.MoveTo(line[0], line[1]);
        c.LineTo(line[2], line[3]);
        // Without this a stroke that draws nothing would pass the test, as it also restores the
        // picture.
        QVERIFY(c.image() != before);
        c.MoveTo(line[0], line[1]);
        c.LineTo(line[2], line[3]);
        QVERIFY(c.image() == before);
    }

    void black_pen_inverts_what_it_covers()
    {
        Canvas c = MakeCanvas();
        c.MoveTo(10, 40);
        c.LineTo(190, 40);
        // Two pixels are left out at each end, so the shape of the line's ends does not matter.
        // Row 44 is 4 away from the line, well beyond half the pen width of 1.5.
        for (int x = 12; x <= 188; ++x) {
            QVERIFY(IsBlack(c.image(), x, 40));
            QVERIFY(!IsBlack(c.image(), x, 44));
        }
        // A crossing stroke inverts the shared pixels back to white.
        c.MoveTo(100, 10);
        c.LineTo(100, 80);
        // Covered twice, so white again; the next two points lie on only one of the strokes and
        // stay black.
        QVERIFY(!IsBlack(c.image(), 100, 40));
        QVERIFY(IsBlack(c.image(), 100, 60));
        QVERIFY(IsBlack(c.image(), 150, 40));
    }

    void strokes_commute()
    {
        // A pixel's final colour depends on whether an even or odd number of strokes covered it,
        // not on their order. Each of the three strokes is drawn twice, so all counts are even.
        Canvas c = MakeCanvas();
        const QImage blank = c.image().copy();
        c.MoveTo(0, 0);
        c.LineTo(199, 119);
        c.Arc(40, 20, 120, 100, 120, 60, 80, 20);
        c.MoveTo(0, 119);
        c.LineTo(199, 0);
        // Erased in another order than drawn.
        c.MoveTo(0, 0);
        c.LineTo(199, 119);
        c.MoveTo(0, 119);
        c.LineTo(199, 0);
        c.Arc(40, 20, 120, 100, 120, 60, 80, 20);
        QVERIFY(c.image() == blank);
    }

    // The tilt-0 boundary line has ends millions of pixels away: the visible
    // part must still be the straight row through the middle.
    void far_ends_are_clipped_not_distorted_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("reach");
        QTest::newRow("1359 x 906, about 6.8 million") << 1359 << 906 << 6795680;
        QTest::newRow("4K, about 15 million") << 3240 << 2000 << 15000000;
    }
    void far_ends_are_clipped_not_distorted()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, reach);
        Canvas c = MakeCanvas(width, height);
        const QImage blank = c.image().copy();
        const int row = height / 2;
        // Drawn from right to left. A reach of 6795680 gives the other end -6795680 + 1360 =
        // -6794320, the same pair of ends as in the restore test above.
        c.MoveTo(reach, row);
        c.LineTo(-reach + 1360, row);
        for (int x = 0; x < width; ++x)
            QVERIFY2(IsBlack(c.image(), x, row), qPrintable(QString::number(x)));
        const QRect changed = ChangedBounds(blank, c.image());
        QCOMPARE(changed.left(), 0);
        QCOMPARE(changed.right(), width - 1);
        // The pen covers the row and one on each side; the limit of 2 leaves one row to spare.
        QVERIFY(changed.top() >= row - 2 && changed.bottom() <= row + 2);
    }

    void far_steep_line_stays_on_its_course()
    {
        Canvas c = MakeCanvas(1359, 906);
        c.MoveTo(39386, -223);
        c.LineTo(-38027, 1129);
        // The ideal line through both ends, checked on every row.
        const double x1 = 39386, y1 = -223, x2 = -38027, y2 = 1129;
        for (int y = 0; y < 906; y += 1) {
            const double x = x1 + (x2 - x1) * (y - y1) / (y2 - y1);
            // The line moves 77413 / 1352, about 57.3 pixels, to the left per row, so its ideal x
            // lies inside these limits only on rows 442 to 464; the others are skipped.
            if (x < 3 || x > 1355)
                continue;
            // One black pixel within 3 columns of the ideal x is enough, which allows for
            // rounding.
            bool near = false;
            for (int dx = -3; dx <= 3; ++dx)
                near |= IsBlack(c.image(), int(std::lround(x)) + dx, y);
            QVERIFY2(near, qPrintable(QStringLiteral("row %1, ideal x %2").arg(y).arg(x)));
        }
    }

    void same_start_and_end_strokes_the_whole_ellipse()
    {
        Canvas c = MakeCanvas();
        c.Arc(60, 20, 140, 100, 100, 20, 100, 20);
        // All four sides of the circle are stroked.
        QVERIFY(IsBlack(c.image(), 100, 21));
        // The circle has radius 40 about (100, 60), and each tested point is 39 from the centre,
        // so within half the pen width of the ideal curve.
        QVERIFY(IsBlack(c.image(), 100, 99));
        QVERIFY(IsBlack(c.image(), 61, 60));
        QVERIFY(IsBlack(c.image(), 139, 60));
        QVERIFY(!IsBlack(c.image(), 100, 60));  // nothing filled
        // The same circle again cancels it.
        c.Arc(60, 20, 140, 100, 100, 20, 100, 20);
        QVERIFY(c.image() == MakeCanvas().image());
    }

    void arc_runs_counter_clockwise_on_the_screen()
    {
        Canvas c = MakeCanvas();
        // From the radial to the right, counter-clockwise, to the radial up.
        c.Arc(60, 20, 140, 100, 140, 60, 100, 0);
        // The sector is the upper right quarter, seen from the centre (100, 60).
        const QImage& img = c.image();
        // The middle of that quarter: 40 * cos 45 = 28.3, so the point is (128, 32). The y part is
        // subtracted because rows grow downwards.
        const int rx = 100 + int(std::lround(40 * std::cos(M_PI / 4)));
        const int ry = 60 - int(std::lround(40 * std::sin(M_PI / 4)));
        bool upperRight = false;
        // Searches two pixels each way along the row and the column, so rounding of the point does
        // not matter.
        for (int d = -2; d <= 2; ++d)
            upperRight |= IsBlack(img, rx + d, ry) || IsBlack(img, rx, ry + d);
        QVERIFY(upperRight);
        // Drawn the other way round, the arc would pass through the bottom and the left side.
        QVERIFY(!IsBlack(img, 61, 60));   // left side not stroked
        QVERIFY(!IsBlack(img, 100, 99));  // bottom not stroked
    }

    // With radials along the axes the sector is exact, so an arc must be
    // the whole ring's pixels that lie in the sector: no row missing, also
    // where the arc skips the rows it cannot reach.
    void arc_is_the_ring_within_its_sector_data()
    {
        QTest::addColumn<QRect>("box");
        QTest::addColumn<QPoint>("start");  // radial directions, y up
        QTest::addColumn<QPoint>("end");
        QTest::addColumn<int>("pen");
        // The thin box is only 2 wide, less than the pen, so its ellipse shrunk by half the pen
        // width has no inside left.
        const QRect circle(40, 10, 100, 100), flat(20, 40, 160, 30), thin(90, 5, 2, 110);
        QTest::newRow("upper right quarter") << circle << QPoint(1, 0) << QPoint(0, 1) << 3;
        QTest::newRow("lower left quarter") << circle << QPoint(-1, 0) << QPoint(0, -1) << 3;
        QTest::newRow("upper half") << flat << QPoint(1, 0) << QPoint(-1, 0) << 3;
        QTest::newRow("lower half") << flat << QPoint(-1, 0) << QPoint(1, 0) << 5;
        QTest::newRow("three quarters") << circle << QPoint(0, 1) << QPoint(1, 0) << 3;
        QTest::newRow("three quarters, wide pen") << circle << QPoint(-1, 0) << QPoint(0, -1) << 7;
        QTest::newRow("left half of a thin ellipse") << thin << QPoint(0, 1) << QPoint(0, -1) << 3;
        QTest::newRow("quarter, no inner ellipse") << QRect(60, 30, 4, 60) << QPoint(0, -1) << QPoint(1, 0) << 6;
        // The centre is (100, 0), on the top row, so this lower left quarter is visible while the
        // upper half of the ellipse is not.
        QTest::newRow("quarter beyond the top") << QRect(30, -70, 140, 140) << QPoint(-1, 0) << QPoint(0, -1) << 3;
    }
    void arc_is_the_ring_within_its_sector()
    {
        QFETCH(QRect, box);
        QFETCH(QPoint, start);
        QFETCH(QPoint, end);
        QFETCH(int, pen);
        QVERIFY(box.width() % 2 == 0 && box.height() % 2 == 0);
        // QRect::right() is left + width - 1, so the far corner is worked out from the width to
        // keep the box size even.
        const int x1 = box.left(), y1 = box.top(), x2 = box.left() + box.width(), y2 = box.top() + box.height();
        const double cx = (x1 + x2) / 2.0, cy = (y1 + y2) / 2.0;
        // Even box sizes: the centre is a pixel, the radials lie on the axes.
        auto radial = [&](QPoint d) { return QPoint(int(cx) + 50 * d.x(), int(cy) - 50 * d.y()); };
        Canvas arc = MakeCanvas(), ring = MakeCanvas();
        arc.SetPen(qRgb(0, 0, 0), pen, Canvas::PenMode::NotXor);
        ring.SetPen(qRgb(0, 0, 0), pen, Canvas::PenMode::NotXor);
        const QPoint s = radial(start), e = radial(end);
        arc.Arc(x1, y1, x2, y2, s.x(), s.y(), e.x(), e.y());
        // The same point as start and end gives the whole ellipse, from which the expected sector
        // is cut.
        ring.Arc(x1, y1, x2, y2, s.x(), s.y(), s.x(), s.y());

        auto cross = [](double ax, double ay, double bx, double by) { return ax * by - ay * bx; };
        // A positive cross product means the sector is less than half a turn. For exactly half a
        // turn it is 0, and both conditions below then test the same side, so either way of
        // joining them gives the same pixels.
        const bool narrow = cross(start.x(), start.y(), end.x(), end.y()) > 0;
        QImage expected = MakeCanvas().image();
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x) {
                const double u = x - cx, v = cy - y;
                const bool afterStart = cross(start.x(), start.y(), u, v) >= 0;
                const bool beforeEnd = cross(u, v, end.x(), end.y()) >= 0;
                // Three quarters from up to right holds all points left of the start radial or
                // right of the end radial; asking for both would leave only the lower left
                // quarter.
                if (narrow ? afterStart && beforeEnd : afterStart || beforeEnd)
                    expected.setPixel(x, y, ring.image().pixel(x, y));
            }
        // Guards against a row whose sector holds no stroked pixel, which would compare two blank
        // pictures.
        QVERIFY(expected != MakeCanvas().image());
        QVERIFY(arc.image() == expected);
    }

    void arc_box_corners_in_any_order()
    {
        Canvas a = MakeCanvas(), b = MakeCanvas();
        a.Arc(60, 20, 140, 100, 140, 60, 100, 0);
        // Only the corners of the box are swapped; the radial points stay, so the direction must
        // not turn round.
        b.Arc(140, 100, 60, 20, 140, 60, 100, 0);
        QVERIFY(a.image() == b.image());
    }

    void arcs_far_outside_change_nothing()
    {
        Canvas c = MakeCanvas();
        const QImage before = c.image().copy();
        // Sums of these coordinates, such as 4100000000 for the box's two sides, are more than an
        // int can hold.
        c.Arc(2000000000, 2000000000, 2100000000, 2100000000, 2100000000, 2050000000, 2050000000, 2000000000);
        QVERIFY(c.image() == before);
        // A circle around the whole picture, its ring far beyond every edge.
        c.Arc(-2147483647, -2147483647, 2147483647, 2147483647, 0, 0, 0, 0);
        // That box is 4294967294 wide, again beyond an int, and both radial points fall on its
        // centre.
        QVERIFY(c.image() == before);
    }

    // One stroke changes each of its pixels once, so the kept spans are
    // exactly the pixels that differ afterwards.
    void keeps_exactly_the_changed_spans_data()
    {
        QTest::addColumn<int>("stroke");
        QTest::newRow("steep line") << 0;
        QTest::newRow("shallow line") << 1;
        QTest::newRow("line leaving the picture") << 2;
        QTest::newRow("arc of a quarter") << 3;
        QTest::newRow("arc of three quarters, clipped") << 4;
    }
    void keeps_exactly_the_changed_spans()
    {
        QFETCH(int, stroke);
        Canvas c = MakeCanvas();
        int told = 0;
        // The listener must be set before the stroke, since no spans are kept without one.
        c.SetChangeListener([&] { ++told; });
        const QImage before = c.image().copy();
        switch (stroke) {
        case 0: c.MoveTo(30, 5); c.LineTo(45, 110); break;
        case 1: c.MoveTo(3, 20); c.LineTo(190, 31); break;
        // The line falls 0.6 of a row per column towards the top, so it leaves by the right edge
        // near row 31.
        case 2: c.MoveTo(150, 60); c.LineTo(400, -90); break;
        case 3: c.Arc(100, 10, 160, 70, 160, 40, 130, 10); break;
        // Centre (30, 110) and radius 50: from the right, over the top and the left, to the
        // bottom. The parts left of column 0 and below row 119 are cut off.
        case 4: c.Arc(-20, 60, 80, 160, 80, 110, 30, 160); break;
        }
        // MoveTo alone reports nothing, and a stroke reports once however many spans it has.
        QCOMPARE(told, 1);
        QImage marked = before.copy();
        for (const Canvas::Span& s : c.ChangedSpans())
            for (int x = s.from; x <= s.to; ++x) {
                uchar* row = marked.scanLine(s.y);
                // A pixel already taken from the changed picture no longer has its old value, so a
                // second span over it is caught here.
                QVERIFY2(row[x] == before.constScanLine(s.y)[x], "a pixel kept twice");
                row[x] = c.image().constScanLine(s.y)[x];
            }
        QVERIFY(!c.ChangedSpans().empty());
        // A pixel changed outside the kept spans would still have its old value in marked and
        // differ.
        QVERIFY(marked == c.image());

        // Called with the full count, so the list must be empty afterwards.
        c.ForgetChangedSpans(c.ChangedSpans().size());
        QVERIFY(c.ChangedSpans().empty());
    }

    void keeps_no_spans_without_a_listener()
    {
        Canvas c = MakeCanvas();
        c.MoveTo(30, 20);
        c.LineTo(90, 70);
        QVERIFY(c.ChangedSpans().empty());
    }

    void nothing_reported_for_a_line_wholly_outside()
    {
        Canvas c = MakeCanvas();
        int calls = 0;
        c.SetChangeListener([&] { ++calls; });
        const QImage before = c.image().copy();
        // Both ends lie above and to the left of the picture, so no pixel is covered, and neither
        // a call nor a span may result.
        c.MoveTo(-500, -500);
        c.LineTo(-100, -900);
        QVERIFY(c.image() == before);
        QCOMPARE(calls, 0);
        QVERIFY(c.ChangedSpans().empty());
    }
};

QTEST_MAIN(TestCanvas)
#include "test_canvas.moc"
