// SPDX-License-Identifier: GPL-3.0-or-later
#include "figure.h"

#include "canvas.h"
#include "figure_state.h"

// Remembers the end point because, under the inverting pen, loesche_Altstrahl removes the ray by
// stroking the same pixels again.
void Zeichne_Ein_Strahl(FigureState& fig, Canvas& canvas, const TPoint& ein_B)
{
    canvas.MoveTo(ein_B.X, ein_B.Y);
    canvas.LineTo(fig.x0, fig.y0);
    fig.ein_B_alt = ein_B;
    fig.Licht_sichtbar = true;
}

// Leaves Licht_sichtbar alone: the flag set with the incoming ray stands for both, so draw the two
// as a pair.
void Zeichne_Aus_Strahl(FigureState& fig, Canvas& canvas, const TPoint& aus_B)
{
    canvas.MoveTo(fig.x0, fig.y0);
    canvas.LineTo(aus_B.X, aus_B.Y);
    fig.aus_B_alt = aus_B;
}

// x0 and y0 have no remembered copy, so they must not change between drawing and erasing. Clearing
// the flag keeps a second call from inverting the rays back.
void loesche_Altstrahl(FigureState& fig, Canvas& canvas)
{
    if (fig.Licht_sichtbar) {
        // Two separate strokes, exactly as the two rays were drawn.
        canvas.MoveTo(fig.ein_B_alt.X, fig.ein_B_alt.Y);
        // LineTo leaves the position at its end, so the next stroke starts at the point of
        // incidence.
        canvas.LineTo(fig.x0, fig.y0);
        canvas.LineTo(fig.aus_B_alt.X, fig.aus_B_alt.Y);
    }
    fig.Licht_sichtbar = false;
}

void Zeichne_Winkel(FigureState& fig, Canvas& canvas)
{
    const FigureState& f = fig;
    canvas.Arc(f.x1, f.y1, f.x2, f.y2, f.x3, f.y3, f.x4, f.y4);
    canvas.Arc(f.x1aus, f.y1aus, f.x2aus, f.y2aus, f.x3aus, f.y3aus, f.x4aus, f.y4aus);
}

void loesche_Winkel(FigureState& fig, Canvas& canvas)
{
    const FigureState& f = fig;
    canvas.Arc(f.arc_x1_alt, f.arc_y1_alt, f.arc_x2_alt, f.arc_y2_alt, f.arc_x3_alt, f.arc_y3_alt,
               f.arc_x4_alt, f.arc_y4_alt);
    canvas.Arc(f.arc_x1_alt_aus, f.arc_y1_alt_aus, f.arc_x2_alt_aus, f.arc_y2_alt_aus, f.arc_x3_alt_aus,
               f.arc_y3_alt_aus, f.arc_x4_alt_aus, f.arc_y4_alt_aus);
    fig.winkelfirst = true;
}

// Must run after the old arcs are erased, since it overwrites their only coordinates.
void neue_sind_alte_Winkel(FigureState& fig)
{
    FigureState& f = fig;
    f.arc_x1_alt = f.x1;
    f.arc_y1_alt = f.y1;
    f.arc_x2_alt = f.x2;
    f.arc_y2_alt = f.y2;
    f.arc_x3_alt = f.x3;
    f.arc_y3_alt = f.y3;
    f.arc_x4_alt = f.x4;
    f.arc_y4_alt = f.y4;
    f.arc_x1_alt_aus = f.x1aus;
    f.arc_y1_alt_aus = f.y1aus;
    f.arc_x2_alt_aus = f.x2aus;
    f.arc_y2_alt_aus = f.y2aus;
    f.arc_x3_alt_aus = f.x3aus;
    f.arc_y3_alt_aus = f.y3aus;
    f.arc_x4_alt_aus = f.x4aus;
    f.arc_y4_alt_aus = f.y4aus;
}

void Zeichne_Figur(FigureState& fig, Canvas& canvas)
{
    loesche_Altstrahl(fig, canvas);
    Zeichne_Ein_Strahl(fig, canvas, fig.ein_B);
    Zeichne_Aus_Strahl(fig, canvas, fig.aus_B);
    if (!fig.winkelfirst)
        loesche_Winkel(fig, canvas);
    // loesche_Winkel has just set this to true; left so, the next call would not erase the arcs
    // drawn below.
    fig.winkelfirst = false;
    Zeichne_Winkel(fig, canvas);
    neue_sind_alte_Winkel(fig);
}

void loesche_Figur(FigureState& fig, Canvas& canvas)
{
    loesche_Altstrahl(fig, canvas);
    if (!fig.winkelfirst)
        loesche_Winkel(fig, canvas);
    fig.winkelfirst = true;
}
