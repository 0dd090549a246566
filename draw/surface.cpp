// SPDX-License-Identifier: GPL-3.0-or-later
#include "surface.h"

#include "canvas.h"
#include "figure_state.h"

namespace {

// Draws the boundary line and its normal with an inverting pen, so stroking the same pixels twice
// restores them. ZeichneFlaecheUndLot relies on this: FigureState holds the ends and tilt of the
// old figure, which is stroked again before the new one is drawn.
constexpr QRgb kStiftFarbe = qRgb(0, 0, 0);
constexpr int kStiftBreite = 3;

// The boundary line between its two ends.
void Linie(Canvas& canvas, const TPoint& from, const TPoint& to)
{
    canvas.MoveTo(from.X, from.Y);
    canvas.LineTo(to.X, to.Y);
}

}  // namespace

void SetzeInvertierStift(Canvas& canvas) { canvas.SetPen(kStiftFarbe, kStiftBreite, Canvas::PenMode::NotXor); }

void Lot(FigureState& fig, Canvas& canvas, std::int32_t ZdS, std::int32_t ZdWE, std::int32_t phi_grad)
{
    LotGeometry g;
    BerechneLot(fig, ZdS, ZdWE, phi_grad, g);
    // There is one dot fewer than strokes: 5 strokes take 4 dots.
    for (int i = 0; i < ZdS; ++i)
        Linie(canvas, g.LB[i][0], g.LB[i][1]);
    // A short diagonal stroke of the 3-pixel pen shows as a dot.
    for (int i = 0; i + 1 < ZdS; ++i) {
        SetzeInvertierStift(canvas);
        canvas.MoveTo(g.LPktB[i].X, g.LPktB[i].Y);
        canvas.LineTo(g.LPktB[i].X + 1, g.LPktB[i].Y - 1);
    }
}

void ZeichneFlaecheUndLot(FigureState& fig, Canvas& canvas, std::uint16_t phi_grad)
{
    FigureState& f = fig;
    SetzeInvertierStift(canvas);
    // Nothing has been drawn yet, so this branch erases nothing.
    if (f.StartTransform) {
        f.StartTransform = false;
        BerechneStartLinie(fig);
        Linie(canvas, f.RB, f.SB);
        Lot(fig, canvas, kLotStriche, kLotLaenge, phi_grad);
        return;
    }
    if (phi_grad == f.Phi_alt)
        return;

    // Must come before RB_alt and SB_alt are overwritten below, or the ends of the line to erase
    // are lost.
    Linie(canvas, f.RB_alt, f.SB_alt);
    Lot(fig, canvas, kLotStriche, kLotLaenge, f.Phi_alt);

    BerechneFlaechenEnden(fig, phi_grad);
    f.RB_alt = f.RB;
    f.SB_alt = f.SB;
    Linie(canvas, f.RB, f.SB);
    Lot(fig, canvas, kLotStriche, kLotLaenge, phi_grad);
}
