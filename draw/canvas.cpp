// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas.h"

#include "picture_memory.h"
#include "segment_clip.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kInf = HUGE_VAL;
// How many rows ahead a line's stroke asks for the row it will paint.
constexpr int kPrefetchRows = 8;

struct Interval {
    double lo = 1.0, hi = 0.0;  // empty unless lo <= hi
    bool empty() const { return !(lo <= hi); }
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

// The x with k * x >= m (a half-line, everything or nothing).
Interval HalfLine(double k, double m)
{
    if (k > 0.0)
        return {m / k, kInf};
    if (k < 0.0)
        return {-kInf, m / k};
    return m <= 0.0 ? Interval{-kInf, kInf} : Interval{};
}

double Cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// How far up and down (y-up, from the centre) the ring between the ellipses
// with semi-axes a - r, b - r and a + r, b + r reaches within the sector
// from the radial s counter-clockwise to the radial e: at the ends of both
// radials on both ellipses (at the centre where the inner one vanishes),
// and at the top and bottom of each ellipse where the sector holds them.
Interval SectorReach(double a, double b, double r, double sx, double sy, double ex, double ey, bool narrow)
{
    auto holds = [&](double u, double v) {
        const bool afterStart = Cross(sx, sy, u, v) >= 0.0, beforeEnd = Cross(u, v, ex, ey) >= 0.0;
        return narrow ? afterStart && beforeEnd : afterStart || beforeEnd;
    };
    Interval reach{kInf, -kInf};
    auto take = [&](double v) {
        reach.lo = std::min(reach.lo, v);
        reach.hi = std::max(reach.hi, v);
    };
    for (const double grow : {r, -r}) {
        const double semiX = a + grow, semiY = b + grow;
        if (semiX <= 0.0 || semiY <= 0.0) {
            take(0.0);
            continue;
        }
        take(sy / std::hypot(sx / semiX, sy / semiY));
        take(ey / std::hypot(ex / semiX, ey / semiY));
        if (holds(0.0, 1.0))
            take(semiY);
        if (holds(0.0, -1.0))
            take(-semiY);
    }
    return reach;
}

}  // namespace

namespace {

// A white picture in memory the system may back with 2 MiB pages. A fresh
// picture of a few MB otherwise faults in page by page on its first fill
// (some 1,600 faults, about 20 ms of a start on a virtual machine), and
// a drag's strokes touch a row on most of those pages for every line.
// The figure is black on white, so a grey byte per pixel holds it (a
// quarter of the memory, and of what a stroke and a repaint move).
QImage WhitePicture(int width, int height)
{
    // Rows 32-bit aligned, as QImage wants them.
    const qsizetype stride = (qsizetype(std::max(width, 0)) + 3) / 4 * 4;
    void* memory = HugePageMemory(std::size_t(stride) * std::size_t(std::max(height, 0)));
    QImage picture = memory ? QImage(static_cast<uchar*>(memory), width, height, stride, QImage::Format_Grayscale8,
                                     FreePictureMemory, memory)
                            : QImage(width, height, QImage::Format_Grayscale8);
    // White as its grey byte: a row at a time, where a colour would take a
    // painter through every pixel.
    picture.fill(0xFFu);
    return picture;
}

}  // namespace

Canvas::Canvas(int width, int height)
    : m_image(WhitePicture(width, height)), m_width(m_image.width()), m_height(m_image.height())
{
}

void Canvas::SetPen(QRgb color, int width, PenMode mode)
{
    m_penGrey = static_cast<uchar>(qGray(color));
    m_penRadius = std::max(width, 1) / 2.0;
    m_penMode = mode;
}

void Canvas::MoveTo(std::int32_t x, std::int32_t y)
{
    m_posX = x;
    m_posY = y;
}

void Canvas::ForgetChangedSpans(std::size_t count)
{
    m_changed.erase(m_changed.begin(), m_changed.begin() + static_cast<std::ptrdiff_t>(std::min(count, m_changed.size())));
}

void Canvas::BeginStroke()
{
    // Detaches once per stroke, so a copy someone holds is never painted on.
    m_bits = m_image.bits();
    m_stride = m_image.bytesPerLine();
    m_changedAtStrokeStart = m_changed.size();
}

void Canvas::EndStroke()
{
    if (m_changed.size() > m_changedAtStrokeStart && m_listener)
        m_listener();
}

inline void Canvas::PaintSpan(int y, double lo, double hi)
{
    const double last = m_width - 1;
    if (!(lo <= hi) || hi < 0.0 || lo > last || y < 0 || y >= m_height)
        return;
    // Both ends lie in [0, last] here, where truncation is the floor.
    const double first = std::max(lo, 0.0);
    int from = static_cast<int>(first);
    from += from < first;
    const int to = static_cast<int>(std::min(hi, last));
    if (from > to)
        return;
    uchar* row = m_bits + static_cast<std::ptrdiff_t>(y) * m_stride;
    if (m_penMode == PenMode::NotXor) {
        const auto flip = static_cast<uchar>(~m_penGrey);
        for (int x = from; x <= to; ++x)
            row[x] ^= flip;
    } else {
        std::fill(row + from, row + to + 1, m_penGrey);
    }
    if (m_listener)
        m_changed.push_back({y, from, to});
}

// A pixel (whose centre is its integer coordinate) is covered when its
// centre lies within the pen radius of the segment: a capsule, which meets
// every row in one interval, so no pixel is changed twice.
void Canvas::LineTo(std::int32_t x, std::int32_t y)
{
    const double r = m_penRadius;
    const double x1 = m_posX, y1 = m_posY, x2 = x, y2 = y;
    m_posX = x;
    m_posY = y;

    // Cut the segment to the picture plus a margin wider than the pen: the
    // caps of the cut ends then lie outside and the visible pixels stay those
    // of the whole segment.
    const double m = r + 2.0;
    double t0, t1;
    if (!ClipSegment(x1, y1, x2, y2, -m, -m, m_width - 1 + m, m_height - 1 + m, t0, t1))
        return;
    const double dx = x2 - x1, dy = y2 - y1;
    const double ax = x1 + t0 * dx, ay = y1 + t0 * dy;
    const double bx = x1 + t1 * dx, by = y1 + t1 * dy;
    const double len = std::hypot(bx - ax, by - ay);
    const double ux = len > 0 ? (bx - ax) / len : 0.0, uy = len > 0 ? (by - ay) / len : 0.0;

    // On row py the band of the segment (|across| <= r, 0 <= along <= len)
    // is linear in py; its coefficients are fixed for the whole stroke.
    const bool slanted = uy != 0.0, sideways = ux != 0.0;
    const double acrossSlope = slanted ? ux / uy : 0.0, acrossHalf = slanted ? r / std::fabs(uy) : 0.0;
    const double alongSlope = sideways ? -uy / ux : 0.0, alongReach = sideways ? len / ux : 0.0;

    BeginStroke();
    const int yFirst = std::max(0, static_cast<int>(std::ceil(std::min(ay, by) - r)));
    const int yLast = std::min(m_height - 1, static_cast<int>(std::floor(std::max(ay, by) + r)));
    for (int py = yFirst; py <= yLast; ++py) {
        const double h = py - ay;
        // Every row of a steep line is a cache miss of its own; asking for
        // the row a few ahead (where the line will cross it) hides part of
        // the wait. A few per cent of a drag event.
        if (slanted && py + kPrefetchRows <= yLast) {
            const double ahead = std::clamp(ax + acrossSlope * (h + kPrefetchRows), 0.0, m_width - 1.0);
            __builtin_prefetch(m_bits + static_cast<std::ptrdiff_t>(py + kPrefetchRows) * m_stride +
                                   static_cast<std::ptrdiff_t>(ahead),
                               1);
        }
        Interval band;
        if (len > 0) {
            Interval across = slanted ? Interval{ax + acrossSlope * h - acrossHalf, ax + acrossSlope * h + acrossHalf}
                                      : (std::fabs(ux * h) <= r ? Interval{-kInf, kInf} : Interval{});
            Interval along;
            if (sideways) {
                const double e0 = ax + alongSlope * h, e1 = e0 + alongReach;
                along = {std::min(e0, e1), std::max(e0, e1)};
            } else {
                along = (uy * h >= 0.0 && uy * h <= len) ? Interval{-kInf, kInf} : Interval{};
            }
            band = Intersect(across, along);
        }
        if (std::fabs(h) <= r)
            band = Hull(band, DiskRow(ax, ay, r, py));
        if (std::fabs(py - by) <= r)
            band = Hull(band, DiskRow(bx, by, r, py));
        PaintSpan(py, band.lo, band.hi);
    }
    EndStroke();
}

// The ring between two ellipses a pen radius inside and outside the
// inscribed one, limited to the sector from the start radial
// counter-clockwise (on the screen) to the end radial. On each row the ring
// is one or two intervals and the sector one or two half-lines, so the
// covered pixels come out as at most four disjoint spans.
void Canvas::Arc(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2, std::int32_t X3,
                 std::int32_t Y3, std::int32_t X4, std::int32_t Y4)
{
    const double r = m_penRadius;
    // In doubles: sums and differences of far-apart corners overflow 32 bits.
    const double cx = (double(X1) + X2) / 2.0, cy = (double(Y1) + Y2) / 2.0;
    const double a = std::fabs(double(X2) - X1) / 2.0, b = std::fabs(double(Y2) - Y1) / 2.0;

    // Radials in y-up coordinates, so that counter-clockwise is positive.
    const double sx = double(X3) - cx, sy = cy - Y3, ex = double(X4) - cx, ey = cy - Y4;
    const bool whole = (X3 == X4 && Y3 == Y4) || (sx == 0.0 && sy == 0.0) || (ex == 0.0 && ey == 0.0) ||
                       (Cross(sx, sy, ex, ey) == 0.0 && sx * ex + sy * ey > 0.0);
    // At most half a turn: the sector is the intersection of the two
    // half-planes left of the start radial and right of the end radial,
    // otherwise their union.
    const bool narrow = Cross(sx, sy, ex, ey) > 0.0;

    BeginStroke();
    double top = cy - b - r, bottom = cy + b + r;
    if (!whole) {
        // Only the rows the arc itself reaches, and two more against
        // rounding: a short arc of a large ellipse skips most of the rows.
        const Interval reach = SectorReach(a, b, r, sx, sy, ex, ey, narrow);
        top = std::max(top, cy - reach.hi - 2.0);
        bottom = std::min(bottom, cy - reach.lo + 2.0);
    }
    // Clamped as doubles first: a box far outside must not overflow the int.
    const double lastRow = m_height - 1;
    const int yFirst = static_cast<int>(std::ceil(std::clamp(top, -1.0, lastRow + 1.0)));
    const int yLast = static_cast<int>(std::floor(std::clamp(bottom, -1.0, lastRow + 1.0)));
    for (int py = std::max(yFirst, 0); py <= std::min(yLast, m_height - 1); ++py) {
        const Interval outer = EllipseRow(cx, cy, a + r, b + r, py);
        if (outer.empty())
            continue;
        const Interval inner = EllipseRow(cx, cy, a - r, b - r, py);

        // The ring on this row, as disjoint pixel-centre intervals.
        Interval ring[2];
        if (inner.empty()) {
            ring[0] = outer;
        } else {
            // Pixels strictly inside the inner ellipse are not on the ring.
            ring[0] = {outer.lo, std::ceil(inner.lo) - 1.0};
            ring[1] = {std::floor(inner.hi) + 1.0, outer.hi};
        }

        // The sector on this row: u = x - cx, v = cy - py.
        Interval sector[2];
        if (whole) {
            sector[0] = {-kInf, kInf};
        } else {
            const double v = cy - py;
            // cross(s, p) >= 0  <=>  -sy * u >= -sx * v;  cross(p, e) >= 0  <=>  ey * u >= ex * v.
            Interval left = HalfLine(-sy, -sx * v), right = HalfLine(ey, ex * v);
            left = {left.lo + cx, left.hi + cx};
            right = {right.lo + cx, right.hi + cx};
            if (narrow) {
                sector[0] = Intersect(left, right);
            } else if (Intersect(left, right).empty()) {
                sector[0] = left;
                sector[1] = right;
            } else {
                sector[0] = Hull(left, right);  // overlapping: one interval, no pixel twice
            }
        }

        for (const Interval& ringPart : ring)
            for (const Interval& sectorPart : sector)
                if (!ringPart.empty() && !sectorPart.empty()) {
                    const Interval cut = Intersect(ringPart, sectorPart);
                    PaintSpan(py, cut.lo, cut.hi);
                }
    }
    EndStroke();
}
