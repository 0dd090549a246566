// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPaintDevice>

#include <memory>
#include <optional>

class QWidget;

// A paint device that draws nothing and notes the pen of the first text
// painted on it. A widget rendered onto it tells the colour its own paint
// gives its text in the current state: from the palette, or from the style
// sheet where one sets it, which no public call reports.
class TextPenProbe : public QPaintDevice {
public:
    explicit TextPenProbe(const QWidget& widget);
    ~TextPenProbe() override;

    // The pen colour of the first text painted, if any was.
    std::optional<QColor> TextColor() const;

    QPaintEngine* paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    class Engine;
    std::unique_ptr<Engine> m_engine;
    const QWidget& m_widget;
};
