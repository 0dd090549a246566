// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QtMath>

// A widget's own pixels (Qt's logical ones) against the device pixels of
// its screen, ratio r. Device pixel k covers the logical span [k/r, (k+1)/r):
// a position lies on the pixel whose span holds it, and a rectangle of
// device pixels is covered by the logical pixels that reach into it. Only
// a whole widget's size is rounded to the nearest pixel, as Qt sizes its
// backing store.
class DeviceScale {
public:
    explicit DeviceScale(qreal ratio) : m_ratio(ratio) {}

    qreal Ratio() const { return m_ratio; }
    bool IsOne() const { return m_ratio == 1.0; }

    QSize DeviceSize(const QSize& logical) const
    {
        return IsOne() ? logical : QSize(qRound(logical.width() * m_ratio), qRound(logical.height() * m_ratio));
    }

    // The device pixel under a position. A Wayland compositor reports the
    // pointer in logical pixels to 1/256, and the left or top edge of a
    // device pixel can come back a step short of it (sway at 2x does so on
    // every even pixel): one step, in device pixels, puts such a position
    // on the pixel it was.
    QPoint PixelAt(const QPointF& logical) const
    {
        const qreal slack = m_ratio / 256.0;
        return QPoint(qFloor(logical.x() * m_ratio + slack), qFloor(logical.y() * m_ratio + slack));
    }

    // The logical pixels that reach into a rectangle of device pixels.
    QRect Covering(const QRect& device) const
    {
        if (IsOne())
            return device;
        return QRect(QPoint(qFloor(device.left() / m_ratio), qFloor(device.top() / m_ratio)),
                     QPoint(qCeil((device.right() + 1) / m_ratio) - 1, qCeil((device.bottom() + 1) / m_ratio) - 1));
    }

    // The logical size that shows a picture of device pixels one to one.
    QSizeF LogicalSize(const QSize& device) const { return QSizeF(device) / m_ratio; }

private:
    qreal m_ratio;
};
