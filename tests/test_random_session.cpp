// SPDX-License-Identifier: GPL-3.0-or-later
// A pupil at the keyboard and mouse: thousands of random events on the real
// window. After every event the canvas must hold exactly what the figure
// state says is drawn, no more and no less.
//
// LICHTBRECHUNG_SEED picks the seed, LICHTBRECHUNG_EVENTS the number of events.
#include "application.h"
#include "tscrollbar.h"
#include "number_text.h"
#include "tedit.h"
#include "test_support.h"
#include "window_driver.h"

#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>

#include <cmath>
#include <deque>
#include <random>

namespace {

// The fallback serves both for a variable that is not set and for one that does not hold a whole
// number.
int EnvInt(const char* name, int fallback)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok ? v : fallback;
}

}  // namespace

// Each event method logs what it does and then drives the real widgets; Check compares the outcome
// with the figure state. The first problem is kept in failure, which ends the session.
class TestRandomSession : public QObject {
    Q_OBJECT

    std::unique_ptr<TFormBrechung> form;
    std::unique_ptr<BoxWatcher> boxes;
    // Every random choice comes from this one generator, so a seed repeats its session. The
    // standard leaves the distributions' method open, so another standard library may turn the
    // same seed into other events.
    std::mt19937 random;
    // The latest events, oldest first, for the failure report.
    std::deque<QString> recent;
    // Becomes true with the first event that counts as computing a figure and stays true, even
    // after the clear button. Until then Check does not look at the quadrant flags.
    bool figureComputed = false;

    // Gives 0 to n - 1, so n must be at least 1. Pick(61) - 30, for example, is a step from -30 to
    // 30.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; }

    void Log(const QString& what)
    {
        recent.push_back(what);
        // Twelve entries are kept. A drag with twelve or more moves pushes its own "drag from"
        // line out.
        if (recent.size() > 12)
            recent.pop_front();
    }

    // Keys go where the focus is, as on a real keyboard: a click into a field
    // that an invalid index refused to leave types into the index field.
    QWidget* KeyTarget(QWidget* intended)
    {
        // Asked anew for each key, because the click or key before it may have moved the focus or
        // been refused.
        QWidget* focus = QApplication::focusWidget();
        return focus ? focus : intended;
    }

    // Half of the points are spread over the whole figure. The other half falls on or within two
    // pixels of the point of incidence, or on the normal, places an even spread would seldom hit.
    QPoint AnyPoint()
    {
        const int w = form->fig.ZFB, h = form->fig.ZFH;
        switch (Pick(6)) {
        case 0:
            return QPoint(form->fig.x0, form->fig.y0);  // the point of incidence itself
        case 1:
            return QPoint(form->fig.x0 + Pick(5) - 2, form->fig.y0 + Pick(5) - 2);
        case 2:
            return QPoint(form->fig.x0, Pick(h));  // on the normal
        default:
            return QPoint(Pick(w), Pick(h));
        }
    }

    // No modifier in 60 % of the calls, otherwise exactly one of the three; combinations are not
    // tried.
    Qt::KeyboardModifiers AnyModifiers()
    {
        if (Chance(0.6))
            return {};
        const Qt::KeyboardModifier all[] = {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier};
        return all[Pick(3)];
    }

    Qt::MouseButton AnyButton()
    {
        const Qt::MouseButton all[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
        return all[Pick(3)];
    }

    void Press()
    {
        const QPoint p = AnyPoint();
        const Qt::MouseButton b = AnyButton();
        const Qt::KeyboardModifiers m = AnyModifiers();
        Log(QStringLiteral("press %1 at %2,%3 mods %4").arg(int(b)).arg(p.x()).arg(p.y()).arg(int(m)));
        SendMouse(form->Image1, QEvent::MouseButtonPress, b, b, m, p);
        // The set of held buttons is already empty at the release, as Qt reports it for a single
        // button let go.
        SendMouse(form->Image1, QEvent::MouseButtonRelease, b, {}, m, p);
        figureComputed = true;
    }

    void Drag()
    {
        QPoint p = AnyPoint();
        Log(QStringLiteral("drag from %1,%2").arg(p.x()).arg(p.y()));
        SendMouse(form->Image1, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {}, p);
        // Set before the moves, since the checks within the loop already require the quadrant
        // flags.
        figureComputed = true;
        const int moves = 1 + Pick(15);
        for (int i = 0; i < moves; ++i) {
            // Sometimes straight across the point of incidence.
            p = Chance(0.15) ? QPoint(form->fig.x0, form->fig.y0) : QPoint(p.x() + Pick(61) - 30, p.y() + Pick(61) - 30);
            // A tenth of the moves report a second button held along with the left one.
            Qt::MouseButtons held = Qt::LeftButton;
            if (Chance(0.1))
                held |= Chance(0.5) ? Qt::RightButton : Qt::MiddleButton;
            const Qt::KeyboardModifiers m = Chance(0.8) ? Qt::KeyboardModifiers() : AnyModifiers();
            // Qt names no button as the cause of a move; the pressed ones appear only in the set
            // of held buttons.
            SendMouse(form->Image1, QEvent::MouseMove, Qt::NoButton, held, m, p);
            // Every move is checked, not just the end of the drag. After a failure the release is
            // left out, as the session stops anyway.
            if (!Check(QStringLiteral("move to %1,%2 held %3 mods %4").arg(p.x()).arg(p.y()).arg(int(held)).arg(int(m))))
                return;
        }
        // The state after the release is checked by the main loop.
        SendMouse(form->Image1, QEvent::MouseButtonRelease, Qt::LeftButton, {}, {}, p);
    }

    void Tilt()
    {
        int v;
        switch (Pick(4)) {
        case 0:
            v = 0;
            break;
        case 1:
            v = 90;
            break;
        case 2:
            v = form->ScrollBar1->value();  // the same tilt again
            break;
        default:
            v = Pick(91);
        }
        Log(QStringLiteral("tilt %1").arg(v));
        // setValue emits nothing when the value stays the same, so the signal is sent by hand.
        // This also covers a drawn 0 or 90 that happens to be the present tilt.
        if (v == form->ScrollBar1->value())
            form->ScrollBar1->valueChanged(v);  // as a repeated change notification would
        else
            form->ScrollBar1->setValue(v);
    }

    // figureComputed is left alone, so exactly one incoming and one outgoing flag must still be
    // set after clearing.
    void Clear()
    {
        Log(QStringLiteral("clear button"));
        QTest::mouseClick(form->btn_loeschen, Qt::LeftButton);
    }

    // Enters nothing; it only moves the focus, by Tab from ed_epsilon_ or by a click, so
    // figureComputed is not touched.
    void FocusAngleField()
    {
        if (Chance(0.5)) {
            Log(QStringLiteral("tab into the angle field"));
            form->ed_epsilon_->setFocus(Qt::TabFocusReason);
            QTest::keyClick(KeyTarget(form->ed_epsilon_), Qt::Key_Tab);
        } else {
            Log(QStringLiteral("click into the angle field"));
            QTest::mouseClick(form->ed_epsilon, Qt::LeftButton);
        }
    }

    // The angle of total reflection for the present indices, moved by the given number of doubles,
    // up or down. Indices 1 and 1.5 give asin(1 / 1.5), the text "41,8103148957786".
    QString CriticalAngleText(int ulps)
    {
        // Sorting the two keeps the quotient at 1 or below, where asin is defined. Equal indices
        // give 90 degrees.
        const double lo = std::min(form->fig.n1, form->fig.n2), hi = std::max(form->fig.n1, form->fig.n2);
        double deg = std::asin(lo / hi) * 180.0 / M_PI;
        // The second argument of nextafter only sets the direction: 100 lies above and 0 below any
        // angle that can occur here.
        for (int i = 0; i < std::abs(ulps); ++i)
            deg = std::nextafter(deg, ulps > 0 ? 100.0 : 0.0);
        return QString::fromStdString(FormatGeneral(deg));
    }

    void TypeAngle()
    {
        // All texts are built before one is picked, so Pick(90) draws a number even when another
        // text is used. Changing this list changes the events that a given seed produces.
        const QString texts[] = {QStringLiteral("0"),
                                 QStringLiteral("90"),
                                 QStringLiteral("90,000001"),
                                 QStringLiteral("90,5"),
                                 CriticalAngleText(0),
                                 CriticalAngleText(1),
                                 CriticalAngleText(-1),
                                 QString(),
                                 QStringLiteral("1,,5"),
                                 QString(300, QLatin1Char('7')),
                                 QString::number(Pick(90)),
                                 QStringLiteral("45.5")};
        const QString text = texts[Pick(int(std::size(texts)))];
        // Shortened so that the text of 300 digits does not flood the log.
        Log(QStringLiteral("typed angle '%1'").arg(text.left(20)));
        QTest::mouseClick(form->ed_epsilon, Qt::LeftButton);
        QTest::keyClicks(KeyTarget(form->ed_epsilon), text);
        QTest::keyClick(KeyTarget(form->ed_epsilon), Qt::Key_Return, Chance(0.2) ? Qt::ShiftModifier : Qt::NoModifier);
        figureComputed = true;
    }

    TEdit* AnyIndexField() { return Chance(0.5) ? form->ed_n_oben : form->ed_n_unten; }

    void TypeIndex()
    {
        TEdit* field = AnyIndexField();
        // The index of the other medium. Typing it makes both equal, the case without refraction.
        const QString other = QString::fromStdString(FormatGeneral(field == form->ed_n_oben ? form->fig.n2 : form->fig.n1));
        // Mostly valid indices, so that figures keep being drawn between the
        // stretches where an invalid index holds the focus.
        const QString valid[] = {QStringLiteral("1"), QStringLiteral("2,4"), other, QStringLiteral("1,5"),
                                 QStringLiteral("1,33"), QStringLiteral("2,2"), QStringLiteral("1.7")};
        // 2,41 and 0,99 lie just outside the range from 1 to 2.4; the other two are no number at
        // all and one far too large.
        const QString invalid[] = {QStringLiteral("2,41"), QStringLiteral("0,99"), QString(),
                                   QString(300, QLatin1Char('3'))};
        const QString text = Chance(0.75) ? valid[Pick(int(std::size(valid)))] : invalid[Pick(int(std::size(invalid)))];
        const bool byTab = Chance(0.3);
        Log(QStringLiteral("index %1 '%2' %3").arg(field->objectName(), text.left(20), byTab ? "tab" : "enter"));
        QTest::mouseClick(field, Qt::LeftButton);
        // Acts on the chosen field directly, while the keys that follow go to the focus. If
        // another field has kept the focus, it is that field which receives the Backspace and the
        // text.
        field->selectAll();
        QTest::keyClick(KeyTarget(field), Qt::Key_Backspace);
        QTest::keyClicks(KeyTarget(field), text);
        QTest::keyClick(KeyTarget(field), byTab ? Qt::Key_Tab : Qt::Key_Return);
    }

    void Paste()
    {
        const QString texts[] = {QStringLiteral("-5"), QStringLiteral("abc"), QStringLiteral("1e5"),
                                 QStringLiteral("1,25")};
        TEdit* fields[] = {form->ed_n_oben, form->ed_n_unten, form->ed_epsilon};
        TEdit* field = fields[Pick(3)];
        const QString text = texts[Pick(4)];
        Log(QStringLiteral("paste '%1' into %2").arg(text, field->objectName()));
        QTest::mouseClick(field, Qt::LeftButton);
        field->selectAll();
        PasteThroughContextMenu(field, text);
        QTest::keyClick(KeyTarget(field), Qt::Key_Return);
        // Only a paste into the angle field counts as computing a figure; a new index does not.
        if (field == form->ed_epsilon)
            figureComputed = true;
    }

    bool Check(const QString& event)
    {
        // The main loop passes an empty text, because the event methods have already logged
        // themselves; only the moves of a drag are logged here.
        if (event.size())
            Log(event);
        QString problem;
        // Compares whole images, so a line left over counts as much as one that is missing.
        if (form->Image1->canvas().image() != ExpectedCanvas(form->fig))
            problem = QStringLiteral("the canvas differs from the figure state");
        // The flags are added up as numbers; the ray must come from exactly one quadrant and go on
        // into exactly one.
        const int in = form->fig.inQ1 + form->fig.inQ2 + form->fig.inQ3 + form->fig.inQ4;
        const int out = form->fig.nachQ1 + form->fig.nachQ2 + form->fig.nachQ3 + form->fig.nachQ4;
        if (figureComputed && (in != 1 || out != 1))
            problem = QStringLiteral("quadrant flags: %1 incoming, %2 outgoing").arg(in).arg(out);
        // If several rules are broken at once, the last one found is the one reported.
        if (form->fig.maxXN != form->fig.maxXW)
            problem = QStringLiteral("maxXN differs from maxXW");
        if (problem.isEmpty())
            return true;
        QString history;
        for (const QString& e : recent)
            history += QStringLiteral("\n    ") + e;
        failure = QStringLiteral("seed %1, event %2: %3; last events:%4")
                      .arg(seed).arg(eventIndex).arg(problem, history);
        return false;
    }

    // Carries a failure out of Drag, which returns nothing; it stays empty while all is well.
    QString failure;
    // Kept as a member so that Check can name it in the report, from which the session can be
    // repeated.
    unsigned seed = 0;
    int eventIndex = 0;

private slots:
    void initTestCase()
    {
        QuietPlatformWarnings();
        QVERIFY2(RequestedLocaleIsActive(), "the locale named by LC_ALL is not installed");
    }
    void random_session()
    {
        seed = unsigned(EnvInt("LICHTBRECHUNG_SEED", 20261215));
        const int events = EnvInt("LICHTBRECHUNG_EVENTS", 20000);
        random.seed(seed);
        form = ShowForm();
        QVERIFY(form);
        QCOMPARE(form->fig.ZFB % 2, 0);
        QCOMPARE(form->fig.ZFH % 2, 0);
        // Made once the window is up and kept for the whole session, so its list grows from event
        // to event.
        boxes = std::make_unique<BoxWatcher>();

        for (eventIndex = 0; eventIndex < events; ++eventIndex) {
            const int boxesBefore = int(boxes->boxes.size());
            // Of 20 draws on average 5 are presses, 4 are drags, 1 is a paste and the other five
            // kinds get 2 each.
            switch (Pick(20)) {
            case 0: case 1: case 2: case 3: case 4:
                Press();
                break;
            case 5: case 6: case 7: case 8:
                Drag();
                break;
            case 9: case 10:
                Tilt();
                break;
            case 11: case 12:
                Clear();
                break;
            case 13: case 14:
                FocusAngleField();
                break;
            case 15: case 16:
                TypeAngle();
                break;
            case 17: case 18:
                TypeIndex();
                break;
            default:
                Paste();
            }
            // The failure is looked at first: if a move within a drag has failed, a second Check
            // would overwrite its report.
            if (!failure.isEmpty() || !Check(QString()))
                QFAIL(qPrintable(failure));
            // A message box took the activation; a desktop gives it back.
            if (boxes->boxes.size() != boxesBefore) {
                // While the window is inactive no widget has the focus, and KeyTarget would send
                // keys to the intended field instead of the one that really holds them.
                form->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(form.get()));
            }
        }

        // However the session went, one press of the clear button must bring back the clean canvas
        // and the starting state of both flags.
        form->btn_loeschen->click();
        QVERIFY2(form->Image1->canvas().image() == CleanCanvas(form->fig), qPrintable(QStringLiteral("seed %1").arg(seed)));
        QVERIFY(!form->fig.Licht_sichtbar && form->fig.winkelfirst);
        qInfo("%d events, %d message boxes answered, seed %u", events, int(boxes->boxes.size()), seed);
    }
};

int main(int argc, char** argv)
{
    // Widgets need an application object. It is declared before the test, so the window that the
    // test owns is destroyed first.
    Application app(argc, argv);
    TestRandomSession test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_random_session.moc"
