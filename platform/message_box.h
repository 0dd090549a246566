// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMessageBox>

// The program's message boxes: one OK button, the application's display
// name as caption. A box belongs to the window of the widget that owns it:
// modal to it, transient for it (a dialog to the window manager, without
// minimise and maximise buttons), centred on it, in the window's font and
// style. Ctrl+C copies its text. Without an owner the box stands alone.
void ShowMessage(QWidget* owner, QMessageBox::Icon icon, const QString& text);
