// SPDX-License-Identifier: GPL-3.0-or-later
#include "layout_density.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

int ScaledAt(double dpi, int designPixels) { return qRound(designPixels * dpi / kDesignDpi); }

QSize SmallestWindowAt(double dpi)
{
    const auto at = [dpi](int design) { return ScaledAt(dpi, design); };
    // Each band is rounded on its own, as the window lays them out.
    return {at(kPanelWidth) + at(kSmallestAreaWidth), at(kHeadingHeight) + at(kPanelHeight) + at(kStatusHeight)};
}

double LayoutDensity(double screenDpi, QSize workArea, QSize frame)
{
    const QSize room = workArea - frame;
    const auto fits = [room](double dpi) {
        const QSize smallest = SmallestWindowAt(dpi);
        return smallest.width() <= room.width() && smallest.height() <= room.height();
    };
    if (screenDpi <= kLeastDpi || fits(screenDpi))
        return screenDpi;
    // From a dot per inch above where the design's proportions would just
    // fit (each band is rounded on its own, which can gain a pixel or two),
    // down to the first density that fits.
    const QSize design = SmallestWindowAt(kDesignDpi);
    const double scale = std::min(double(room.width()) / design.width(), double(room.height()) / design.height());
    double dpi = std::min(screenDpi, std::floor(4 * kDesignDpi * scale) / 4 + 1);
    while (dpi > kLeastDpi && !fits(dpi))
        dpi -= 0.25;
    return std::max(dpi, kLeastDpi);
}
