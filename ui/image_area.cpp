/*
 * Shows a lazily made canvas in a widget and repaints only what drawing changed. The canvas
 * reports changed rects to a listener, which gathers them as column ranges per band of rows; one
 * queued call then turns them into a region for update(), and the paint event copies those parts
 * of the image. Mouse presses and moves go to callbacks, if set.
 */
#include "image_area.h"

#include "canvas.h"

#include <QMouseEvent>

#include <algorithm>
#include <QPainter>
#include <QPaintEvent>

ImageArea::ImageArea(QWidget* parent) : QWidget(parent)
{
    setCursor(Qt::CrossCursor);
    setFocusPolicy(Qt::NoFocus);
    // Every pixel is painted here; nothing underneath needs drawing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

ImageArea::~ImageArea() = default;

Canvas& ImageArea::canvas()
{
    // The canvas takes the widget's size at the first call; a later resize does not change it
    // here.
    if (!canvas_) {
        canvas_ = std::make_unique<Canvas>(width(), height());
        canvas_->SetChangeListener([this](const QRect& changed) { MarkChanged(changed); });
        update();
    }
    return *canvas_;
}

void ImageArea::MarkChanged(const QRect& band)
{
    // Only the top row picks the band, so a reported rect must not reach into the next one.
    const auto index = static_cast<std::size_t>(band.top() / Canvas::kBandRows);
    if (index >= changedBands_.size())
        changedBands_.resize(index + 1);
    auto& ranges = changedBands_[index];
    int from = band.left(), to = band.right();
    for (auto it = ranges.begin(); it != ranges.end();) {
        // Ranges that overlap or touch are merged: 10..20 and 21..30 become 10..30, while 22..30
        // stays separate. This keeps a band's ranges disjoint.
        if (it->second + 1 < from || to + 1 < it->first) {
            ++it;
            continue;
        }
        from = std::min(from, it->first);
        to = std::max(to, it->second);
        it = ranges.erase(it);
    }
    ranges.emplace_back(from, to);
    // Further changes before the queued call runs join the same repaint.
    if (!repaintPending_) {
        repaintPending_ = true;
        QMetaObject::invokeMethod(this, [this] { RepaintChanged(); }, Qt::QueuedConnection);
    }
}

void ImageArea::RepaintChanged()
{
    repaintPending_ = false;
    changedRects_.clear();
    const int rows = canvas_ ? canvas_->height() : height();
    for (std::size_t i = 0; i < changedBands_.size(); ++i) {
        auto& ranges = changedBands_[i];
        std::sort(ranges.begin(), ranges.end());
        const int top = static_cast<int>(i) * Canvas::kBandRows;
        // The last band may be cut short by the canvas's bottom edge.
        const int bottom = std::min(top + Canvas::kBandRows, rows) - 1;
        for (const auto& [from, to] : ranges)
            changedRects_.emplace_back(QPoint(from, top), QPoint(to, bottom));
        ranges.clear();
    }
    // Banded, sorted and disjoint, as QRegion::setRects needs them.
    QRegion region;
    region.setRects(changedRects_.data(), static_cast<int>(changedRects_.size()));
    update(region);
}

void ImageArea::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Without a canvas the picture is empty, so the whole dirty region gets the background.
    const QRect picture = canvas_ ? canvas_->image().rect() : QRect();
    // Rect by rect: a drag's region is a thin staircase along the rays,
    // much smaller than its bounding box.
    for (const QRect& dirty : event->region()) {
        const QRect shown = dirty.intersected(picture);
        if (!shown.isEmpty())
            painter.drawImage(shown, canvas_->image(), shown);
        // Beyond the picture (after the window grew) the area shows its background.
        for (const QRect& rest : QRegion(dirty).subtracted(QRegion(shown)))
            painter.fillRect(rest, palette().window());
    }
}

void ImageArea::mousePressEvent(QMouseEvent* event)
{
    if (OnMouseDown)
        OnMouseDown(event);
}

void ImageArea::mouseMoveEvent(QMouseEvent* event)
{
    if (OnMouseMove)
        OnMouseMove(event);
}
