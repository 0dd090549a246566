// SPDX-License-Identifier: GPL-3.0-or-later
#include "display_bench.h"

#include "allocation_count.h"
#include "drag_stream.h"
#include "frame_pacer.h"
#include "image_area.h"
#include "number_text.h"
#include "servers.h"
#include "tedit.h"
#include "tform_brechung.h"
#include "tscrollbar.h"
#include "x_session.h"

#include <QEventLoop>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QTimer>
#include <QWindow>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace {

constexpr int kBurstEvents = 1000;   // events of a back-to-back pass
constexpr int kDragMs = 2000;         // length of a 1000 Hz pass
constexpr int kRounds = 7;            // passes of each kind, in turn

// The server's user and system time, from /proc.
double ServerCpuUs(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    // Fields after the command's closing parenthesis: state is field 3.
    const QList<QByteArray> f = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (f.size() < 13)
        return 0;
    return (f[11].toDouble() + f[12].toDouble()) * 1e6 / double(sysconf(_SC_CLK_TCK));
}

void WaitUntilExposed(QWidget& w)
{
    WaitFor([&] {
        QCoreApplication::processEvents();
        return w.windowHandle() && w.windowHandle()->isExposed();
    });
    QCoreApplication::processEvents();
}

// A window that a drag is measured on.
class DragTarget {
public:
    virtual ~DragTarget() = default;
    virtual QWidget& window() = 0;
    // Event i of the stream; i == 0 presses.
    virtual void Event(std::size_t i) = 0;
    // The release: what waits for its frame is shown.
    virtual void Release() = 0;
};

// The program's window.
class ProgramTarget : public DragTarget {
public:
    ProgramTarget()
    {
        m_form.show();
        WaitFor([&] {
            QCoreApplication::processEvents();
            return m_form.IsShown() && m_form.windowHandle()->isExposed();
        });
        m_form.ScrollBar1->setValue(kTilt);
        QCoreApplication::processEvents();
    }
    QWidget& window() override { return m_form; }
    TFormBrechung& form() { return m_form; }
    void SetStream(std::vector<TPoint> stream) { m_stream = std::move(stream); }
    void Event(std::size_t i) override
    {
        const TPoint& p = m_stream[i % m_stream.size()];
        const QPointF local(p.X, p.Y);
        QMouseEvent e(i == 0 ? QEvent::MouseButtonPress : QEvent::MouseMove, local,
                      m_form.Image1->mapToGlobal(local), i == 0 ? Qt::LeftButton : Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(m_form.Image1, &e);
    }
    void Release() override
    {
        QMouseEvent e(QEvent::MouseButtonRelease, QPointF(), QPointF(), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(m_form.Image1, &e);
    }

private:
    std::vector<TPoint> m_stream;
    TFormBrechung m_form;
};

// The floor's drawing area: a picture whose changed pixels are inverted
// and put to the window as they are, through QPainter::drawImage.
class FloorArea : public QWidget {
public:
    FloorArea(QWidget* parent, QSize size) : QWidget(parent), m_image(size, QImage::Format_Grayscale8)
    {
        m_image.fill(Qt::white);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    void Invert(const std::vector<Span>& spans, const QRegion& region)
    {
        for (const Span& s : spans) {
            uchar* row = m_image.scanLine(s.y);
            for (int x = s.from; x <= s.to; ++x)
                row[x] ^= 0xFFu;
        }
        m_dirty += region;
    }
    void ShowChanged()
    {
        update(m_dirty);
        m_dirty = QRegion();
    }
    std::function<void()> OnPress, OnMove, OnRelease;

protected:
    void mousePressEvent(QMouseEvent*) override { OnPress(); }
    void mouseMoveEvent(QMouseEvent*) override { OnMove(); }
    void mouseReleaseEvent(QMouseEvent*) override { OnRelease(); }
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        for (const QRect& r : event->region())
            painter.drawImage(r.topLeft(), m_image, r);
    }

private:
    QImage m_image;
    QRegion m_dirty;
};

// The floor's angle field: a white box and a text.
class FloorField : public QWidget {
public:
    using QWidget::QWidget;
    void SetText(const QString& text)
    {
        m_text = text;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.drawText(rect().adjusted(3, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, m_text);
    }

private:
    QString m_text;
};

// An event's changed spans as a few rectangles for the window system: per
// band of 32 rows, the columns the spans cover there (a span list would
// make a thousand rectangles, each put to the server on its own).
QRegion BandedRegion(const std::vector<Span>& spans)
{
    constexpr int kBand = 32;
    std::map<int, std::pair<int, int>> bands;
    for (const Span& s : spans) {
        auto [it, fresh] = bands.try_emplace(s.y / kBand, s.from, s.to);
        it->second = {std::min(it->second.first, s.from), std::max(it->second.second, s.to)};
    }
    QRegion region;
    for (const auto& [band, columns] : bands)
        region += QRect(columns.first, band * kBand, columns.second - columns.first + 1, kBand);
    return region;
}

// The work no drag event can avoid, on the same path: the changed pixels
// inverted, the changed region repainted and flushed once per frame, the
// two angle texts set and drawn once per frame. Same window size, same
// places for area and fields.
class FloorTarget : public DragTarget {
public:
    FloorTarget(TFormBrechung& program, const std::vector<std::vector<Span>>& spans,
                const std::vector<std::pair<QString, QString>>& texts)
        : m_spans(spans), m_texts(texts)
    {
        m_window.setWindowTitle(QStringLiteral("Floor"));
        m_area = new FloorArea(&m_window, program.Image1->DeviceSize());
        m_area->setGeometry(QRect(program.Image1->mapTo(&program, QPoint()), program.Image1->size()));
        for (TEdit* field : {program.ed_epsilon, program.ed_epsilon_}) {
            auto* f = new FloorField(&m_window);
            f->setFont(field->font());
            f->setGeometry(QRect(field->mapTo(&program, QPoint()), field->size()));
            m_fields.push_back(f);
        }
        for (const auto& event : spans)
            m_regions.push_back(BandedRegion(event) & QRect(QPoint(), program.Image1->DeviceSize()));
        m_pacer = new FramePacer(&m_window, [this] { ShowFrame(); });
        m_area->OnPress = [this] {
            OnMove();
            m_pacer->ShowNow();
        };
        m_area->OnMove = [this] { OnMove(); };
        m_area->OnRelease = [this] { m_pacer->ShowNow(); };
        m_window.showMaximized();
    }
    QWidget& window() override { return m_window; }
    // Delivered as the program's events are, through the application.
    void Event(std::size_t i) override
    {
        m_last = i % m_spans.size();
        const QPointF at(m_last % 100, m_last / 100);
        QMouseEvent e(i == 0 ? QEvent::MouseButtonPress : QEvent::MouseMove, at, m_area->mapToGlobal(at),
                      i == 0 ? Qt::LeftButton : Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_area, &e);
    }
    void Release() override
    {
        QMouseEvent e(QEvent::MouseButtonRelease, QPointF(), QPointF(), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(m_area, &e);
    }

private:
    void OnMove()
    {
        m_area->Invert(m_spans[m_last], m_regions[m_last]);
        m_pacer->Request();
    }
    void ShowFrame()
    {
        m_area->ShowChanged();
        m_fields[0]->SetText(m_texts[m_last].first);
        m_fields[1]->SetText(m_texts[m_last].second);
    }

    const std::vector<std::vector<Span>>& m_spans;
    const std::vector<std::pair<QString, QString>>& m_texts;
    std::vector<QRegion> m_regions;
    QWidget m_window;
    FloorArea* m_area = nullptr;
    std::vector<FloorField*> m_fields;
    FramePacer* m_pacer = nullptr;
    std::size_t m_last = 0;
};

// Both windows stay mapped (an unmapped window loses its backing store,
// and the next pass would pay for a new one); the one measured is on top.
void Bring(DragTarget& shown)
{
    shown.window().raise();
    shown.window().activateWindow();
    WaitUntilExposed(shown.window());
}

struct Burst {
    double wallUs, cpuUs;  // per event
};

// Events sent as fast as they come, each followed by the event loop's turn.
Burst BackToBack(DragTarget& target)
{
    const auto t0 = Clock::now();
    const double c0 = ThreadCpuUs();
    for (int i = 0; i < kBurstEvents; ++i) {
        target.Event(std::size_t(i));
        QCoreApplication::processEvents();
    }
    target.Release();
    QCoreApplication::processEvents();
    const std::chrono::duration<double, std::micro> wall = Clock::now() - t0;
    return {wall.count() / kBurstEvents, (ThreadCpuUs() - c0) / kBurstEvents};
}

struct Drag {
    double processMsPerS, serverMsPerS;
};

// A 1000 Hz mouse: one event per millisecond for kDragMs, then the release.
Drag AtThousandHertz(DragTarget& target, qint64 serverPid)
{
    QEventLoop loop;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    std::size_t i = 0;
    QObject::connect(&tick, &QTimer::timeout, [&] { target.Event(i++); });
    const double p0 = ProcessCpuUs(), s0 = ServerCpuUs(serverPid);
    const auto t0 = Clock::now();
    tick.start(1);
    QTimer::singleShot(kDragMs, &loop, &QEventLoop::quit);
    loop.exec();
    tick.stop();
    target.Release();
    QCoreApplication::processEvents();
    const std::chrono::duration<double> seconds = Clock::now() - t0;
    return {(ProcessCpuUs() - p0) / 1e3 / seconds.count(), (ServerCpuUs(serverPid) - s0) / 1e3 / seconds.count()};
}

template <typename T, typename F>
Stats Of(const std::vector<T>& passes, F value)
{
    std::vector<double> v;
    for (const T& p : passes)
        v.push_back(value(p));
    return Summarise(v);
}

void Row(const char* name, const Stats& s, const char* unit)
{
    std::printf("| %-34s | %10.2f %-5s | %10.2f .. %-10.2f |\n", name, s.median, unit, s.low, s.high);
}

}  // namespace

void RunDisplayBench(qint64 xServerPid)
{
    // The stream over the drawing area as this screen gives it.
    ProgramTarget ours;
    const QSize area = ours.form().Image1->DeviceSize();
    const std::vector<TPoint> stream = DragStream(area.width(), area.height());
    ours.SetStream(stream);

    FigureState fig;
    SetupModel(fig, area.width(), area.height());
    fig.phi_rad = TiltToRad(kTilt);
    fig.n1 = 1.0;
    fig.n2 = 1.5;
    std::vector<Figure> figures;
    for (int i = 0; i <= kBurstEvents; ++i) {
        ComputeFigure(fig, stream[std::size_t(i)]);
        figures.push_back(Remember(fig));
    }
    const auto spans = ChangedSpans(fig, figures, kBurstEvents);
    std::vector<std::pair<QString, QString>> texts;
    for (const Figure& f : figures)
        texts.emplace_back(QString::fromStdString(FormatGeneral(f.eps_ein_deg)),
                           QString::fromStdString(FormatGeneral(f.eps_aus_deg)));
    FloorTarget floor(ours.form(), spans, texts);

    // Warmed up once each, then the passes in turn, so that both see the
    // machine alike.
    std::vector<Burst> oursBurst, floorBurst;
    std::vector<Drag> oursDrag, floorDrag;
    std::vector<double> burstRatio, dragRatio;
    for (DragTarget* t : {static_cast<DragTarget*>(&ours), static_cast<DragTarget*>(&floor)}) {
        Bring(*t);
        BackToBack(*t);
    }
    for (int r = 0; r < kRounds; ++r) {
        Bring(ours);
        oursBurst.push_back(BackToBack(ours));
        Bring(floor);
        floorBurst.push_back(BackToBack(floor));
        burstRatio.push_back(oursBurst.back().cpuUs / floorBurst.back().cpuUs);
    }
    for (int r = 0; r < kRounds / 2 + 1; ++r) {
        Bring(ours);
        oursDrag.push_back(AtThousandHertz(ours, xServerPid));
        Bring(floor);
        floorDrag.push_back(AtThousandHertz(floor, xServerPid));
        dragRatio.push_back((oursDrag.back().processMsPerS + oursDrag.back().serverMsPerS) /
                            (floorDrag.back().processMsPerS + floorDrag.back().serverMsPerS));
    }
    // Heap allocations of a steady drag: a whole back-to-back pass, event
    // loop, repaints and flushes included. Making and delivering a mouse
    // event allocates in Qt itself (its event point), so the floor's count,
    // whose events are made and delivered alike, says what is Qt's.
    auto countPass = [&](DragTarget& shown) {
        Bring(shown);
        BackToBack(shown);
        CountAllocations(true);
        BackToBack(shown);
        const long n = Allocations();
        CountAllocations(false);
        return double(n) / (kBurstEvents + 1);
    };
    const double allocations = countPass(ours), floorAllocations = countPass(floor);

    std::printf("\nDrag on the X server: Xvfb 1920 x 1080 with openbox, Qt's xcb platform, the window maximised,\n"
                "drawing area %d x %d, tilt %d; %d events back to back per pass, 1000 Hz drags of %d ms;\n"
                "program and floor measured pass by pass in turn (%d rounds)\n\n",
                area.width(), area.height(), kTilt, kBurstEvents, kDragMs, kRounds);
    std::printf("| %-34s | %16s | %24s |\n", "what", "median", "spread (min .. max)");
    std::printf("|------------------------------------|------------------|--------------------------|\n");
    Row("event, main-thread CPU", Of(oursBurst, [](const Burst& b) { return b.cpuUs; }), "us");
    Row("event, wall clock", Of(oursBurst, [](const Burst& b) { return b.wallUs; }), "us");
    Row("event floor, main-thread CPU", Of(floorBurst, [](const Burst& b) { return b.cpuUs; }), "us");
    Row("event floor, wall clock", Of(floorBurst, [](const Burst& b) { return b.wallUs; }), "us");
    Row("1000 Hz drag, program CPU", Of(oursDrag, [](const Drag& d) { return d.processMsPerS; }), "ms/s");
    Row("  X server CPU", Of(oursDrag, [](const Drag& d) { return d.serverMsPerS; }), "ms/s");
    Row("1000 Hz floor, process CPU", Of(floorDrag, [](const Drag& d) { return d.processMsPerS; }), "ms/s");
    Row("  X server CPU", Of(floorDrag, [](const Drag& d) { return d.serverMsPerS; }), "ms/s");
    if (allocations >= 0) {
        std::printf("| %-34s | %16.3f | %24s |\n", "allocations per steady drag event", allocations, "");
        std::printf("| %-34s | %16.3f | %24s |\n", "  the floor's", floorAllocations, "");
    }
    const Stats burst = Summarise(burstRatio), drag = Summarise(dragRatio);
    std::printf("\nevent / event floor (main-thread CPU) = %.2f (%.2f .. %.2f), "
                "1000 Hz drag / floor (process and server CPU) = %.2f (%.2f .. %.2f)\n",
                burst.median, burst.low, burst.high, drag.median, drag.low, drag.high);
}
