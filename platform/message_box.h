// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMessageBox>

#include <functional>

// The program's message boxes: one OK button, the application's display
// name as caption. A box belongs to the window of the widget that owns it:
// modal to it, transient for it (a dialog to the window manager, without
// minimise and maximise buttons), centred on it, in the window's font and
// style. Ctrl+C copies its text. Without an owner the box stands alone.
// What has to follow the answer (the focus back into a field) is passed as
// answered; it runs once the box is closed.
void ShowMessage(QWidget* owner, QMessageBox::Icon icon, const QString& text,
                 const std::function<void()>& answered = {});

// How a box waits for its answer. Nested: ShowMessage runs an event loop
// of its own until the box is closed and returns after answered has run
// (the desktop). Returning: ShowMessage returns at once and answered runs
// from the program's event loop (the browser, whose loop cannot nest).
// The browser's way is the default there; tests switch to it on the
// desktop to run it too.
enum class MessageWait { Nested, Returning };
void SetMessageWait(MessageWait wait);
