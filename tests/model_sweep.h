// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A large fixed set of figures, each reduced to one line of exact results:
// the angles' bits, the outgoing end and the markers' ends in pixels, and
// the texts the fields show. gen_model_sweep writes the lines on x86 with
// the hardware's extended type (model_sweep.txt); test_model_sweep computes
// them again wherever it runs and wants every line the same, to the bit.
//
// The cases: presses on a grid over the drawing area and on the pixels
// around the point of incidence (angles near 0 and near 90 degrees), at
// several tilts, index pairs and two sizes of the area, one even and one
// odd; then typed angles, the texts read as the field reads them.

#include "arcs.h"
#include "errors.h"
#include "figure_state.h"
#include "frames.h"
#include "number_text.h"
#include "refraction.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace model_sweep {

struct Case {
    int width, height, tilt;
    double n1, n2;
    // A press at (x, y), or, where text is set, that angle typed.
    int x = 0, y = 0;
    const char* text = nullptr;
};

inline std::vector<Case> Cases()
{
    const int sizes[][2] = {{1360, 906}, {1001, 667}};
    const int tilts[] = {0, 1, 17, 45, 90, 123, 180, 269, 315, 359};
    const double indices[][2] = {{1.0, 1.5}, {1.5, 1.0}, {1.33, 2.4}, {2.4, 1.2}};
    const char* angles[] = {"0",  "0,000001", "1E-12", "0,5", "1",  "19,47", "30", "41,8103148957786",
                            "45", "48,75",    "60",    "72",  "89", "89,999999", "90", "2,4E1"};
    std::vector<Case> cases;
    for (const auto& size : sizes)
        for (int tilt : tilts)
            for (const auto& n : indices) {
                const Case figure{size[0], size[1], tilt, n[0], n[1]};
                const int x0 = size[0] / 2, y0 = size[1] / 2;
                for (int i = 0; i < 7; ++i)
                    for (int j = 0; j < 7; ++j) {
                        Case c = figure;
                        c.x = i * (size[0] - 1) / 6;
                        c.y = j * (size[1] - 1) / 6;
                        cases.push_back(c);
                    }
                for (int dx = -3; dx <= 3; ++dx)
                    for (int dy = -3; dy <= 3; ++dy) {
                        Case c = figure;
                        c.x = x0 + dx;
                        c.y = y0 + dy;
                        cases.push_back(c);
                    }
                // Far from the point of incidence on a line through it: the
                // ray runs 1 or 2 pixels off an axis.
                for (int d : {1, 2}) {
                    for (int k : {1, -1}) {
                        Case c = figure;
                        c.x = x0 + k * d;
                        c.y = k > 0 ? 0 : size[1] - 1;
                        cases.push_back(c);
                        c.x = k > 0 ? 0 : size[0] - 1;
                        c.y = y0 + k * d;
                        cases.push_back(c);
                    }
                }
                if (tilt % 45 == 0 || tilt == 17)
                    for (const char* text : angles) {
                        Case c = figure;
                        c.text = text;
                        cases.push_back(c);
                    }
            }
    return cases;
}

inline std::string Describe(const Case& c)
{
    char line[160];
    if (c.text)
        std::snprintf(line, sizeof line, "%dx%d tilt %d n1 %.17g n2 %.17g typed %s", c.width, c.height, c.tilt, c.n1,
                      c.n2, c.text);
    else
        std::snprintf(line, sizeof line, "%dx%d tilt %d n1 %.17g n2 %.17g press %d,%d", c.width, c.height, c.tilt,
                      c.n1, c.n2, c.x, c.y);
    return line;
}

// Not-a-number as such: its sign and payload are not part of the result.
inline std::string Bits(double v)
{
    if (v != v)
        return "nan";
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    char text[20];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(b));
    return text;
}

inline std::string Pixel(const TPoint& p) { return std::to_string(p.X) + "," + std::to_string(p.Y); }

// The figure as the window computes it for a press or a typed angle.
inline void Compute(FigureState& fig, const Case& c)
{
    fig = FigureState{};
    DeriveExtents(fig, c.width, c.height);
    fig.phi_rad = TiltToRad(c.tilt);
    fig.n1 = c.n1;
    fig.n2 = c.n2;
    if (c.text) {
        fig.eps_ein_deg = static_cast<double>(ParseDecimal(c.text));
        fig.eps_ein_rad = static_cast<double>(PI_EXT * fig.eps_ein_deg / 180);
        BerechneStrahlAusWinkel(fig, fig.eps_ein_rad);
    } else {
        fig.ein_B = TPoint{c.x, c.y};
        BerechneStrahlAusPixel(fig);
    }
    Berechne_Winkel(fig);
}

// The line of results for one case: the angles in and out (radians, and
// degrees out) as bits, total reflection, the ray's two ends and the
// markers' ends in pixels, the angles as the fields show them.
inline std::string Line(const Case& c)
{
    FigureState fig;
    try {
        Compute(fig, c);
    } catch (const RangeError&) {
        return "range error";
    }
    return Bits(fig.eps_ein_rad) + " " + Bits(fig.eps_aus_rad) + " " + Bits(fig.eps_aus_deg) + " " +
           (TotallyReflected(fig) ? "T " : "R ") + Pixel(fig.ein_B) + " " + Pixel(fig.aus_B) + " " +
           Pixel(fig.Bogen.start) + " " + Pixel(fig.Bogen.end) + " " + Pixel(fig.Bogen_aus.start) + " " +
           Pixel(fig.Bogen_aus.end) + " " + FormatGeneral(fig.eps_ein_deg) + " " + FormatGeneral(fig.eps_aus_deg);
}

}  // namespace model_sweep
