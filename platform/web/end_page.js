// SPDX-License-Identifier: GPL-3.0-or-later
// What the page shows once "Programm beenden" has ended the program: the
// program's windows give way to a German page with a way to start it
// again. The program calls lichtbrechungBeendet() just before it quits.
// (Non-ASCII letters as escapes: the file is read in whatever encoding the
// server names, or none.)
"use strict";

globalThis.lichtbrechungBeendet = function () {
    for (const element of document.body.children)
        element.style.display = "none";
    const page = document.createElement("main");
    page.id = "lichtbrechung-beendet";
    page.lang = "de";
    page.style.cssText = "font: 18px/1.5 sans-serif; max-width: 36em; margin: 3em auto; padding: 0 1em;" +
        "color: #202020;";
    const title = document.createElement("h1");
    title.textContent = "Lichtbrechung ist beendet.";
    const text = document.createElement("p");
    text.textContent = "Das Programm wurde mit \u201eProgramm beenden\u201c geschlossen.";
    const again = document.createElement("button");
    again.type = "button";
    again.id = "lichtbrechung-neu-starten";
    again.textContent = "Neu starten";
    again.style.cssText = "font: inherit; padding: 0.4em 1.2em;";
    again.addEventListener("click", () => location.reload());
    page.append(title, text, again);
    document.body.appendChild(page);
    document.title = "Lichtbrechung \u2013 beendet";
    again.focus();
};
