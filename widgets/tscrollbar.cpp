// SPDX-License-Identifier: GPL-3.0-or-later
#include "tscrollbar.h"

#include <QKeyEvent>

// Turns each navigation key into a slider action, which the base class clamps to the range, so a
// step at either end changes nothing.
void TScrollBar::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        triggerAction(SliderSingleStepSub);
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        triggerAction(SliderSingleStepAdd);
        break;
    case Qt::Key_PageUp:
        triggerAction(SliderPageStepSub);
        break;
    case Qt::Key_PageDown:
        triggerAction(SliderPageStepAdd);
        break;
    case Qt::Key_Home:
        triggerAction(SliderToMinimum);
        break;
    case Qt::Key_End:
        triggerAction(SliderToMaximum);
        break;
    default:
        // Lets the base class ignore keys it has no use for, so they reach the parent widget.
        QScrollBar::keyPressEvent(event);
    }
}
