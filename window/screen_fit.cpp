// SPDX-License-Identifier: GPL-3.0-or-later
// How the window fits the screen it is on: maximised before it is mapped
// (or filling the work area where nothing maximises), laid out at a lower
// density where it would not fit, kept in the work area at its smallest
// size, made anew when its output changes scale, and the drawing area
// followed through every change of size, state, screen and density.
#include "tform_brechung.h"

#include "application.h"
#include "layout_density.h"
#include "platform.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>

void TFormBrechung::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_startRequested)
        return;
    m_startRequested = true;
    AlignPanelBaselines();
    // Still before the window is mapped, so it appears at its final size
    // where the window system maximises it. Where nothing would (X11
    // without a window manager), the window fills the work area itself.
    if (WindowSystemMaximises(windowHandle())) {
        setWindowState(windowState() | Qt::WindowMaximized);
    } else if (const QScreen* s = screen()) {
        setGeometry(s->availableGeometry());
    }
    WatchWindow();
    // A new scale of an output changes its size in logical pixels; a new
    // density of the screen the window is on (Windows' display scale set
    // anew) lays the window out at it.
    const auto watch = [this](QScreen* s) {
        connect(s, &QScreen::geometryChanged, this, [this] { FollowOutputScale(); }, Qt::QueuedConnection);
        connect(
            s, &QScreen::logicalDotsPerInchChanged, this,
            [this, s] {
                if (screen() != s)
                    return;
                FollowScreenDensity();
                FollowDrawingArea();
            },
            Qt::QueuedConnection);
    };
    for (QScreen* s : QGuiApplication::screens())
        watch(s);
    connect(qApp, &QGuiApplication::screenAdded, this, watch);
}

// The drawing area is measured when the window system first shows the
// window, at the size it granted, and again whenever that size changes; a
// move to a screen of another density changes its device pixels alone.
void TFormBrechung::WatchWindow()
{
    windowHandle()->installEventFilter(this);
    m_madeAtRatio = windowHandle()->screen()->devicePixelRatio();
    connect(windowHandle(), &QWindow::screenChanged, this, [this](QScreen* s) {
        // Qt gives a window the scale of the output it moves to.
        m_madeAtRatio = s ? s->devicePixelRatio() : m_madeAtRatio;
        FollowScreenDensity();
        FollowDrawingArea();
    });
}

// A Wayland window keeps the scale its output had when the window was
// made: Qt before 6.6 its device pixel ratio, and 6.8 the scale it tells
// the compositor, while it paints at the new ratio. The compositor then
// shows the canvas in blocks of 2 x 2 pixels, or the window twice its size
// and cut off. A window made anew takes the output's new scale.
void TFormBrechung::FollowOutputScale()
{
    const QScreen* s = screen();
    if (!windowHandle() || !s || !isVisible() || qFuzzyCompare(s->devicePixelRatio(), m_madeAtRatio))
        return;
    const Qt::WindowStates state = windowState();
    destroy();
    create();
    WatchWindow();
    setWindowState(state);
    show();
}

// Where the whole window would not fit the room it has at the screen's
// density, it is laid out at a lower one. A maximised window has the room
// the window system granted it; any other the screen's work area without
// the window's frame, which is known once the window has been shown.
void TFormBrechung::FollowScreenDensity()
{
    const QScreen* s = screen();
    if (!s)
        return;
    QSize room = size(), frame(0, 0);
    if (UserSized()) {
        const QMargins m = windowHandle() ? windowHandle()->frameMargins() : QMargins();
        room = s->availableGeometry().size();
        frame = QSize(m.left() + m.right(), m.top() + m.bottom());
    }
    const double dpi = LayoutDensity(s->logicalDotsPerInch(), room, frame);
    if (dpi != m_dpi) {
        m_dpi = dpi;
        ApplyDensity();
    }
}

bool TFormBrechung::UserSized() const { return !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)); }

// The smallest size holds for a window of the user's size only: a window
// system sizes a maximised one itself, and a Wayland compositor ends the
// program if it answers that size with a larger one.
void TFormBrechung::KeepSmallestSize()
{
    setMinimumSize(UserSized() ? SmallestWindowAt(m_dpi) : QSize(0, 0));
}

bool TFormBrechung::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed()) {
        if (!m_formShown) {
            FollowScreenDensity();
            LayoutBands();
            RunHandler([this] { FormShow(); });
        } else {
            FollowDrawingArea();
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool TFormBrechung::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // A compositor's new scale changes the area's size in device pixels
    // without resizing it or moving it to another screen.
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    if (event->type() == QEvent::DevicePixelRatioChange)
        FollowDrawingArea();
#endif
    return handled;
}

void TFormBrechung::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FollowScreenDensity();
    // The smallest size can make a window larger than the place it was
    // given, or had before it was maximised. Only here is its size the new
    // one: a move asks for the size as well, and one asked for with the
    // maximised size still standing would maximise the window again.
    if (size().width() == minimumWidth() || size().height() == minimumHeight())
        KeepInWorkArea();
    FollowDrawingArea();
}

// A frame that changes (the borders a window manager adds to a window it
// no longer maximises) moves the window without resizing it.
void TFormBrechung::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    FollowScreenDensity();
    FollowDrawingArea();
}

void TFormBrechung::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The new state's size arrives with the resize that follows.
    if (event->type() == QEvent::WindowStateChange)
        KeepSmallestSize();
}

// A window of the user's size that reaches out of the work area is moved
// back into it, frame and all, where it fits.
void TFormBrechung::KeepInWorkArea()
{
    const QScreen* s = screen();
    if (!s || !UserSized() || isMinimized())
        return;
    const QRect work = s->availableGeometry();
    const QRect frame = frameGeometry();
    if (work.contains(frame))
        return;
    const int left = std::clamp(frame.left(), work.left(), std::max(work.left(), work.right() + 1 - frame.width()));
    const int top = std::clamp(frame.top(), work.top(), std::max(work.top(), work.bottom() + 1 - frame.height()));
    move(left, top);
}
