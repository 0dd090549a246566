#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace {

struct Interval {
    double lo = 1.0, hi = 0.0;  // empty unless lo <= hi
    bool empty() const { return lo > hi; }
};

Interval Hull(Interval a, Interval b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    return {std::min(a.lo, b.lo), std::max(a.hi, b.hi)};
}

Interval Intersect(Interval a, Interval b) { return {std::max(a.lo, b.lo), std::min(a.hi, b.hi)}; }

// Points (x, y) with lo <= k * x + m <= hi.
Interval Solve(double k, double m, double lo, double hi)
{
    if (k == 0.0)
        return (m >= lo && m <= hi) ? Interval{-HUGE_VAL, HUGE_VAL} : Interval{};
    const double a = (lo - m) / k, b = (hi - m) / k;
    return {std::min(a, b), std::max(a, b)};
}

// The x range of a disk on the row y.
Interval DiskRow(double cx, double cy, double r, double y)
{
    const double dy = y - cy;
    if (std::fabs(dy) > r)
        return {};
    const double dx = std::sqrt(r * r - dy * dy);
    return {cx - dx, cx + dx};
}

// The x range of an ellipse (semi-axes a, b, centre cx, cy) on the row y.
Interval EllipseRow(double cx, double cy, double a, double b, double y)
{
    if (a <= 0.0 || b <= 0.0)
        return {};
    const double t = (y - cy) / b;
    if (std::fabs(t) > 1.0)
        return {};
    const double dx = a * std::sqrt(1.0 - t * t);
    return {cx - dx, cx + dx};
}

// Liang-Barsky: the part of the segment inside the rectangle, as parameters.
bool ClipSegment(double x1, double y1, double x2, double y2, double left, double top, double right, double bottom,
                 double& t0, double& t1)
{
    const double dx = x2 - x1, dy = y2 - y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - left, right - x1, y1 - top, bottom - y1};
    t0 = 0.0;
    t1 = 1.0;
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return true;
}

double Cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

}  // namespace

Canvas::Canvas(int width, int height) : image_(width, height, QImage::Format_RGB32)
{
    image_.fill(Qt::white);
}

void Canvas::SetPen(QRgb color, int width, PenMode mode)
{
    penColor_ = color;
    penRadius_ = std::max(width, 1) / 2.0;
    penMode_ = mode;
}

void Canvas::MoveTo(std::int32_t x, std::int32_t y)
{
    posX_ = x;
    posY_ = y;
}

void Canvas::PaintSpan(int y, int xFrom, int xTo)
{
    xFrom = std::max(xFrom, 0);
    xTo = std::min(xTo, image_.width() - 1);
    if (y < 0 || y >= image_.height() || xFrom > xTo)
        return;
    auto* row = reinterpret_cast<QRgb*>(image_.scanLine(y));
    if (penMode_ == PenMode::NotXor) {
        const QRgb flip = ~penColor_ & 0x00FFFFFFu;
        for (int x = xFrom; x <= xTo; ++x)
            row[x] ^= flip;
    } else {
        std::fill(row + xFrom, row + xTo + 1, penColor_ | 0xFF000000u);
    }
    if (dirtyRight_ < dirtyLeft_) {
        dirtyLeft_ = xFrom;
        dirtyRight_ = xTo;
        dirtyTop_ = dirtyBottom_ = y;
    } else {
        dirtyLeft_ = std::min(dirtyLeft_, xFrom);
        dirtyRight_ = std::max(dirtyRight_, xTo);
        dirtyTop_ = std::min(dirtyTop_, y);
        dirtyBottom_ = std::max(dirtyBottom_, y);
    }
}

template <typename Inside>
void Canvas::PaintSectorRuns(int y, int xFrom, int xTo, Inside inside)
{
    xFrom = std::max(xFrom, 0);
    xTo = std::min(xTo, image_.width() - 1);
    int runStart = -1;
    for (int x = xFrom; x <= xTo + 1; ++x) {
        const bool on = x <= xTo && inside(x, y);
        if (on && runStart < 0)
            runStart = x;
        if (!on && runStart >= 0) {
            PaintSpan(y, runStart, x - 1);
            runStart = -1;
        }
    }
}

void Canvas::Report()
{
    if (dirtyRight_ >= dirtyLeft_ && listener_)
        listener_(QRect(QPoint(dirtyLeft_, dirtyTop_), QPoint(dirtyRight_, dirtyBottom_)));
    dirtyLeft_ = dirtyTop_ = 0;
    dirtyRight_ = dirtyBottom_ = -1;
}

// A pixel (whose centre is its integer coordinate) is covered when its
// centre lies within the pen radius of the segment: a capsule, which meets
// every row in one interval.
void Canvas::LineTo(std::int32_t x, std::int32_t y)
{
    const double r = penRadius_;
    double x1 = posX_, y1 = posY_, x2 = x, y2 = y;
    posX_ = x;
    posY_ = y;

    // Cut the segment to the picture plus a margin wider than the pen: the
    // caps of the cut ends then lie outside and the visible pixels stay those
    // of the whole segment.
    const double m = r + 2.0;
    double t0, t1;
    if (!ClipSegment(x1, y1, x2, y2, -m, -m, image_.width() - 1 + m, image_.height() - 1 + m, t0, t1))
        return;
    const double dx = x2 - x1, dy = y2 - y1;
    const double ax = x1 + t0 * dx, ay = y1 + t0 * dy;
    const double bx = x1 + t1 * dx, by = y1 + t1 * dy;

    const double len = std::hypot(bx - ax, by - ay);
    const double ux = len > 0 ? (bx - ax) / len : 0.0, uy = len > 0 ? (by - ay) / len : 0.0;

    const int yFirst = std::max(0, static_cast<int>(std::ceil(std::min(ay, by) - r)));
    const int yLast = std::min(image_.height() - 1, static_cast<int>(std::floor(std::max(ay, by) + r)));
    for (int py = yFirst; py <= yLast; ++py) {
        Interval row = Hull(DiskRow(ax, ay, r, py), DiskRow(bx, by, r, py));
        if (len > 0) {
            // Across: |(p - a) x u| <= r; along: 0 <= (p - a) . u <= len.
            const Interval across = Solve(-uy, -(-uy) * ax + (py - ay) * ux, -r, r);
            const Interval along = Solve(ux, -ux * ax + (py - ay) * uy, 0.0, len);
            row = Hull(row, Intersect(across, along));
        }
        if (!row.empty())
            PaintSpan(py, static_cast<int>(std::ceil(row.lo)), static_cast<int>(std::floor(row.hi)));
    }
    Report();
}

// The ring between two ellipses a pen radius inside and outside the
// inscribed one, limited to the sector from the start radial
// counter-clockwise (on the screen) to the end radial.
void Canvas::Arc(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2, std::int32_t X3,
                 std::int32_t Y3, std::int32_t X4, std::int32_t Y4)
{
    const double r = penRadius_;
    const double cx = (X1 + X2) / 2.0, cy = (Y1 + Y2) / 2.0;
    const double a = std::fabs(X2 - X1) / 2.0, b = std::fabs(Y2 - Y1) / 2.0;

    // Radials in y-up coordinates, so that counter-clockwise is positive.
    const double sx = X3 - cx, sy = cy - Y3, ex = X4 - cx, ey = cy - Y4;
    const bool whole = (X3 == X4 && Y3 == Y4) || (Cross(sx, sy, ex, ey) == 0.0 && sx * ex + sy * ey > 0.0) ||
                       (sx == 0.0 && sy == 0.0) || (ex == 0.0 && ey == 0.0);
    // Turning from start to end counter-clockwise by at most half a turn?
    const bool narrow = Cross(sx, sy, ex, ey) > 0.0;
    auto inSector = [&](double px, double py) {
        if (whole)
            return true;
        const double u = px - cx, v = cy - py;
        const bool afterStart = Cross(sx, sy, u, v) >= 0.0;
        const bool beforeEnd = Cross(u, v, ex, ey) >= 0.0;
        return narrow ? (afterStart && beforeEnd) : (afterStart || beforeEnd);
    };

    const int yFirst = std::max(0, static_cast<int>(std::ceil(cy - b - r)));
    const int yLast = std::min(image_.height() - 1, static_cast<int>(std::floor(cy + b + r)));
    for (int py = yFirst; py <= yLast; ++py) {
        const Interval outer = EllipseRow(cx, cy, a + r, b + r, py);
        if (outer.empty())
            continue;
        const Interval inner = EllipseRow(cx, cy, a - r, b - r, py);
        const int outerFrom = static_cast<int>(std::ceil(outer.lo));
        const int outerTo = static_cast<int>(std::floor(outer.hi));
        if (inner.empty()) {
            PaintSectorRuns(py, outerFrom, outerTo, inSector);
        } else {
            // Pixels strictly inside the inner ellipse are not on the ring.
            PaintSectorRuns(py, outerFrom, static_cast<int>(std::ceil(inner.lo)) - 1, inSector);
            PaintSectorRuns(py, static_cast<int>(std::floor(inner.hi)) + 1, outerTo, inSector);
        }
    }
    Report();
}
