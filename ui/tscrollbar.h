// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QScrollBar>

// A scroll bar that the keyboard moves the way desktop users expect: the
// arrow keys by one step, Page Up and Page Down by a page, Home and End to
// the ends (a plain QScrollBar leaves the arrow keys unused).
class TScrollBar : public QScrollBar {
    Q_OBJECT

public:
    using QScrollBar::QScrollBar;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
