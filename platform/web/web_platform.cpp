// SPDX-License-Identifier: GPL-3.0-or-later
// The browser: the page is the display, the window fills the part of it
// Qt was given, and the captions' fonts come with the program (a browser
// has no fontconfig and lends no fonts of its own).
#include "platform.h"

#include <QFontDatabase>
#include <QStringList>

bool DisplayNamed(const QByteArrayList&) { return true; }

const char* DisplayHelpText() { return "lichtbrechung läuft im Browser, auf der Seite, die es lädt.\n"; }

const char* NoDisplayText() { return "lichtbrechung: Die Seite hat keine Zeichenfläche für das Programm.\n"; }

// Qt sizes a maximised window to its screen, which is the page's element.
bool WindowSystemMaximises(const QWindow*) { return true; }

// Vertical hinting only, as fontconfig's slight hinting on Linux: the
// advances stay at fractions of a pixel, as the layout was measured.
QFont::HintingPreference CaptionHinting() { return QFont::PreferVerticalHinting; }

FontPreload::FontPreload() = default;

// The fonts can only be added once the application object exists, which
// it does when StartApplication's preload ends.
FontPreload::~FontPreload()
{
    const QStringList files{
        QStringLiteral(":/fonts/OpenSans-Regular.ttf"), QStringLiteral(":/fonts/OpenSans-Bold.ttf"),
        QStringLiteral(":/fonts/OpenSans-Italic.ttf"),  QStringLiteral(":/fonts/OpenSans-BoldItalic.ttf"),
        QStringLiteral(":/fonts/DejaVuSans.ttf"),       QStringLiteral(":/fonts/DejaVuSans-Bold.ttf"),
    };
    for (const QString& file : files)
        QFontDatabase::addApplicationFont(file);
}

void UseStartingConsole() {}

// The browser's console.
void WriteText(std::FILE* stream, const QByteArray& utf8)
{
    std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stream);
    std::fflush(stream);
}
