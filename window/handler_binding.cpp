// SPDX-License-Identifier: GPL-3.0-or-later
// Which input calls which handler: the controls', the drawing area's and
// the frame pacer's signals bound to the window's handlers, each run
// guarded so that an error it throws is reported and the event goes on.
// What the handlers do is in figure_handlers.cpp.
#include "tform_brechung.h"

#include "application.h"
#include "frame_pacer.h"
#include "image_area.h"
#include "tedit.h"
#include "tscrollbar.h"

#include <QPushButton>
#include <QScrollBar>

void TFormBrechung::BindHandlers()
{
    connect(btn_ende, &QPushButton::clicked, this, [this] { btn_EndeClick(); });
    m_frame = new FramePacer(this, [this] { ShowFrame(); });
    // A press is on the screen at once; a drag's moves at most once per
    // frame, and its release shows the last of them at once.
    connect(Image1, &ImageArea::pressed, this, [this](Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint p) {
        RunHandler([&] { Image1MouseDown(button, mods, p.x(), p.y()); });
        m_frame->ShowNow();
    });
    connect(Image1, &ImageArea::moved, this, [this](Qt::MouseButtons buttons, Qt::KeyboardModifiers mods, QPoint p) {
        RunHandler([&] { Image1MouseMove(buttons, mods, p.x(), p.y()); });
    });
    connect(Image1, &ImageArea::released, this, [this] { m_frame->ShowNow(); });

    // An error a handler throws is reported, and the event it came with
    // goes on.
    auto guarded = [](auto handler) {
        return [handler](auto&&... args) { RunHandler([&] { handler(args...); }); };
    };
    auto call = [this, guarded](auto handler) {
        return guarded([this, handler](auto&&... args) { (this->*handler)(args...); });
    };
    // Every other input sees and changes what the last drag showed, so
    // that drag's frame is shown first.
    auto afterFrame = [this, guarded](auto handler) {
        return guarded([this, handler](auto&&... args) {
            ShowPendingFrame();
            (this->*handler)(args...);
        });
    };
    connect(ScrollBar1, &QScrollBar::valueChanged, this,
            [change = afterFrame(&TFormBrechung::ScrollBar1Change)] { change(); });
    connect(btn_loeschen, &QPushButton::clicked, this,
            [click = afterFrame(&TFormBrechung::btn_loeschenClick)] { click(); });

    connect(ed_epsilon, &TEdit::entered, this, afterFrame(&TFormBrechung::ed_epsilonEnter));
    connect(ed_epsilon, &TEdit::mousePressed, this, afterFrame(&TFormBrechung::ed_epsilonMouseDown));
    connect(ed_epsilon, &TEdit::keyDown, this, afterFrame(&TFormBrechung::ed_epsilonKeyDown));
    connect(ed_n_oben, &TEdit::entered, this, call(&TFormBrechung::ed_n_obenEnter));
    connect(ed_n_oben, &TEdit::exited, this, call(&TFormBrechung::ed_n_obenExit));
    connect(ed_n_oben, &TEdit::keyDown, this, call(&TFormBrechung::ed_n_obenKeyDown));
    connect(ed_n_unten, &TEdit::exited, this, call(&TFormBrechung::ed_n_untenExit));
    connect(ed_n_unten, &TEdit::keyDown, this, call(&TFormBrechung::ed_n_untenKeyDown));
    // Filters that change the character, so hooks rather than signals.
    ed_epsilon->OnKeyPress = [this](QChar& key) { ed_epsilonKeyPress(key); };
    ed_n_oben->OnKeyPress = [this](QChar& key) { ed_n_obenKeyPress(key); };
    ed_n_unten->OnKeyPress = [this](QChar& key) { ed_n_untenKeyPress(key); };
}
