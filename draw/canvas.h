// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QRect>
#include <QRgb>

#include <cstdint>
#include <functional>
#include <vector>

// The drawing surface of the figure: a white picture with a pen that can
// invert. The picture is grey, one byte a pixel (Format_Grayscale8): the
// figure is black on white, and a pen's colour is taken as its grey. A
// stroke covers the pixels whose centres lie within half the pen width of
// the stroked curve; each is changed exactly once, row by row, so
// in NotXor mode with a black pen the same call again restores the picture
// and strokes commute. Coordinates far outside the picture are clipped
// before rasterising, never refused.
class Canvas {
public:
    enum class PenMode { Copy, NotXor };

    Canvas(int width, int height);

    const QImage& image() const { return m_image; }
    int width() const { return m_width; }
    int height() const { return m_height; }

    // Device pixels per pixel of the window the picture is shown in.
    void SetDevicePixelRatio(qreal ratio) { m_image.setDevicePixelRatio(ratio); }

    void SetPen(QRgb color, int width, PenMode mode);
    void MoveTo(std::int32_t x, std::int32_t y);
    void LineTo(std::int32_t x, std::int32_t y);
    // Part of the ellipse in the box (X1, Y1)-(X2, Y2), counter-clockwise on
    // the screen from the radial through (X3, Y3) to the radial through
    // (X4, Y4); the same point twice strokes the whole ellipse.
    void Arc(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2, std::int32_t X3,
             std::int32_t Y3, std::int32_t X4, std::int32_t Y4);

    // A run of changed pixels on one row, columns from..to inclusive.
    struct Span {
        int y, from, to;
    };

    // Told after each stroke that changed pixels. While a listener is set,
    // the changed spans are also kept, in the order they were painted,
    // until the owner forgets them.
    void SetChangeListener(std::function<void()> listener) { m_listener = std::move(listener); }
    const std::vector<Span>& ChangedSpans() const { return m_changed; }
    // Forgets the first `count` kept spans.
    void ForgetChangedSpans(std::size_t count);

private:
    void BeginStroke();
    void EndStroke();
    // Changes the pixels of row y whose centres lie in [lo, hi].
    void PaintSpan(int y, double lo, double hi);

    QImage m_image;
    // The picture's size and rows, read once: the span loop needs them for
    // every row it paints.
    int m_width = 0, m_height = 0;
    uchar* m_bits = nullptr;
    qsizetype m_stride = 0;
    uchar m_penGrey = 0;
    double m_penRadius = 0.5;
    PenMode m_penMode = PenMode::Copy;
    std::int32_t m_posX = 0;
    std::int32_t m_posY = 0;
    std::vector<Span> m_changed;
    std::size_t m_changedAtStrokeStart = 0;
    std::function<void()> m_listener;
};
