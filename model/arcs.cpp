// SPDX-License-Identifier: GPL-3.0-or-later
#include "arcs.h"

#include "ext_trig.h"
#include "figure_state.h"
#include "frames.h"

#include <cmath>

namespace {

// Start and end of one arc in the surface frame for the quadrant its ray
// lies in. The canvas draws counter-clockwise from start to end, so in
// quadrants 1 and 3 the arc runs from the ray to the normal, in 2 and 4 from
// the normal to the ray; either way it sweeps exactly the angle.
void ArcInSurfaceFrame(TArcW& arc, bool q1, bool q2, bool q3, bool q4, Ext angle, float R)
{
    const Ext s = SinExt(angle), c = CosExt(angle);
    if (q1) {
        arc.x3 = static_cast<float>(R * s);
        arc.y3 = static_cast<float>(R * c);
        arc.x4 = 0;
        arc.y4 = R;
    } else if (q2) {
        arc.x3 = 0;
        arc.y3 = R;
        arc.x4 = static_cast<float>(-R * s);
        arc.y4 = static_cast<float>(R * c);
    } else if (q3) {
        arc.x3 = static_cast<float>(-R * s);
        arc.y3 = static_cast<float>(-R * c);
        arc.x4 = 0;
        arc.y4 = -R;
    } else if (q4) {
        arc.x3 = 0;
        arc.y3 = -R;
        arc.x4 = static_cast<float>(R * s);
        arc.y4 = static_cast<float>(-R * c);
    }
}

// Turns (x, y) by the tilt, as W2N does, storing at single precision.
void Rotate(const FigureState& fig, float x, float y, float& outX, float& outY)
{
    Ext c, s;
    CosSinPhi(fig, c, s);
    outX = static_cast<float>(c * x - s * y);
    outY = static_cast<float>(s * x + c * y);
}

}  // namespace

void Berechne_Winkel(FigureState& fig)
{
    FigureState& f = fig;
    f.Radius = kBogenRadius;
    const float R = f.Radius;

    ArcInSurfaceFrame(f.ArcW, f.inQ1, f.inQ2, f.inQ3, f.inQ4, f.eps_ein_rad, R);
    ArcInSurfaceFrame(f.ArcWaus, f.nachQ1, f.nachQ2, f.nachQ3, f.nachQ4, f.eps_aus_rad, R);

    // A circle about the origin keeps its box under rotation.
    f.ArcN.x1 = -R;
    f.ArcN.y1 = R;
    f.ArcN.x2 = R;
    f.ArcN.y2 = -R;

    Rotate(fig, f.ArcW.x3, f.ArcW.y3, f.ArcN.x3, f.ArcN.y3);
    Rotate(fig, f.ArcWaus.x3, f.ArcWaus.y3, f.ArcNaus.x3, f.ArcNaus.y3);
    Rotate(fig, f.ArcW.x4, f.ArcW.y4, f.ArcN.x4, f.ArcN.y4);
    Rotate(fig, f.ArcWaus.x4, f.ArcWaus.y4, f.ArcNaus.x4, f.ArcNaus.y4);

    // float -> extended is exact: the same conversion as N2B.
    auto Column = [&f](float x) { return PixelX(f, x, f.maxXN); };
    auto Row = [&f](float y) { return PixelY(f, y, f.maxYN); };
    f.Bogen.corner1.X = Column(f.ArcN.x1);
    f.Bogen.corner1.Y = Row(f.ArcN.y1);
    f.Bogen_aus.corner1.X = f.Bogen.corner1.X;
    f.Bogen_aus.corner1.Y = f.Bogen.corner1.Y;
    f.Bogen.corner2.X = Column(f.ArcN.x2);
    f.Bogen.corner2.Y = Row(f.ArcN.y2);
    f.Bogen_aus.corner2.X = f.Bogen.corner2.X;
    f.Bogen_aus.corner2.Y = f.Bogen.corner2.Y;
    f.Bogen.start.X = Column(f.ArcN.x3);
    f.Bogen.start.Y = Row(f.ArcN.y3);
    f.Bogen_aus.start.X = Column(f.ArcNaus.x3);
    f.Bogen_aus.start.Y = Row(f.ArcNaus.y3);
    f.Bogen.end.X = Column(f.ArcN.x4);
    f.Bogen.end.Y = Row(f.ArcN.y4);
    f.Bogen_aus.end.X = Column(f.ArcNaus.x4);
    f.Bogen_aus.end.Y = Row(f.ArcNaus.y4);
}
