// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: a desktop is always there, the window manager is Windows
// itself, and its fonts need nothing loaded ahead.
#include "platform.h"

#include <QString>
#include <QWindow>

#include <windows.h>

#include <io.h>

#include <cstdio>
#include <string>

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
    if (!outKept)
        std::freopen("CONOUT$", "w", stdout);
    if (!errKept)
        std::freopen("CONOUT$", "w", stderr);
}

// A console takes UTF-16 whatever its code page; the C runtime would pass
// the bytes on one by one, or read them in its own code page.
void WriteText(std::FILE* stream, const QByteArray& utf8)
{
    std::fflush(stream);
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
        const std::wstring text = QString::fromUtf8(utf8).toStdWString();
        DWORD written = 0;
        WriteConsoleW(handle, text.data(), DWORD(text.size()), &written, nullptr);
        return;
    }
    std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stream);
    std::fflush(stream);
}
