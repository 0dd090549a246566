// SPDX-License-Identifier: GPL-3.0-or-later
// The controls' design, once: each control's name, the name of its parent,
// its place and size in design pixels (192 dpi) within the parent, and its
// caption. The window is built from it; the end-to-end tests and the
// headless demonstration take the controls' places from it too, so moving
// a control is one line here. Plain C++, no Qt.
//
// One row a line, `{"name", "parent", left, top, width, height, u"caption"},`,
// and one size a line, `inline constexpr TYPE kName = VALUE;`:
// tests/e2e/control_design.py and scripts/demo-headless.sh read them as
// text. "Panel2" is the control panel right of the drawing area; the
// hidden read-out labels belong to the window ("TFormBrechung") and have a
// place but no size.
#pragma once

// Every size of the window is given in pixels at this density.
inline constexpr double kDesignDpi = 192.0;

// The window's bands at the design density: the heading across the top,
// the control panel on the right, the status bar across the bottom; the
// drawing area takes the rest. The panel's height holds its last control
// and the margin its first one keeps from the top edge (checked below).
inline constexpr int kHeadingHeight = 100;
inline constexpr int kPanelWidth = 600;
inline constexpr int kPanelHeight = 992;
inline constexpr int kStatusHeight = 37;

struct ControlDesign {
    const char* name;
    const char* parent;
    int left, top, width, height;
    // UTF-16, as Qt keeps its strings (and so no English spelling check
    // takes the German words for misspelt English ones).
    const char16_t* caption;
};

inline constexpr ControlDesign kControlDesign[] = {
    {"btn_ende", "Panel2", 32, 12, 545, 87, u"Programm beenden"},
    {"GroupBox2", "Panel2", 32, 122, 549, 265, u"Brechzahlen"},
    {"lab_nEingabe", "GroupBox2", 21, 47, 474, 32, u"n zwischen 1 und 2,4:  Mit Enter abschließen"},
    {"Label5", "GroupBox2", 72, 83, 121, 54, u"n 1"},
    {"ed_n_oben", "GroupBox2", 180, 80, 294, 65, u"1,0"},
    {"Lab_n_unten", "GroupBox2", 72, 174, 44, 45, u"n 2"},
    {"ed_n_unten", "GroupBox2", 180, 166, 294, 65, u"1,5"},
    {"GroupBox3", "Panel2", 40, 425, 529, 260, u"Einfallswinkel"},
    {"Label13", "GroupBox3", 166, 45, 322, 32, u"Eingabe mit Enter abschließen"},
    {"lab_eps", "GroupBox3", 48, 58, 70, 112, u"ε"},
    {"lab_istgleich", "GroupBox3", 110, 58, 58, 74, u"="},
    {"ed_epsilon", "GroupBox3", 166, 76, 290, 61, u""},
    {"Label7", "GroupBox3", 470, 66, 58, 74, u"°"},
    {"lab_epsstrich", "GroupBox3", 48, 135, 56, 98, u"ε"},
    {"lab_strichistgleich", "GroupBox3", 84, 134, 88, 71, u"' ="},
    {"ed_epsilon_", "GroupBox3", 168, 146, 290, 53, u""},
    {"Label15", "GroupBox3", 473, 135, 58, 74, u"°"},
    {"Label12", "GroupBox3", 166, 197, 133, 32, u"Nur Anzeige"},
    {"Label16", "Panel2", 48, 724, 485, 32, u"Regler für Neigung der brechenden Fläche"},
    {"ScrollBar1", "Panel2", 48, 768, 513, 41, u""},
    {"Lab_winkel_SB", "Panel2", 48, 821, 152, 32, u"Lab_winkel_SB"},
    {"btn_loeschen", "Panel2", 48, 891, 513, 89, u"Lichtstrahl löschen"},
    {"GroupBox1", "Panel2", 1360, 500, 370, 210, u"GroupBox1"},
    {"Label1", "TFormBrechung", 48, 168, 0, 0, u"nutz-Bildschirmbreite"},
    {"Lab_bsBreite", "TFormBrechung", 304, 168, 0, 0, u"Lab_bsBreite"},
    {"Label2", "TFormBrechung", 470, 168, 0, 0, u"nutz-Bildschirmhöhe"},
    {"Lab_bsHoehe", "TFormBrechung", 731, 168, 0, 0, u"Lab_bsHoehe"},
    {"Label3", "TFormBrechung", 149, 200, 0, 0, u"Form-Breite"},
    {"Lab_frmBreite", "TFormBrechung", 304, 198, 0, 0, u"Lab_frmBreite"},
    {"Label4", "TFormBrechung", 566, 200, 0, 0, u"Form-Höhe"},
    {"Lab_frmHoehe", "TFormBrechung", 731, 203, 0, 0, u"Lab_frmHoehe"},
    {"Label10", "TFormBrechung", 101, 237, 0, 0, u"ZFlaechenbreite:"},
    {"lab_ZFbreite", "TFormBrechung", 304, 237, 0, 0, u"lab_ZFbreite"},
    {"Label11", "TFormBrechung", 510, 237, 0, 0, u"ZFlaechenhoehe:"},
    {"lab_ZFhoehe", "TFormBrechung", 731, 237, 0, 0, u"lab_ZFhoehe"},
    {"Label14", "TFormBrechung", 32, 316, 0, 0, u"DPI Monitor = "},
    {"lab_dpi", "TFormBrechung", 200, 316, 0, 0, u"lab_dpi"},
    {"Label6", "TFormBrechung", 60, 281, 0, 0, u"XMax ="},
    {"Lab_Xmax", "TFormBrechung", 154, 281, 0, 0, u"Lab_Xmax"},
    {"Label8", "TFormBrechung", 401, 281, 0, 0, u"Phi"},
    {"lab_Phi", "TFormBrechung", 462, 281, 0, 0, u"lab_Phi"},
    {"Label9", "TFormBrechung", 365, 316, 0, 0, u"Phi_alt"},
    {"lab_Phi_alt", "TFormBrechung", 462, 316, 0, 0, u"lab_Phi_alt"},
    {"lab_phirad", "TFormBrechung", 728, 288, 0, 0, u"lab_phirad"},
};

constexpr bool SameName(const char* a, const char* b)
{
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

// The row of the control `name`; a name not in the table is a programming
// error, caught at compile time where the call is constant.
constexpr const ControlDesign& DesignOf(const char* name)
{
    for (const ControlDesign& d : kControlDesign)
        if (SameName(d.name, name))
            return d;
    throw "no such control in the design";
}

// The centre of the control `name` in design pixels from the top-left
// corner of the panel: its place and its parents' places added up.
struct DesignPoint {
    int x, y;
};
constexpr DesignPoint PanelCentreOf(const char* name)
{
    const ControlDesign& d = DesignOf(name);
    DesignPoint p{d.left + d.width / 2, d.top + d.height / 2};
    for (const char* parent = d.parent; !SameName(parent, "Panel2");) {
        const ControlDesign& up = DesignOf(parent);
        p.x += up.left;
        p.y += up.top;
        parent = up.parent;
    }
    return p;
}

static_assert(kPanelHeight == DesignOf("btn_loeschen").top + DesignOf("btn_loeschen").height + DesignOf("btn_ende").top,
              "the panel holds its last control and the margin above its first");
