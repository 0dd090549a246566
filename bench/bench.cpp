// SPDX-License-Identifier: GPL-3.0-or-later
// Prints how fast a drag runs: the model, the strokes of one event, the
// same strokes through QPainter's raster-op path, the floor of inverting
// exactly the changed pixels, one whole pointer-move through the window,
// heap allocations per event, and the time from starting the program to its
// first painted figure on three desktops.
#include "tform_brechung.h"
#include "tscrollbar.h"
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
#include "start_times.h"
#include "surface.h"

#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

// ---- allocation counter -------------------------------------------------

static std::atomic<bool> countAllocations{false};
static std::atomic<long> allocations{0};

void* operator new(std::size_t size)
{
    if (countAllocations.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kWidth = 1359, kHeight = 906, kTilt = 20, kEvents = 10000;
using Clock = std::chrono::steady_clock;

struct Figure {
    TPoint ein, aus;
    TArc arc, arcAus;
    double eps_ein_deg = 0, eps_aus_deg = 0;
};

struct Stats {
    double median = 0, low = 0, high = 0;  // per event, microseconds
};

Stats Summarise(std::vector<double> perEvent)
{
    std::sort(perEvent.begin(), perEvent.end());
    return {perEvent[perEvent.size() / 2], perEvent.front(), perEvent.back()};
}

// Per event of one pass, microseconds; the vector state cleared first, as
// the program does before every event.
template <typename Pass>
double TimeOnce(int events, Pass pass)
{
    ClearUpperVectorHalves();
    const auto t0 = Clock::now();
    pass();
    const std::chrono::duration<double, std::micro> d = Clock::now() - t0;
    return d.count() / events;
}

// Times `runs` passes over the stream; each pass gives its mean per event.
template <typename Pass>
Stats Time(int runs, int events, Pass pass)
{
    std::vector<double> perEvent;
    for (int r = 0; r < runs; ++r)
        perEvent.push_back(TimeOnce(events, pass));
    return Summarise(perEvent);
}

std::vector<TPoint> DragStream()
{
    std::mt19937 random(20261215);
    std::uniform_int_distribution<int> x(0, kWidth - 1), y(0, kHeight - 1);
    std::vector<TPoint> points(kEvents);
    for (TPoint& p : points)
        p = TPoint{x(random), y(random)};
    return points;
}

void SetupModel(FigureState& fig)
{
    fig = FigureState{};
    DeriveExtents(fig, kWidth, kHeight);
    fig.phi_rad = TiltToRad(kTilt);
    fig.n1 = 1.0;
    fig.n2 = 1.5;
}

void ComputeFigure(FigureState& fig, const TPoint& p)
{
    fig.ein_B = p;
    BerechneStrahlAusPixel(fig);
    Berechne_Winkel(fig);
}

Figure Remember(const FigureState& fig)
{
    return Figure{fig.ein_B, fig.aus_B, fig.Bogen, fig.Bogen_aus, fig.eps_ein_deg, fig.eps_aus_deg};
}

// A record to stroke a stream of figures with: the figure's point of
// incidence, and `drawn` as the figure on the canvas (none if null).
FigureState StrokeRecord(const FigureState& fig, const Figure* drawn)
{
    FigureState strokes = fig;
    strokes.Licht_sichtbar = false;
    strokes.winkelfirst = !drawn;
    if (drawn) {
        strokes.Licht_sichtbar = true;
        strokes.ein_B_alt = drawn->ein;
        strokes.aus_B_alt = drawn->aus;
        strokes.Bogen_alt = drawn->arc;
        strokes.Bogen_alt_aus = drawn->arcAus;
    }
    return strokes;
}

// The strokes of one drag event, the window's own: erase the figure on the
// canvas (rays and arcs), draw the new one.
template <typename C>
void StrokeEvent(FigureState& strokes, C& c, const Figure& now)
{
    strokes.ein_B = now.ein;
    strokes.aus_B = now.aus;
    strokes.Bogen = now.arc;
    strokes.Bogen_aus = now.arcAus;
    Zeichne_Figur(strokes, c);
}

template <typename C>
void StrokeStream(const FigureState& fig, C& c, const std::vector<Figure>& figures)
{
    FigureState strokes = StrokeRecord(fig, &figures[0]);
    for (std::size_t i = 1; i < figures.size(); ++i)
        StrokeEvent(strokes, c, figures[i]);
}

struct Span {
    int y, from, to;
};

// The pixels one event changes, as row spans of the difference.
std::vector<std::vector<Span>> ChangedSpans(const FigureState& fig, const std::vector<Figure>& figures, int events)
{
    Canvas c(kWidth, kHeight);
    SetzeInvertierStift(c);
    FigureState strokes = StrokeRecord(fig, nullptr);  // nothing old on a blank picture: only draws
    StrokeEvent(strokes, c, figures[0]);
    std::vector<std::vector<Span>> spans;
    for (int i = 1; i <= events; ++i) {
        const QImage before = c.image().copy();
        StrokeEvent(strokes, c, figures[i]);
        std::vector<Span> changed;
        for (int y = 0; y < kHeight; ++y) {
            const auto* a = reinterpret_cast<const QRgb*>(before.constScanLine(y));
            const auto* b = reinterpret_cast<const QRgb*>(c.image().constScanLine(y));
            for (int x = 0; x < kWidth;) {
                if (a[x] == b[x]) {
                    ++x;
                    continue;
                }
                const int from = x;
                while (x < kWidth && a[x] != b[x])
                    ++x;
                changed.push_back({y, from, x - 1});
            }
        }
        spans.push_back(std::move(changed));
    }
    return spans;
}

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
    Application app(argc, argv);
    app.ApplyVisualStyle();  // the window paints as the program does
    // Qt adopts the environment's locale; the figures are printed with a
    // decimal point whatever it is.
    std::setlocale(LC_NUMERIC, "C");
    // "bench event" runs only the pointer-move row, for profiling it.
    if (argc > 1 && QByteArray(argv[1]) == "event") {
        SetupModel(fig);
        Row("event", EventThroughWindow(DragStream(), 5));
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
    const std::vector<TPoint> stream = DragStream();
    // "bench canvas" runs only the strokes of the stream, for profiling them.
    if (argc > 1 && QByteArray(argv[1]) == "canvas") {
        SetupModel(fig);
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

    SetupModel(fig);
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
    SetupModel(fig);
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
    SetupModel(fig);
    Canvas counted(kWidth, kHeight);
    SetzeInvertierStift(counted);
    FigureState counting = StrokeRecord(fig, &figures.front());
    allocations = 0;
    countAllocations = true;
    for (const TPoint& p : stream) {
        ComputeFigure(fig, p);
        StrokeEvent(counting, counted, Remember(fig));
    }
    countAllocations = false;
    const double allocsPerEvent = double(allocations.load()) / kEvents;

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
