// SPDX-License-Identifier: GPL-3.0-or-later
#include "message_box.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPushButton>

namespace {

#ifdef __EMSCRIPTEN__
MessageWait messageWait = MessageWait::Returning;
#else
MessageWait messageWait = MessageWait::Nested;
#endif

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

void SetMessageWait(MessageWait wait) { messageWait = wait; }

void ShowMessage(QWidget* owner, QMessageBox::Icon icon, const QString& text, const std::function<void()>& answered)
{
    QWidget* window = owner ? owner->window() : nullptr;
    auto* box = new CopyableMessageBox(icon, QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok, window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("Meldung"));
    // A title and a close button, nothing to minimise or maximise.
    box->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    if (window) {
        box->setWindowModality(Qt::WindowModal);
        // Fonts do not pass to other windows by themselves.
        box->setFont(window->font());
    }
    box->setDefaultButton(QMessageBox::Ok);
    if (messageWait == MessageWait::Nested) {
        box->exec();
        if (answered)
            answered();
        return;
    }
    if (answered)
        QObject::connect(box, &QDialog::finished, box, [answered] { answered(); });
    box->open();
}
