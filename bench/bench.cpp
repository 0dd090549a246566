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
    auto row = [&](const char* label, double StartTime::*phase, const char* unit = "ms") {
        std::vector<double> values;
        for (const StartTime& s : starts)
            values.push_back(s.*phase);
        Row(label, Summarise(values), unit);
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
    row("  peak memory", &StartTime::peakMemoryMb, "MB");
}

// Rounds of the start comparison: a start's time wanders by half from one
// round to the next on a shared machine, so the median ratio needs many.
constexpr int kStartRounds = 31;

// The program's start beside the minimal Qt Widgets program's, started in
// turn on the same Xvfb with openbox; ratios are medians of per-round ones.
void StartComparison(const std::vector<std::pair<StartTime, StartTime>>& rounds)
{
    if (rounds.empty()) {
        std::printf("\nstart comparison: no X server with openbox could be started\n");
        return;
    }
    std::vector<StartTime> ours, minimal;
    std::vector<double> timeRatios, memoryRatios;
    for (const auto& [a, b] : rounds) {
        ours.push_back(a);
        minimal.push_back(b);
        timeRatios.push_back(a.total() / b.total());
        memoryRatios.push_back(a.peakMemoryMb / b.peakMemoryMb);
    }
    std::printf("\nStart to the first paint on Xvfb with openbox, the program and a minimal Qt Widgets program\n"
                "(a maximised QMainWindow with a QLabel and a QLineEdit) started in turn, %zu rounds\n\n",
                rounds.size());
    std::printf("| %-22s | %13s | %24s |\n", "what", "median", "spread (min .. max)");
    std::printf("|------------------------|---------------|--------------------------|\n");
    StartRows("start, program", ours);
    StartRows("start, minimal Qt", minimal);
    const Stats time = Summarise(timeRatios), memory = Summarise(memoryRatios);
    std::printf("\nprogram / minimal Qt program: start %.2f (%.2f .. %.2f), peak memory %.2f (%.2f .. %.2f); "
                "wake-ups in 10 s of idling: program %ld, minimal %ld\n",
                time.median, time.low, time.high, memory.median, memory.low, memory.high, ours.back().idleWakeups,
                minimal.back().idleWakeups);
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
        StartComparison(StartTimesInTurn(probe, QStringLiteral(LICHTBRECHUNG_MINIMAL_PROBE), StartDesktop::Openbox,
                                         kStartRounds, 10000));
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

    // The same strokes through QPainter's raster-op path, one painter per
    // event. Qt hands raster-op spans to worker threads, so its CPU is taken
    // over all threads; the program's canvas runs on the main thread alone.
    QtRasterOpCanvas reference(kWidth, kHeight);
    std::vector<double> rasterWall, rasterCpu, cpuRatios;
    for (int r = 0; r < 3; ++r) {
        const double c0 = ProcessCpuUs();
        rasterWall.push_back(TimeOnce(kEvents - 1, [&] {
            FigureState record = StrokeRecord(fig, &figures[0]);
            for (std::size_t i = 1; i < figures.size(); ++i) {
                reference.BeginEvent();
                StrokeEvent(record, reference, figures[i]);
                reference.EndEvent();
            }
        }));
        const double c1 = ProcessCpuUs();
        rasterCpu.push_back((c1 - c0) / (kEvents - 1));
        StrokeStream(fig, canvas, figures);
        cpuRatios.push_back(rasterCpu.back() / ((ProcessCpuUs() - c1) / (kEvents - 1)));
    }
    const Stats rasterOp = Summarise(rasterWall), rasterOpCpu = Summarise(rasterCpu);
    const double cpuRatio = Summarise(cpuRatios).median;
    // Where Qt's pixels differ from the canvas's: single figures drawn on
    // blank pictures both ways.
    long differing = 0, drawn = 0;
    for (std::size_t i = 1; i <= 20; ++i) {
        Canvas mine(kWidth, kHeight);
        SetzeInvertierStift(mine);
        QtRasterOpCanvas qt(kWidth, kHeight);
        FigureState forMine = StrokeRecord(fig, nullptr), forQt = StrokeRecord(fig, nullptr);
        StrokeEvent(forMine, mine, figures[i * 97]);
        qt.BeginEvent();
        StrokeEvent(forQt, qt, figures[i * 97]);
        qt.EndEvent();
        const QImage mineInColour = mine.image().convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < kHeight; ++y) {
            const auto* a = reinterpret_cast<const QRgb*>(mineInColour.constScanLine(y));
            const auto* b = reinterpret_cast<const QRgb*>(qt.image().constScanLine(y));
            for (int x = 0; x < kWidth; ++x) {
                drawn += a[x] != 0xFFFFFFFFu || b[x] != 0xFFFFFFFFu;
                differing += a[x] != b[x];
            }
        }
    }

    // The canvas and its floor (a plain loop inverting exactly the pixels
    // each event changes) over the first 1000 events, pass by pass in turn,
    // so that both see the machine alike (its speed wanders by a third
    // over seconds).
    const int floorEvents = 1000;
    const auto spans = ChangedSpans(fig, figures, floorEvents);
    QImage plain(kWidth, kHeight, QImage::Format_Grayscale8);
    plain.fill(Qt::white);
    auto invertPixels = [&] {
        for (const auto& event : spans)
            for (const Span& s : event) {
                uchar* row = plain.scanLine(s.y);
                for (int x = s.from; x <= s.to; ++x)
                    row[x] ^= 0xFFu;
            }
    };
    const std::vector<Figure> first(figures.begin(), figures.begin() + floorEvents + 1);
    std::vector<double> canvasTimes, floorTimes, floorRatios;
    for (int r = 0; r < runs; ++r) {
        canvasTimes.push_back(TimeOnce(floorEvents, [&] { StrokeStream(fig, canvas, first); }));
        floorTimes.push_back(TimeOnce(floorEvents, invertPixels));
        floorRatios.push_back(canvasTimes.back() / floorTimes.back());
    }
    const Stats canvasFirst = Summarise(canvasTimes), floor = Summarise(floorTimes),
                canvasOverFloor = Summarise(floorRatios);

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
    const auto startInTurn = StartTimesInTurn(probe, QStringLiteral(LICHTBRECHUNG_MINIMAL_PROBE),
                                              StartDesktop::Openbox, kStartRounds, 10000);
    const std::vector<StartTime> startBare = StartTimes(probe, StartDesktop::NoWindowManager, 9);
    const std::vector<StartTime> startWeston = StartTimes(probe, StartDesktop::Weston, 9);

    std::printf("\nOffscreen platform (no window system; the drag through the window is measured on the X server\n"
                "above): %d x %d picture, tilt %d, %d pointer positions over both media\n\n",
                kWidth, kHeight, kTilt, kEvents);
    std::printf("| %-22s | %13s | %24s |\n", "what (per event)", "median", "spread (min .. max)");
    std::printf("|------------------------|---------------|--------------------------|\n");
    Row("model", model);
    Row("canvas", strokes);
    Row("canvas, Qt raster-op", rasterOp);
    Row("  CPU, all its threads", rasterOpCpu);
    Row("canvas, first 1000", canvasFirst);
    Row("floor, first 1000", floor);
    std::printf("| %-22s | %13.3f | %24s |\n", "allocations", allocsPerEvent, "");
    StartRows("start, no window mgr", startBare);
    StartRows("start, weston", startWeston);
    std::printf("\ncanvas / floor = %.2f (%.2f .. %.2f, pass by pass); Qt raster-op / canvas = %.1f (wall), %.1f "
                "(CPU of all threads, pass by pass); %.0f %% of the pixels either drew differ between the two\n",
                canvasOverFloor.median, canvasOverFloor.low, canvasOverFloor.high, rasterOp.median / strokes.median,
                cpuRatio, 100.0 * double(differing) / double(std::max(drawn, 1L)));
    StartComparison(startInTurn);
    return 0;
}
