#include "surface.h"

#include "canvas.h"
#include "errors.h"
#include "figure_state.h"
#include "frames.h"

#include <cmath>

using LD = long double;

void SetzeInvertierStift(Canvas& canvas) { canvas.SetPen(qRgb(0, 0, 0), 3, Canvas::PenMode::NotXor); }

void BerechneLot(std::int32_t ZdS, std::int32_t ZdWE, std::int32_t Phi_deg, LotGeometry& g)
{
    g.dashes = ZdS;
    // ZdS dashes with ZdS - 1 half-length gaps fill ZdWE exactly.
    const double WEpS = static_cast<double>(static_cast<LD>(ZdWE) / (ZdS + (ZdS - 1) / 2.0L));
    fig.phi_rad = TiltToRad(Phi_deg);
    const LD phi = fig.phi_rad;
    fig.PW.X = static_cast<double>(std::cos(phi));
    fig.PW.Y = static_cast<double>(std::sin(phi));
    fig.P1W.X = -fig.PW.Y;
    fig.P1W.Y = fig.PW.X;
    const double dx = static_cast<double>(std::sin(phi) * WEpS);
    const double dy = static_cast<double>(std::cos(phi) * WEpS);

    // Each end is stepped from the one before, so rounding accumulates along the normal.
    auto step = [](const WPt& from, LD sx, LD sy) {
        return WPt{static_cast<double>(from.X + sx), static_cast<double>(from.Y - sy)};
    };

    g.LW[0][0] = fig.P1W;
    W2B(g.LW[0][0], g.LB[0][0]);
    for (int i = 1; i < ZdS; ++i) {
        if (i >= LotGeometry::kMaxDashes)
            throw RangeError();
        g.LW[i][0] = step(g.LW[i - 1][0], 1.5L * dx, 1.5L * dy);
        W2B(g.LW[i][0], g.LB[i][0]);
    }
    g.LW[0][1] = step(g.LW[0][0], dx, dy);
    W2B(g.LW[0][1], g.LB[0][1]);
    for (int i = 1; i < ZdS; ++i) {
        g.LW[i][1] = step(g.LW[i - 1][1], 1.5L * dx, 1.5L * dy);
        W2B(g.LW[i][1], g.LB[i][1]);
    }
    for (int i = 0; i + 1 < ZdS; ++i) {
        g.LPktW[i] = step(g.LW[i][1], 0.25L * dx, 0.25L * dy);
        W2B(g.LPktW[i], g.LPktB[i]);
    }
}

void Lot(Canvas& canvas, std::int32_t ZdS, std::int32_t ZdWE, std::int32_t Phi_deg)
{
    LotGeometry g;
    BerechneLot(ZdS, ZdWE, Phi_deg, g);
    for (int i = 0; i < ZdS; ++i) {
        canvas.MoveTo(g.LB[i][0].X, g.LB[i][0].Y);
        canvas.LineTo(g.LB[i][1].X, g.LB[i][1].Y);
    }
    // A short diagonal stroke of the 3-pixel pen shows as a dot.
    for (int i = 0; i + 1 < ZdS; ++i) {
        SetzeInvertierStift(canvas);
        canvas.MoveTo(g.LPktB[i].X, g.LPktB[i].Y);
        canvas.LineTo(g.LPktB[i].X + 1, g.LPktB[i].Y - 1);
    }
}

void BerechneFlaechenEnden(std::uint16_t phi_grad)
{
    FigureState& f = fig;
    f.phi_rad = TiltToRad(phi_grad);
    const LD phi = f.phi_rad;
    f.PWNull.X = static_cast<double>(std::cos(phi));
    f.PWNull.Y = static_cast<double>(std::sin(phi));
    // Long enough that the visible line always runs from edge to edge.
    const LD k = f.PWNull.X > 0.832L ? 1.5L : 1.0L;
    f.Streckfaktor = k / (f.PWNull.Y + 0.0001L);
    f.RW.X = static_cast<double>(f.Streckfaktor * f.PWNull.X);
    f.RW.Y = static_cast<double>(f.Streckfaktor * f.PWNull.Y);
    f.SW.X = -f.RW.X;
    f.SW.Y = -f.RW.Y;

    const LD maxXW = f.maxXW, maxYW = f.maxYW;
    auto toPixel = [&](const WPt& w, TPoint& b) {
        b.X = RoundToPixel(((w.X + maxXW) * f.maxXB) / (2.0L * maxXW));
        b.Y = RoundToPixel(((w.Y - maxYW) * f.maxYB) / (-2.0L * maxYW));
    };
    toPixel(f.RW, f.RB);
    toPixel(f.SW, f.SB);
}

void ZeichneFlaecheUndLot(Canvas& canvas, std::uint16_t phi_grad)
{
    FigureState& f = fig;
    SetzeInvertierStift(canvas);
    if (f.StartTransform) {
        f.StartTransform = false;
        f.Phi_alt = 0;
        f.RB = TPoint{f.maxXB, f.maxYB / 2};
        f.SB = TPoint{0, f.maxYB / 2};
        f.RB_alt = f.RB;
        f.SB_alt = f.SB;
        canvas.MoveTo(f.RB.X, f.RB.Y);
        canvas.LineTo(f.SB.X, f.SB.Y);
        Lot(canvas, 7, 2, phi_grad);
        return;
    }
    if (phi_grad == f.Phi_alt)
        return;

    canvas.MoveTo(f.RB_alt.X, f.RB_alt.Y);
    canvas.LineTo(f.SB_alt.X, f.SB_alt.Y);
    Lot(canvas, 7, 2, f.Phi_alt);

    BerechneFlaechenEnden(phi_grad);
    f.RB_alt = f.RB;
    f.SB_alt = f.SB;
    canvas.MoveTo(f.RB.X, f.RB.Y);
    canvas.LineTo(f.SB.X, f.SB.Y);
    Lot(canvas, 7, 2, phi_grad);
}
