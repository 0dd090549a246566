// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>

#include <functional>

// A line edit that tells what the input fields' handlers need: a key going
// down (Qt's key code; Enter on either keypad is Qt::Key_Return), the focus
// arriving and leaving between controls, and a mouse press; and that lets a
// filter replace or discard each character about to be entered (by setting
// it to the null character).
class TEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TEdit(const QString& text, QWidget* parent = nullptr);

    std::function<void(QChar& key)> OnKeyPress;

    // Pulls the focus back into this field after its exit check failed; the
    // focus loss this causes in another field is not that field's exit.
    void TakeFocusBack();

    // Where the baseline of the text lies, in the field's coordinates: one
    // line centred in the contents rectangle, as QLineEdit places it.
    int TextBaseline() const;

signals:
    // Before the key is handled; Enter is never entered as text.
    void keyDown(int key);
    void entered();
    void exited();
    // Before the press moves the cursor.
    void mousePressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    // A screen reader's view of the field (accessible_edit.cpp).
    static void InstallAccessibleInterface();
};
