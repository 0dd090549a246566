// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quick_field_painter.h"

#include <QLineEdit>

#include <functional>
#include <optional>

// A line edit with the hooks the input fields need: a key going down (Qt's
// key code; Enter on either keypad is Qt::Key_Return), a
// character about to be entered (which the hook may replace or discard by
// setting it to the null character), the focus arriving and leaving, and a
// mouse press.
class TEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TEdit(const QString& text, QWidget* parent = nullptr);

    std::function<void(int key)> OnKeyDown;
    std::function<void(QChar& key)> OnKeyPress;
    std::function<void()> OnEnter;
    std::function<void()> OnExit;
    std::function<void()> OnMouseDown;

    // Pulls the focus back into this field after its exit check failed; the
    // focus loss this causes in another field is not that field's exit.
    void TakeFocusBack();

    // Whether the last paint took the quick way (for tests), and a switch
    // for all fields (tests compare both ways).
    bool PaintedQuickly() const { return m_paintedQuickly; }
    static void SetQuickPaint(bool enabled);

    // Where the baseline of the text lies, in the field's coordinates: one
    // line centred in the contents rectangle, as QLineEdit places it.
    int TextBaseline() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

    bool event(QEvent* event) override;

private:
    // What the text colour depends on.
    struct TextLook {
        QStyle::State state;
        qint64 palette = -1;
        int style = 0;
        bool operator==(const TextLook& o) const { return state == o.state && palette == o.palette && style == o.style; }
    };
    TextLook Look(const QStyleOptionFrame& panel) const;
    int LookBits() const;
    std::optional<QColor> KnownTextColor(const QStyleOptionFrame& panel);
    void ProbeTextColor();

    QuickFieldPainter m_quickPainter;
    // True while QLineEdit paints onto a probe instead of the screen.
    bool m_probing = false;
    bool m_probeQueued = false;
    // The text colour QLineEdit gave the last look it was measured in.
    std::optional<QColor> m_textColor;
    TextLook m_textColorLook;
    int m_textColorLookBits = 0;
    int m_styleGeneration = 0;
    bool m_paintedQuickly = false;
    // Whether QLineEdit's last paint may have scrolled the text.
    bool m_mayBeScrolled = false;
};
