// SPDX-License-Identifier: GPL-3.0-or-later
// A reference for strokes written from the pen's contract alone, not from
// the rasteriser: a pixel of a line changes exactly when its centre lies
// within half the pen width of the segment; a pixel of an arc exactly when
// its centre lies in the ring between the ellipse shrunk and grown by half
// the pen width and inside the arc's sector. Pixel (x, y) has its centre
// at (x, y).
#pragma once

#include <QImage>
#include <QString>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>

namespace stroke_reference {

using Real = long double;

// Centres this close to the edge of a stroke may fall either way: the
// rasteriser works in doubles, the reference in extended precision.
constexpr Real kEdge = 1e-9L;

enum class Side { In, Out, Edge };

// On the edge (margin 0) a centre is inside, as the contract says "within".
inline Side Classify(Real margin) { return margin > kEdge ? Side::In : margin < -kEdge ? Side::Out : Side::Edge; }

// Half the pen width minus the distance from (px, py) to the segment.
inline Real SegmentMargin(Real px, Real py, Real x0, Real y0, Real x1, Real y1, Real half)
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

inline Real Cross(Real ax, Real ay, Real bx, Real by) { return ax * by - ay * bx; }

// How far inside the ring and the sector (x, y) lies, in the scale of the
// tests: the smaller of the two, each positive inside.
inline Real ArcMargin(Real px, Real py, const ArcBox& s, Real half)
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
inline void CompareWithReference(const QImage& picture, const std::function<Real(Real, Real)>& margin)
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

}  // namespace stroke_reference
