// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What depends on the operating system and its window systems. The rest of
// the program sees only this; each system's answers live in a folder of
// their own (linux/ for X11, Wayland and fontconfig, windows/ for Windows).

#include <QByteArrayList>
#include <QFont>

#include <cstdio>
#include <thread>

class QWindow;

// Whether a display to open is named before Qt tries: by the environment,
// or by one of the Qt options given on the command line (written as Qt
// reads them: one dash, no value).
bool DisplayNamed(const QByteArrayList& qtOptions);
// In German, for --help: which display the program needs and how it is
// named; and the line that reports that none is named. Both end in a
// newline.
const char* DisplayHelpText();
const char* NoDisplayText();

// How the captions' fonts are hinted. The layout's sizes were measured
// with advances at fractions of a pixel, as fontconfig's usual slight
// hinting gives them on Linux (its settings decide there); Windows' own
// full hinting rounds every digit's advance up, and fifteen of them no
// longer fit their field.
QFont::HintingPreference CaptionHinting();

// Makes stdout and stderr reach the console the program was started from,
// before --help, --version or an error is written there (a Windows GUI
// program has none of its own).
void UseStartingConsole();

// Writes UTF-8 text to stdout or stderr and flushes it: to a Windows
// console as its characters (whatever its code page), anywhere else as the
// bytes.
void WriteText(std::FILE* stream, const QByteArray& utf8);

// Whether the window system maximises a window that asks for it. A Wayland
// compositor does (and sizes it itself: a client must not); on X11 only a
// running window manager that announces the maximised state; Qt's own
// platforms (offscreen) do it themselves. The answer decides whether the
// program asks for the maximised state or fills the work area on its own.
bool WindowSystemMaximises(const QWindow* window);

// Loads the system's font configuration and font list on a thread of its
// own, made just before the application object: Qt loads its platform
// plugin and connects to the display meanwhile, which takes about as long,
// and the window's first font then finds the fonts ready. The destructor
// waits for the load; it must run before anything asks for a font, or Qt
// would load everything a second time. Where the system has nothing to
// load ahead, it does nothing.
class FontPreload {
public:
    FontPreload();
    ~FontPreload();

    FontPreload(const FontPreload&) = delete;
    FontPreload& operator=(const FontPreload&) = delete;

private:
    std::thread m_thread;
};
