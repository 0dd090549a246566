// SPDX-License-Identifier: GPL-3.0-or-later
// The real window driven with key and mouse events on a 1360 x 906 drawing
// area: figures from the pointer, the typed angle, the tilt and the clear
// button, and the three input fields with their filters and messages.
#include "announcer.h"
#include "application.h"
#include "message_box.h"
#include "tscrollbar.h"
#include "frames.h"
#include "number_text.h"
#include "stroke_reference.h"
#include "tedit.h"
#include "test_support.h"
#include "window_driver.h"

#include <QAccessible>
#include <QLabel>
#include <QClipboard>
#include <QSignalSpy>
#include <QScrollBar>

namespace {

const QString kEmpty = QStringLiteral("Eingabefehler: Sie müssen einen Wert eintragen");
const QString kEpsilon = QStringLiteral("Eingabefehler: Epsilon muss zwischen 0° und 90° liegen");
const QString kN1 = QStringLiteral("Eingabefehler: n1 muss zwischen 1 und 2,4 liegen");
const QString kN2 = QStringLiteral("Eingabefehler: n2 muss zwischen 1 und 2,4 liegen");

// The point of incidence of the 1360 x 906 area, and how far from it the
// angle markers and the normal's crossing reach (the markers' radius is
// 0.2 display units, 90.6 pixels), with room for the pen.
const QPoint kCentre(680, 453);
constexpr int kMarkerReach = 110;

// The box in which the ray from `end` to the centre runs alone: from `end`
// to where the markers begin, clipped to the canvas.
QRect RayAloneBox(QPoint end, const QSize& canvas)
{
    const QPointF towards = QPointF(end - kCentre);
    const double length = std::hypot(towards.x(), towards.y());
    const QPoint near = kCentre + (towards * (kMarkerReach / length)).toPoint();
    return QRect(end, near).normalized().adjusted(-3, -3, 3, 3).intersected(QRect(QPoint(0, 0), canvas));
}

// The canvas in `box` against the contract's 3-pixel stroke from `from` to
// `to` (which may lie beyond the canvas).
void CompareRayWithReference(const QImage& canvas, QRect box, QPoint from, QPoint to)
{
    using stroke_reference::Real;
    stroke_reference::CompareWithReference(canvas.copy(box), [&](Real x, Real y) {
        return stroke_reference::SegmentMargin(x + box.left(), y + box.top(), from.x(), from.y(), to.x(), to.y(), 1.5L);
    });
}

// No stroke in `box`: what was drawn there is erased.
void VerifyBlank(const QImage& canvas, QRect box)
{
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            QVERIFY2(canvas.constScanLine(y)[x] != 0, qPrintable(QStringLiteral("(%1, %2) still drawn").arg(x).arg(y)));
}

// The 3-pixel strokes of a picture drawn with the inverting pen: a pixel is
// changed when an odd number of them cover its centre.
stroke_reference::Real InvertedByStrokes(stroke_reference::Real x, stroke_reference::Real y, const QList<QLine>& strokes)
{
    using namespace stroke_reference;
    int covering = 0;
    for (const QLine& s : strokes) {
        const Real margin = SegmentMargin(x, y, s.x1(), s.y1(), s.x2(), s.y2(), 1.5L);
        if (Classify(margin) == Side::Edge)
            return 0;
        covering += margin > 0;
    }
    return covering % 2 == 1 ? 1 : -1;
}

// The figure at tilt 0 on the 1360 x 906 area, worked from the contract:
// the first boundary line from (1360, 453) to (0, 453), and the normal's
// seven dashes of 0,2 units (90,6 pixels) and six dots, every 0,3 units
// down column 680 from the top edge.
const QList<QLine> kUntiltedFigure = {
    {1360, 453, 0, 453},  {680, 0, 680, 91},    {680, 136, 680, 226}, {680, 272, 680, 362}, {680, 408, 680, 498},
    {680, 544, 680, 634}, {680, 680, 680, 770}, {680, 815, 680, 906}, {680, 113, 681, 112}, {680, 249, 681, 248},
    {680, 385, 681, 384}, {680, 521, 681, 520}, {680, 657, 681, 656}, {680, 793, 681, 792},
};

}  // namespace

class TestInteraction : public QObject {
    Q_OBJECT

    std::unique_ptr<TFormBrechung> form;
    std::unique_ptr<BoxWatcher> boxes;

    TEdit* Field(const QString& name) { return form->findChild<TEdit*>(name); }
    const QImage& Shown() { return form->Image1->canvas().image(); }

    void Press(int x, int y, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {})
    {
        SendMouse(form->Image1, QEvent::MouseButtonPress, b, b, m, QPoint(x, y));
        SendMouse(form->Image1, QEvent::MouseButtonRelease, b, {}, m, QPoint(x, y));
    }
    void Drag(int x, int y, Qt::MouseButtons held, Qt::KeyboardModifiers m = {})
    {
        SendMouse(form->Image1, QEvent::MouseMove, Qt::NoButton, held, m, QPoint(x, y));
    }
    void TypeAndEnter(TEdit* field, const QString& text, Qt::KeyboardModifiers m = {})
    {
        field->setFocus(Qt::MouseFocusReason);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return, m);
    }
    // Message boxes take the activation; give it back as a desktop would.
    void Settle()
    {
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
    QWidget* Focus() { return form->focusWidget(); }
    void VerifyCanvasMatchesState()
    {
        QVERIFY(Shown() == ExpectedCanvas(form->fig));
    }

private slots:
    void initTestCase()
    {
        QuietPlatformWarnings();
        QVERIFY2(RequestedLocaleIsActive(), "the locale named by LC_ALL is not installed");
    }
    void init()
    {
        form = ShowForm();
        QVERIFY(form);
        QCOMPARE(form->fig.ZFB, 1360);
        QCOMPARE(form->fig.ZFH, 906);
        boxes = std::make_unique<BoxWatcher>();
    }
    void cleanup()
    {
        boxes.reset();
        form.reset();
    }

    // ---- pointer ----

    void press_with_any_button_draws_the_figure_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("left") << int(Qt::LeftButton) << 0;
        QTest::newRow("right") << int(Qt::RightButton) << 0;
        QTest::newRow("middle") << int(Qt::MiddleButton) << 0;
        QTest::newRow("left with Ctrl") << int(Qt::LeftButton) << int(Qt::ControlModifier);
    }
    void press_with_any_button_draws_the_figure()
    {
        QFETCH(int, button);
        QFETCH(int, modifiers);
        const QImage clean = Shown().copy();
        Press(453, 151, Qt::MouseButton(button), Qt::KeyboardModifiers(modifiers));
        QVERIFY(form->fig.Licht_sichtbar);
        QVERIFY(!form->fig.winkelfirst);
        QVERIFY(Shown() != clean);
        VerifyCanvasMatchesState();
        QCOMPARE(form->fig.ein_B_alt, (TPoint{453, 151}));
        QCOMPARE(Field("ed_epsilon")->text(), QString::fromStdString(FormatGeneral(form->fig.eps_ein_deg)));
        QCOMPARE(Field("ed_epsilon_")->text(), QString::fromStdString(FormatGeneral(form->fig.eps_aus_deg)));
        QVERIFY(!Field("ed_epsilon")->text().isEmpty());
        QCOMPARE(Focus(), static_cast<QWidget*>(Field("ed_epsilon_")));
    }

    // Worked by hand from the law of refraction: presses whose offsets from
    // the centre make 3-4-5 triangles (one display unit is 453 pixels), so
    // the sines of incidence are 0,6 and 0,8; the outgoing ray ends 2 units
    // from the centre, which may lie beyond the canvas.
    void press_shows_the_worked_angles_and_rays_data()
    {
        QTest::addColumn<QString>("n1");
        QTest::addColumn<QString>("n2");
        QTest::addColumn<QPoint>("pressed");
        QTest::addColumn<QString>("incidence");
        QTest::addColumn<QString>("outgoing");
        QTest::addColumn<QPoint>("end");
        // asin(0,6) = 36,869897645844; asin(0,4) = 23,5781784782018;
        // asin(0,9) = 64,1580672368329; asin(0,8) = 53,130102354156 degrees.
        QTest::newRow("into the denser medium, sine 0,6 to 0,4")
            << "1,0" << "1,5" << QPoint(380, 53) << "36,869897645844" << "23,5781784782018" << QPoint(1042, 1283);
        QTest::newRow("out of the denser medium, sine 0,6 to 0,9")
            << "1,5" << "1,0" << QPoint(380, 53) << "36,869897645844" << "64,1580672368329" << QPoint(1495, 848);
        QTest::newRow("from below beyond the critical angle, reflected")
            << "1,0" << "1,5" << QPoint(280, 753) << "53,130102354156" << "53,130102354156" << QPoint(1405, 997);
    }
    void press_shows_the_worked_angles_and_rays()
    {
        QFETCH(QString, n1);
        QFETCH(QString, n2);
        QFETCH(QPoint, pressed);
        QFETCH(QString, incidence);
        QFETCH(QString, outgoing);
        QFETCH(QPoint, end);
        TypeAndEnter(Field("ed_n_oben"), n1);
        TypeAndEnter(Field("ed_n_unten"), n2);
        QVERIFY(boxes->boxes.isEmpty());
        Press(pressed.x(), pressed.y());
        QCOMPARE(Field("ed_epsilon")->text(), incidence);
        QCOMPARE(Field("ed_epsilon_")->text(), outgoing);
        QCOMPARE(form->fig.aus_B, (TPoint{end.x(), end.y()}));
        CompareRayWithReference(Shown(), RayAloneBox(pressed, Shown().size()), pressed, kCentre);
        CompareRayWithReference(Shown(), RayAloneBox(end, Shown().size()), kCentre, end);
    }

    // A drag with the left button ends on the worked 3-4-5 presses above:
    // the fields, the end and the rays are those of a press there, and the
    // rays drawn on the way are erased.
    void drag_ends_on_the_worked_angles_and_rays_data()
    {
        QTest::addColumn<QPoint>("pressed");
        QTest::addColumn<QPoint>("via");
        QTest::addColumn<QPoint>("last");
        QTest::addColumn<QString>("incidence");
        QTest::addColumn<QString>("outgoing");
        QTest::addColumn<QPoint>("end");
        QTest::newRow("from below up into the upper medium, sine 0,6 to 0,4")
            << QPoint(280, 753) << QPoint(1200, 200) << QPoint(380, 53) << "36,869897645844" << "23,5781784782018"
            << QPoint(1042, 1283);
        QTest::newRow("from above down beyond the critical angle, reflected")
            << QPoint(380, 53) << QPoint(1200, 200) << QPoint(280, 753) << "53,130102354156" << "53,130102354156"
            << QPoint(1405, 997);
    }
    void drag_ends_on_the_worked_angles_and_rays()
    {
        QFETCH(QPoint, pressed);
        QFETCH(QPoint, via);
        QFETCH(QPoint, last);
        QFETCH(QString, incidence);
        QFETCH(QString, outgoing);
        QFETCH(QPoint, end);
        SendMouse(form->Image1, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {}, pressed);
        Drag(via.x(), via.y(), Qt::LeftButton);
        Drag(last.x(), last.y(), Qt::LeftButton);
        SendMouse(form->Image1, QEvent::MouseButtonRelease, Qt::LeftButton, {}, {}, last);
        QVERIFY(WaitForFrame(*form));
        QCOMPARE(Field("ed_epsilon")->text(), incidence);
        QCOMPARE(Field("ed_epsilon_")->text(), outgoing);
        QCOMPARE(form->fig.aus_B, (TPoint{end.x(), end.y()}));
        CompareRayWithReference(Shown(), RayAloneBox(last, Shown().size()), last, kCentre);
        CompareRayWithReference(Shown(), RayAloneBox(end, Shown().size()), kCentre, end);
        VerifyBlank(Shown(), RayAloneBox(pressed, Shown().size()));
        VerifyBlank(Shown(), RayAloneBox(via, Shown().size()));
    }

    // A press (or a drag) the window system delivers before the window's
    // first expose is drawn once the figure is.
    void press_before_the_first_expose_is_drawn_once_shown_data()
    {
        QTest::addColumn<QPoint>("pressed");
        QTest::addColumn<QPoint>("draggedTo");
        QTest::newRow("press") << QPoint(453, 151) << QPoint();
        QTest::newRow("press and drag") << QPoint(100, 800) << QPoint(1201, 97);
    }
    void press_before_the_first_expose_is_drawn_once_shown()
    {
        QFETCH(QPoint, pressed);
        QFETCH(QPoint, draggedTo);
        form = std::make_unique<TFormBrechung>();
        form->show();
        QVERIFY(!form->IsShown());
        SendMouse(form->Image1, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {}, pressed);
        const QPoint last = draggedTo.isNull() ? pressed : draggedTo;
        if (!draggedTo.isNull())
            Drag(draggedTo.x(), draggedTo.y(), Qt::LeftButton);
        SendMouse(form->Image1, QEvent::MouseButtonRelease, Qt::LeftButton, {}, {}, last);
        QVERIFY(!form->IsShown());
        QVERIFY(QTest::qWaitFor([&] { return form->IsShown(); }, 5000));
        QCOMPARE(form->fig.ZFB, 1360);
        QVERIFY(form->fig.Licht_sichtbar);
        QCOMPARE(form->fig.ein_B_alt, (TPoint{last.x(), last.y()}));
        VerifyCanvasMatchesState();
        QCOMPARE(Field("ed_epsilon")->text(), QString::fromStdString(FormatGeneral(form->fig.eps_ein_deg)));
        QCOMPARE(Field("ed_epsilon_")->text(), QString::fromStdString(FormatGeneral(form->fig.eps_aus_deg)));
    }

    // The window system reports the pointer with a fraction of a pixel
    // (XInput2, Wayland): a press lands on the pixel under it, never on
    // the next one.
    void press_lands_on_the_pixel_under_a_fractional_pointer_data()
    {
        QTest::addColumn<QPointF>("position");
        QTest::addColumn<QPoint>("pixel");
        QTest::newRow("whole pixel") << QPointF(453, 151) << QPoint(453, 151);
        QTest::newRow("x + 0.6") << QPointF(453.6, 151) << QPoint(453, 151);
        QTest::newRow("y + 0.6") << QPointF(453, 151.6) << QPoint(453, 151);
        QTest::newRow("a 256th short of the pixel") << QPointF(453 - 1 / 256.0, 151 - 1 / 256.0)
                                                    << QPoint(453, 151);
        QTest::newRow("half") << QPointF(1000.5, 700.5) << QPoint(1000, 700);
    }
    void press_lands_on_the_pixel_under_a_fractional_pointer()
    {
        QFETCH(QPointF, position);
        QFETCH(QPoint, pixel);
        // Through the window, as the window system delivers it.
        const QPointF inWindow = position + QPointF(form->Image1->mapTo(form.get(), QPoint(0, 0)));
        QMouseEvent press(QEvent::MouseButtonPress, inWindow, inWindow, form->mapToGlobal(inWindow),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form->windowHandle(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, inWindow, inWindow, form->mapToGlobal(inWindow),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(form->windowHandle(), &release);
        QVERIFY(form->fig.Licht_sichtbar);
        QCOMPARE(QPoint(form->fig.ein_B_alt.X, form->fig.ein_B_alt.Y), pixel);
    }

    void drag_follows_the_left_button_alone()
    {
        Press(300, 200);
        SendMouse(form->Image1, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {}, QPoint(300, 200));
        Drag(310, 210, Qt::LeftButton);
        QCOMPARE(form->fig.ein_B_alt, (TPoint{310, 210}));
        VerifyCanvasMatchesState();
        // Ctrl, Shift or a second button stop the updates ...
        Drag(320, 220, Qt::LeftButton, Qt::ControlModifier);
        QCOMPARE(form->fig.ein_B_alt, (TPoint{310, 210}));
        Drag(330, 230, Qt::LeftButton, Qt::ShiftModifier);
        QCOMPARE(form->fig.ein_B_alt, (TPoint{310, 210}));
        Drag(340, 240, Qt::LeftButton | Qt::RightButton);
        QCOMPARE(form->fig.ein_B_alt, (TPoint{310, 210}));
        Drag(345, 245, Qt::LeftButton, Qt::AltModifier);
        QCOMPARE(form->fig.ein_B_alt, (TPoint{310, 210}));
        // ... and letting go of them resumes them.
        Drag(350, 250, Qt::LeftButton);
        QCOMPARE(form->fig.ein_B_alt, (TPoint{350, 250}));
        Drag(1000, 800, Qt::LeftButton);
        QCOMPARE(form->fig.ein_B_alt, (TPoint{1000, 800}));
        VerifyCanvasMatchesState();
        QVERIFY(WaitForFrame(*form));
        QCOMPARE(Field("ed_epsilon")->text(), QString::fromStdString(FormatGeneral(form->fig.eps_ein_deg)));
        // A move with no button held changes nothing.
        Drag(100, 100, Qt::NoButton);
        QCOMPARE(form->fig.ein_B_alt, (TPoint{1000, 800}));
    }

    void two_presses_at_one_pixel_leave_one_figure()
    {
        Press(800, 700);
        const QImage once = Shown().copy();
        Press(800, 700);
        QVERIFY(Shown() == once);
        VerifyCanvasMatchesState();
    }

    void clear_button_twice()
    {
        const QImage clean = Shown().copy();
        Press(200, 300);
        form->btn_loeschen->click();
        QVERIFY(Shown() == clean);
        QCOMPARE(Field("ed_epsilon")->text(), QString());
        QCOMPARE(Field("ed_epsilon_")->text(), QString());
        form->btn_loeschen->click();
        QVERIFY(Shown() == clean);
        QVERIFY(form->fig.winkelfirst);
        QVERIFY(!form->fig.Licht_sichtbar);
    }

    // "Lichtstrahl löschen" leaves the untilted figure as the contract draws
    // it, whatever drew the rays and arcs, and empties both fields.
    void clear_leaves_the_worked_boundary_and_normal_data()
    {
        QTest::addColumn<QString>("typed");  // empty: pressed at (380, 53)
        QTest::newRow("after a press") << QString();
        QTest::newRow("after a typed 45") << QStringLiteral("45");
    }
    void clear_leaves_the_worked_boundary_and_normal()
    {
        QFETCH(QString, typed);
        if (typed.isEmpty())
            Press(380, 53);
        else
            TypeAndEnter(Field("ed_epsilon"), typed);
        QVERIFY(form->fig.Licht_sichtbar && !form->fig.winkelfirst);
        QVERIFY(!Field("ed_epsilon_")->text().isEmpty());
        form->btn_loeschen->click();
        QCOMPARE(Field("ed_epsilon")->text(), QString());
        QCOMPARE(Field("ed_epsilon_")->text(), QString());
        stroke_reference::CompareWithReference(
            Shown(), [](stroke_reference::Real x, stroke_reference::Real y) { return InvertedByStrokes(x, y, kUntiltedFigure); });
    }

    // The tilt turns the boundary and the normal counter-clockwise, worked
    // from the contract on the 1360 x 906 area: the tilt in radians through a
    // single-precision float; the boundary's ends k / (sin + 0,0001) units
    // from the centre along (cos, sin), k 1,5 up to 33 degrees and 1 from 34;
    // the normal's first dash from (-sin, cos) 0,2 units down the normal;
    // a point (x, y) at pixel (453 x + 680, 453 (1 - y)), ties to even.
    void tilt_turns_the_figure_to_the_worked_ends_data()
    {
        QTest::addColumn<int>("tilt");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<double>("radians");
        QTest::addColumn<QLine>("boundary");
        QTest::addColumn<QLine>("firstDash");
        // Tilt 30: sin 0,5000000126, cos 0,8660253965; ends 2,9994 units out.
        QTest::newRow("30") << 30 << QStringLiteral("30 °") << 0.5235987901687622 << QLine(1857, -226, -497, 1132)
                            << QLine(453, 61, 499, 139);
        QTest::newRow("33, the last with k 1,5") << 33 << QStringLiteral("33 °") << 0.5759586691856384
                                                 << QLine(1726, -226, -366, 1132) << QLine(433, 73, 483, 149);
        QTest::newRow("34, the first with k 1") << 34 << QStringLiteral("34 °") << 0.593411922454834
                                                << QLine(1351, 0, 9, 906) << QLine(427, 77, 477, 153);
        QTest::newRow("45") << 45 << QStringLiteral("45 °") << 0.7853981852531433 << QLine(1133, 0, 227, 906)
                            << QLine(360, 133, 424, 197);
        // Its cosine is -4,37e-8: the boundary stays on column 680, where the
        // untilted normal was, and the normal lies on the old boundary's row.
        QTest::newRow("90") << 90 << QStringLiteral("90 °") << 1.5707963705062866 << QLine(680, 0, 680, 906)
                            << QLine(227, 453, 318, 453);
    }
    void tilt_turns_the_figure_to_the_worked_ends()
    {
        QFETCH(int, tilt);
        QFETCH(QString, caption);
        QFETCH(double, radians);
        QFETCH(QLine, boundary);
        QFETCH(QLine, firstDash);
        // A stretch of the pressed ray clear of every tilted figure below.
        Press(380, 53);
        const QRect onRay(QPoint(404, 85) - QPoint(6, 6), QSize(13, 13));
        QCOMPARE(Shown().pixel(onRay.center()) & 0xFFFFFF, 0u);
        form->ScrollBar1->setValue(tilt);
        QCOMPARE(form->Lab_winkel_SB->text(), caption);
        QCOMPARE(Field("ed_epsilon")->text(), QString());
        QCOMPARE(Field("ed_epsilon_")->text(), QString());
        COMPARE_EXACT(form->fig.phi_rad, radians);
        QCOMPARE(QLine(form->fig.RB_alt.X, form->fig.RB_alt.Y, form->fig.SB_alt.X, form->fig.SB_alt.Y), boundary);
        // The boundary 300 pixels out from the centre, where it runs alone.
        const QPoint out = kCentre + QPoint(qRound(300 * std::cos(radians)), -qRound(300 * std::sin(radians)));
        CompareRayWithReference(Shown(), QRect(out - QPoint(25, 25), out + QPoint(25, 25)), boundary.p1(),
                                boundary.p2());
        CompareRayWithReference(Shown(), QRect(firstDash.p1(), firstDash.p2()).normalized().adjusted(-3, -3, 3, 3),
                                firstDash.p1(), firstDash.p2());
        // The untilted boundary and the pressed ray are gone.
        VerifyBlank(Shown(), QRect(90, 443, 21, 21));
        VerifyBlank(Shown(), onRay);
    }

    void scroll_bar_turns_the_boundary_and_clears()
    {
        Press(200, 300);
        form->ScrollBar1->setValue(35);
        QCOMPARE(form->Lab_winkel_SB->text(), QStringLiteral("35 °"));
        QCOMPARE(form->lab_Phi->text(), QStringLiteral("35"));
        QCOMPARE(form->lab_Phi_alt->text(), QStringLiteral("0"));
        QCOMPARE(form->fig.Phi, std::uint16_t(35));
        QCOMPARE(form->fig.Phi_alt, std::uint16_t(35));
        QVERIFY(!form->fig.Licht_sichtbar);
        QVERIFY(form->fig.winkelfirst);
        QCOMPARE(Field("ed_epsilon")->text(), QString());
        QCOMPARE(Field("ed_epsilon_")->text(), QString());
        COMPARE_EXACT(form->fig.phi_rad, TiltToRad(35));
        VerifyCanvasMatchesState();
        // The boundary no longer lies on the middle row.
        QVERIFY((Shown().pixel(50, 453) & 0xFFFFFF) != 0);
        // And back: only the tilt-0 picture.
        form->ScrollBar1->setValue(0);
        VerifyCanvasMatchesState();
    }

    void keyboard_moves_the_scroll_bar_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        QTest::newRow("right arrow") << int(Qt::Key_Right) << 21;
        QTest::newRow("down arrow") << int(Qt::Key_Down) << 21;
        QTest::newRow("left arrow") << int(Qt::Key_Left) << 19;
        QTest::newRow("page down") << int(Qt::Key_PageDown) << 30;
        QTest::newRow("page up") << int(Qt::Key_PageUp) << 10;
        QTest::newRow("home") << int(Qt::Key_Home) << 0;
        QTest::newRow("end") << int(Qt::Key_End) << 90;
    }
    void keyboard_moves_the_scroll_bar()
    {
        QFETCH(int, key);
        QFETCH(int, expected);
        form->ScrollBar1->setValue(20);
        form->ScrollBar1->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form->ScrollBar1, Qt::Key(key));
        QCOMPARE(form->ScrollBar1->value(), expected);
        QCOMPARE(form->fig.Phi_alt, std::uint16_t(expected));
        QCOMPARE(form->Lab_winkel_SB->text(), QStringLiteral("%1 °").arg(expected));
    }

    void tab_into_the_angle_field_erases_but_keeps_the_texts()
    {
        const QImage clean = Shown().copy();
        Press(200, 300);
        const QString in = Field("ed_epsilon")->text(), out = Field("ed_epsilon_")->text();
        QCOMPARE(Focus(), static_cast<QWidget*>(Field("ed_epsilon_")));
        QTest::keyClick(Field("ed_epsilon_"), Qt::Key_Tab);
        QCOMPARE(Focus(), static_cast<QWidget*>(Field("ed_epsilon")));
        QVERIFY(Shown() == clean);
        QCOMPARE(Field("ed_epsilon")->text(), in);
        QCOMPARE(Field("ed_epsilon_")->text(), out);
    }

    void click_into_the_angle_field_erases_and_empties()
    {
        const QImage clean = Shown().copy();
        Press(200, 300);
        QTest::mouseClick(Field("ed_epsilon"), Qt::LeftButton);
        QCOMPARE(Focus(), static_cast<QWidget*>(Field("ed_epsilon")));
        QVERIFY(Shown() == clean);
        QCOMPARE(Field("ed_epsilon")->text(), QString());
        QCOMPARE(Field("ed_epsilon_")->text(), QString());
    }

    void after_a_click_into_the_field_the_next_action_leaves_one_figure_data()
    {
        QTest::addColumn<int>("then");  // 0 press, 1 scroll bar, 2 clear button
        QTest::newRow("press") << 0;
        QTest::newRow("scroll bar") << 1;
        QTest::newRow("clear button") << 2;
    }
    void after_a_click_into_the_field_the_next_action_leaves_one_figure()
    {
        QFETCH(int, then);
        Press(200, 300);
        QTest::mouseClick(Field("ed_epsilon"), Qt::LeftButton);
        if (then == 0)
            Press(900, 700);
        else if (then == 1)
            form->ScrollBar1->setValue(12);
        else
            form->btn_loeschen->click();
        VerifyCanvasMatchesState();
        form->btn_loeschen->click();
        QVERIFY(Shown() == CleanCanvas(form->fig));
    }

    void press_on_the_point_of_incidence_is_a_range_error()
    {
        Press(200, 300);
        const QImage before = Shown().copy();
        const QString in = Field("ed_epsilon")->text(), out = Field("ed_epsilon_")->text();
        Press(680, 453);
        QCOMPARE(boxes->Texts(), QStringList{QStringLiteral("Fehler bei Bereichsprüfung.")});
        QCOMPARE(boxes->boxes.front().icon, QMessageBox::Critical);
        QVERIFY(Shown() == before);
        QCOMPARE(Field("ed_epsilon")->text(), in);
        QCOMPARE(Field("ed_epsilon_")->text(), out);
        QVERIFY(form->fig.Licht_sichtbar);
        QVERIFY(!form->fig.winkelfirst);
        // The next event works normally.
        Press(201, 301);
        VerifyCanvasMatchesState();
    }

    // ---- typed angle ----

    void typed_angle_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");  // empty: accepted
        QTest::addColumn<double>("stored");
        QTest::newRow("30") << "30" << QString() << 30.0;
        QTest::newRow("90 accepted") << "90" << QString() << 90.0;
        QTest::newRow("90,5 too large") << "90,5" << kEpsilon << 0.0;
        // Beyond 90 at double precision: the start point lies a hair below the surface.
        QTest::newRow("90,000001 is 90 in single") << "90,000001" << QString() << 90.000001;
        QTest::newRow("0 along the normal") << "0" << QString() << 0.0;
        QTest::newRow("typed with a full stop") << "12.5" << QString() << 12.5;
        QTest::newRow("empty") << "" << kEmpty << 0.0;
    }
    void typed_angle()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(double, stored);
        const QImage clean = Shown().copy();
        TEdit* eps = Field("ed_epsilon");
        TypeAndEnter(eps, typed);
        if (!message.isEmpty()) {
            QCOMPARE(boxes->Texts(), QStringList{message});
            QCOMPARE(boxes->boxes.front().icon, QMessageBox::Information);
            QCOMPARE(Focus(), static_cast<QWidget*>(eps));
            QVERIFY(Shown() == clean);
            return;
        }
        QVERIFY(boxes->boxes.isEmpty());
        // The typed figure starts from the stored angle (the angle itself is
        // then recomputed from that point).
        const long double rad = static_cast<double>(PI_EXT * stored / 180);
        long double sin, cos;
        ReferenceSinCos(rad, sin, cos);
        COMPARE_EXACT(form->fig.ein_W.X, static_cast<double>(-sin));
        COMPARE_EXACT(form->fig.ein_W.Y, static_cast<double>(cos));
        QCOMPARE(Focus(), static_cast<QWidget*>(Field("ed_epsilon_")));
        QCOMPARE(eps->text(), QString(typed).replace(QLatin1Char('.'), QLatin1Char(',')));
        QCOMPARE(Field("ed_epsilon_")->text(), QString::fromStdString(FormatGeneral(form->fig.eps_aus_deg)));
        QVERIFY(form->fig.Licht_sichtbar);
        VerifyCanvasMatchesState();
        if (stored == 0.0) {
            TPoint centre;
            N2B(form->fig, WPt{0, 0}, centre);
            QCOMPARE(form->fig.ein_B.X, centre.X);
            QCOMPARE(form->fig.ein_B.Y, 0);
        }
    }

    void example_A_text()
    {
        TypeAndEnter(Field("ed_epsilon"), QStringLiteral("30"));
        QCOMPARE(Field("ed_epsilon_")->text(), QStringLiteral("19,4712206344907"));
    }

    // Typed 45 degrees from n 1,0 into n 1,5, worked by hand: the ray starts
    // 1 unit up and left at 45 degrees, (680 - 320,32, 453 - 320,32), and
    // leaves at asin(sin 45 / 1,5) for 2 units, to (680 + 427,09, 453 + 799,02).
    void typed_angle_draws_the_worked_rays()
    {
        TypeAndEnter(Field("ed_epsilon"), QStringLiteral("45"));
        QCOMPARE(Field("ed_epsilon_")->text(), QStringLiteral("28,1255057020557"));
        const QPoint start(360, 133), end(1107, 1252);
        QCOMPARE(form->fig.ein_B, (TPoint{start.x(), start.y()}));
        QCOMPARE(form->fig.aus_B, (TPoint{end.x(), end.y()}));
        CompareRayWithReference(Shown(), RayAloneBox(start, Shown().size()), start, kCentre);
        CompareRayWithReference(Shown(), RayAloneBox(end, Shown().size()), kCentre, end);
    }

    // A sighted pupil sees a total reflection in the figure; a screen reader
    // hears it in the result field's name, typed or pressed, until the
    // figure is cleared.
    void result_field_says_when_the_light_is_totally_reflected_data()
    {
        QTest::addColumn<QString>("n1");
        QTest::addColumn<QString>("n2");
        QTest::addColumn<QString>("angle");
        QTest::addColumn<bool>("total");
        // From n 1,5 into n 1,0 the critical angle is 41,81 degrees.
        QTest::newRow("into the denser medium") << "1,0" << "1,5" << "60" << false;
        QTest::newRow("from the denser, below the critical angle") << "1,5" << "1,0" << "41" << false;
        QTest::newRow("from the denser, beyond it") << "1,5" << "1,0" << "42" << true;
        QTest::newRow("from the denser, grazing") << "1,5" << "1,0" << "89" << true;
    }
    void result_field_says_when_the_light_is_totally_reflected()
    {
        QFETCH(QString, n1);
        QFETCH(QString, n2);
        QFETCH(QString, angle);
        QFETCH(bool, total);
        const QString refracted = QStringLiteral("Brechungswinkel in Grad");
        const QString reflected = QStringLiteral("Reflexionswinkel in Grad, Totalreflexion");
        QAccessibleInterface* result = QAccessible::queryAccessibleInterface(Field("ed_epsilon_"));
        TypeAndEnter(Field("ed_n_oben"), n1);
        TypeAndEnter(Field("ed_n_unten"), n2);
        TypeAndEnter(Field("ed_epsilon"), angle);
        QVERIFY(!Field("ed_epsilon_")->text().isEmpty());
        QCOMPARE(result->text(QAccessible::Name), total ? reflected : refracted);
        form->btn_loeschen->click();
        QCOMPARE(result->text(QAccessible::Name), refracted);

        // The same angle pressed, on the upper left, once the frame is shown.
        const double theta = Field("ed_epsilon")->locale().toDouble(angle) * M_PI / 180.0;
        const int h = form->fig.ZFH / 2;
        Press(form->fig.ZFB / 2 - qRound(0.9 * h * std::sin(theta)), h - qRound(0.9 * h * std::cos(theta)));
        QVERIFY(WaitForFrame(*form));
        QVERIFY(!Field("ed_epsilon_")->text().isEmpty());
        QCOMPARE(result->text(QAccessible::Name), total ? reflected : refracted);
    }

    // Orca speaks what comes last and cuts off what it was saying: that a
    // shown ray is gone is told after a tilt or the clear button as a
    // notification, and as the angle field takes the focus in the field's
    // description, which is spoken with it. Nothing is told without a ray.
    void erased_ray_is_told_to_a_screen_reader_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("rayShown");
        QTest::addColumn<QString>("notification");
        QTest::addColumn<bool>("inDescription");
        QTest::newRow("clear button") << "button" << true << "Lichtstrahl gelöscht" << false;
        QTest::newRow("clear button, no ray") << "button" << false << "" << false;
        QTest::newRow("tilt") << "tilt" << true << "Neigung 1 Grad, Lichtstrahl gelöscht" << false;
        QTest::newRow("tilt, no ray") << "tilt" << false << "" << false;
        QTest::newRow("angle field takes the focus") << "focus" << true << "" << true;
        QTest::newRow("angle field, no ray") << "focus" << false << "" << false;
    }
    void erased_ray_is_told_to_a_screen_reader()
    {
        QFETCH(QString, action);
        QFETCH(bool, rayShown);
        QFETCH(QString, notification);
        QFETCH(bool, inDescription);
        // Said as a notification a screen reader finds under the window.
        auto* announcer = form->findChild<Announcer*>();
        QVERIFY(announcer);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(announcer);
        QVERIFY(a);
        QCOMPARE(a->role(), QAccessible::Notification);
        QCOMPARE(a->parent(), QAccessible::queryAccessibleInterface(form.get()));
        QSignalSpy said(announcer, &Announcer::said);
        TEdit* angle = Field("ed_epsilon");
        const QString description = QStringLiteral(
            "Einfallswinkel in Grad, zwischen 0 und 90. Eingabe mit Enter abschließen; das Licht kommt dann von links oben.");
        if (rayShown)
            TypeAndEnter(angle, QStringLiteral("30"));
        QCOMPARE(Focus(), static_cast<QWidget*>(Field("ed_epsilon_")));

        if (action == "button")
            form->btn_loeschen->click();
        else if (action == "tilt")
            QTest::keyClick(form->ScrollBar1, Qt::Key_Right);
        else
            angle->setFocus(Qt::TabFocusReason);

        QCOMPARE(said.size(), notification.isEmpty() ? 0 : 1);
        if (!notification.isEmpty())
            QCOMPARE(a->text(QAccessible::Name), notification);
        const QString told = inDescription ? QStringLiteral("Lichtstrahl gelöscht. ") : QString();
        QCOMPARE(angle->accessibleDescription(), told + description);
        // Entered again with no ray, the field says only what it is.
        form->btn_ende->setFocus(Qt::TabFocusReason);
        angle->setFocus(Qt::TabFocusReason);
        QCOMPARE(angle->accessibleDescription(), description);
    }

    void typed_angle_over_a_pressed_figure_leaves_one_figure()
    {
        TEdit* eps = Field("ed_epsilon");
        QTest::mouseClick(eps, Qt::LeftButton);
        QTest::keyClicks(eps, QStringLiteral("40"));
        Press(1100, 800);  // the focus stays in the field
        QCOMPARE(Focus(), static_cast<QWidget*>(eps));
        eps->setText(QStringLiteral("40"));
        QTest::keyClick(eps, Qt::Key_Return);
        VerifyCanvasMatchesState();
        form->btn_loeschen->click();
        QVERIFY(Shown() == CleanCanvas(form->fig));
    }

    void enter_runs_once_per_press_with_any_modifiers_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::newRow("plain") << 0;
        QTest::newRow("Shift") << int(Qt::ShiftModifier);
        QTest::newRow("Ctrl") << int(Qt::ControlModifier);
        QTest::newRow("Alt") << int(Qt::AltModifier);
        QTest::newRow("keypad Enter") << -1;
    }
    void enter_runs_once_per_press_with_any_modifiers()
    {
        QFETCH(int, modifiers);
        TEdit* n1 = Field("ed_n_oben");
        n1->setFocus(Qt::MouseFocusReason);
        n1->clear();
        if (modifiers < 0)
            QTest::keyClick(n1, Qt::Key_Enter, Qt::KeypadModifier);
        else
            QTest::keyClick(n1, Qt::Key_Return, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(boxes->Texts(), QStringList{kEmpty});
        QCOMPARE(Focus(), static_cast<QWidget*>(n1));
    }

    // ---- the index fields ----

    void index_entries_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("message");
        QTest::addColumn<double>("stored");
        QTest::newRow("n1 1.33 with a full stop") << "ed_n_oben" << "1.33" << "1,33" << QString() << 1.33;
        QTest::newRow("n1 2,4 passes") << "ed_n_oben" << "2,4" << "2,4" << QString() << 2.4;
        QTest::newRow("n1 1 passes") << "ed_n_oben" << "1" << "1" << QString() << 1.0;
        QTest::newRow("n1 2,41 stored anyway") << "ed_n_oben" << "2,41" << "2,41" << kN1 << 2.41;
        QTest::newRow("n1 0,99 stored anyway") << "ed_n_oben" << "0,99" << "0,99" << kN1 << 0.99;
        QTest::newRow("n2 2,4 passes") << "ed_n_unten" << "2,4" << "2,4" << QString() << 2.4;
        QTest::newRow("n2 2,41 stored anyway") << "ed_n_unten" << "2,41" << "2,41" << kN2 << 2.41;
        QTest::newRow("n2 0,99 stored anyway") << "ed_n_unten" << "0,99" << "0,99" << kN2 << 0.99;
        QTest::newRow("n2 next double above 2,4") << "ed_n_unten" << "2,4000000000000004" << "2,4000000000000004"
                                                  << kN2 << 2.4000000000000004;
    }
    void index_entries()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        QFETCH(double, stored);
        Press(300, 300);
        const QImage figure = Shown().copy();
        TEdit* edit = Field(field);
        TypeAndEnter(edit, typed);
        QCOMPARE(edit->text(), shown);
        QCOMPARE(boxes->Texts(), message.isEmpty() ? QStringList() : QStringList{message});
        const double n = field == QLatin1String("ed_n_oben") ? form->fig.n1 : form->fig.n2;
        COMPARE_EXACT(n, stored);
        QCOMPARE(Focus(), static_cast<QWidget*>(edit));
        QVERIFY(Shown() == figure);  // an index takes effect with the next figure only
    }

    void new_index_takes_effect_with_the_next_figure()
    {
        Press(300, 300);
        const double before = form->fig.eps_aus_deg;
        TypeAndEnter(Field("ed_n_unten"), QStringLiteral("2"));
        QCOMPARE(form->fig.eps_aus_deg, before);
        Press(300, 300);
        QVERIFY(form->fig.eps_aus_deg < before);
    }

    void leaving_an_empty_index_field_keeps_the_focus()
    {
        TEdit* n1 = Field("ed_n_oben");
        n1->setFocus(Qt::MouseFocusReason);
        n1->clear();
        QTest::keyClick(n1, Qt::Key_Tab);
        QCOMPARE(boxes->Texts(), QStringList{kEmpty});
        QCOMPARE(Focus(), static_cast<QWidget*>(n1));
        QCOMPARE(form->fig.n1, 1.0);
        Settle();
        QCOMPARE(boxes->boxes.size(), 1);
        // Clicking another field is leaving it too; the target's own checks do not run.
        Field("ed_n_unten")->clear();
        QTest::mouseClick(Field("ed_n_unten"), Qt::LeftButton);
        QCOMPARE(boxes->Texts(), (QStringList{kEmpty, kEmpty}));
        QCOMPARE(Focus(), static_cast<QWidget*>(n1));
        Settle();
        // Switching to another window is not leaving the field: no message.
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        // Whatever the activation posted, handled before counting.
        QCoreApplication::processEvents();
        QCOMPARE(boxes->boxes.size(), 2);
        // A valid text lets the focus go.
        QTest::keyClicks(n1, QStringLiteral("1,2"));
        QTest::keyClick(n1, Qt::Key_Tab);
        QCOMPARE(Focus(), static_cast<QWidget*>(Field("ed_n_unten")));
        QCOMPARE(form->fig.n1, 1.2);
        QCOMPARE(boxes->boxes.size(), 2);
    }

    void leaving_an_out_of_range_index_keeps_the_focus_but_stores_it()
    {
        TEdit* n2 = Field("ed_n_unten");
        n2->setFocus(Qt::MouseFocusReason);
        n2->clear();
        QTest::keyClicks(n2, QStringLiteral("3"));
        form->btn_loeschen->setFocus(Qt::TabFocusReason);
        QCOMPARE(boxes->Texts(), QStringList{kN2});
        QCOMPARE(form->fig.n2, 3.0);
        QCOMPARE(Focus(), static_cast<QWidget*>(n2));
    }

    // In the browser a box returns at once and is answered from the event
    // loop; what follows the answer must end where the desktop's nested
    // wait ends: the focus back in the field, the value stored, the target
    // of the focus not entered (an entered angle field would erase the ray).
    void input_error_ends_as_on_the_desktop_however_the_box_waits_data()
    {
        QTest::addColumn<int>("wait");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("leaveBy");
        QTest::addColumn<QString>("message");
        const struct {
            const char* name;
            MessageWait wait;
        } waits[] = {{"nested", MessageWait::Nested}, {"returning", MessageWait::Returning}};
        for (const auto& w : waits) {
            const auto row = [&](const char* what) -> QTestData& {
                return QTest::addRow("%s, %s", w.name, what);
            };
            row("n1 3, Enter") << int(w.wait) << "ed_n_oben" << "3" << "Enter" << kN1;
            row("n1 empty, Tab") << int(w.wait) << "ed_n_oben" << "" << "Tab" << kEmpty;
            row("n2 0,5, click into n1") << int(w.wait) << "ed_n_unten" << "0,5" << "ed_n_oben" << kN2;
            row("n1 empty, click into the angle field") << int(w.wait) << "ed_n_oben" << "" << "ed_epsilon" << kEmpty;
            row("angle 91, Enter") << int(w.wait) << "ed_epsilon" << "91" << "Enter" << kEpsilon;
        }
    }
    void input_error_ends_as_on_the_desktop_however_the_box_waits()
    {
        QFETCH(int, wait);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, leaveBy);
        QFETCH(QString, message);
        SetMessageWait(MessageWait(wait));
        const auto restore = qScopeGuard([] { SetMessageWait(MessageWait::Nested); });
        const auto index = [&] { return field == QLatin1String("ed_n_oben") ? form->fig.n1 : form->fig.n2; };
        const double before = index();
        Press(300, 300);
        TEdit* edit = Field(field);
        edit->setFocus(Qt::MouseFocusReason);  // the angle field erases the ray here
        const QImage figure = Shown().copy();
        edit->clear();
        QTest::keyClicks(edit, typed);
        if (leaveBy == QLatin1String("Enter"))
            QTest::keyClick(edit, Qt::Key_Return);
        else if (leaveBy == QLatin1String("Tab"))
            QTest::keyClick(edit, Qt::Key_Tab);
        else
            QTest::mouseClick(Field(leaveBy), Qt::LeftButton);
        QTRY_COMPARE(boxes->Texts(), QStringList{message});
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(Focus(), static_cast<QWidget*>(edit));
        Settle();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(edit));
        if (field != QLatin1String("ed_epsilon"))
            COMPARE_EXACT(index(), typed.isEmpty() ? before : static_cast<double>(ParseDecimal(typed.toStdString())));
        QVERIFY(Shown() == figure);
        QCOMPARE(boxes->boxes.size(), 1);
    }

    // ---- characters and keys ----

    void character_filter_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letters, blank, minus, E dropped") << "ed_n_oben" << "a -E1x2" << "12";
        QTest::newRow("full stop becomes comma") << "ed_n_unten" << "1.5" << "1,5";
        QTest::newRow("angle field filters too") << "ed_epsilon" << "4e5-+ 6" << "456";
        QTest::newRow("two separators typed") << "ed_epsilon" << "1,,5" << "1,,5";
    }
    void character_filter()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        TEdit* edit = Field(field);
        edit->setFocus(Qt::MouseFocusReason);
        edit->clear();
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), shown);
    }

    void control_characters_do_nothing()
    {
        TEdit* edit = Field("ed_n_oben");
        edit->setFocus(Qt::MouseFocusReason);
        QApplication::clipboard()->setText(QStringLiteral("2"));
        edit->selectAll();
        // Ctrl+V arrives as the control character 0x16: discarded, no paste.
        QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QString(QChar(0x16)));
        QApplication::sendEvent(edit, &paste);
        QCOMPARE(edit->text(), QStringLiteral("1,0"));
    }

    void editing_keys_still_edit()
    {
        TEdit* edit = Field("ed_epsilon");
        edit->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(edit, QStringLiteral("123"));
        QTest::keyClick(edit, Qt::Key_Home);
        QTest::keyClick(edit, Qt::Key_Delete);
        QCOMPARE(edit->text(), QStringLiteral("23"));
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClick(edit, Qt::Key_Left);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(edit->text(), QStringLiteral("3"));
    }

    // ---- conversion errors ----

    void not_a_number_changes_nothing_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("n1") << "ed_n_oben";
        QTest::newRow("n2") << "ed_n_unten";
        QTest::newRow("angle") << "ed_epsilon";
    }
    void not_a_number_changes_nothing()
    {
        QFETCH(QString, field);
        Press(400, 200);
        TEdit* edit = Field(field);
        QTest::mouseClick(edit, Qt::LeftButton);
        const QImage before = Shown().copy();
        const FigureState state = form->fig;
        edit->setText(QStringLiteral("1,,5"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(boxes->Texts(), QStringList{QStringLiteral("'1,,5' ist kein gültiger Gleitkommawert.")});
        QCOMPARE(boxes->boxes.front().icon, QMessageBox::Critical);
        QCOMPARE(form->fig.n1, state.n1);
        QCOMPARE(form->fig.n2, state.n2);
        QCOMPARE(form->fig.eps_ein_deg, state.eps_ein_deg);
        QVERIFY(Shown() == before);
        QCOMPARE(Focus(), static_cast<QWidget*>(edit));
    }

    void after_every_sequence_clear_leaves_boundary_and_normal()
    {
        Press(100, 100);
        Drag(500, 800, Qt::LeftButton);
        form->ScrollBar1->setValue(60);
        Press(1200, 100, Qt::RightButton);
        TypeAndEnter(Field("ed_epsilon"), QStringLiteral("75"));
        Press(900, 900);
        form->btn_loeschen->click();
        QVERIFY(Shown() == CleanCanvas(form->fig));
    }
};

int main(int argc, char** argv)
{
    Application app(argc, argv);
    TestInteraction test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_interaction.moc"
