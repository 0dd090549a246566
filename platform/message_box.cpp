// SPDX-License-Identifier: GPL-3.0-or-later
#include "message_box.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPushButton>

namespace {

// A message box whose text Ctrl+C copies, as users know it from other
// desktops; handy for reporting an error and for scripts that read it.
class CopyableMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Copy)) {
            QGuiApplication::clipboard()->setText(text());
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
};

}  // namespace

void ShowMessage(QWidget* owner, QMessageBox::Icon icon, const QString& text)
{
    QWidget* window = owner ? owner->window() : nullptr;
    CopyableMessageBox box(icon, QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok, window);
    box.setObjectName(QStringLiteral("Meldung"));
    // A title and a close button, nothing to minimise or maximise.
    box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    if (window) {
        box.setWindowModality(Qt::WindowModal);
        // Fonts do not pass to other windows by themselves.
        box.setFont(window->font());
    }
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
}
