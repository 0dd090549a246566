// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QRawFont>
#include <QRect>
#include <QStyle>

#include <array>
#include <functional>
#include <optional>

class QLineEdit;
class QStyleOptionFrame;

// Paints a line edit that shows nothing but a number, pixel for pixel as
// QLineEdit paints it, without its cost. QLineEdit lays its text out when
// the text is set; painting then measures and shapes the text a second time
// and draws the style sheet's panel afresh, which was most of a drag
// event's time. Here the panel is a picture made once per look, and the
// glyphs come from a table per character, used only where the font places
// every pair of those characters side by side without kerning.
class QuickFieldPainter {
public:
    // Paints `field` (with the style option QLineEdit would use) when it is
    // in a state this reproduces: its whole text from the start, no cursor,
    // no selection, only digits, signs and the exponent letter, unscaled,
    // a font without lines. False leaves the painting to QLineEdit.
    // `textColor` tells the colour QLineEdit's own paint gives the text
    // now (asked once per look); none makes it decline.
    bool Paint(QLineEdit& field, const QStyleOptionFrame& panel,
               const std::function<std::optional<QColor>()>& textColor);
    // Forgets what was made for the current look (style, font, palette).
    void Invalidate() { m_key = Key(); }

private:
    struct Key {
        QSize size;
        QStyle::State state;
        qint64 palette = -1;
        bool operator==(const Key& other) const
        {
            return size == other.size && state == other.state && palette == other.palette;
        }
    };
    static bool Reproducible(const QLineEdit& field, const QString& text);
    void Prepare(QLineEdit& field, const QStyleOptionFrame& panel, const std::function<std::optional<QColor>()>& textColor);
    bool PrepareGlyphs(const QLineEdit& field);

    Key m_key;
    bool m_usable = false;
    QImage m_panel;
    QRect m_textClip;
    int m_fontHeight = 0;
    QColor m_textColor;
    QRawFont m_font;
    // Glyph and advance per character of the alphabet, by its code.
    std::array<quint32, 128> m_glyph{};
    std::array<qreal, 128> m_advance{};
    // Its ink from top to bottom, relative to the baseline.
    std::array<qreal, 128> m_inkTop{}, m_inkBottom{};
    QList<quint32> m_runGlyphs;
    QList<QPointF> m_runPositions;
};
