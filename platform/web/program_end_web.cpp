// SPDX-License-Identifier: GPL-3.0-or-later
// The browser: main() never returns there, and the page outlives the
// program. The page's own end (end_page.js) takes its place; a page
// without it still says in German that the program has ended.
#include "program_end.h"

#include <QApplication>

#include <emscripten.h>

// clang-format off
EM_JS(void, ShowEndPage, (), {
    if (typeof globalThis.lichtbrechungBeendet === "function") {
        globalThis.lichtbrechungBeendet();
        return;
    }
    document.title = "Lichtbrechung \u2013 beendet";
    document.body.textContent = "Lichtbrechung ist beendet. ";
    const again = document.createElement("a");
    again.href = location.href;
    again.textContent = "Neu starten";
    document.body.appendChild(again);
});
// clang-format on

void EndProgram()
{
    ShowEndPage();
    QApplication::quit();
}

bool ExecReturns() { return false; }
