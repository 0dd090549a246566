// SPDX-License-Identifier: GPL-3.0-or-later
// Rays and angle markers: drawing, erasing by repetition, the two flags.
#include "arcs.h"
#include "canvas.h"
#include "figure.h"
#include "figure_state.h"
#include "frames.h"
#include "refraction.h"
#include "surface.h"
#include "test_support.h"

namespace {

// Puts fig back to its defaults and draws the bare surface on a new canvas, so refractive indices
// and a press must be set after the call; anything set before is lost. A tilted start is reached
// in two steps, first drawn level and then at the tilt, and Phi_alt takes the new tilt only after
// that second drawing.
Canvas StartPicture(FigureState& fig, int w, int h, int tilt)
{
    fig = FigureState{};
    DeriveExtents(fig, w, h);
    fig.winkelfirst = true;
    Canvas c(w, h);
    fig.StartTransform = true;
    ZeichneFlaecheUndLot(fig, c, 0);
    if (tilt != 0) {
        ZeichneFlaecheUndLot(fig, c, tilt);
        fig.Phi_alt = tilt;
    }
    return c;
}

// One figure as a press in the drawing area makes it: the handlers' own
// drawing routine after the arc geometry.
void DrawFigure(FigureState& fig, Canvas& c)
{
    // Needs a ray already in fig: every caller runs BerechneStrahlAusPixel or
    // BerechneStrahlAusWinkel first.
    Berechne_Winkel(fig);
    Zeichne_Figur(fig, c);
}

void ClearFigure(FigureState& fig, Canvas& c) { loesche_Figur(fig, c); }

}  // namespace

// The one fig member lives on from test to test and from row to row, so each test that uses it
// begins with StartPicture or a fresh FigureState and none depends on the order of running.
class TestFigure : public QObject {
    Q_OBJECT

    // The figure each test computes and draws.
    FigureState fig;

private slots:
    // Two figures computed and drawn in turn give the pictures each gives
    // alone: nothing of one figure is kept outside its record.
    void two_figures_are_independent()
    {
        struct Setup {
            int width, height, tilt;
            double n1, n2;
            TPoint press;
        };
        // The two differ in size, tilt, indices and press, so a value carried over from one to the
        // other would show in the picture.
        const Setup setups[2] = {{1359, 906, 0, 1.0, 1.5, {453, 151}}, {800, 600, 30, 1.33, 1.0, {700, 500}}};
        const auto compute = [](FigureState& f, const Setup& s) {
            f.n1 = s.n1;
            f.n2 = s.n2;
            f.ein_B = s.press;
            BerechneStrahlAusPixel(f);
        };
        QImage alone[2];
        for (int i : {0, 1}) {
            FigureState f;
            Canvas c = StartPicture(f, setups[i].width, setups[i].height, setups[i].tilt);
            compute(f, setups[i]);
            DrawFigure(f, c);
            alone[i] = c.image();
        }
        FigureState a, b;
        Canvas ca = StartPicture(a, setups[0].width, setups[0].height, setups[0].tilt);
        Canvas cb = StartPicture(b, setups[1].width, setups[1].height, setups[1].tilt);
        const QImage startOfA = ca.image();
        // Both rays are computed before either figure is drawn. If the routines kept anything
        // outside the record, a would now be drawn with what b left behind.
        compute(a, setups[0]);
        compute(b, setups[1]);
        DrawFigure(a, ca);
        DrawFigure(b, cb);
        QCOMPARE(ca.image(), alone[0]);
        QCOMPARE(cb.image(), alone[1]);
        // Guards against a pass in which nothing was drawn at all.
        QVERIFY(ca.image() != startOfA);
    }

    void figure_drawn_and_erased_restores_the_picture_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("tilt");
        QTest::addColumn<double>("n1");
        QTest::addColumn<double>("n2");
        QTest::addColumn<int>("x");  // pixel, or -1 for a typed angle
        QTest::addColumn<int>("y");  // pixel, or the typed angle in degrees
        QTest::newRow("refraction from above") << 1359 << 906 << 0 << 1.0 << 1.5 << 453 << 151;
        // Seen from the middle at about (679, 453), the press is 479 left and 347 down, some 54
        // degrees off the normal. Going from 1.5 to 1.0 the limit is asin(1 / 1.5), about 42
        // degrees, so no ray passes through.
        QTest::newRow("total reflection from below") << 1359 << 906 << 0 << 1.0 << 1.5 << 200 << 800;
        QTest::newRow("tilted 30, lower right") << 1359 << 906 << 30 << 1.33 << 1.0 << 1000 << 700;
        // With the surface upright, a press straight above the middle (1320 / 2 = 660) lies along
        // it.
        QTest::newRow("tilt 90, grazing") << 1320 << 880 << 90 << 1.0 << 2.4 << 660 << 10;
        QTest::newRow("typed angle 0: markers cancel") << 1359 << 906 << 0 << 1.0 << 1.5 << -1 << 0;
        QTest::newRow("typed 30 at tilt 20") << 1320 << 880 << 20 << 1.0 << 1.5 << -1 << 30;
        // One row above half the height (906 / 2 = 453) and 669 columns left of the middle, so the
        // incoming ray is almost flat.
        QTest::newRow("ray ending far outside") << 1359 << 906 << 0 << 1.0 << 1.5 << 10 << 452;
        QTest::newRow("odd size, on the normal below") << 1359 << 907 << 0 << 1.0 << 1.5 << 679 << 900;
    }
    void figure_drawn_and_erased_restores_the_picture()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, tilt);
        QFETCH(double, n1);
        QFETCH(double, n2);
        QFETCH(int, x);
        QFETCH(int, y);
        Canvas c = StartPicture(fig, width, height, tilt);
        fig.n1 = n1;
        fig.n2 = n2;
        const QImage start = c.image().copy();
        if (x < 0) {
            // The product is formed in the extended type before the division, so whole degrees
            // lose nothing to integer division: 30 gives pi / 6, about 0.5236.
            BerechneStrahlAusWinkel(fig, static_cast<double>(PI_EXT * y / 180));
        } else {
            fig.ein_B = TPoint{x, y};
            BerechneStrahlAusPixel(fig);
        }
        DrawFigure(fig, c);
        // Without a visible change the comparison after erasing would prove nothing. The row with
        // angle 0 passes too, since the rays still show when the markers cancel.
        QVERIFY(c.image() != start);
        QVERIFY(fig.Licht_sichtbar);
        QVERIFY(!fig.winkelfirst);
        ClearFigure(fig, c);
        QVERIFY(c.image() == start);
        QVERIFY(!fig.Licht_sichtbar);
        QVERIFY(fig.winkelfirst);
    }

    void angle_0_markers_cancel()
    {
        Canvas c = StartPicture(fig, 1359, 906, 0);
        fig.n1 = 1.0;
        fig.n2 = 1.5;
        BerechneStrahlAusWinkel(fig, 0.0);
        Berechne_Winkel(fig);
        // Taken after the geometry is computed and with no rays drawn, so only Zeichne_Winkel can
        // make a difference.
        const QImage before = c.image().copy();
        Zeichne_Winkel(fig, c);
        QVERIFY(c.image() == before);
    }

    // Counterpart to the angle 0 test, which a Zeichne_Winkel that never drew anything would also
    // pass.
    void markers_change_pixels_for_a_real_angle()
    {
        Canvas c = StartPicture(fig, 1320, 880, 20);
        fig.n1 = 1.0;
        fig.n2 = 1.5;
        BerechneStrahlAusWinkel(fig, static_cast<double>(PI_EXT / 6));
        Berechne_Winkel(fig);
        const QImage before = c.image().copy();
        Zeichne_Winkel(fig, c);
        QVERIFY(c.image() != before);
    }

    void erasing_rays_twice_changes_the_picture_once()
    {
        Canvas c = StartPicture(fig, 1359, 906, 0);
        fig.n1 = 1.0;
        fig.n2 = 1.5;
        const QImage start = c.image().copy();
        fig.ein_B = TPoint{300, 200};
        BerechneStrahlAusPixel(fig);
        Zeichne_Ein_Strahl(fig, c, fig.ein_B);
        Zeichne_Aus_Strahl(fig, c, fig.aus_B);
        // Drawing has to record the end points as the old ones, because loesche_Altstrahl is given
        // no points of its own.
        QCOMPARE(fig.ein_B_alt, fig.ein_B);
        QCOMPARE(fig.aus_B_alt, fig.aus_B);
        loesche_Altstrahl(fig, c);
        QVERIFY(c.image() == start);
        // Erasing repeats the drawing, so a second call that ignored Licht_sichtbar would bring
        // the rays back.
        loesche_Altstrahl(fig, c);
        QVERIFY(c.image() == start);
        QVERIFY(!fig.Licht_sichtbar);
    }

    void erasing_rays_with_none_drawn_changes_nothing()
    {
        Canvas c = StartPicture(fig, 1359, 906, 0);
        // Plausible old end points inside the canvas, so that a call drawing them despite no light
        // being shown would be noticed.
        fig.ein_B_alt = TPoint{100, 100};
        fig.aus_B_alt = TPoint{900, 800};
        const QImage start = c.image().copy();
        loesche_Altstrahl(fig, c);
        QVERIFY(c.image() == start);
        QVERIFY(!fig.Licht_sichtbar);
    }

    void loesche_Winkel_sets_winkelfirst()
    {
        Canvas c = StartPicture(fig, 1359, 906, 0);
        // StartPicture sets the flag to true, so it is cleared here to make the check depend on
        // the call.
        fig.winkelfirst = false;
        loesche_Winkel(fig, c);
        QVERIFY(fig.winkelfirst);
    }

    void figures_replace_each_other()
    {
        Canvas c = StartPicture(fig, 1359, 906, 15);
        fig.n1 = 1.5;
        fig.n2 = 1.0;
        const QImage start = c.image().copy();
        // Nothing is cleared between presses, so drawing a figure must itself remove the one
        // before. The repeated point matters: drawn twice without that removal, the same figure
        // would cancel itself.
        for (const TPoint p : {TPoint{100, 100}, TPoint{100, 100}, TPoint{1200, 800}, TPoint{679, 0},
                               TPoint{5, 453}}) {
            fig.ein_B = p;
            BerechneStrahlAusPixel(fig);
            DrawFigure(fig, c);
        }
        // Only the last figure is on the canvas.
        Canvas expected = StartPicture(fig, 1359, 906, 15);
        fig.n1 = 1.5;
        fig.n2 = 1.0;
        fig.ein_B = TPoint{5, 453};
        BerechneStrahlAusPixel(fig);
        DrawFigure(fig, expected);
        QVERIFY(c.image() == expected.image());
        // fig was reset and last drawn on the other canvas, but it holds the same figure that c
        // shows, which is what erasing by repetition needs.
        ClearFigure(fig, c);
        QVERIFY(c.image() == start);
    }

    void remembered_arcs_are_the_current_ones()
    {
        fig = FigureState{};
        // All sixteen coordinates differ, from 100 to 115, so a point missed or swapped in copying
        // fails the comparison.
        fig.Bogen = TArc{{100, 101}, {102, 103}, {104, 105}, {106, 107}};
        fig.Bogen_aus = TArc{{108, 109}, {110, 111}, {112, 113}, {114, 115}};
        neue_sind_alte_Winkel(fig);
        QVERIFY(fig.Bogen_alt == fig.Bogen);
        QVERIFY(fig.Bogen_alt_aus == fig.Bogen_aus);
    }
};

QTEST_MAIN(TestFigure)
#include "test_figure.moc"
