// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

struct FigureState;

#include "types.h"

class Canvas;

// Rays and angle markers, drawn with the inverting pen the boundary set.
// Erasing repeats the same strokes at the remembered coordinates; the
// caller erases before it draws.

// The incoming ray from ein_B to the point of incidence; marks rays visible.
void Zeichne_Ein_Strahl(FigureState& fig, Canvas& canvas, const TPoint& ein_B);
// The outgoing ray from the point of incidence to aus_B.
void Zeichne_Aus_Strahl(FigureState& fig, Canvas& canvas, const TPoint& aus_B);
// Erases the remembered rays if any are drawn; always leaves none visible.
void loesche_Altstrahl(FigureState& fig, Canvas& canvas);
// Strokes the two arcs computed by Berechne_Winkel.
void Zeichne_Winkel(FigureState& fig, Canvas& canvas);
// Strokes the two remembered arcs again and sets winkelfirst. Never call it
// while winkelfirst is true: it would bring the erased arcs back.
void loesche_Winkel(FigureState& fig, Canvas& canvas);
// Remembers the current arcs as the ones on the canvas.
void neue_sind_alte_Winkel(FigureState& fig);

// The figure the model has just computed (rays and both arcs), drawn over
// whatever figure is still on the canvas, which is erased first: exactly one
// figure is ever shown.
void Zeichne_Figur(FigureState& fig, Canvas& canvas);
// Erases rays and arcs; boundary and normal stay.
void loesche_Figur(FigureState& fig, Canvas& canvas);
