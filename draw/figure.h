// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "canvas.h"
#include "figure_state.h"
#include "types.h"

// Rays and angle markers, drawn with the inverting pen the boundary set.
// Erasing repeats the same strokes at the remembered coordinates; the
// caller erases before it draws.
//
// These are the only place the strokes of a figure are written down. They
// work on any canvas with MoveTo, LineTo and Arc: the window's canvas, and
// the reference and counting canvases of the tests and the benchmark.

// One arc, as the canvas strokes it.
template <typename C>
void StrokeArc(C& canvas, const TArc& a)
{
    canvas.Arc(a.corner1.X, a.corner1.Y, a.corner2.X, a.corner2.Y, a.start.X, a.start.Y, a.end.X, a.end.Y);
}

// The incoming ray from ein_B to the point of incidence; marks rays visible.
template <typename C>
void Zeichne_Ein_Strahl(FigureState& fig, C& canvas, const TPoint& ein_B)
{
    canvas.MoveTo(ein_B.X, ein_B.Y);
    canvas.LineTo(fig.x0, fig.y0);
    fig.ein_B_alt = ein_B;
    fig.Licht_sichtbar = true;
}

// The outgoing ray from the point of incidence to aus_B.
template <typename C>
void Zeichne_Aus_Strahl(FigureState& fig, C& canvas, const TPoint& aus_B)
{
    canvas.MoveTo(fig.x0, fig.y0);
    canvas.LineTo(aus_B.X, aus_B.Y);
    fig.aus_B_alt = aus_B;
}

// Erases the remembered rays if any are drawn; always leaves none visible.
template <typename C>
void loesche_Altstrahl(FigureState& fig, C& canvas)
{
    if (fig.Licht_sichtbar) {
        // Two separate strokes, exactly as the two rays were drawn.
        canvas.MoveTo(fig.ein_B_alt.X, fig.ein_B_alt.Y);
        canvas.LineTo(fig.x0, fig.y0);
        canvas.LineTo(fig.aus_B_alt.X, fig.aus_B_alt.Y);
    }
    fig.Licht_sichtbar = false;
}

// Strokes the two arcs computed by Berechne_Winkel.
template <typename C>
void Zeichne_Winkel(const FigureState& fig, C& canvas)
{
    StrokeArc(canvas, fig.Bogen);
    StrokeArc(canvas, fig.Bogen_aus);
}

// Strokes the two remembered arcs again and sets winkelfirst. Never call it
// while winkelfirst is true: it would bring the erased arcs back.
template <typename C>
void loesche_Winkel(FigureState& fig, C& canvas)
{
    StrokeArc(canvas, fig.Bogen_alt);
    StrokeArc(canvas, fig.Bogen_alt_aus);
    fig.winkelfirst = true;
}

// Remembers the current arcs as the ones on the canvas.
inline void neue_sind_alte_Winkel(FigureState& fig)
{
    fig.Bogen_alt = fig.Bogen;
    fig.Bogen_alt_aus = fig.Bogen_aus;
}

// The figure the model has just computed (rays and both arcs), drawn over
// whatever figure is still on the canvas, which is erased first: exactly one
// figure is ever shown.
template <typename C>
void Zeichne_Figur(FigureState& fig, C& canvas)
{
    loesche_Altstrahl(fig, canvas);
    Zeichne_Ein_Strahl(fig, canvas, fig.ein_B);
    Zeichne_Aus_Strahl(fig, canvas, fig.aus_B);
    if (!fig.winkelfirst)
        loesche_Winkel(fig, canvas);
    fig.winkelfirst = false;
    Zeichne_Winkel(fig, canvas);
    neue_sind_alte_Winkel(fig);
}

// Erases rays and arcs; boundary and normal stay.
template <typename C>
void loesche_Figur(FigureState& fig, C& canvas)
{
    loesche_Altstrahl(fig, canvas);
    if (!fig.winkelfirst)
        loesche_Winkel(fig, canvas);
    fig.winkelfirst = true;
}

// What the record says is on the canvas besides boundary and normal: the
// rays if visible, the remembered arcs if drawn. Stroked on a canvas that
// holds only boundary and normal, it gives the picture the window shows.
template <typename C>
void ZeichneFigurAusStand(const FigureState& fig, C& canvas)
{
    FigureState strokes = fig;
    if (fig.Licht_sichtbar) {
        Zeichne_Ein_Strahl(strokes, canvas, fig.ein_B_alt);
        Zeichne_Aus_Strahl(strokes, canvas, fig.aus_B_alt);
    }
    if (!fig.winkelfirst)
        loesche_Winkel(strokes, canvas);
}
