// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QRect>
#include <QRgb>

#include <cstdint>
#include <functional>

// The drawing surface of the figure: a white picture with a pen that can
// invert. A stroke covers the pixels whose centres lie within half the pen
// width of the stroked curve; each is changed exactly once, row by row, so
// in NotXor mode with a black pen the same call again restores the picture
// and strokes commute. Coordinates far outside the picture are clipped
// before rasterising, never refused.
class Canvas {
public:
    enum class PenMode { Copy, NotXor };

    Canvas(int width, int height);

    const QImage& image() const { return m_image; }
    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }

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

    // Changed pixels are reported in bands of this many rows: every reported
    // rectangle starts on a multiple of it and ends at the band's last row
    // (or the picture's), so a long diagonal repaints a thin staircase.
    static constexpr int kBandRows = 32;

    // Told, band by band, the rectangles of what a stroke changed.
    void SetChangeListener(std::function<void(const QRect&)> listener) { m_listener = std::move(listener); }

private:
    void BeginStroke();
    void EndStroke();
    // Changes the pixels of row y whose centres lie in [lo, hi].
    void PaintSpan(int y, double lo, double hi);
    void FlushBand();

    QImage m_image;
    uchar* m_bits = nullptr;
    qsizetype m_stride = 0;
    QRgb m_penColor = qRgb(0, 0, 0);
    double m_penRadius = 0.5;
    PenMode m_penMode = PenMode::Copy;
    std::int32_t m_posX = 0;
    std::int32_t m_posY = 0;
    // The band of rows being stroked and its changed columns.
    int m_band = -1, m_bandLeft = 0, m_bandRight = -1;
    std::function<void(const QRect&)> m_listener;
};
