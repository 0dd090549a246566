// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Helpers for tests that drive the real main window.
#include "tform_brechung.h"
#include "application.h"
#include "canvas.h"
#include "figure.h"
#include "figure_state.h"
#include "image_area.h"
#include "surface.h"

#include <QApplication>
#include <QClipboard>
#include <QLocale>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <clocale>
#include <memory>

// Answers every message box that opens with OK and records what it said.
class BoxWatcher : public QObject {
public:
    struct Box {
        QMessageBox::Icon icon;
        QString text;
    };

    BoxWatcher() { qApp->installEventFilter(this); }
    ~BoxWatcher() override { qApp->removeEventFilter(this); }

    QList<Box> boxes;

    QStringList Texts() const
    {
        QStringList t;
        for (const Box& b : boxes)
            t << b.text;
        return t;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* box = qobject_cast<QMessageBox*>(watched)) {
                boxes.append({box->icon(), box->text()});
                QTimer::singleShot(0, box, [box] { box->button(QMessageBox::Ok)->click(); });
            }
        }
        return false;
    }
};

// A shown, active main window with a fresh figure state.
inline std::unique_ptr<TFormBrechung> ShowForm()
{
    auto form = std::make_unique<TFormBrechung>();
    if (auto* app = qobject_cast<Application*>(QCoreApplication::instance()))
        app->SetMainWindow(form.get());
    form->show();
    if (!QTest::qWaitFor([&] { return form->IsShown(); }, 5000))
        return nullptr;
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form.get()))
        return nullptr;
    return form;
}

// The canvas the figure state says should be shown: boundary and normal of
// the current tilt, the rays if visible, the remembered arcs if drawn.
// Drawn with the program's own strokes, it shows that the window's canvas
// and its record agree (the wiring); what the strokes and the record must
// be is checked against references worked from the contract
// (stroke_reference.h, test_interaction's worked presses).
inline QImage ExpectedCanvas(const FigureState& fig)
{
    // Drawing the normal computes its geometry into the record it is given.
    FigureState saved = fig;
    Canvas c(fig.ZFB, fig.ZFH);
    SetzeInvertierStift(c);
    c.MoveTo(saved.RB_alt.X, saved.RB_alt.Y);
    c.LineTo(saved.SB_alt.X, saved.SB_alt.Y);
    Lot(saved, c, 7, 2, saved.Phi_alt);
    ZeichneFigurAusStand(fig, c);
    return c.image();
}

// The canvas with only the boundary and normal of the current tilt.
inline QImage CleanCanvas(const FigureState& fig)
{
    FigureState clean = fig;
    clean.Licht_sichtbar = false;
    clean.winkelfirst = true;
    return ExpectedCanvas(clean);
}

// The offscreen platform warns at every message box that it cannot pass on
// size hints; that says nothing about the program, so it is dropped. Call it
// once the test runner has installed its own handler (in initTestCase).
inline void QuietPlatformWarnings()
{
    static const QtMessageHandler previous = qInstallMessageHandler(nullptr);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (!message.contains(QLatin1String("propagateSizeHints")))
            previous(type, context, message);
    });
}

// A run meant for a German desktop must really have its locale, or every
// check would pass in C and prove nothing: true when the locale that LC_ALL
// asks for is the process's number locale (Qt adopts it at start-up). On
// Windows, where the C runtime keeps its C locale, Wine makes it the
// user's locale, which Qt reads.
inline bool RequestedLocaleIsActive()
{
    const QByteArray wanted = qgetenv("LC_ALL");
    if (wanted.isEmpty() || wanted.startsWith("C"))
        return true;
#if defined(Q_OS_WIN)
    return QLocale::system().name().toLatin1() == wanted.left(wanted.indexOf('.'));
#else
    const char* active = std::setlocale(LC_NUMERIC, nullptr);
    return active && wanted == active;
#endif
}

// Pastes text the way a user does it with the field's own context menu.
inline void PasteThroughContextMenu(QLineEdit* field, const QString& text)
{
    QApplication::clipboard()->setText(text);
    std::unique_ptr<QMenu> menu(field->createStandardContextMenu());
    for (QAction* action : menu->actions())
        if (action->text().remove(QLatin1Char('&')).startsWith(QLatin1String("Paste")))
            action->trigger();
}

// Waits until the window has shown what the pointer changed (a drag is
// shown once per frame of the screen), then lets it paint.
inline bool WaitForFrame(const TFormBrechung& form)
{
    const bool shown = QTest::qWaitFor([&] { return !form.FramePending(); }, 5000);
    QCoreApplication::processEvents();
    return shown;
}

inline void SendMouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons,
                      Qt::KeyboardModifiers mods, QPoint pos)
{
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons, mods);
    QApplication::sendEvent(w, &e);
}
