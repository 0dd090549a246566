// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "device_scale.h"

#include <QWidget>

#include <QRect>
#include <QRegion>

#include <climits>
#include <memory>
#include <utility>
#include <vector>

class Canvas;
class QMouseEvent;
class QPainter;
class QTouchEvent;

// The drawing area: shows the figure's canvas unscaled from its top-left
// corner and repaints only what a stroke changed. The canvas is made by the
// first drawing, at the size the area has then, and keeps that size. It has
// one pixel per device pixel: where the window system scales the window
// (a Wayland output at 2x), the figure is still drawn at full resolution.
class ImageArea : public QWidget {
    Q_OBJECT

public:
    explicit ImageArea(QWidget* parent = nullptr);
    ~ImageArea() override;

    Canvas& canvas();
    bool hasCanvas() const { return m_canvas != nullptr; }
    // Forgets the canvas; the next drawing makes one at the current size.
    void DropCanvas();

    // Its own pixels against its screen's device pixels.
    DeviceScale Scale() const;
    // The area's size and a pointer position in device pixels.
    QSize DeviceSize() const;
    QPoint DevicePixel(const QPointF& position) const;

    // Gathers the strokes made while it lives into one repaint request,
    // asked for when it ends, instead of a request queued for later; or,
    // when held, left in the canvas until ShowHeldChanges() (the next frame,
    // which the window's frame pacer says is due).
    class Batch {
    public:
        enum Timing { Now, Held };
        explicit Batch(ImageArea& area, Timing when = Now) : m_area(area), m_when(when) { ++m_area.m_batchDepth; }
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        ImageArea& m_area;
        Timing m_when;
    };
    // Asks for the repaint of the strokes not yet shown, held ones included.
    void ShowHeldChanges();

    // Whether the last repaint copied the picture's rows straight into the
    // target (for tests), and a switch for all areas (tests compare both).
    bool CopiedIntoTarget() const { return m_copiedIntoTarget; }
    static void SetDirectCopy(bool enabled);

signals:
    // The pointer's events with the device pixel under the pointer.
    void pressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pixel);
    void moved(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint pixel);
    void released();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void FollowFinger(const QTouchEvent& touch);
    // A mouse event's position in this area to the fraction the window
    // system gave it.
    QPointF ExactPosition(const QMouseEvent& event) const;
    bool CopyIntoTarget(QPainter& painter, const QRegion& dirty);
    void PaintScaled(QPainter& painter, const QRegion& dirty);
    void PaintRegion(QPainter& painter, const QRegion& region);
    void CanvasChanged();
    void RepaintChanged();
    void AddToBand(int band, const QRect& run);

    std::unique_ptr<Canvas> m_canvas;
    // The finger that leads a touch, and where it was last.
    int m_finger = -1;
    QPointF m_fingerAt;
    bool m_repaintPending = false;
    bool m_copiedIntoTarget = false;
    int m_batchDepth = 0;
    bool m_changedInBatch = false;
    // Qt gets the changes as bands of rows (a drag's few dozen rectangles
    // instead of a thousand spans, each of which the window system would
    // get as a request of its own). Per band: the rows that changed in it
    // and its disjoint column ranges; reused between repaints.
    struct Band {
        int top = INT_MAX, bottom = INT_MIN;
        std::vector<std::pair<int, int>> ranges;
    };
    std::vector<Band> m_changedBands;
    std::vector<QRect> m_changedRects;
};
