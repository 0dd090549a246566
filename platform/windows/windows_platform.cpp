// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: a desktop is always there, the window manager is Windows
// itself, and its fonts need nothing loaded ahead.
#include "platform.h"

#include <QWindow>

#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

UINT consolePageBefore = 0;

void GiveBackConsolePage() { SetConsoleOutputCP(consolePageBefore); }

}  // namespace

bool DisplayNamed(const QByteArrayList&) { return true; }

const char* DisplayHelpText()
{
    return "lichtbrechung läuft auf dem Windows-Desktop. Die Optionen von Qt, etwa\n"
           "-platform NAME, gelten ebenso.\n";
}

const char* NoDisplayText() { return "lichtbrechung: Keine grafische Anzeige gefunden.\n"; }

bool WindowSystemMaximises(const QWindow*) { return true; }

// Vertical hinting only: advances at fractions of a pixel (Qt draws them
// with DirectWrite).
QFont::HintingPreference CaptionHinting() { return QFont::PreferVerticalHinting; }

FontPreload::FontPreload() = default;

FontPreload::~FontPreload() = default;

// A GUI program has no console of its own. Started from a console, it
// writes to that one; redirected into a file or a pipe, it keeps those.
void UseStartingConsole()
{
    const bool outKept = GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) != FILE_TYPE_UNKNOWN;
    const bool errKept = GetFileType(GetStdHandle(STD_ERROR_HANDLE)) != FILE_TYPE_UNKNOWN;
    if ((outKept && errKept) || !AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    // The texts are UTF-8; the console gets its own code page back at exit.
    consolePageBefore = GetConsoleOutputCP();
    if (SetConsoleOutputCP(CP_UTF8))
        std::atexit(GiveBackConsolePage);
    if (!outKept)
        std::freopen("CONOUT$", "w", stdout);
    if (!errKept)
        std::freopen("CONOUT$", "w", stderr);
}
