#include "image_area.h"

#include "canvas.h"

#include <QMouseEvent>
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
    if (!canvas_) {
        canvas_ = std::make_unique<Canvas>(width(), height());
        canvas_->SetChangeListener([this](const QRect& changed) { update(changed); });
        update();
    }
    return *canvas_;
}

void ImageArea::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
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
