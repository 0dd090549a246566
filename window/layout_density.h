// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "control_design.h"

#include <QSize>

// The drawing area is never narrower than the panel.
constexpr int kSmallestAreaWidth = kPanelWidth;

// Below this the captions could no longer be read; a work area too small
// even for it gets a window larger than itself.
constexpr double kLeastDpi = 48.0;

// Design pixels at a density, rounded to whole pixels.
int ScaledAt(double dpi, int designPixels);

// The smallest window at a density: the whole panel, the heading and the
// status bar, and a drawing area as wide as the panel.
QSize SmallestWindowAt(double dpi);

// The density the window is laid out at: the screen's own where the
// smallest window and its frame fit the work area, else the largest one,
// in steps of a quarter dot per inch, at which they do.
double LayoutDensity(double screenDpi, QSize workArea, QSize frame);
