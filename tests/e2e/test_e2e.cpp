// SPDX-License-Identifier: GPL-3.0-or-later
// The built program on a real X server (Xvfb, 1920 x 1080, 96 dpi or the
// density LB_E2E_DPI names) with a window manager (openbox), driven with
// real pointer and key events from xdotool and read back from screenshots
// (ImageMagick's import), the X selections (xclip) and the window list
// (xwininfo, xprop).
//
// LB_E2E_COMMAND names another command to start instead of the program
// built beside the test: the Windows build under Wine. Qt on Windows has no
// primary selection, so the fields are copied there, and the command in
// LB_E2E_CLIPBOARD reads (or with --set TEXT writes) Windows' clipboard.
#include "control_design.h"
#include "figure_state.h"
#include "frames.h"
#include "number_text.h"
#include "refraction.h"
#include "surface.h"
#include "x_session.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

#ifndef LICHTBRECHUNG_BINARY
#error "LICHTBRECHUNG_BINARY must name the program under test"
#endif

namespace {

QStringList ProgramCommand()
{
    const QString command = qEnvironmentVariable("LB_E2E_COMMAND");
    return command.isEmpty() ? QStringList{QStringLiteral(LICHTBRECHUNG_BINARY)} : QProcess::splitCommand(command);
}

bool UnderWine() { return ProgramCommand().constLast().endsWith(QLatin1String(".exe")); }

// The screen's density; the command started must lay out at it too (Wine
// is told it by its own setting, LogPixels).
int ScreenDpi()
{
    const int dpi = qEnvironmentVariableIntValue("LB_E2E_DPI");
    return dpi > 0 ? dpi : 96;
}
// Design pixels to the screen's.
int D(int design) { return qRound(design * ScreenDpi() / kDesignDpi); }
const int kHeading = D(kHeadingHeight), kStatus = D(kStatusHeight), kPanel = D(kPanelWidth);

bool IsBlack(const QImage& img, int x, int y) { return (img.pixel(x, y) & 0xFFFFFF) == 0; }
bool IsWhite(const QImage& img, int x, int y) { return (img.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF; }

bool BlackNear(const QImage& img, int x, int y)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (IsBlack(img, x + dx, y + dy))
                return true;
    return false;
}

}  // namespace

class TestEndToEnd : public QObject {
    Q_OBJECT

    // The figure the model computes for what the program should show: this
    // checks the built program's wiring on a real X server; the values
    // themselves are checked against worked ones in test_interaction.
    FigureState fig;

    QProcess xvfb, wm;
    std::unique_ptr<QProcess> app;
    QString display;
    QRect client;  // the main window's client area on the screen
    QRect area;    // the drawing area on the screen

    QProcessEnvironment XEnvironment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        return env;
    }
    QByteArray Run(const QString& program, const QStringList& args, int timeoutMs = 10000)
    {
        return Output(program, args, XEnvironment(), timeoutMs);
    }
    void Xdo(const QStringList& args) { Run(QStringLiteral("xdotool"), args); }
    void Click(int x, int y, int button = 1)
    {
        Xdo({QStringLiteral("mousemove"), QString::number(x), QString::number(y), QStringLiteral("click"),
             QString::number(button)});
    }
    void Keys(const QStringList& keys)
    {
        QStringList args{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30")};
        Xdo(args + keys);
    }
    QImage Screenshot()
    {
        QImage img;
        img.loadFromData(Run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                                        QStringLiteral("png:-")}),
                         "PNG");
        return img.convertToFormat(QImage::Format_RGB32);
    }
    QString Selection(const char* which)
    {
        return QString::fromUtf8(Run(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"),
                                                               QString::fromLatin1(which)}));
    }
    QString WindowId(const QString& title)
    {
        return QString::fromUtf8(Run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                                 QStringLiteral("--name"), title}))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
            .value(0);
    }
    QRect ClientGeometry(const QString& id)
    {
        const QString info = QString::fromUtf8(Run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id}));
        auto field = [&](const char* name) {
            const auto m = QRegularExpression(QString::fromLatin1(name) + QStringLiteral(":\\s+(-?\\d+)")).match(info);
            return m.hasMatch() ? m.captured(1).toInt() : -1;
        };
        return QRect(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height"));
    }
    // The centre of a control of the panel on the screen, from the design
    // the window is built from.
    QPoint Panel(const char* control) const
    {
        const DesignPoint p = PanelCentreOf(control);
        return QPoint(client.x() + client.width() - kPanel + D(p.x), client.y() + kHeading + D(p.y));
    }
    // Reads a field's text: the keyboard selects it, X's primary selection
    // holds it. A marker put there first tells when the field has taken over.
    QString FocusedFieldText()
    {
        if (UnderWine())
            return CopiedFieldText();
        const QString marker = QStringLiteral("(nothing selected yet)");
        QProcess xclip;
        xclip.setProcessEnvironment(XEnvironment());
        xclip.start(QStringLiteral("xclip"), {QStringLiteral("-i"), QStringLiteral("-selection"), QStringLiteral("primary")});
        xclip.write(marker.toUtf8());
        xclip.closeWriteChannel();
        xclip.waitForFinished(5000);
        if (!WaitFor([&] { return Selection("primary") == marker; }))
            return QString();
        Keys({QStringLiteral("End"), QStringLiteral("shift+Home")});
        QString text;
        WaitFor([&] { return (text = Selection("primary")) != marker; });
        return text;
    }
    // Under Wine: the keyboard selects and copies it, with a marker in
    // Windows' clipboard first. Ctrl+Insert copies: the fields' character
    // filter discards the character of Ctrl+C, as the keyboard's shortcut
    // for the control character it types.
    QString WindowsClipboard(const QStringList& set = {})
    {
        const QStringList command = QProcess::splitCommand(qEnvironmentVariable("LB_E2E_CLIPBOARD"));
        return QString::fromUtf8(Run(command.first(), command.mid(1) + set, 30000));
    }
    QString CopiedFieldText()
    {
        const QString marker = QStringLiteral("(nothing selected yet)");
        WindowsClipboard({QStringLiteral("--set"), marker});
        if (!WaitFor([&] { return WindowsClipboard() == marker; }))
            return QString();
        Keys({QStringLiteral("End"), QStringLiteral("shift+Home"), QStringLiteral("ctrl+Insert")});
        QString text;
        WaitFor([&] { return (text = WindowsClipboard()) != marker; });
        return text;
    }

    // The figure the model computes for the drawing area's size.
    void ModelArea(int tilt = 0, double n1 = 1.0, double n2 = 1.5)
    {
        fig = FigureState{};
        DeriveExtents(fig, area.width(), area.height());
        fig.phi_rad = TiltToRad(tilt);
        fig.n1 = n1;
        fig.n2 = n2;
    }

    // Samples along a segment of the drawing area, away from the centre where
    // arcs, normal and boundary cross; true when every sample has black near it.
    bool SegmentDrawn(const QImage& img, TPoint from, TPoint to, bool expectBlack)
    {
        int samples = 0;
        for (int i = 1; i < 400; ++i) {
            const double t = i / 400.0;
            const double x = from.X + t * (to.X - from.X), y = from.Y + t * (to.Y - from.Y);
            if (x < 3 || y < 3 || x > area.width() - 4 || y > area.height() - 4)
                continue;
            if (std::hypot(x - fig.x0, y - fig.y0) < 0.15 * area.height())
                continue;
            if (std::fabs(y - fig.y0) < 4 || std::fabs(x - fig.x0) < 4)
                continue;
            ++samples;
            if (BlackNear(img, area.x() + int(std::lround(x)), area.y() + int(std::lround(y))) != expectBlack)
                return false;
        }
        return samples >= 3;
    }

    QImage AreaPixels(const QImage& shot) { return shot.copy(area); }

private slots:
    void initTestCase()
    {
        for (const char* tool : {"Xvfb", "openbox", "xdotool", "import", "xclip", "xwininfo", "xprop", "xmessage"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QFAIL(qPrintable(QStringLiteral("%1 is missing; `make test` installs it").arg(tool)));
        xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                            QStringLiteral("0"), QStringLiteral("1920x1080x24"), QStringLiteral("-dpi"),
                                            QString::number(ScreenDpi()), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        QVERIFY(xvfb.waitForStarted());
        QVERIFY(WaitFor([&] { return xvfb.canReadLine() || xvfb.waitForReadyRead(100); }));
        display = QStringLiteral(":") + QString::fromLatin1(xvfb.readLine()).trimmed();
        const QProcessEnvironment env = XEnvironment();
        wm.setProcessEnvironment(env);
        wm.setProcessChannelMode(QProcess::MergedChannels);
        wm.start(QStringLiteral("openbox"), {});
        QVERIFY(wm.waitForStarted());
        QVERIFY2(WindowManagerNamed(env),
                 qPrintable(QStringLiteral("openbox on %1 did not name itself (%2): %3")
                                .arg(display, wm.state() == QProcess::Running ? QStringLiteral("running") : QStringLiteral("ended"),
                                     QString::fromLocal8Bit(wm.readAll()))));
        QVERIFY2(WindowManagerFrames(env), "openbox did not start managing windows");
    }

    void cleanupTestCase()
    {
        wm.terminate();
        wm.waitForFinished(3000);
        xvfb.terminate();
        xvfb.waitForFinished(3000);
    }

    void init()
    {
        app = std::make_unique<QProcess>();
        QProcessEnvironment env = XEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        // Tests named german_ start the program as a German desktop does.
        if (QByteArray(QTest::currentTestFunction()).startsWith("german_")) {
            env.remove(QStringLiteral("LC_ALL"));
            env.insert(QStringLiteral("LANG"), QStringLiteral("de_DE.UTF-8"));
        }
        app->setProcessEnvironment(env);
        const QStringList command = ProgramCommand();
        app->start(command.first(), command.mid(1));
        QVERIFY(app->waitForStarted());
        QString id;
        // Wine may start its server and desktop first.
        QVERIFY(WaitFor([&] { return !(id = WindowId(QStringLiteral("^Programm zur Lichtbrechung$"))).isEmpty(); }, 60000));
        // Maximised by the window manager, laid out, and the boundary painted.
        QVERIFY(WaitFor([&] {
            client = ClientGeometry(id);
            if (client.width() != 1920 || client.bottom() != 1079)
                return false;
            area = QRect(client.x(), client.y() + kHeading, client.width() - kPanel,
                         client.height() - kHeading - kStatus);
            const QImage shot = Screenshot();
            return IsBlack(shot, area.x() + 5, area.y() + area.height() / 2);
        }));
        ModelArea();
    }

    void cleanup()
    {
        if (app && app->state() != QProcess::NotRunning) {
            app->kill();
            app->waitForFinished(3000);
        }
        app.reset();
    }

    void maximised_with_the_layout_of_the_screen_density()
    {
        const QString id = WindowId(QStringLiteral("^Programm zur Lichtbrechung$"));
        const QByteArray state = Run(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_WM_STATE")});
        QVERIFY(state.contains("_NET_WM_STATE_MAXIMIZED_VERT"));
        QVERIFY(state.contains("_NET_WM_STATE_MAXIMIZED_HORZ"));
        const QImage shot = Screenshot();
        const int x = area.x() + 20;
        // Heading band above, canvas from its first row, status bar below.
        QVERIFY(!IsWhite(shot, x, area.top() - 1) && !IsBlack(shot, x, area.top() - 1));
        QVERIFY(IsWhite(shot, x, area.top()));
        QVERIFY(IsWhite(shot, x, area.bottom()));
        QVERIFY(!IsWhite(shot, x, area.bottom() + 1));
        QCOMPARE(client.bottom() - area.bottom(), kStatus);
        // The panel, 300 pixels wide, right of the canvas.
        const int y = area.top() + 20;
        QVERIFY(IsWhite(shot, area.right(), y));
        QVERIFY(!IsWhite(shot, area.right() + 1, y) && !IsBlack(shot, area.right() + 1, y));
        QCOMPARE(client.right() - area.right(), kPanel);
    }

    void start_picture_is_boundary_and_dash_dot_normal()
    {
        const QImage shot = Screenshot();
        const int row = area.y() + fig.y0;
        TPoint centre;
        N2B(fig, WPt{0, 0}, centre);
        for (int x = 0; x < area.width(); ++x) {
            if (std::abs(x - centre.X) <= 3)
                continue;
            QVERIFY2(IsBlack(shot, area.x() + x, row), qPrintable(QString::number(x)));
            QVERIFY(IsWhite(shot, area.x() + x, row - 4));
            QVERIFY(IsWhite(shot, area.x() + x, row + 4));
        }
        // Down the normal's column: seven dashes and six dots, separated by
        // gaps; the boundary crossing dash 4 inverts it back to white there,
        // which splits that dash in two.
        int runs = 0;
        bool inRun = false;
        for (int y = 0; y < area.height(); ++y) {
            const bool black = IsBlack(shot, area.x() + centre.X, area.y() + y);
            if (black && !inRun)
                ++runs;
            inRun = black;
        }
        QCOMPARE(runs, 14);
        QVERIFY(IsWhite(shot, area.x() + centre.X - 10, area.y() + 30));
    }

    void press_draws_the_rays_and_shows_both_angles()
    {
        const TPoint press{400, 150};
        Click(area.x() + press.X, area.y() + press.Y);
        fig.ein_B = press;
        BerechneStrahlAusPixel(fig);
        const TPoint centre{fig.x0, fig.y0};
        QImage shot;
        QVERIFY(WaitFor([&] {
            shot = Screenshot();
            return SegmentDrawn(shot, press, centre, true);
        }));
        QVERIFY(SegmentDrawn(shot, centre, fig.aus_B, true));
        // Nothing where a mirrored outgoing ray would run.
        const TPoint mirrored{2 * fig.x0 - fig.aus_B.X, fig.aus_B.Y};
        QVERIFY(SegmentDrawn(shot, centre, mirrored, false));

        // The focus is in the read-only field of the outgoing angle; Tab
        // leads on to the angle of incidence.
        QCOMPARE(FocusedFieldText(), QString::fromStdString(FormatGeneral(fig.eps_aus_deg)));
        Keys({QStringLiteral("Tab")});
        QCOMPARE(FocusedFieldText(), QString::fromStdString(FormatGeneral(fig.eps_ein_deg)));
    }

    void typed_angle_drag_tilt_and_clear()
    {
        const QImage start = AreaPixels(Screenshot());

        // Typed: 30 degrees, confirmed with Enter.
        const QPoint epsilon = Panel("ed_epsilon");
        Click(epsilon.x(), epsilon.y());
        Xdo({QStringLiteral("type"), QStringLiteral("30")});
        Keys({QStringLiteral("Return")});
        BerechneStrahlAusWinkel(fig, static_cast<double>(PI_EXT * 30 / 180));
        const TPoint centre{fig.x0, fig.y0};
        const TPoint typedStart = fig.ein_B, typedEnd = fig.aus_B;
        QVERIFY(WaitFor([&] { return SegmentDrawn(Screenshot(), typedStart, centre, true); }));
        QVERIFY(SegmentDrawn(Screenshot(), centre, typedEnd, true));

        // A drag moves the figure to where the pointer is let go.
        const TPoint a{1300, 800}, b{1250, 850}, c{1200, 900};
        Xdo({QStringLiteral("mousemove"), QString::number(area.x() + a.X), QString::number(area.y() + a.Y),
             QStringLiteral("mousedown"), QStringLiteral("1")});
        for (const TPoint p : {b, c})
            Xdo({QStringLiteral("mousemove"), QString::number(area.x() + p.X), QString::number(area.y() + p.Y)});
        Xdo({QStringLiteral("mouseup"), QStringLiteral("1")});
        fig.ein_B = c;
        BerechneStrahlAusPixel(fig);
        QVERIFY(WaitFor([&] {
            const QImage shot = Screenshot();
            return SegmentDrawn(shot, c, centre, true) && SegmentDrawn(shot, typedStart, centre, false);
        }));

        // "Lichtstrahl löschen": exactly the start pixels again.
        const QPoint clear = Panel("btn_loeschen");
        Click(clear.x(), clear.y());
        QVERIFY(WaitFor([&] { return AreaPixels(Screenshot()) == start; }));

        // The scroll bar turns the boundary: from the clear button the Tab key
        // reaches it through the other end button and both angle fields;
        // ten steps of the arrow key make 10 degrees.
        Keys({QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab")});
        Keys(QStringList(10, QStringLiteral("Right")));
        BerechneFlaechenEnden(fig, 10);
        const TPoint rb = fig.RB, sb = fig.SB;
        QVERIFY(WaitFor([&] {
            const QImage shot = Screenshot();
            return SegmentDrawn(shot, rb, sb, true) && !IsBlack(shot, area.x() + 10, area.y() + fig.y0);
        }));
    }

    void bad_entry_shows_the_message_and_the_program_goes_on_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("n1 emptied") << QString() << QStringLiteral("Eingabefehler: Sie müssen einen Wert eintragen");
        QTest::newRow("n1 of 3") << QStringLiteral("3")
                                 << QStringLiteral("Eingabefehler: n1 muss zwischen 1 und 2,4 liegen");
    }
    void bad_entry_shows_the_message_and_the_program_goes_on()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        const QPoint n1 = Panel("ed_n_oben");
        Click(n1.x(), n1.y());
        Keys({QStringLiteral("End"), QStringLiteral("BackSpace"), QStringLiteral("BackSpace"),
              QStringLiteral("BackSpace")});
        if (!typed.isEmpty())
            Xdo({QStringLiteral("type"), typed});
        Keys({QStringLiteral("Return")});
        QString box;
        QVERIFY(WaitFor([&] { return !(box = WindowId(QStringLiteral("^Lichtbrechung$"))).isEmpty(); }));
        Xdo({QStringLiteral("windowactivate"), QStringLiteral("--sync"), box});
        Keys({QStringLiteral("ctrl+c")});
        QVERIFY(WaitFor([&] { return (UnderWine() ? WindowsClipboard() : Selection("clipboard")) == message; }));
        Keys({QStringLiteral("Return")});
        QVERIFY(WaitFor([&] { return WindowId(QStringLiteral("^Lichtbrechung$")).isEmpty(); }));
        // Still running: a press draws a figure.
        const TPoint press{300, 700};
        Click(area.x() + press.X, area.y() + press.Y);
        fig.ein_B = press;
        BerechneStrahlAusPixel(fig);
        QVERIFY(WaitFor([&] { return SegmentDrawn(Screenshot(), press, TPoint{fig.x0, fig.y0}, true); }));
        QCOMPARE(app->state(), QProcess::Running);
    }

    void german_desktop_shows_the_same_numbers()
    {
        // n1 := 1,33, confirmed with Enter: no message, and the field keeps it.
        const QPoint n1 = Panel("ed_n_oben");
        Click(n1.x(), n1.y());
        Keys({QStringLiteral("End"), QStringLiteral("shift+Home")});
        Xdo({QStringLiteral("type"), QStringLiteral("1,33")});
        Keys({QStringLiteral("Return")});
        // The keys that select the field come after Enter; a box opened by
        // Enter would block the window and they would select nothing.
        QCOMPARE(FocusedFieldText(), QStringLiteral("1,33"));
        QVERIFY(WindowId(QStringLiteral("^Lichtbrechung$")).isEmpty());

        // A press computes with it; the focus stays in the index field.
        const TPoint press{400, 150};
        Click(area.x() + press.X, area.y() + press.Y);
        ModelArea(0, 1.33, 1.5);
        fig.ein_B = press;
        BerechneStrahlAusPixel(fig);
        QVERIFY(WaitFor([&] { return SegmentDrawn(Screenshot(), TPoint{fig.x0, fig.y0}, fig.aus_B, true); }));

        // Tab past n2 and both buttons to the outgoing angle, then on to the
        // angle of incidence.
        Keys({QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab")});
        QCOMPARE(FocusedFieldText(), QString::fromStdString(FormatGeneral(fig.eps_aus_deg)));
        Keys({QStringLiteral("Tab")});
        QCOMPARE(FocusedFieldText(), QString::fromStdString(FormatGeneral(fig.eps_ein_deg)));
        QVERIFY(FocusedFieldText().contains(QLatin1Char(',')));
    }

    void end_button_exits_with_status_0()
    {
        const QPoint end = Panel("btn_ende");
        Click(end.x(), end.y());
        QVERIFY(app->waitForFinished(5000));
        QCOMPARE(app->exitStatus(), QProcess::NormalExit);
        QCOMPARE(app->exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestEndToEnd)
#include "test_e2e.moc"
