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

const char* DisplayHelpText()
{
    return "lichtbrechung braucht eine grafische Anzeige (X11 über DISPLAY oder Wayland\n"
           "über WAYLAND_DISPLAY). Die Optionen von Qt, etwa -platform NAME, gelten\n"
           "ebenso.\n";
}

const char* NoDisplayText()
{
    return "lichtbrechung: Keine grafische Anzeige gefunden: weder DISPLAY noch "
           "WAYLAND_DISPLAY nennt eine erreichbare Anzeige.\n";
}
