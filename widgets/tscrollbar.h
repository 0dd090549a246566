// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QScrollBar>

// A scroll bar whose keys have one meaning each: Left and Up one step
// towards the minimum, Right and Down one towards the maximum, Page Up and
// Page Down a page, Home and End to the ends. QAbstractSlider's own keys
// depend on the bar's orientation, its inverted controls and appearance and
// the layout's direction; the tilt's bar keeps its keys whatever those are.
class TScrollBar : public QScrollBar {
    Q_OBJECT

public:
    using QScrollBar::QScrollBar;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
