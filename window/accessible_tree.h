// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// What a screen reader is told about the window: the window itself as a
// window with its title, and below it and its frames only the controls a
// user can see. The hidden read-out labels and the group box beyond the
// panel's edge stay the window's own widgets but are left out of the
// accessibility tree. Called before the window makes its children.
void InstallAccessibleTree(QWidget* window);
