// SPDX-License-Identifier: GPL-3.0-or-later
// Prints how fast a drag runs: the model, the strokes of one event, the
// same strokes through QPainter's raster-op path, the floor of inverting
// exactly the changed pixels, one whole pointer-move through the window,
// heap allocations per event, and the time from starting the program to its
// first painted figure on three desktops.
#include "tform_brechung.h"
#include "tscrollbar.h"
#include "allocation_count.h"
#include "application.h"
#include "arcs.h"
#include "canvas.h"
#include "figure.h"
#include "figure_state.h"
#include "frames.h"
#include "image_area.h"
#include "number_text.h"
#include "qt_rasterop_canvas.h"
#include "refraction.h"
#include "display_bench.h"
#include "drag_stream.h"
#include "servers.h"
#include "start_times.h"
#include "surface.h"

#include <QFile>
#include <QMouseEvent>
#include <QProcess>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

constexpr int kWidth = 1359, kHeight = 906;

// The real window on the offscreen screen, at the bench's tilt, dragged to
// one position after another; each move is painted before the next.
class DragWindow {
public:
    DragWindow()
    {
        m_form.show();
        while (!m_form.IsShown())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (m_form.fig.ZFB != kWidth || m_form.fig.ZFH != kHeight)
            std::printf("note: the window's drawing area is %d x %d\n", m_form.fig.ZFB, m_form.fig.ZFH);
        m_form.ScrollBar1->setValue(kTilt);
        QCoreApplication::processEvents();
    }

    void MoveTo(const TPoint& p)
    {
        const QPointF local(std::min(p.X, m_form.fig.ZFB - 1), std::min(p.Y, m_form.fig.ZFH - 1));
        QMouseEvent move(QEvent::MouseMove, local, m_form.Image1->mapToGlobal(local), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(m_form.Image1, &move);
        QCoreApplication::processEvents();
    }

private:
    TFormBrechung m_form;
};

Stats EventThroughWindow(const std::vector<TPoint>& stream, int runs)
{
    DragWindow window;
    return Time(runs, int(stream.size()), [&] {
        for (const TPoint& p : stream)
            window.MoveTo(p);
    });
}

void Row(const char* name, const Stats& s, const char* unit = "us")
{
    std::printf("| %-22s | %10.3f %s | %10.3f .. %-10.3f |\n", name, s.median, unit, s.low, s.high);
}

// The start's total and where it went, each the median over the starts.
void StartRows(const char* name, const std::vector<StartTime>& starts)
{
    if (starts.empty()) {
        std::printf("| %-22s | %13s | %24s |\n", name, "n/a", "");
        return;
    }
    auto row = [&](const char* label, double StartTime::*phase) {
        std::vector<double> ms;
        for (const StartTime& s : starts)
            ms.push_back(s.*phase);
        Row(label, Summarise(ms), "ms");
    };
    std::vector<double> totals;
    for (const StartTime& s : starts)
        totals.push_back(s.total());
    Row(name, Summarise(totals), "ms");
    row("  libraries", &StartTime::libraries);
    row("  platform", &StartTime::platform);
    row("  window building", &StartTime::window);
    row("  maximise", &StartTime::maximise);
    row("  first paint", &StartTime::firstPaint);
}

// Runs "bench display" on an X server with openbox started for it; its
// table goes to this one's standard output.
void RunOnDisplayServer(const char* self)
{
    const Servers servers(StartDesktop::Openbox);
    if (!servers.ready()) {
        std::printf("no X server with openbox could be started; the drag on the display path is left out\n");
        return;
    }
    QProcess bench;
    bench.setProcessEnvironment(servers.appEnvironment());
    bench.setProcessChannelMode(QProcess::ForwardedChannels);
    bench.start(QString::fromLocal8Bit(self),
                {QStringLiteral("display"), QString::number(servers.xServerPid())});
    bench.waitForFinished(-1);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    FigureState fig;
    QTemporaryDir scratch;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        // An offscreen screen whose maximised window leaves a 1359 x 906 drawing area.
        const QString config = scratch.filePath(QStringLiteral("offscreen.json"));
        QFile f(config);
        f.open(QIODevice::WriteOnly);
        f.write(R"({"windowFrameMargins": false, "screens": [{"name": "Bench", "x": 0, "y": 0,
                    "width": 1659, "height": 975, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        f.close();
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
    }
    // "bench display PID" runs the drag on the X server it is given (the
    // server's process PID); plain "bench" starts one and runs that first,
    // "bench server" only that.
    const bool display = argc > 1 && QByteArray(argv[1]) == "display";
    if (argc == 1 || (argc == 2 && QByteArray(argv[1]) == "server"))
        RunOnDisplayServer(argv[0]);
    if (argc == 2 && QByteArray(argv[1]) == "server")
        return 0;
    Application app(argc, argv);
    app.ApplyVisualStyle();  // the window paints as the program does
    if (display) {
        std::setlocale(LC_NUMERIC, "C");
        RunDisplayBench(argc > 2 ? QByteArray(argv[2]).toLongLong() : 0);
        return 0;
    }
    // Qt adopts the environment's locale; the figures are printed with a
    // decimal point whatever it is.
    std::setlocale(LC_NUMERIC, "C");
    // "bench event" runs only the pointer-move row, for profiling it.
    if (argc > 1 && QByteArray(argv[1]) == "event") {
        SetupModel(fig, kWidth, kHeight);
        Row("event", EventThroughWindow(DragStream(kWidth, kHeight), 5));
        return 0;
    }
    // "bench start [PROBE]" runs only the start rows (of another build's
    // probe, to compare two builds).
    if (argc > 1 && QByteArray(argv[1]) == "start") {
        const QString probe = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(LICHTBRECHUNG_START_PROBE);
        StartRows("start, openbox", StartTimes(probe, StartDesktop::Openbox, 9));
        StartRows("start, no window mgr", StartTimes(probe, StartDesktop::NoWindowManager, 9));
        StartRows("start, weston", StartTimes(probe, StartDesktop::Weston, 9));
        return 0;
    }
    const int runs = 15;
    const std::vector<TPoint> stream = DragStream(kWidth, kHeight);
    // "bench canvas" runs only the strokes of the stream, for profiling them.
    if (argc > 1 && QByteArray(argv[1]) == "canvas") {
        SetupModel(fig, kWidth, kHeight);
        std::vector<Figure> figures;
        for (const TPoint& p : stream) {
            ComputeFigure(fig, p);
            figures.push_back(Remember(fig));
        }
        Canvas canvas(kWidth, kHeight);
        SetzeInvertierStift(canvas);
        Row("canvas", Time(runs, kEvents - 1, [&] { StrokeStream(fig, canvas, figures); }));
        return 0;
    }

    SetupModel(fig, kWidth, kHeight);
    const Stats model = Time(runs, kEvents, [&] {
        for (const TPoint& p : stream)
            ComputeFigure(fig, p);
    });

    std::vector<Figure> figures;
    figures.reserve(stream.size());
    for (const TPoint& p : stream) {
        ComputeFigure(fig, p);
        figures.push_back(Remember(fig));
    }

    Canvas canvas(kWidth, kHeight);
    SetzeInvertierStift(canvas);
    const Stats strokes = Time(runs, kEvents - 1, [&] { StrokeStream(fig, canvas, figures); });

    QtRasterOpCanvas reference(kWidth, kHeight);
    const Stats rasterOp = Time(3, kEvents - 1, [&] { StrokeStream(fig, reference, figures); });

    // The event and the work it cannot avoid, for the first 1000 events of
    // the stream: the changed pixels inverted, the changed spans copied to
    // a window-sized image (the backing store), the two angle texts drawn
    // once each (background and glyphs) in the fields' font and size.
    const int floorEvents = 1000;
    const auto spans = ChangedSpans(fig, figures, floorEvents);
    QImage plain(kWidth, kHeight, QImage::Format_RGB32);
    plain.fill(Qt::white);
    QImage backing(kWidth + 300, kHeight + 69, QImage::Format_ARGB32_Premultiplied);
    backing.fill(Qt::white);
    QImage fieldPixels(145, 31, QImage::Format_ARGB32_Premultiplied);
    QFont fieldFont;
    fieldFont.setFamilies({QStringLiteral("Segoe UI"), QStringLiteral("Open Sans"), QStringLiteral("DejaVu Sans")});
    fieldFont.setPixelSize(16);
    std::vector<std::pair<QString, QString>> angleTexts;
    for (int i = 1; i <= floorEvents; ++i)
        angleTexts.emplace_back(QString::fromStdString(FormatGeneral(figures[i].eps_ein_deg)),
                                QString::fromStdString(FormatGeneral(figures[i].eps_aus_deg)));
    auto invertPixels = [&] {
        for (const auto& event : spans)
            for (const Span& s : event) {
                auto* row = reinterpret_cast<QRgb*>(plain.scanLine(s.y));
                for (int x = s.from; x <= s.to; ++x)
                    row[x] ^= 0x00FFFFFFu;
            }
    };
    auto copySpans = [&] {
        for (const auto& event : spans)
            for (const Span& s : event) {
                const auto* from = reinterpret_cast<const QRgb*>(plain.constScanLine(s.y));
                auto* to = reinterpret_cast<QRgb*>(backing.scanLine(s.y + 50));
                std::copy(from + s.from, from + s.to + 1, to + s.from);
            }
    };
    auto drawTexts = [&] {
        QPainter painter(&fieldPixels);
        painter.setFont(fieldFont);
        for (const auto& [ein, aus] : angleTexts)
            for (const QString* text : {&ein, &aus}) {
                painter.fillRect(fieldPixels.rect(), Qt::white);
                painter.drawText(QPoint(3, 21), *text);
            }
    };
    // The strokes' floor, measured alone like the strokes themselves.
    const Stats floor = Time(runs, floorEvents, invertPixels);

    // The event and its floor pass by pass in turn, so that both see the
    // machine alike (its speed wanders by a third over seconds).
    SetupModel(fig, kWidth, kHeight);
    DragWindow window;
    window.MoveTo(stream[0]);
    std::vector<double> eventTimes, pixelTimes, spanTimes, textTimes;
    for (int r = 0; r < runs; ++r) {
        eventTimes.push_back(TimeOnce(floorEvents, [&] {
            for (int i = 1; i <= floorEvents; ++i)
                window.MoveTo(stream[i]);
        }));
        pixelTimes.push_back(TimeOnce(floorEvents, invertPixels));
        spanTimes.push_back(TimeOnce(floorEvents, copySpans));
        textTimes.push_back(TimeOnce(floorEvents, drawTexts));
    }
    const Stats event = Summarise(eventTimes), changed = Summarise(pixelTimes), copied = Summarise(spanTimes),
                texts = Summarise(textTimes);

    // Allocations in the model and canvas path of a whole stream.
    SetupModel(fig, kWidth, kHeight);
    Canvas counted(kWidth, kHeight);
    SetzeInvertierStift(counted);
    FigureState counting = StrokeRecord(fig, &figures.front());
    CountAllocations(true);
    for (const TPoint& p : stream) {
        ComputeFigure(fig, p);
        StrokeEvent(counting, counted, Remember(fig));
    }
    const double allocsPerEvent = double(Allocations()) / kEvents;
    CountAllocations(false);

    const QString probe = QStringLiteral(LICHTBRECHUNG_START_PROBE);
    const std::vector<StartTime> startOpenbox = StartTimes(probe, StartDesktop::Openbox, 9);
    const std::vector<StartTime> startBare = StartTimes(probe, StartDesktop::NoWindowManager, 9);
    const std::vector<StartTime> startWeston = StartTimes(probe, StartDesktop::Weston, 9);

    std::printf("\nDrag benchmark: %d x %d drawing area, tilt %d, %d pointer positions over both media\n"
                "(event and event floor: the first %d of them, measured pass by pass in turn)\n\n",
                kWidth, kHeight, kTilt, kEvents, floorEvents);
    std::printf("| %-22s | %13s | %24s |\n", "what (per event)", "median", "spread (min .. max)");
    std::printf("|------------------------|---------------|--------------------------|\n");
    Row("model", model);
    Row("canvas", strokes);
    Row("canvas, Qt raster-op", rasterOp);
    Row("floor", floor);
    Row("event", event);
    const Stats eventFloor{changed.median + copied.median + texts.median, changed.low + copied.low + texts.low,
                           changed.high + copied.high + texts.high};
    Row("event floor", eventFloor);
    Row("  changed pixels", changed);
    Row("  spans to window", copied);
    Row("  two angle texts", texts);
    std::printf("| %-22s | %13.3f | %24s |\n", "allocations", allocsPerEvent, "");
    StartRows("start, openbox", startOpenbox);
    StartRows("start, no window mgr", startBare);
    StartRows("start, weston", startWeston);
    std::printf("\nevent / event floor = %.2f, canvas / floor = %.2f, Qt raster-op / canvas = %.1f\n",
                event.median / eventFloor.median, strokes.median / floor.median, rasterOp.median / strokes.median);
    return 0;
}
