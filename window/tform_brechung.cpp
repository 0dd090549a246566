// SPDX-License-Identifier: GPL-3.0-or-later
// The window: its controls built and laid out. Which input calls which
// handler is in handler_binding.cpp, what the handlers do to the figure in
// figure_handlers.cpp, how the window fits the screen in screen_fit.cpp.
#include "tform_brechung.h"

#include "accessible_tree.h"
#include "announcer.h"
#include "application.h"
#include "control_design.h"
#include "image_area.h"
#include "layout_density.h"
#include "platform.h"
#include "program_end.h"
#include "tedit.h"
#include "tscrollbar.h"
#include "window_bounds.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QToolTip>
#include <QWindow>

#include <algorithm>

namespace {

enum FontStyle { Plain = 0, Bold = 1, Italic = 2 };

// Segoe UI, the design's font, where it is installed; otherwise Open Sans,
// by the same designer and with nearly its metrics, so the captions fit the
// sizes they were laid out for; DejaVu Sans where neither is. A family
// that is not installed is not named: Qt would look for substitutes for it
// with every font the window builds.
QStringList CaptionFamilies()
{
    static const QStringList families = [] {
        QStringList list{QStringLiteral("Open Sans"), QStringLiteral("DejaVu Sans")};
        if (QFontDatabase::families().contains(QStringLiteral("Segoe UI"), Qt::CaseInsensitive))
            list.prepend(QStringLiteral("Segoe UI"));
        return list;
    }();
    return families;
}

}  // namespace

int TFormBrechung::Scaled(int designPixels) const { return ScaledAt(m_dpi, designPixels); }

QFont TFormBrechung::UiFont(int designHeight, int style) const
{
    QFont f;
    f.setFamilies(CaptionFamilies());
    f.setPixelSize(Scaled(designHeight));
    f.setHintingPreference(CaptionHinting());
    // The bold and italic fonts show only the window's own captions, whose
    // letters are all in each of the families: one face each spares Qt a
    // list of stand-ins from fontconfig per style at start. The plain ones
    // also show what a user types or pastes, and messages quoting it, so
    // they keep Qt's stand-ins for letters their face lacks.
    if (style != Plain)
        f.setStyleStrategy(QFont::NoFontMerging);
    f.setBold(style & Bold);
    f.setItalic(style & Italic);
    return f;
}

TFormBrechung::TFormBrechung(QWidget* parent) : QWidget(parent)
{
    InstallAccessibleTree(this);
    m_announcer = new Announcer(this);
    setObjectName(QStringLiteral("FormBrechung"));
    setAttribute(Qt::WA_StyledBackground);
    if (const QScreen* s = QGuiApplication::primaryScreen())
        m_dpi = LayoutDensity(s->logicalDotsPerInch(), s->availableGeometry().size(), QSize(0, 0));

    setWindowTitle(QStringLiteral("Programm zur Lichtbrechung"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(pal);

    // Before the first control: one that measures its text at once (a
    // field, the status bar) would otherwise load the platform's default
    // font for nothing.
    UseWindowFont();
    BuildFrame();
    BuildPanel();
    BuildHiddenLabels();
    ApplyDensity();
    SetTabOrder();
    resize(Scaled(1959), Scaled(1329));
    FormCreate();
    BindHandlers();
}

void TFormBrechung::BuildFrame()
{
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_design.push_back({Panel1, {}, DesignedControl::Band, 32});
    Lab_Ueberschrift = new QLabel(QStringLiteral("Lichtbrechung an ebener Fläche"), Panel1);
    Lab_Ueberschrift->setObjectName(QStringLiteral("Lab_Ueberschrift"));
    Lab_Ueberschrift->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_design.push_back({Lab_Ueberschrift, {}, DesignedControl::Band, 53, Bold});

    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);

    Image1 = new ImageArea(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAccessibleName(QStringLiteral("Zeichenfläche"));
}

// What a newcomer needs to know about each control, shown on hover and read
// out by a screen reader as the control's description.
void TFormBrechung::DescribeControls()
{
    const std::pair<QWidget*, QString> descriptions[] = {
        {Image1, QStringLiteral("Klicken oder mit gedrückter Maustaste ziehen: Das Licht kommt von der Stelle, "
                                "an der Sie drücken, und trifft die Grenzfläche in der Mitte.")},
        {ed_n_oben, QStringLiteral("Brechzahl des oberen Stoffs, zwischen 1 und 2,4. Eingabe mit Enter abschließen; "
                                   "sie gilt ab dem nächsten Klick oder Einfallswinkel.")},
        {ed_n_unten, QStringLiteral("Brechzahl des unteren Stoffs, zwischen 1 und 2,4. Eingabe mit Enter abschließen; "
                                    "sie gilt ab dem nächsten Klick oder Einfallswinkel.")},
        {ed_epsilon, QStringLiteral("Einfallswinkel in Grad, zwischen 0 und 90. Eingabe mit Enter abschließen; "
                                    "das Licht kommt dann von links oben.")},
        {ed_epsilon_, QStringLiteral("Brechungs- oder Reflexionswinkel in Grad. Nur Anzeige: Das Programm berechnet ihn.")},
        {ScrollBar1, QStringLiteral("Neigung der brechenden Fläche, 0° bis 90°. Pfeiltasten: 1° weiter, Bild auf und ab: 10°, "
                                    "Pos1 und Ende: 0° und 90°.")},
        {btn_loeschen, QStringLiteral("Löscht den Lichtstrahl; Grenzfläche und Lot bleiben.")},
        {btn_ende, QStringLiteral("Beendet das Programm.")},
    };
    // As rich text a tip wraps its lines instead of running across the screen.
    for (const auto& [control, description] : descriptions) {
        control->setToolTip(QStringLiteral("<p>%1</p>").arg(description.toHtmlEscaped()));
        control->setAccessibleDescription(description);
    }
}

void TFormBrechung::BuildPanel()
{
    // A design font: its height in design pixels (0: the inherited font)
    // and its style.
    struct DesignFont {
        int height = 0;
        int style = Plain;
    };
    auto font = [](int height, int style = Plain) { return DesignFont{height, style}; };
    // Name, place and caption come from the design table.
    auto caption = [](const char* name) { return QString::fromUtf16(DesignOf(name).caption); };
    auto place = [this](QWidget* w, const char* name, DesignFont f = {}, bool sizeToText = false) {
        const ControlDesign& d = DesignOf(name);
        Q_ASSERT(w->parentWidget() && w->parentWidget()->objectName() == QLatin1String(d.parent));
        w->setObjectName(QString::fromLatin1(name));
        m_design.push_back({w, QRect(d.left, d.top, d.width, d.height), DesignedControl::Rect, f.height, f.style,
                            sizeToText});
    };
    // Labels size themselves to their text unless they have a fixed size.
    enum Sizing { AutoSize, FixedSize };
    auto label = [&](QWidget* parent, const char* name, DesignFont f, Sizing sizing = AutoSize) {
        auto* lab = new QLabel(caption(name), parent);
        place(lab, name, f, sizing == AutoSize);
        return lab;
    };
    auto edit = [&](QWidget* parent, const char* name) {
        // Its font before its text: a field lays its text out at once.
        auto* e = new TEdit(QString(), parent);
        e->setFont(UiFont(32));
        e->setText(caption(name));
        place(e, name, font(32));
        // The fields paint every pixel of their rectangle; nothing behind
        // them needs repainting when a drag rewrites the angles.
        e->setAttribute(Qt::WA_OpaquePaintEvent);
        // The text may use the pixel of margin on either side that QLineEdit
        // keeps inside its border: 15 digits then fit at every density. Set
        // here rather than as a style-sheet padding, which would make Qt
        // take the field for see-through again.
        e->setTextMargins(-1, 0, -1, 0);
        return e;
    };

    btn_ende = new QPushButton(caption("btn_ende"), Panel2);
    place(btn_ende, "btn_ende", font(32));

    GroupBox2 = new QGroupBox(caption("GroupBox2"), Panel2);
    place(GroupBox2, "GroupBox2", font(24, Bold));
    lab_nEingabe = label(GroupBox2, "lab_nEingabe", font(24));
    Label5 = label(GroupBox2, "Label5", font(32), FixedSize);
    ed_n_oben = edit(GroupBox2, "ed_n_oben");
    Lab_n_unten = label(GroupBox2, "Lab_n_unten", font(32));
    ed_n_unten = edit(GroupBox2, "ed_n_unten");

    GroupBox3 = new QGroupBox(caption("GroupBox3"), Panel2);
    place(GroupBox3, "GroupBox3", font(24, Bold));
    Label13 = label(GroupBox3, "Label13", font(24));
    // The Greek letter stands where a symbol font would turn "e" into ε.
    lab_eps = label(GroupBox3, "lab_eps", font(48, Bold | Italic), FixedSize);
    lab_istgleich = label(GroupBox3, "lab_istgleich", font(48, Bold | Italic), FixedSize);
    ed_epsilon = edit(GroupBox3, "ed_epsilon");
    Label7 = label(GroupBox3, "Label7", font(53, Bold | Italic), FixedSize);
    lab_epsstrich = label(GroupBox3, "lab_epsstrich", font(48, Bold | Italic), FixedSize);
    lab_strichistgleich = label(GroupBox3, "lab_strichistgleich", font(48, Bold | Italic), FixedSize);
    ed_epsilon_ = edit(GroupBox3, "ed_epsilon_");
    ed_epsilon_->setReadOnly(true);
    Label15 = label(GroupBox3, "Label15", font(53, Bold | Italic), FixedSize);
    Label12 = label(GroupBox3, "Label12", font(24));

    Label16 = label(Panel2, "Label16", font(24, Bold));
    ScrollBar1 = new TScrollBar(Qt::Horizontal, Panel2);
    place(ScrollBar1, "ScrollBar1");
    ScrollBar1->setFocusPolicy(Qt::StrongFocus);
    Lab_winkel_SB = label(Panel2, "Lab_winkel_SB", font(24));

    btn_loeschen = new QPushButton(caption("btn_loeschen"), Panel2);
    place(btn_loeschen, "btn_loeschen", font(32));

    // What a screen reader announces: the words a sighted user reads beside
    // each control.
    ed_n_oben->setAccessibleName(QStringLiteral("Brechzahl n 1"));
    ed_n_unten->setAccessibleName(QStringLiteral("Brechzahl n 2"));
    ed_epsilon->setAccessibleName(QStringLiteral("Einfallswinkel in Grad"));
    ed_epsilon_->setAccessibleName(QStringLiteral("Brechungswinkel in Grad"));
    ScrollBar1->setAccessibleName(QStringLiteral("Neigung der brechenden Fläche in Grad"));
    btn_ende->setAccessibleName(btn_ende->text());
    btn_loeschen->setAccessibleName(btn_loeschen->text());
    DescribeControls();

    // Input controls lie above the labels that touch them, so a field that
    // changes repaints alone.
    for (QWidget* control : std::initializer_list<QWidget*>{ed_n_oben, ed_n_unten, ed_epsilon, ed_epsilon_})
        control->raise();

    // Right of the panel's width, so never seen; kept for the control set.
    GroupBox1 = new QGroupBox(caption("GroupBox1"), Panel2);
    place(GroupBox1, "GroupBox1", font(24));
}

void TFormBrechung::BuildHiddenLabels()
{
    // Never shown, so never sized to their text: laying out their captions
    // would only delay the first picture.
    auto hidden = [this](const char* name) {
        const ControlDesign& d = DesignOf(name);
        auto* lab = new QLabel(QString::fromUtf16(d.caption), this);
        lab->setObjectName(QString::fromLatin1(name));
        m_design.push_back({lab, QRect(d.left, d.top, 0, 0), DesignedControl::Position});
        lab->setVisible(false);
        return lab;
    };

    Label1 = hidden("Label1");
    Lab_bsBreite = hidden("Lab_bsBreite");
    Label2 = hidden("Label2");
    Lab_bsHoehe = hidden("Lab_bsHoehe");
    Label3 = hidden("Label3");
    Lab_frmBreite = hidden("Lab_frmBreite");
    Label4 = hidden("Label4");
    Lab_frmHoehe = hidden("Lab_frmHoehe");
    Label10 = hidden("Label10");
    lab_ZFbreite = hidden("lab_ZFbreite");
    Label11 = hidden("Label11");
    lab_ZFhoehe = hidden("lab_ZFhoehe");
    Label14 = hidden("Label14");
    lab_dpi = hidden("lab_dpi");
    Label6 = hidden("Label6");
    Lab_Xmax = hidden("Lab_Xmax");
    Label8 = hidden("Label8");
    lab_Phi = hidden("lab_Phi");
    Label9 = hidden("Label9");
    lab_Phi_alt = hidden("lab_Phi_alt");
    lab_phirad = hidden("lab_phirad");
}

void TFormBrechung::SetTabOrder()
{
    QWidget* order[] = {ed_n_oben, ed_n_unten, btn_loeschen, btn_ende, ed_epsilon_, ed_epsilon, ScrollBar1};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    for (QLabel* lab : findChildren<QLabel*>())
        lab->setFocusPolicy(Qt::NoFocus);
    StatusBar1->setFocusPolicy(Qt::NoFocus);
}

// The application's font as well: the style sheet's em lengths then
// measure with the window's font, not with the desktop's, which would be
// loaded for nothing.
void TFormBrechung::UseWindowFont()
{
    QApplication::setFont(UiFont(24));
    setFont(UiFont(24));
}

// Fonts, places and the smallest size of the window at the density it is
// laid out at; the bands follow from the window's size.
void TFormBrechung::ApplyDensity()
{
    UseWindowFont();
    for (QFrame* band : {Panel1, Panel2})
        band->setLineWidth(Scaled(3));
    for (const DesignedControl& c : m_design) {
        // A control without a font of its own (the scroll bar) takes the
        // window's, not one the platform may keep for its kind.
        c.widget->setFont(c.fontHeight > 0 ? UiFont(c.fontHeight, c.fontStyle) : font());
        const QRect r(Scaled(c.rect.left()), Scaled(c.rect.top()), Scaled(c.rect.width()), Scaled(c.rect.height()));
        if (c.placing == DesignedControl::Position)
            c.widget->move(r.topLeft());
        else if (c.placing == DesignedControl::Rect)
            c.widget->setGeometry(r);
        if (c.sizeToText)
            c.widget->adjustSize();
        // Within a group box a label ends at the box's edge (the design's
        // "°" boxes overhang it by a sliver that shows nothing).
        const QWidget* parent = c.widget->parentWidget();
        if (qobject_cast<QLabel*>(c.widget) && qobject_cast<const QGroupBox*>(parent) &&
            c.widget->geometry().right() > parent->width() - 1)
            c.widget->resize(parent->width() - c.widget->x(), c.widget->height());
    }
    QToolTip::setFont(font());
    KeepSmallestSize();
    LayoutBands();
    if (m_startRequested)
        AlignPanelBaselines();
}

void TFormBrechung::LayoutBands()
{
    const int w = width(), h = height();
    const int top = Scaled(kHeadingHeight), bottom = Scaled(kStatusHeight), panel = Scaled(kPanelWidth);
    Panel1->setGeometry(0, 0, w, top);
    Lab_Ueberschrift->setGeometry(0, 0, w, top);
    StatusBar1->setGeometry(0, h - bottom, w, bottom);
    const int middle = std::max(0, h - top - bottom);
    Panel2->setGeometry(w - panel, top, panel, middle);
    Image1->setGeometry(0, top, std::max(0, w - panel), middle);
}

void TFormBrechung::FormCreate()
{
    FigureState& f = fig;
    f.n1 = 1.0;
    f.n2 = 1.5;
    f.inQ1 = f.inQ2 = f.inQ3 = f.inQ4 = false;
    f.nachQ1 = f.nachQ2 = f.nachQ3 = f.nachQ4 = false;
    f.gw_ueberschritten = false;
    f.eps_ein_rad = f.eps_aus_rad = f.sin_eps_ein = f.sin_eps_aus = 0.0;
    f.Licht_sichtbar = false;
    f.winkelfirst = true;

    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    f.Xmax = work.width();
    f.Ymax = work.height();
    Lab_bsBreite->setText(QString::number(f.Xmax));
    Lab_bsHoehe->setText(QString::number(f.Ymax));

    const NormalBounds b = NormalBoundsForWorkArea(f.Xmax, f.Ymax);
    setGeometry(b.left, b.top, b.width, b.height);
    Lab_frmBreite->setText(QString::number(width()));
    Lab_frmHoehe->setText(QString::number(height()));

    ScrollBar1->setRange(0, 90);
    ScrollBar1->setValue(0);
    ScrollBar1->setPageStep(10);
    ScrollBar1->setSingleStep(1);
}

// The symbols beside the angle fields stand where the design put their
// baselines, whatever the fonts' metrics: ε, ε′ and their "=" share a
// baseline (their text at the top of the label, where the design drew
// it), and each "°" sits its designed height above its field's text line.
// The design's offsets were measured with Segoe UI, whose ascent is 2210 of
// 2048 units, and a field text 2 pixels below the field's top edge.
void TFormBrechung::AlignPanelBaselines()
{
    for (QLabel* symbol : {lab_eps, lab_istgleich, lab_epsstrich, lab_strichistgleich, Label7, Label15})
        symbol->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    constexpr double kDesignAscent = 2210.0 / 2048.0;
    const auto placeDegree = [&](QLabel* degree, TEdit* field, int designLabelTop, int designFieldTop) {
        const double designOffset =
            (designFieldTop + 2 + kDesignAscent * 32) - (designLabelTop + kDesignAscent * 53);
        field->ensurePolished();
        degree->ensurePolished();
        const int baseline = field->y() + field->TextBaseline() - qRound(designOffset * m_dpi / kDesignDpi);
        degree->move(degree->x(), baseline - degree->contentsRect().top() - degree->fontMetrics().ascent());
    };
    placeDegree(Label7, ed_epsilon, 66, 76);
    placeDegree(Label15, ed_epsilon_, 135, 146);
}

void TFormBrechung::FollowDrawingArea()
{
    LayoutBands();
    // A window narrower than the panel or flatter than the bands has no
    // drawing area; the figure waits for one.
    const QSize area = Image1->DeviceSize();
    if (m_formShown && !area.isEmpty() && area != QSize(fig.ZFB, fig.ZFH))
        RunHandler([this] { LayOutFigureAnew(); });
}

void TFormBrechung::btn_EndeClick() { EndProgram(); }
