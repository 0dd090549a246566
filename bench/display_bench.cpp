// SPDX-License-Identifier: GPL-3.0-or-later
#include "display_bench.h"

#include "allocation_count.h"
#include "drag_targets.h"
#include "image_area.h"
#include "servers.h"
#include "x_session.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QWindow>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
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
    WaitFor([&] {
        QCoreApplication::processEvents();
        return ours.Ready();
    });
    ours.Tilt();
    const QSize area = ours.form().Image1->DeviceSize();
    const DragScene scene = MakeDragScene(area, kBurstEvents);
    ours.SetStream(scene.stream);
    FloorTarget floor(ours.form(), scene);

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
