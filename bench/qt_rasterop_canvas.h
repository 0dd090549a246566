// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The reference the canvas is measured against: the same strokes drawn with
// QPainter in the raster-op composition mode, which inverts exactly but
// goes through Qt's general path stroker for every line.
#include "segment_clip.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdint>

class QtRasterOpCanvas {
public:
    QtRasterOpCanvas(int w, int h) : m_image(w, h, QImage::Format_RGB32) { m_image.fill(Qt::white); }

    const QImage& image() const { return m_image; }

    // One painter for all strokes of an event, as a program would hold it.
    void BeginEvent()
    {
        m_painter.begin(&m_image);
        Prepare(m_painter);
    }
    void EndEvent() { m_painter.end(); }

    void MoveTo(std::int32_t x, std::int32_t y)
    {
        m_x = x;
        m_y = y;
    }

    void LineTo(std::int32_t x, std::int32_t y)
    {
        QLineF line(m_x, m_y, x, y);
        m_x = x;
        m_y = y;
        // Cut far ends to a margin around the picture, as any caller must.
        const QRectF area(-5, -5, m_image.width() + 10, m_image.height() + 10);
        if (!Clip(line, area))
            return;
        m_painter.drawLine(line);
    }

    void Arc(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2, std::int32_t X3, std::int32_t Y3,
             std::int32_t X4, std::int32_t Y4)
    {
        const QRectF box = QRectF(QPointF(X1, Y1), QPointF(X2, Y2)).normalized();
        if (X3 == X4 && Y3 == Y4) {
            m_painter.drawEllipse(box);
            return;
        }
        const double cx = box.center().x(), cy = box.center().y();
        const int start = Angle16(cx, cy, X3, Y3);
        int span = Angle16(cx, cy, X4, Y4) - start;
        while (span <= 0)
            span += 360 * 16;
        m_painter.drawArc(box, start, span);
    }

private:
    static int Angle16(double cx, double cy, double x, double y)
    {
        return static_cast<int>(std::lround(std::atan2(-(y - cy), x - cx) * 180.0 / M_PI * 16.0));
    }

    static void Prepare(QPainter& p)
    {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
        p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }

    static bool Clip(QLineF& line, const QRectF& r)
    {
        double t0, t1;
        if (!ClipSegment(line.x1(), line.y1(), line.x2(), line.y2(), r.left(), r.top(), r.right(), r.bottom(), t0, t1))
            return false;
        const double dx = line.dx(), dy = line.dy();
        line = QLineF(line.x1() + t0 * dx, line.y1() + t0 * dy, line.x1() + t1 * dx, line.y1() + t1 * dy);
        return true;
    }

    QImage m_image;
    QPainter m_painter;
    std::int32_t m_x = 0, m_y = 0;
};
