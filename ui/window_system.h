// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWindow>

// Whether the window system maximises a window that asks for it. A Wayland
// compositor does (and sizes it itself: a client must not); on X11 only a
// running window manager that announces the maximised state; Qt's own
// platforms (offscreen) do it themselves. The answer decides whether the
// program asks for the maximised state or fills the work area on its own.
bool WindowSystemMaximises(const QWindow* window);
