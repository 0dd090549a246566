// SPDX-License-Identifier: GPL-3.0-or-later
// What a drag leaves on the screen: the window's backing store after a drag
// painted event by event must equal a full repaint of the same state, and
// the angle fields must still behave as line edits (text, cursor,
// text-changed signals, accessible name and value).
#include "tform_brechung.h"
#include "application.h"
#include "figure_state.h"
#include "image_area.h"
#include "number_text.h"
#include "tedit.h"
#include "tscrollbar.h"
#include "window_driver.h"

#include <QAccessible>
#include <QBackingStore>
#include <QElapsedTimer>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QScopeGuard>

#include <numeric>

namespace {

// What the window system would show: the raster backing store as painted.
QImage ShownWindow(QWidget* window)
{
    // QImage compares two pictures as equal only if their formats agree as well, so each side of
    // such a comparison is brought to RGB32.
    return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// A widget without an accessible node gives an empty string, so a comparison with a filled field's
// text fails instead of crashing.
QString Accessible(QWidget* w, QAccessible::Text what)
{
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(w);
    return node ? node->text(what) : QString();
}

// Repaints every widget of the window from scratch. QWidget::repaint() of
// the window alone would leave its opaque children (the drawing area, the
// fields) as they are.
void RepaintEverything(QWidget* window)
{
    // update() only queues a paint. The window and its children, found at any depth, are all
    // marked first, and processEvents() then paints them before the function returns, so a picture
    // can be taken straight after.
    window->update();
    for (QWidget* w : window->findChildren<QWidget*>())
        w->update();
    QCoreApplication::processEvents();
}

// What happens to the window between showing it and the drag: nothing, a focused incoming-angle
// field, or an angle typed there and confirmed with Return.
enum class Start { Plain, AngleFieldFocused, AfterTypedAngle };

// Gathers the regions a widget is asked to paint.
class PaintRecorder : public QObject {
public:
    // Recording starts with construction and ends when the recorder is destroyed, which takes the
    // event filter off again. Paints from before that are not in the region.
    explicit PaintRecorder(QWidget* w) { w->installEventFilter(this); }
    QRegion painted;

protected:
    // Adds up the regions of successive paint events, in the widget's own coordinates. Returning
    // false lets the event go on to the widget, which would otherwise never paint.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

// The pixels in which two pictures of the same size differ.
QRegion Differences(const QImage& a, const QImage& b)
{
    // Both loops run over a's size, so b must be at least as large. Each differing pixel joins the
    // region as a 1 x 1 rectangle.
    QRegion r;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                r += QRect(x, y, 1, 1);
    return r;
}

}  // namespace

// Lets QTest carry Start in a data column and QFETCH take it out again. It has to stand at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Start)

class TestDragDisplay : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A failure in initTestCase makes Qt Test skip all the test functions, so a wrong locale
        // shows up here and not as puzzling number texts later.
        QVERIFY(RequestedLocaleIsActive());
        QuietPlatformWarnings();
        // A steady cursor, so two pictures of a focused field can agree.
        QApplication::setCursorFlashTime(0);
    }

    void drag_leaves_what_a_full_repaint_draws_data()
    {
        QTest::addColumn<double>("n1");
        QTest::addColumn<double>("n2");
        QTest::addColumn<Start>("start");
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        // Positions as fractions of the drawing area, in thousandths.
        QTest::newRow("across both media") << 1.0 << 1.5 << Start::Plain << QPoint(50, 40) << QPoint(950, 930);
        QTest::newRow("total reflection from below") << 1.5 << 1.0 << Start::Plain << QPoint(30, 980) << QPoint(700, 520);
        // The start at x 80 also serves as this row's mark: the test body looks for it, together
        // with Start::Plain, to add one more move onto the normal. With another x here the row
        // would still pass, but without that step.
        QTest::newRow("long angles, then the normal") << 1.0 << 1.33 << Start::Plain << QPoint(80, 100)
                                                      << QPoint(500, 100);
        QTest::newRow("angle field has the focus") << 1.0 << 2.4 << Start::AngleFieldFocused << QPoint(990, 20)
                                                   << QPoint(10, 300);
        QTest::newRow("after a typed angle") << 1.2 << 1.7 << Start::AfterTypedAngle << QPoint(400, 60)
                                             << QPoint(620, 900);
    }
    // Drags in 60 steps, waiting for a frame after each, and notes both angle texts as it goes.
    // The window's picture is then compared with a full repaint, and the noted texts give the
    // number of change signals the fields should have sent.
    void drag_leaves_what_a_full_repaint_draws()
    {
        QFETCH(double, n1);
        QFETCH(double, n2);
        QFETCH(Start, start);
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);

        std::unique_ptr<TFormBrechung> form = ShowForm();
        QVERIFY(form);
        form->fig.n1 = n1;
        form->fig.n2 = n2;
        if (start == Start::AngleFieldFocused)
            form->ed_epsilon->setFocus(Qt::MouseFocusReason);
        // Goes in through key events, with a decimal comma, so the drag meets a field that a user
        // has edited and not one filled by the program alone.
        if (start == Start::AfterTypedAngle) {
            form->ed_epsilon->setFocus(Qt::MouseFocusReason);
            QTest::keyClicks(form->ed_epsilon, QStringLiteral("37,5"));
            QTest::keyClick(form->ed_epsilon, Qt::Key_Return);
        }
        // Clears pending paints, so that what is seen later comes from the drag.
        QCoreApplication::processEvents();

        ImageArea* area = form->Image1;
        // The point at fraction t of the way from the row's start to the given end, in pixels.
        // Thousandths are scaled by the size less one, so 1000 is the last pixel and still inside
        // the area. In an area 801 wide, halfway from 50 to 950 is 500, and 500 * 800 / 1000 =
        // 400.
        auto at = [&](QPoint thousandths, double t) {
            const double x = (from.x() + t * (thousandths.x() - from.x())) * (area->width() - 1) / 1000.0;
            const double y = (from.y() + t * (thousandths.y() - from.y())) * (area->height() - 1) / 1000.0;
            return QPoint(qRound(x), qRound(y));
        };
        // Taken after any typing and before the press: the signals of typed keys are not counted,
        // and a change made by the press is.
        const QString einBefore = form->ed_epsilon->text(), ausBefore = form->ed_epsilon_->text();
        QSignalSpy einChanged(form->ed_epsilon, &QLineEdit::textChanged);
        QSignalSpy ausChanged(form->ed_epsilon_, &QLineEdit::textChanged);

        // Each event shown before the next, as from a slow hand.
        const int steps = 60;
        QStringList einTexts, ausTexts;
        // With t at 0 the end point drops out, so this is the row's start.
        SendMouse(area, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, at(to, 0));
        QCoreApplication::processEvents();
        einTexts << form->ed_epsilon->text();
        ausTexts << form->ed_epsilon_->text();
        for (int i = 1; i <= steps; ++i) {
            SendMouse(area, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, Qt::NoModifier,
                      at(to, double(i) / steps));
            // The fields are written with the frame, not with the event. Reading them without this
            // wait could give the text of an earlier move, and the count of changes below would be
            // off.
            QVERIFY(WaitForFrame(*form));
            einTexts << form->ed_epsilon->text();
            ausTexts << form->ed_epsilon_->text();
        }
        // The short text has to wipe out the long one it replaces; digits left standing would show
        // in the comparison with the full repaint.
        if (start == Start::Plain && from.x() == 80) {
            // On the normal itself: a one-digit angle after fifteen digits.
            SendMouse(area, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, Qt::NoModifier,
                      QPoint(form->fig.x0, form->fig.y0 / 3));
            QVERIFY(WaitForFrame(*form));
            QCOMPARE(form->ed_epsilon->text(), QStringLiteral("0"));
            einTexts << form->ed_epsilon->text();
            ausTexts << form->ed_epsilon_->text();
        }
        // No texts are noted after the release, so a text it changed would be signalled but not
        // counted. It therefore repeats the last position. In the row that ends on the normal, 500
        // thousandths round to the middle column as well: 799 * 0.5 = 399.5 gives 400 in an area
        // 800 wide.
        SendMouse(area, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier,
                  at(to, 1));
        QCoreApplication::processEvents();

        // Must be taken before RepaintEverything(), which would paint over any pixels the drag
        // left behind.
        const QImage afterDrag = ShownWindow(form.get());
        RepaintEverything(form.get());
        const QImage repainted = ShownWindow(form.get());
        QVERIFY(!afterDrag.isNull());
        // Saved ahead of the check, because a failing QVERIFY2 leaves the function at once.
        if (afterDrag != repainted) {
            afterDrag.save(QStringLiteral("drag-display-after-drag.png"));
            repainted.save(QStringLiteral("drag-display-repainted.png"));
        }
        QVERIFY2(afterDrag == repainted, "the drag left pixels a full repaint draws differently");

        // The shown texts are the model's angles in the program's number text.
        QCOMPARE(form->ed_epsilon->text(), QString::fromStdString(FormatGeneral(form->fig.eps_ein_deg)));
        QCOMPARE(form->ed_epsilon_->text(), QString::fromStdString(FormatGeneral(form->fig.eps_aus_deg)));
        // QLineEdit::setText() puts the cursor at the end, which can scroll a long number's
        // leading digits out of view. At 0 the field shows the number from its start.
        QCOMPARE(form->ed_epsilon->cursorPosition(), 0);
        QCOMPARE(form->ed_epsilon_->cursorPosition(), 0);
        QVERIFY(form->ed_epsilon_->isReadOnly());

        // Every change announced once, as a line edit does.
        auto changes = [](const QStringList& texts, QString before) {
            // Counts the texts that differ from the one before. With "5" before the drag, the
            // texts "5", "7", "7", "9" make 2 changes. A field that was emptied and then filled
            // would signal more often than that.
            int n = 0;
            for (const QString& t : texts) {
                n += t != before;
                before = t;
            }
            return n;
        };
        const int einChanges = changes(einTexts, einBefore);
        const int ausChanges = changes(ausTexts, ausBefore);
        // Keeps the equal counts below from passing on a drag that hardly changed anything: more
        // than 30 changes are required.
        QVERIFY(einChanges > steps / 2);
        QCOMPARE(einChanged.count(), einChanges);
        QCOMPARE(ausChanged.count(), ausChanges);
        QCOMPARE(einChanged.last().first().toString(), form->ed_epsilon->text());

        // A screen reader reads the same values.
        QCOMPARE(Accessible(form->ed_epsilon, QAccessible::Value), form->ed_epsilon->text());
        QCOMPARE(Accessible(form->ed_epsilon_, QAccessible::Value), form->ed_epsilon_->text());
        // Between n 1,0 and n 1,5 the outgoing angle equals the incoming one
        // (but for 0) exactly when the light is totally reflected.
        const bool reflected = form->ed_epsilon_->text() == form->ed_epsilon->text() &&
                               form->ed_epsilon->text() != QStringLiteral("0");
        // With 0 in both fields the texts are equal too, but the light goes straight through, so
        // the name must stay the plain one.
        QCOMPARE(Accessible(form->ed_epsilon_, QAccessible::Name),
                 reflected ? QStringLiteral("Reflexionswinkel in Grad, Totalreflexion")
                           : QStringLiteral("Brechungswinkel in Grad"));
    }

    // A fast hand (a 1000 Hz mouse) moves many times per frame of the
    // screen: the canvas follows every move, the screen and the angle fields
    // once per frame, and how the drag ends is shown at once.
    void fast_drag_is_shown_once_per_frame_data()
    {
        QTest::addColumn<QString>("end");
        QTest::newRow("released") << QStringLiteral("release");
        // Has no branch of its own in the test: nothing follows the last move, and the pending
        // frame alone must bring the screen up to date.
        QTest::newRow("pointer at rest") << QStringLiteral("rest");
        QTest::newRow("clear button right after") << QStringLiteral("clear");
        QTest::newRow("tilt changed right after") << QStringLiteral("tilt");
    }
    // Sends 40 moves without waiting for frames between them, checks how few frames and text
    // changes that caused, then ends the drag in the row's way and checks what remains on the
    // screen.
    void fast_drag_is_shown_once_per_frame()
    {
        QFETCH(QString, end);
        std::unique_ptr<TFormBrechung> form = ShowForm();
        QVERIFY(form);
        ImageArea* area = form->Image1;
        const auto angleText = [](double degrees) { return QString::fromStdString(FormatGeneral(degrees)); };

        QPoint p(area->width() / 5, area->height() / 6);
        SendMouse(area, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, p);
        // A press is shown at once: no frame is left waiting and the field already holds the new
        // angle.
        QVERIFY(!form->FramePending());
        QCOMPARE(form->ed_epsilon->text(), angleText(form->fig.eps_ein_deg));
        QVERIFY(WaitForFrame(*form));

        QSignalSpy einChanged(form->ed_epsilon, &QLineEdit::textChanged);
        // Read after the wait above, so that a frame belonging to the press is not charged to the
        // moves.
        const int framesBefore = form->FramesShown();
        // Milliseconds per frame: 1000 / 60, about 16.7, on a 60 Hz screen.
        const double interval = 1000.0 / form->screen()->refreshRate();
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < 40; ++i) {
            p += QPoint(7, 5);
            SendMouse(area, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, Qt::NoModifier, p);
            // The canvas is compared right after the event, with no wait, since only the showing
            // is put off and not the drawing.
            QVERIFY2(area->canvas().image() == ExpectedCanvas(form->fig), qPrintable(QString::number(i)));
        }
        const int frames = form->FramesShown() - framesBefore;
        // One frame may come at once, the others an interval apart. At 60 Hz, moves that took 40
        // ms allow 1 + 40 / 16.7 = 3.4, so 3 frames. The clock is read after the frames, so a slow
        // machine only loosens the limit.
        QVERIFY2(frames <= 1 + clock.elapsed() / interval,
                 qPrintable(QStringLiteral("%1 frames in %2 ms").arg(frames).arg(clock.elapsed())));
        QVERIFY(einChanged.count() <= frames);
        // The moves may not get lost: either some frame has shown them or one is still due.
        QVERIFY(form->FramePending() || frames > 0);

        if (end == QLatin1String("release")) {
            SendMouse(area, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier, p);
            QVERIFY(!form->FramePending());
        } else if (end == QLatin1String("clear")) {
            // Clicked without a wait, as is the tilt below, so a frame of the drag can still be
            // pending when the fields are cleared.
            form->btn_loeschen->click();
        } else if (end == QLatin1String("tilt")) {
            form->ScrollBar1->setValue(30);
        }
        QVERIFY(WaitForFrame(*form));
        if (end == QLatin1String("release") || end == QLatin1String("rest")) {
            QCOMPARE(form->ed_epsilon->text(), angleText(form->fig.eps_ein_deg));
            QCOMPARE(form->ed_epsilon_->text(), angleText(form->fig.eps_aus_deg));
        } else {
            // The drag's last frame does not come back over the cleared fields.
            QVERIFY(form->ed_epsilon->text().isEmpty());
            // A changed tilt clears the fields and the light just as the button does, so both
            // endings share these checks.
            QVERIFY(form->ed_epsilon_->text().isEmpty());
            QVERIFY(area->canvas().image() == CleanCanvas(form->fig));
        }
        // The picture is taken first; after the repaint there would be nothing left to compare it
        // with.
        const QImage shown = ShownWindow(form.get());
        RepaintEverything(form.get());
        QVERIFY2(shown == ShownWindow(form.get()), "the window does not show the drag's end");
    }

    // Wherever Qt asks for a paint, the window system may hand over a buffer
    // that holds an older frame or nothing at all (a fresh Wayland buffer):
    // every pixel of the region asked for must come from the picture. The
    // backing store is filled with a colour the figure never has before
    // the change.
    void repaint_fills_every_pixel_it_is_asked_for_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("directCopy");
        for (const bool direct : {true, false}) {
            const char* path = direct ? "copy" : "drawImage";
            for (const char* change : {"press elsewhere", "drag", "tilt", "clear"})
                QTest::addRow("%s, %s", change, path) << QString::fromLatin1(change) << direct;
        }
    }
    // Waits until the window shows a still figure, overwrites the backing store with one colour,
    // makes the row's change, and then checks each pixel of the regions painted since against the
    // canvas.
    void repaint_fills_every_pixel_it_is_asked_for()
    {
        QFETCH(QString, change);
        QFETCH(bool, directCopy);
        // The switch is static and outlives this row. The guard sets it back even when a failing
        // check returns early, so later tests start with the copy on.
        ImageArea::SetDirectCopy(directCopy);
        const auto restore = qScopeGuard([] { ImageArea::SetDirectCopy(true); });
        std::unique_ptr<TFormBrechung> form = ShowForm();
        QVERIFY(form);
        ImageArea* area = form->Image1;
        const QPoint first(area->width() / 6, area->height() / 5);
        SendMouse(area, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, first);
        SendMouse(area, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier, first);
        QVERIFY(WaitForFrame(*form));
        QVERIFY(form->fig.Licht_sichtbar);
        // Waits until the first figure has arrived in the window. A paint still under way could
        // otherwise land after the fill.
        QTRY_VERIFY(ShownWindow(form.get()).copy(QRect(area->mapTo(form.get(), QPoint()), area->size())) ==
                    area->canvas().image().convertToFormat(QImage::Format_RGB32));

        const QImage before = area->canvas().image();
        // Points at the window's live buffer, not at a copy, so the fill below changes what the
        // next paint finds. The cast gives null if the paint device is no QImage, and the check
        // stops the test there.
        auto* store = dynamic_cast<QImage*>(form->backingStore()->paintDevice());
        QVERIFY(store);
        // fill() with a number writes it as the raw pixel value, which is the colour meant only in
        // a 32-bit format such as this.
        QCOMPARE(store->format(), QImage::Format_RGB32);
        const QRgb garbage = qRgb(0xe0, 0x10, 0xc0);
        store->fill(garbage);
        // Created after the fill, so that it gathers only paints that had to cover the garbage
        // colour.
        const PaintRecorder recorder(area);

        if (change == QLatin1String("press elsewhere")) {
            const QPoint p(area->width() * 4 / 5, area->height() * 5 / 6);
            SendMouse(area, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, p);
            SendMouse(area, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier, p);
        } else if (change == QLatin1String("drag")) {
            SendMouse(area, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, first);
            // The last step, 20/40 of the width and 20/60 of the height, is the point of the
            // release. From 1/5 of the height the drag reaches 8/15, just past the middle.
            for (int i = 1; i <= 20; ++i)
                SendMouse(area, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, Qt::NoModifier,
                          first + QPoint(i * area->width() / 40, i * area->height() / 60));
            SendMouse(area, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier,
                      first + QPoint(area->width() / 2, area->height() / 3));
        } else if (change == QLatin1String("tilt")) {
            form->ScrollBar1->setValue(30);
        } else {
            form->btn_loeschen->click();
        }
        QVERIFY(WaitForFrame(*form));
        // Shown once every changed pixel has been painted.
        const QRegion changed = Differences(before, area->canvas().image());
        // Without a changed pixel the next check would pass on an empty region.
        QVERIFY(!changed.isEmpty());
        QTRY_VERIFY(changed.subtracted(recorder.painted).isEmpty());

        // Drawn by QPainter in both kinds of row, so the direct copy is measured against Qt's own
        // drawing and not against itself.
        QImage expected(area->size(), QImage::Format_RGB32);
        {
            QPainter painter(&expected);
            painter.drawImage(0, 0, area->canvas().image());
        }
        // The recorded regions count from the drawing area's corner, the backing store from the
        // window's.
        const QPoint offset = area->mapTo(form.get(), QPoint());
        int wrong = 0;
        QPoint firstWrong;
        // wrong++ is reached only for a differing pixel, and its old value is 0 just once, so the
        // loop counts all of them but keeps the position of the first.
        for (const QRect& r : recorder.painted)
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    if (store->pixel(x + offset.x(), y + offset.y()) != expected.pixel(x, y) && !wrong++)
                        firstWrong = QPoint(x, y);
        QVERIFY2(wrong == 0, qPrintable(QStringLiteral("%1 of %2 painted pixels not the picture's, the first at "
                                                       "(%3, %4)")
                                            .arg(wrong)
                                            .arg(std::accumulate(recorder.painted.begin(), recorder.painted.end(),
                                                                 qint64{0},
                                                                 [](qint64 n, const QRect& r) {
                                                                     // The rectangles of a QRegion do not overlap, so
                                                                     // their areas add up to the number of painted
                                                                     // pixels.
                                                                     return n + qint64{r.width()} * r.height();
                                                                 }))
                                            .arg(firstWrong.x())
                                            .arg(firstWrong.y())));
    }

    // The drawing area's copy of changed rows must put exactly what
    // QPainter::drawImage puts, whatever painter it is rendered into.
    void area_paints_as_draw_image_data()
    {
        QTest::addColumn<QString>("state");
        // The plain case must take the copy; elsewhere Qt decides (it may
        // render into a picture of its own first), and the pixels must agree.
        QTest::addColumn<bool>("mustCopy");
        // The target's format: the desktop's backing store is RGB32, the
        // browser's RGBA8888.
        QTest::addColumn<QImage::Format>("format");
        const QImage::Format rgb32 = QImage::Format_RGB32;
        QTest::newRow("plain") << QStringLiteral("plain") << true << rgb32;
        QTest::newRow("plain, into RGBA8888") << QStringLiteral("plain") << true << QImage::Format_RGBA8888;
        QTest::newRow("plain, into premultiplied RGBA8888")
            << QStringLiteral("plain") << true << QImage::Format_RGBA8888_Premultiplied;
        QTest::newRow("plain, into RGB16") << QStringLiteral("plain") << false << QImage::Format_RGB16;
        QTest::newRow("clipped to the left half") << QStringLiteral("clip") << false << rgb32;
        QTest::newRow("half opacity") << QStringLiteral("opacity") << false << rgb32;
        QTest::newRow("multiplied") << QStringLiteral("multiply") << false << rgb32;
        QTest::newRow("moved by (7, 3)") << QStringLiteral("move") << false << rgb32;
        QTest::newRow("scaled by 2") << QStringLiteral("scale") << false << rgb32;
        QTest::newRow("target at 2x") << QStringLiteral("2x") << false << rgb32;
    }
    // Renders the same figure twice through the same painter state, with the direct copy allowed
    // and then forbidden, and requires equal pictures.
    void area_paints_as_draw_image()
    {
        QFETCH(QString, state);
        QFETCH(bool, mustCopy);
        QFETCH(QImage::Format, format);
        std::unique_ptr<TFormBrechung> form = ShowForm();
        QVERIFY(form);
        ImageArea* area = form->Image1;
        const QPoint at(area->width() / 6, area->height() / 5);
        QTest::mousePress(area, Qt::LeftButton, {}, at);
        QTest::mouseRelease(area, Qt::LeftButton, {}, at);
        QVERIFY(form->fig.Licht_sichtbar);

        const auto render = [&](bool directCopy) {
            ImageArea::SetDirectCopy(directCopy);
            // At 2x the target has twice the pixels each way and a matching device pixel ratio, so
            // the painter's coordinates still span the area: 800 x 600 becomes 1600 x 1200 pixels.
            const qreal ratio = state == QLatin1String("2x") ? 2.0 : 1.0;
            QImage target(area->size() * ratio, format);
            target.setDevicePixelRatio(ratio);
            // An even, opaque ground: pixels outside the clip, or blended with what lies below,
            // have a known colour in both pictures.
            target.fill(QColor(0x80, 0x90, 0xa0));
            QPainter painter(&target);
            if (state == QLatin1String("clip"))
                painter.setClipRect(QRect(0, 0, area->width() / 2, area->height()));
            else if (state == QLatin1String("opacity"))
                painter.setOpacity(0.5);
            else if (state == QLatin1String("multiply"))
                painter.setCompositionMode(QPainter::CompositionMode_Multiply);
            else if (state == QLatin1String("move"))
                painter.translate(7, 3);
            else if (state == QLatin1String("scale"))
                painter.scale(2, 2);
            area->render(&painter);
            // The painter is still in scope at the return, so it is ended here to finish its work
            // on the image before that is handed out.
            painter.end();
            ImageArea::SetDirectCopy(true);
            return target;
        };
        const QImage copied = render(true);
        // Has to be read before the second render, which sets the answer anew.
        const bool tookCopy = area->CopiedIntoTarget();
        const QImage drawn = render(false);
        // With the switch off no copy may be reported; otherwise both pictures could come from the
        // same path and their equality would prove nothing.
        QVERIFY(!area->CopiedIntoTarget());
        if (mustCopy)
            QVERIFY(tookCopy);
        QVERIFY(copied == drawn);
    }
};

int main(int argc, char** argv)
{
    Application app(argc, argv);
    app.ApplyVisualStyle();
    TestDragDisplay test;
    // qExec() returns the number of failed tests, so the exit code is 0 only when none failed.
    return QTest::qExec(&test, argc, argv);
}

#include "test_drag_display.moc"
