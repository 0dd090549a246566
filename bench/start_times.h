// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "servers.h"

#include <QString>

#include <utility>
#include <vector>

// Where one start's milliseconds went, from starting the program to its
// first painted figure.
struct StartTime {
    double libraries = 0;   // to main(): loading and linking the libraries
    double platform = 0;    // the application and its window-system connection
    double window = 0;      // building the window, its style and fonts
    double maximise = 0;    // to the window mapped at the size it is given
    double firstPaint = 0;  // to the first figure painted and sent out
    double peakMemoryMb = 0;  // resident, at the first paint
    long idleWakeups = -1;    // in an idle time after it, where measured
    double total() const { return libraries + platform + window + maximise + firstPaint; }
};

// One StartTime per start of `probe`, all on servers started for this
// call; empty when the servers cannot be started.
std::vector<StartTime> StartTimes(const QString& probe, StartDesktop desktop, int starts);

// `probe` and `other` started in turn on the same servers, `rounds` times;
// the last round also counts their wake-ups over `idleMs` of idling.
std::vector<std::pair<StartTime, StartTime>> StartTimesInTurn(const QString& probe, const QString& other,
                                                              StartDesktop desktop, int rounds, int idleMs);
