// SPDX-License-Identifier: GPL-3.0-or-later
#include "tedit.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QStyleOptionFrame>

namespace {

bool takingFocusBack = false;

// Focus moved by the user or the program from one control to another, as
// opposed to the window losing or regaining activation (a message box, a
// switch to another program) or a popup menu opening.
bool MovesBetweenControls(Qt::FocusReason reason)
{
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

// While a message box waits for its answer, the focus moves for the
// program, not the user: the answer decides where it goes. (In the browser
// a box returns at once and the focus change that opened it goes on.)
bool UserMovesFocus(Qt::FocusReason reason)
{
    return MovesBetweenControls(reason) && !takingFocusBack && !QApplication::activeModalWidget();
}

bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

void TEdit::keyPressEvent(QKeyEvent* event)
{
    // Both Enter keys are one key to the handlers, whatever the modifiers.
    const int key = IsEnter(event->key()) ? int(Qt::Key_Return) : event->key();
    emit keyDown(key);
    if (key == Qt::Key_Return)
        return;  // Enter is a confirmation, never text (and no returnPressed)

    // Delete and the cursor keys edit the text; only a typed character,
    // control characters included, goes through the filter.
    const QString text = event->text();
    if (text.isEmpty() || event->key() == Qt::Key_Delete || !OnKeyPress) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QChar ch = text.front();
    OnKeyPress(ch);
    if (ch.isNull())
        return;
    if (ch == text.front()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QKeyEvent replaced(event->type(), event->key(), event->modifiers(), QString(ch));
    QLineEdit::keyPressEvent(&replaced);
}

void TEdit::inputMethodEvent(QInputMethodEvent* event)
{
    // Text from an input method is typed text too: filter it the same way.
    if (!OnKeyPress || event->commitString().isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QString accepted;
    for (QChar ch : event->commitString()) {
        OnKeyPress(ch);
        if (!ch.isNull())
            accepted += ch;
    }
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(accepted, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&filtered);
}

void TEdit::focusInEvent(QFocusEvent* event)
{
    // Qt tells a screen reader of the caret the field takes before it tells
    // it of the focus, and orca 48 may then take the focus silently: the
    // field is never announced. Told first, the focus comes in order.
    QAccessibleEvent focus(this, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
    QLineEdit::focusInEvent(event);
    if (UserMovesFocus(event->reason()))
        emit entered();
}

void TEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (UserMovesFocus(event->reason()))
        emit exited();
}

void TEdit::mousePressEvent(QMouseEvent* event)
{
    emit mousePressed();
    QLineEdit::mousePressEvent(event);
}

void TEdit::TakeFocusBack()
{
    takingFocusBack = true;
    setFocus(Qt::OtherFocusReason);
    takingFocusBack = false;
}

TEdit::TEdit(const QString& contents, QWidget* parent) : QLineEdit(contents, parent)
{
    InstallAccessibleInterface();
}

int TEdit::TextBaseline() const
{
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).marginsRemoved(textMargins());
    const QFontMetrics fm = fontMetrics();
    return r.y() + (r.height() - fm.height() + 1) / 2 + fm.ascent();
}
