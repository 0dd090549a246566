// SPDX-License-Identifier: GPL-3.0-or-later
// The lines a start probe writes for the start benchmark (start_times.cpp
// reads them): "mark <step> <steady clock in ns>" at each step, and
// "first-paint" once the first paint has reached the window system.
#pragma once

#include <QTimer>

#include <chrono>
#include <cstdio>

inline void Mark(const char* step)
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::printf("mark %s %lld\n", step, static_cast<long long>(std::chrono::nanoseconds(now).count()));
    std::fflush(stdout);
}

// Called from the paint: written once that paint has been flushed.
inline void MarkFirstPaintDone()
{
    QTimer::singleShot(0, [] {
        std::puts("first-paint");
        std::fflush(stdout);
    });
}
