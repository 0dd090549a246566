// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <vector>

// Where the program is started: Xvfb with openbox, Xvfb alone, or weston's
// desktop shell (nested in Xvfb) with the program on Wayland.
enum class StartDesktop { Openbox, NoWindowManager, Weston };

// Milliseconds from starting `probe` to its report of the first painted
// figure, once per start, all on servers started for this call; empty when
// the servers cannot be started.
std::vector<double> StartTimes(const QString& probe, StartDesktop desktop, int starts);
