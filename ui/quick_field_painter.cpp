// SPDX-License-Identifier: GPL-3.0-or-later
#include "quick_field_painter.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QTextLayout>

#include <algorithm>

namespace {

// What the number fields show: digits, both decimal signs, signs of the
// number and the exponent.
const QString kAlphabet = QStringLiteral("0123456789,.-+E");

// QLineEdit's own margin between the text area and the text.
constexpr int kLineEditHorizontalMargin = 2;

bool InAlphabet(QChar c) { return c.unicode() < 128 && kAlphabet.contains(c); }

// Every ordered pair of the alphabet's characters, side by side.
QString AllPairs()
{
    QString pairs;
    for (QChar a : kAlphabet)
        for (QChar b : kAlphabet)
            pairs += QString(a) + b;
    return pairs;
}

}  // namespace

bool QuickFieldPainter::Reproducible(const QLineEdit& field, const QString& text)
{
    const Qt::Alignment horizontal = field.alignment() & Qt::AlignHorizontal_Mask;
    const Qt::Alignment vertical = field.alignment() & Qt::AlignVertical_Mask;
    if (field.devicePixelRatioF() != 1.0 || field.layoutDirection() != Qt::LeftToRight ||
        field.echoMode() != QLineEdit::Normal || !field.inputMask().isEmpty() || !field.actions().isEmpty() ||
        !(horizontal == Qt::AlignLeft || horizontal == Qt::AlignLeading) ||
        !(vertical == Qt::AlignVCenter || vertical == 0))
        return false;
    // A focused field that can be edited shows a cursor.
    if ((field.hasFocus() && !field.isReadOnly()) || field.hasSelectedText() || field.cursorPosition() != 0)
        return false;
    if (text.isEmpty())
        return false;
    // The lines of a decorated font are drawn by the text layout.
    const QFont& font = field.font();
    if (font.underline() || font.overline() || font.strikeOut())
        return false;
    for (QChar c : text)
        if (!InAlphabet(c))
            return false;
    return true;
}

bool QuickFieldPainter::Paint(QLineEdit& field, const QStyleOptionFrame& panel,
                              const std::function<std::optional<QColor>()>& textColor)
{
    const QString text = field.displayText();
    if (!Reproducible(field, text))
        return false;
    const Key key{field.size(), panel.state, field.palette().cacheKey()};
    if (!(key == m_key)) {
        m_key = key;
        Prepare(field, panel, textColor);
    }
    if (!m_usable)
        return false;

    m_runGlyphs.resize(text.size());
    m_runPositions.resize(text.size());
    qreal x = 0, top = 0, bottom = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        m_runGlyphs[i] = m_glyph[c];
        m_runPositions[i] = QPointF(x, 0);
        x += m_advance[c];
        top = i == 0 ? m_inkTop[c] : std::min(top, m_inkTop[c]);
        bottom = i == 0 ? m_inkBottom[c] : std::max(bottom, m_inkBottom[c]);
    }
    // QLineEdit centres the text on the taller of the font's height and the
    // text's ink, which reaches from the highest glyph top to the lowest
    // glyph bottom.
    const int inkHeight = qRound(bottom - top);
    const int textTop = m_textClip.y() + (m_textClip.height() - std::max(inkHeight, m_fontHeight) + 1) / 2;
    const QPointF baselineStart(m_textClip.x() + kLineEditHorizontalMargin, textTop + m_font.ascent());

    QGlyphRun run;
    run.setRawFont(m_font);
    run.setRawData(m_runGlyphs.constData(), m_runPositions.constData(), int(text.size()));

    QPainter painter(&field);
    painter.drawImage(0, 0, m_panel);
    painter.setClipRect(m_textClip);
    painter.setPen(m_textColor);
    painter.drawGlyphRun(baselineStart, run);
    return true;
}

void QuickFieldPainter::Prepare(QLineEdit& field, const QStyleOptionFrame& panel,
                                const std::function<std::optional<QColor>()>& textColor)
{
    m_usable = false;
    QStyle* style = field.style();

    // The panel, drawn as QLineEdit draws it; only an opaque one can be
    // copied in place of drawing it.
    m_panel = QImage(field.size(), QImage::Format_ARGB32_Premultiplied);
    m_panel.fill(Qt::transparent);
    {
        QPainter painter(&m_panel);
        style->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, &field);
    }
    for (int y = 0; y < m_panel.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(m_panel.constScanLine(y));
        for (int x = 0; x < m_panel.width(); ++x)
            if (qAlpha(row[x]) != 255)
                return;
    }
    // Opaque: as RGB32 it is copied, not blended.
    m_panel.reinterpretAsFormat(QImage::Format_RGB32);

    if (!PrepareGlyphs(field))
        return;

    // Where QLineEdit puts the text: the contents less the text margins,
    // its margin in from the left; vertically, see Paint.
    m_fontHeight = field.fontMetrics().height();
    m_textClip = style->subElementRect(QStyle::SE_LineEditContents, &panel, &field).marginsRemoved(field.textMargins());
    const std::optional<QColor> color = textColor();
    if (!color)
        return;
    m_textColor = *color;
    m_usable = true;
}

// The glyph table, usable only where laying the text out would give the
// same glyphs at the same places: every character in the first font, every
// pair placed at the sum of the advances.
bool QuickFieldPainter::PrepareGlyphs(const QLineEdit& field)
{
    m_font = QRawFont::fromFont(field.font());
    if (!m_font.isValid())
        return false;
    const QList<quint32> glyphs = m_font.glyphIndexesForString(kAlphabet);
    if (glyphs.size() != kAlphabet.size() || glyphs.contains(0u))
        return false;
    const QList<QPointF> advances = m_font.advancesForGlyphIndexes(glyphs);
    const QFontMetricsF metrics(field.font());
    for (qsizetype i = 0; i < kAlphabet.size(); ++i) {
        const char16_t c = kAlphabet[i].unicode();
        m_glyph[c] = glyphs[i];
        m_advance[c] = advances[i].x();
        const QRectF ink = metrics.boundingRect(QString(kAlphabet[i]));
        m_inkTop[c] = ink.top();
        m_inkBottom[c] = ink.bottom();
    }

    const QString pairs = AllPairs();
    QTextLayout layout(pairs, field.font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.size() != 1 || runs[0].rawFont() != m_font)
        return false;
    const QList<quint32> laidGlyphs = runs[0].glyphIndexes();
    const QList<QPointF> laidPositions = runs[0].positions();
    if (laidGlyphs.size() != pairs.size())
        return false;
    qreal x = 0;
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        const char16_t c = pairs[i].unicode();
        if (laidGlyphs[i] != m_glyph[c] || laidPositions[i].x() != x || laidPositions[i].y() != m_font.ascent())
            return false;
        x += m_advance[c];
    }
    return true;
}
