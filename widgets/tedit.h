// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>

#include <functional>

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

    // Where the baseline of the text lies, in the field's coordinates: one
    // line centred in the contents rectangle, as QLineEdit places it.
    int TextBaseline() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

};
