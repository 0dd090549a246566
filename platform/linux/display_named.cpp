// SPDX-License-Identifier: GPL-3.0-or-later
// X11 names its display in DISPLAY or with -display, Wayland in
// WAYLAND_DISPLAY.
#include "platform.h"

#include <QtGlobal>

bool DisplayNamed(const QByteArrayList& qtOptions)
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           qtOptions.contains("-display");
}
