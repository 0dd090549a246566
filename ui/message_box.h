// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMessageBox>

// The program's message boxes: one OK button, the caption "Lichtbrechung".
// A box belongs to the program's window: modal to it, transient for it (a
// dialog to the window manager, without minimise and maximise buttons),
// centred on it, in the window's font and style. Ctrl+C copies its text.
// With no window given, the active one (or the program's main window) owns
// it; before there is any window the box stands alone.
void ShowMessage(QWidget* owner, QMessageBox::Icon icon, const QString& text);
