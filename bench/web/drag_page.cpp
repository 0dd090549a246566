// SPDX-License-Identifier: GPL-3.0-or-later
// The drag benchmark in the browser's page: the program's window and the
// floor's (bench/drag_targets.h), one pointer move after another, passes of
// each in turn. In the page Qt paints and puts the picture on its canvas
// only at the browser's animation frames, so every event is its own task of
// the browser's event loop (a message to itself, which no timer clamps):
// the browser gets its turn between two events, as the X server's event
// loop does on the desktop. Each pass is reported on the console as
//   lb-drag <program|floor> <round> <wall clock per event in us>
// (round -1 is the warm-up), then "lb-drag area <w> <h>" and "lb-drag done".
#include "application.h"
#include "drag_targets.h"
#include "image_area.h"

#include <QCoreApplication>
#include <QWindow>

#include <emscripten.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

constexpr int kBurstEvents = 1000;  // events of a pass, as on the X server
constexpr int kRounds = 11;         // passes of each, in turn
constexpr int kSettleTurns = 3;     // turns given to a window brought up

EM_JS(void, ScheduleTurn, (), {
    if (!Module.lbTurns) {
        Module.lbTurns = new MessageChannel();
        Module.lbTurns.port1.onmessage = function() { _lb_drag_turn(); };
    }
    Module.lbTurns.port2.postMessage(0);
});

class PageDrag {
public:
    // One turn of the browser's event loop: the next step.
    void Turn()
    {
        if (Step())
            ScheduleTurn();
    }

private:
    struct Pass {
        DragTarget* target;
        const char* name;
        int round;
    };

    // False once everything is reported.
    bool Step()
    {
        if (!m_floor)
            return Prepare();
        if (m_pass >= m_passes.size()) {
            std::printf("lb-drag done\n");
            std::fflush(stdout);
            return false;
        }
        const Pass& pass = m_passes[m_pass];
        if (m_event < 0) {
            // Brought up on top, then a few turns until it is shown.
            if (m_event == -kSettleTurns - 1) {
                pass.target->window().raise();
                pass.target->window().activateWindow();
            }
            if (m_event < -1 || pass.target->window().windowHandle()->isExposed())
                ++m_event;
            if (m_event == 0)
                m_start = std::chrono::steady_clock::now();
        } else if (m_event < kBurstEvents) {
            pass.target->Event(std::size_t(m_event++));
        } else {
            pass.target->Release();
            QCoreApplication::processEvents();
            const std::chrono::duration<double, std::micro> wall = std::chrono::steady_clock::now() - m_start;
            std::printf("lb-drag %s %d %.3f\n", pass.name, pass.round, wall.count() / kBurstEvents);
            std::fflush(stdout);
            ++m_pass;
            m_event = -kSettleTurns - 1;
            return true;
        }
        QCoreApplication::processEvents();
        return true;
    }

    // The program's window shown, then the stream and the floor beside it.
    bool Prepare()
    {
        QCoreApplication::processEvents();
        if (!m_ours.Ready())
            return true;
        m_ours.Tilt();
        const QSize area = m_ours.form().Image1->DeviceSize();
        m_scene = MakeDragScene(area, kBurstEvents);
        m_ours.SetStream(m_scene.stream);
        m_floor = std::make_unique<FloorTarget>(m_ours.form(), m_scene);
        std::printf("lb-drag area %d %d\n", area.width(), area.height());
        m_passes = {{&m_ours, "program", -1}, {m_floor.get(), "floor", -1}};
        for (int r = 0; r < kRounds; ++r) {
            m_passes.push_back({&m_ours, "program", r});
            m_passes.push_back({m_floor.get(), "floor", r});
        }
        return true;
    }

    ProgramTarget m_ours;
    DragScene m_scene;
    std::unique_ptr<FloorTarget> m_floor;
    std::vector<Pass> m_passes;
    std::size_t m_pass = 0;
    int m_event = -kSettleTurns - 1;
    std::chrono::steady_clock::time_point m_start;
};

PageDrag* g_bench = nullptr;

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void lb_drag_turn() { g_bench->Turn(); }

int main(int argc, char** argv)
{
    // Kept for the page's life: exec() hands the loop to the browser.
    static const std::unique_ptr<Application> app = StartApplication(argc, argv);
    app->ApplyVisualStyle();
    g_bench = new PageDrag;
    ScheduleTurn();
    return app->exec();
}
