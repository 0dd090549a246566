// SPDX-License-Identifier: GPL-3.0-or-later
#include "message_box.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPushButton>
#include <QWindow>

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

#ifdef __EMSCRIPTEN__
// Qt places a box by the frame a window manager would add, which it can
// only guess. In the browser the frame is Qt's own and known once the box
// is shown: the box's frame goes to the middle of its window's.
void CentreOnWindow(QWidget* box, const QWidget* window)
{
    QWindow* own = box->windowHandle();
    const QWindow* owner = window->windowHandle();
    if (!own || !owner)
        return;
    const QRect frame = own->geometry().marginsAdded(own->frameMargins());
    own->setPosition(own->position() + owner->frameGeometry().center() - frame.center());
}
#endif

}  // namespace

void SetMessageWait(MessageWait wait) { messageWait = wait; }

void ShowMessage(QWidget* owner, QMessageBox::Icon icon, const QString& text, const std::function<void()>& answered)
{
    QWidget* window = owner ? owner->window() : nullptr;
    auto* box = new CopyableMessageBox(icon, QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok, window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("Meldung"));
    if (window) {
        // QMessageBox makes a window-modal box a sheet (Qt::Sheet), which
        // the browser's Qt shows full screen: the flags below come after.
        box->setWindowModality(Qt::WindowModal);
        // Fonts do not pass to other windows by themselves.
        box->setFont(window->font());
    }
    // A dialog with a title and a close button, nothing to minimise or
    // maximise.
    box->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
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
#ifdef __EMSCRIPTEN__
    if (window)
        CentreOnWindow(box, window);
#endif
}
