// SPDX-License-Identifier: GPL-3.0-or-later
#include "image_area.h"

#include "canvas.h"

#include <QMouseEvent>
#include <QTouchEvent>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <QPaintEngine>
#include <QPainter>
#include <QPaintEvent>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Whether repaints may copy the picture straight into the target (tests
// compare both ways).
bool directCopy = true;

// Rows per band of a repaint request: a long diagonal asks for a thin
// staircase of rectangles, few enough for Qt's region arithmetic.
constexpr int kBandRows = 32;

}  // namespace

ImageArea::ImageArea(QWidget* parent) : QWidget(parent)
{
    setCursor(Qt::CrossCursor);
    setFocusPolicy(Qt::NoFocus);
    // Every pixel is painted here; nothing underneath needs drawing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A finger is followed here, not through Qt's mouse made from it.
    setAttribute(Qt::WA_AcceptTouchEvents);
}

ImageArea::~ImageArea() = default;

Canvas& ImageArea::canvas()
{
    if (!m_canvas) {
        const QSize size = DeviceSize();
        m_canvas = std::make_unique<Canvas>(size.width(), size.height());
        m_canvas->SetDevicePixelRatio(Scale().Ratio());
        m_canvas->SetChangeListener([this] { CanvasChanged(); });
        update();
    }
    return *m_canvas;
}

void ImageArea::DropCanvas()
{
    m_canvas.reset();
    m_changedBands.clear();
    update();
}

DeviceScale ImageArea::Scale() const { return DeviceScale(devicePixelRatioF()); }

QSize ImageArea::DeviceSize() const { return Scale().DeviceSize(size()); }

QPoint ImageArea::DevicePixel(const QPointF& position) const
{
    // The pixel under the pointer, at every scale: X11's XInput2 and every
    // Wayland compositor report fractions of a pixel.
    return Scale().PixelAt(position);
}

// Qt 6.4 hands a widget its mouse position rounded to whole logical pixels;
// at a scale of 2 that is every other device pixel. The event's position in
// its window keeps the fraction. Where the two disagree by more than that
// rounding (an event made for this widget alone), the widget's own counts.
QPointF ImageArea::ExactPosition(const QMouseEvent& event) const
{
    const QPointF exact = event.scenePosition() - QPointF(mapTo(window(), QPoint(0, 0)));
    const QPointF rounding = exact - event.position();
    if (std::abs(rounding.x()) <= 0.5 && std::abs(rounding.y()) <= 0.5)
        return exact;
    return event.position();
}

ImageArea::Batch::~Batch()
{
    if (--m_area.m_batchDepth > 0 || !m_area.m_changedInBatch)
        return;
    if (m_when == Held)
        m_area.m_changedInBatch = false;
    else
        m_area.RepaintChanged();
}

void ImageArea::ShowHeldChanges() { RepaintChanged(); }

void ImageArea::CanvasChanged()
{
    if (m_batchDepth > 0) {
        m_changedInBatch = true;
        return;
    }
    if (!m_repaintPending) {
        m_repaintPending = true;
        QMetaObject::invokeMethod(this, [this] { RepaintChanged(); }, Qt::QueuedConnection);
    }
}

void ImageArea::AddToBand(int band, const QRect& run)
{
    const auto index = static_cast<std::size_t>(band);
    if (index >= m_changedBands.size())
        m_changedBands.resize(index + 1);
    Band& b = m_changedBands[index];
    b.top = std::min(b.top, run.top());
    b.bottom = std::max(b.bottom, run.bottom());
    int from = run.left(), to = run.right();
    auto& ranges = b.ranges;
    for (auto it = ranges.begin(); it != ranges.end();) {
        if (it->second + 1 < from || to + 1 < it->first) {
            ++it;
            continue;
        }
        from = std::min(from, it->first);
        to = std::max(to, it->second);
        it = ranges.erase(it);
    }
    ranges.emplace_back(from, to);
}

void ImageArea::RepaintChanged()
{
    m_repaintPending = false;
    m_changedInBatch = false;
    if (!m_canvas)
        return;
    // The new spans, gathered per band of rows; a stroke's consecutive rows
    // touch, so they first merge into one run.
    const std::vector<Canvas::Span>& spans = m_canvas->ChangedSpans();
    int band = -1, top = 0, bottom = 0, from = 0, to = -1;
    for (const Canvas::Span& s : spans) {
        const int b = s.y / kBandRows;
        if (b == band && s.from <= to + 1 && from <= s.to + 1) {
            from = std::min(from, s.from);
            to = std::max(to, s.to);
            top = std::min(top, s.y);
            bottom = std::max(bottom, s.y);
            continue;
        }
        if (band >= 0)
            AddToBand(band, QRect(QPoint(from, top), QPoint(to, bottom)));
        band = b;
        top = bottom = s.y;
        from = s.from;
        to = s.to;
    }
    if (band >= 0)
        AddToBand(band, QRect(QPoint(from, top), QPoint(to, bottom)));
    m_canvas->ForgetChangedSpans(spans.size());

    // Each band's rectangles share the band's rows that changed, so that a
    // flat line asks for its own few rows, not the band's height.
    m_changedRects.clear();
    for (Band& b : m_changedBands) {
        std::sort(b.ranges.begin(), b.ranges.end());
        for (const auto& [left, right] : b.ranges)
            m_changedRects.emplace_back(QPoint(left, b.top), QPoint(right, b.bottom));
        b.ranges.clear();
        b.top = INT_MAX;
        b.bottom = INT_MIN;
    }
    // Banded, sorted and disjoint, as QRegion::setRects needs them.
    QRegion region;
    const DeviceScale scale = Scale();
    if (!scale.IsOne()) {
        for (const QRect& r : m_changedRects)
            region += scale.Covering(r);
    } else {
        region.setRects(m_changedRects.data(), static_cast<int>(m_changedRects.size()));
    }
    update(region);
}

void ImageArea::paintEvent(QPaintEvent* event)
{
    m_copiedIntoTarget = false;
    QPainter painter(this);
    if (!Scale().IsOne())
        PaintScaled(painter, event->region());
    else if (!(m_copiedIntoTarget = directCopy && CopyIntoTarget(painter, event->region())))
        PaintRegion(painter, event->region());
}

void ImageArea::SetDirectCopy(bool enabled) { directCopy = enabled; }

void ImageArea::PaintRegion(QPainter& painter, const QRegion& region)
{
    const QRect picture = m_canvas ? m_canvas->image().rect() : QRect();
    // Rect by rect: a drag's region is a thin staircase along the rays,
    // much smaller than its bounding box.
    for (const QRect& dirty : region) {
        const QRect shown = dirty.intersected(picture);
        if (!shown.isEmpty())
            painter.drawImage(shown, m_canvas->image(), shown);
        // Beyond the picture (after the window grew) the area shows its background.
        for (const QRect& rest : QRegion(dirty).subtracted(QRegion(shown)))
            painter.fillRect(rest, palette().window());
    }
}

namespace {

// A grey byte becomes the opaque colour of that grey, as drawImage makes it.
// Sixteen at a time with SSE2 (every x86-64 has it): the first paint copies
// the whole area, over a million pixels.
void GreysToOpaqueColours(const uchar* source, QRgb* destination, int count)
{
    int i = 0;
#ifdef __SSE2__
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; i + 16 <= count; i += 16) {
        const __m128i grey = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        const __m128i low = _mm_unpacklo_epi8(grey, grey), high = _mm_unpackhi_epi8(grey, grey);
        auto* out = reinterpret_cast<__m128i*>(destination + i);
        _mm_storeu_si128(out, _mm_or_si128(_mm_unpacklo_epi16(low, low), opaque));
        _mm_storeu_si128(out + 1, _mm_or_si128(_mm_unpackhi_epi16(low, low), opaque));
        _mm_storeu_si128(out + 2, _mm_or_si128(_mm_unpacklo_epi16(high, high), opaque));
        _mm_storeu_si128(out + 3, _mm_or_si128(_mm_unpackhi_epi16(high, high), opaque));
    }
#endif
    for (; i < count; ++i)
        destination[i] = 0xFF000000u | (source[i] * 0x010101u);
}

// Formats in which an opaque grey is the word GreysToOpaqueColours writes:
// Qt's 32-bit ARGB ones, and on a little-endian machine the byte-ordered
// RGBA ones the browser's backing store uses (grey bytes, then 255).
bool TakesOpaqueGreyWords(QImage::Format format)
{
    switch (format) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return true;
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
        return Q_BYTE_ORDER == Q_LITTLE_ENDIAN;
    default:
        return false;
    }
}

}  // namespace

// The fast path of a repaint: where the painter writes into a 32-bit image
// (the window's raster backing store, on the desktop and in the browser)
// at a plain offset, the region's rows of the picture are written straight
// into it. A drawImage under the
// region's clip of dozens of rectangles takes Qt's slow per-span path and
// cost a drag event about 20 us more. It is taken only where drawing the
// image would put exactly these pixels: no clip of the painter's own, full
// opacity, source-over, no transformation. Anything else (a grab into a
// pixmap, a widget rendered into another painter, a region beyond the
// picture) takes drawImage.
bool ImageArea::CopyIntoTarget(QPainter& painter, const QRegion& dirty)
{
    if (!m_canvas || !painter.paintEngine())
        return false;
    if (painter.hasClipping() || painter.opacity() != 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver || !painter.worldTransform().isIdentity())
        return false;
    QPaintDevice* device = painter.paintEngine()->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return false;
    auto* target = static_cast<QImage*>(device);
    const QImage& picture = m_canvas->image();
    const QTransform toDevice = painter.deviceTransform();
    if (!TakesOpaqueGreyWords(target->format()) || picture.format() != QImage::Format_Grayscale8 || target->devicePixelRatio() != 1.0 ||
        toDevice.type() > QTransform::TxTranslate || !target->isDetached() ||
        !picture.rect().contains(dirty.boundingRect()))
        return false;
    const QPoint offset(qRound(toDevice.dx()), qRound(toDevice.dy()));
    const QRect inTarget = dirty.boundingRect().translated(offset);
    if (!target->rect().contains(inTarget))
        return false;
    // The clip Qt sets for this paint (the widget's region, and where the
    // widget is rendered into another painter, that painter's clip too).
    const QRegion allowed = painter.paintEngine()->systemClip();
    const QRegion wanted = dirty.translated(offset);
    if (!allowed.isEmpty() && allowed != wanted && !wanted.subtracted(allowed).isEmpty())
        return false;
    uchar* bits = target->bits();
    const qsizetype stride = target->bytesPerLine();
    // Every pixel of the region: the window system may hand over a buffer
    // that holds an older frame, or nothing, wherever Qt asks for a paint.
    for (const QRect& r : dirty)
        for (int y = r.top(); y <= r.bottom(); ++y)
            GreysToOpaqueColours(picture.constScanLine(y) + r.left(),
                                 reinterpret_cast<QRgb*>(bits + (y + offset.y()) * stride) + r.left() + offset.x(),
                                 r.width());
    return true;
}

// The picture has one pixel per device pixel; Qt places each of them on its
// own device pixel when the image carries the ratio.
void ImageArea::PaintScaled(QPainter& painter, const QRegion& dirty)
{
    painter.fillRect(dirty.boundingRect(), palette().window());
    if (!m_canvas)
        return;
    const QSizeF shown = Scale().LogicalSize(m_canvas->image().size());
    painter.setClipRegion(dirty);
    painter.drawImage(QRectF(QPointF(0, 0), shown), m_canvas->image());
}

bool ImageArea::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        auto* touch = static_cast<QTouchEvent*>(event);
        FollowFinger(*touch);
        // Every point, not only the event (QEvent::accept is not virtual):
        // an accepted point keeps coming here.
        touch->setAccepted(true);
        return true;
    }
    default:
        return QWidget::event(event);
    }
}

// A finger is the left button, held while it touches. Qt's own mouse made
// from a touch lies on the whole logical pixel nearest to the finger (at
// 2x every other device pixel, at 1x often the next one); the touch point
// keeps the fraction the window system gave, as a browser gives it. The
// first finger down draws; others are ignored, as a second mouse is.
void ImageArea::FollowFinger(const QTouchEvent& touch)
{
    QEvent::Type type = QEvent::MouseMove;
    Qt::MouseButton button = Qt::NoButton;
    Qt::MouseButtons buttons = Qt::LeftButton;
    if (touch.type() == QEvent::TouchCancel) {
        if (m_finger < 0)
            return;
        type = QEvent::MouseButtonRelease;
        button = Qt::LeftButton;
        buttons = Qt::NoButton;
        m_finger = -1;
    } else {
        if (touch.type() == QEvent::TouchBegin && !touch.points().isEmpty())
            m_finger = touch.points().front().id();
        const auto& points = touch.points();
        const auto leading = std::find_if(points.begin(), points.end(), [this](const QEventPoint& p) {
            return p.id() == m_finger;
        });
        const QEventPoint* point = m_finger < 0 || leading == points.end() ? nullptr : &*leading;
        if (!point || point->state() == QEventPoint::State::Stationary)
            return;
        m_fingerAt = point->position();
        if (point->state() == QEventPoint::State::Pressed) {
            type = QEvent::MouseButtonPress;
            button = Qt::LeftButton;
        } else if (point->state() == QEventPoint::State::Released) {
            type = QEvent::MouseButtonRelease;
            button = Qt::LeftButton;
            buttons = Qt::NoButton;
            m_finger = -1;
        }
    }
    const QPoint pixel = DevicePixel(m_fingerAt);
    if (type == QEvent::MouseButtonPress)
        emit pressed(button, touch.modifiers(), pixel);
    else if (type == QEvent::MouseMove)
        emit moved(buttons, touch.modifiers(), pixel);
    else
        emit released();
}

void ImageArea::mousePressEvent(QMouseEvent* event)
{
    emit pressed(event->button(), event->modifiers(), DevicePixel(ExactPosition(*event)));
}

void ImageArea::mouseMoveEvent(QMouseEvent* event)
{
    emit moved(event->buttons(), event->modifiers(), DevicePixel(ExactPosition(*event)));
}

void ImageArea::mouseReleaseEvent(QMouseEvent*)
{
    emit released();
}
