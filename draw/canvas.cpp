#include "canvas.h"

#include <QLineF>
#include <QPainter>

#include <cmath>
#include <optional>

namespace {

// Liang-Barsky clipping against r, in double precision, so that ends
// millions of pixels away reach the rasteriser as a short, undistorted line.
std::optional<QLineF> ClipLine(double x1, double y1, double x2, double y2, const QRectF& r)
{
    const double dx = x2 - x1, dy = y2 - y1;
    double t0 = 0.0, t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - r.left(), r.right() - x1, y1 - r.top(), r.bottom() - y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return std::nullopt;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return std::nullopt;
    }
    return QLineF(x1 + t0 * dx, y1 + t0 * dy, x1 + t1 * dx, y1 + t1 * dy);
}

// Angle of a point about a centre, counter-clockwise on the screen, in
// sixteenths of a degree as QPainter takes them.
int ScreenAngle16(double cx, double cy, double x, double y)
{
    const double deg = std::atan2(-(y - cy), x - cx) * 180.0 / M_PI;
    return static_cast<int>(std::lround(deg * 16.0));
}

}  // namespace

Canvas::Canvas(int width, int height) : image_(width, height, QImage::Format_RGB32)
{
    image_.fill(Qt::white);
}

void Canvas::SetPen(QRgb color, int width, PenMode mode)
{
    penColor_ = color;
    penWidth_ = width;
    penMode_ = mode;
}

void Canvas::MoveTo(std::int32_t x, std::int32_t y)
{
    posX_ = x;
    posY_ = y;
}

void Canvas::LineTo(std::int32_t x, std::int32_t y)
{
    const double m = penWidth_ + 2.0;
    const QRectF area(-m, -m, image_.width() + 2 * m, image_.height() + 2 * m);
    const auto line = ClipLine(posX_, posY_, x, y, area);
    posX_ = x;
    posY_ = y;
    if (!line)
        return;
    const QRectF bounds = QRectF(line->p1(), line->p2()).normalized();
    Stroke(bounds, [&](QPainter& p) { p.drawLine(*line); });
}

void Canvas::Arc(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2, std::int32_t X3,
                 std::int32_t Y3, std::int32_t X4, std::int32_t Y4)
{
    const QRectF box = QRectF(QPointF(X1, Y1), QPointF(X2, Y2)).normalized();
    if (X3 == X4 && Y3 == Y4) {
        // The whole ellipse, stroked the same wherever it "starts", so two
        // full markers in one box cancel exactly.
        Stroke(box, [&](QPainter& p) { p.drawEllipse(box); });
        return;
    }
    const double cx = box.center().x(), cy = box.center().y();
    const int start = ScreenAngle16(cx, cy, X3, Y3);
    int span = ScreenAngle16(cx, cy, X4, Y4) - start;
    while (span <= 0)
        span += 360 * 16;
    while (span > 360 * 16)
        span -= 360 * 16;
    Stroke(box, [&](QPainter& p) { p.drawArc(box, start, span); });
}

template <typename Draw>
void Canvas::Stroke(const QRectF& bounds, Draw draw)
{
    {
        QPainter p(&image_);
        p.setRenderHint(QPainter::Antialiasing, false);
        if (penMode_ == PenMode::NotXor)
            p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
        QPen pen(QColor::fromRgb(penColor_), penWidth_, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        draw(p);
    }
    const int grow = penWidth_ + 1;
    const QRect changed =
        bounds.toAlignedRect().adjusted(-grow, -grow, grow, grow).intersected(image_.rect());
    if (listener_ && !changed.isEmpty())
        listener_(changed);
}
