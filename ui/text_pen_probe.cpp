// SPDX-License-Identifier: GPL-3.0-or-later
#include "text_pen_probe.h"

#include <QPaintEngine>
#include <QWidget>

// Learns the colour a widget's paint gives its text by taking the place of a real drawing surface.
// QPainter, opened on the device, gets the engine from paintEngine(), passes it pen changes
// through updateState and text through drawTextItem, which keeps the pen in force at the first
// text. Shapes and pictures end in empty overrides. metric() answers with the widget's own size
// and resolution, so that the painting is laid out as for the widget. The kept colour is not
// cleared between paintings, so each measurement needs a new probe.
class TextPenProbe::Engine : public QPaintEngine {
public:
    Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState& state) override
    {
        // The flags name only what changed, so m_pen has to hold the colour until the next pen
        // change.
        if (state.state() & QPaintEngine::DirtyPen)
            m_pen = state.pen().color();
    }
    void drawTextItem(const QPointF&, const QTextItem&) override
    {
        // Black text followed by grey leaves black; without text the optional stays empty.
        if (!m_text)
            m_text = m_pen;
    }
    // Everything else is ignored.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawRects(const QRect*, int) override {}
    void drawRects(const QRectF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawPoints(const QPointF*, int) override {}

    QColor m_pen;
    std::optional<QColor> m_text;
};

TextPenProbe::TextPenProbe(const QWidget& widget) : m_engine(std::make_unique<Engine>()), m_widget(widget) {}

TextPenProbe::~TextPenProbe() = default;

std::optional<QColor> TextPenProbe::TextColor() const { return m_engine->m_text; }

QPaintEngine* TextPenProbe::paintEngine() const { return m_engine.get(); }

int TextPenProbe::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return m_widget.width();
    case PdmHeight:
        return m_widget.height();
    case PdmWidthMM:
        return m_widget.widthMM();
    case PdmHeightMM:
        return m_widget.heightMM();
    case PdmNumColors:
        return 0;
    case PdmDepth:
        return 32;
    case PdmDpiX:
        return m_widget.logicalDpiX();
    case PdmDpiY:
        return m_widget.logicalDpiY();
    case PdmPhysicalDpiX:
        return m_widget.physicalDpiX();
    case PdmPhysicalDpiY:
        return m_widget.physicalDpiY();
    case PdmDevicePixelRatio:
        return m_widget.devicePixelRatio();
    case PdmDevicePixelRatioScaled:
        // The result is an int, so a fractional ratio such as 1.5 is passed on multiplied by Qt's
        // fixed scale.
        return qRound(m_widget.devicePixelRatioF() * devicePixelRatioFScale());
    default:
        return 0;
    }
}
