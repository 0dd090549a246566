// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the benchmarks share: a reproducible stream of pointer positions,
// the figures computed for it, the strokes of one drag event, the pixels
// each event changes, and the timing of passes.
#include "application.h"
#include "vector_registers.h"
#include "arcs.h"
#include "canvas.h"
#include "figure.h"
#include "figure_state.h"
#include "frames.h"
#include "refraction.h"
#include "surface.h"

#include <QImage>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

constexpr int kTilt = 20, kEvents = 10000;
using Clock = std::chrono::steady_clock;

struct Figure {
    TPoint ein, aus;
    TArc arc, arcAus;
    double eps_ein_deg = 0, eps_aus_deg = 0;
};

struct Stats {
    double median = 0, low = 0, high = 0;  // per event, microseconds
};

inline Stats Summarise(std::vector<double> perEvent)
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

// A reproducible stream of pointer positions over a width x height area.
inline std::vector<TPoint> DragStream(int width, int height)
{
    std::mt19937 random(20261215);
    std::uniform_int_distribution<int> x(0, width - 1), y(0, height - 1);
    std::vector<TPoint> points(kEvents);
    for (TPoint& p : points)
        p = TPoint{x(random), y(random)};
    return points;
}

inline void SetupModel(FigureState& fig, int width, int height)
{
    fig = FigureState{};
    DeriveExtents(fig, width, height);
    fig.phi_rad = TiltToRad(kTilt);
    fig.n1 = 1.0;
    fig.n2 = 1.5;
}

inline void ComputeFigure(FigureState& fig, const TPoint& p)
{
    fig.ein_B = p;
    BerechneStrahlAusPixel(fig);
    Berechne_Winkel(fig);
}

inline Figure Remember(const FigureState& fig)
{
    return Figure{fig.ein_B, fig.aus_B, fig.Bogen, fig.Bogen_aus, fig.eps_ein_deg, fig.eps_aus_deg};
}

// A record to stroke a stream of figures with: the figure's point of
// incidence, and `drawn` as the figure on the canvas (none if null).
inline FigureState StrokeRecord(const FigureState& fig, const Figure* drawn)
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
inline std::vector<std::vector<Span>> ChangedSpans(const FigureState& fig, const std::vector<Figure>& figures,
                                                   int events)
{
    const int width = fig.maxXB, height = fig.maxYB;
    Canvas c(width, height);
    SetzeInvertierStift(c);
    FigureState strokes = StrokeRecord(fig, nullptr);  // nothing old on a blank picture: only draws
    StrokeEvent(strokes, c, figures[0]);
    std::vector<std::vector<Span>> spans;
    for (int i = 1; i <= events; ++i) {
        const QImage before = c.image().copy();
        StrokeEvent(strokes, c, figures[i]);
        std::vector<Span> changed;
        for (int y = 0; y < height; ++y) {
            const uchar* a = before.constScanLine(y);
            const uchar* b = c.image().constScanLine(y);
            for (int x = 0; x < width;) {
                if (a[x] == b[x]) {
                    ++x;
                    continue;
                }
                const int from = x;
                while (x < width && a[x] != b[x])
                    ++x;
                changed.push_back({y, from, x - 1});
            }
        }
        spans.push_back(std::move(changed));
    }
    return spans;
}

// CPU time of the calling thread, and of the whole process (all threads).
inline double ThreadCpuUs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

inline double ProcessCpuUs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e6 + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}
