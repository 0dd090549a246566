// SPDX-License-Identifier: GPL-3.0-or-later
// The handlers that turn user actions into figures and stored values: the
// figure record computed with the model, drawn on the canvas with the draw
// library, shown once per frame. They change controls' values, never the
// window's layout.
#include "tform_brechung.h"

#include "announcer.h"
#include "application.h"
#include "arcs.h"
#include "figure.h"
#include "frame_pacer.h"
#include "frames.h"
#include "image_area.h"
#include "number_text.h"
#include "refraction.h"
#include "surface.h"
#include "tedit.h"
#include "tscrollbar.h"

#include <QLabel>


namespace {

// Shows an angle from its first digit, as a field shows a text it is given.
void ShowAngle(TEdit* field, double degrees)
{
    field->setText(QString::fromStdString(FormatGeneral(degrees)));
    field->setCursorPosition(0);
}

// The upper bound of both indices, at extended precision: "2,4" passes,
// the next double above it does not.
constexpr Ext kMaxIndex = ExtConstant(0x9.99999999999999ap-2L);  // 2.4

const QString kEmptyMessage = QStringLiteral("Eingabefehler: Sie müssen einen Wert eintragen");
const QString kN1RangeMessage = QStringLiteral("Eingabefehler: n1 muss zwischen 1 und 2,4 liegen");
const QString kN2RangeMessage = QStringLiteral("Eingabefehler: n2 muss zwischen 1 und 2,4 liegen");

// Backspace, comma, full stop (as a comma) and digits; everything else,
// control characters included, is discarded.
void FilterNumberKey(QChar& key)
{
    const char16_t c = key.unicode();
    if (c == u'.')
        key = QLatin1Char(',');
    else if (!(c == u'\b' || c == u',' || (c >= u'0' && c <= u'9')))
        key = QChar();
}

Ext ParseField(const TEdit* field) { return ParseDecimal(field->text().toStdString()); }

}  // namespace

bool TFormBrechung::FramePending() const { return m_frame->Pending(); }
int TFormBrechung::FramesShown() const { return m_frame->FramesShown(); }

// One repaint request for all strokes of a figure, asked for at once.
void TFormBrechung::DrawComputedFigure()
{
    const ImageArea::Batch batch(*Image1);
    Zeichne_Figur(fig, Image1->canvas());
}

// The canvas follows every pointer event exactly; the screen and the
// angle fields follow once per frame.
void TFormBrechung::DrawPointerFigure()
{
    {
        const ImageArea::Batch batch(*Image1, ImageArea::Batch::Held);
        Zeichne_Figur(fig, Image1->canvas());
    }
    m_pointerAngles = std::make_pair(fig.eps_ein_deg, fig.eps_aus_deg);
    m_frame->Request();
}

// Only a pointer figure asks for a frame, so a frame always has its angles.
void TFormBrechung::ShowFrame()
{
    Image1->ShowHeldChanges();
    ShowAngle(ed_epsilon, m_pointerAngles.first);
    ShowOutgoingAngle(m_pointerAngles.second);
}

// A sighted pupil sees a total reflection in the figure; a screen reader
// hears it in the result field's name.
void TFormBrechung::ShowOutgoingAngle(std::optional<double> degrees)
{
    const bool reflected = degrees && TotallyReflected(fig);
    const QString name = reflected ? QStringLiteral("Reflexionswinkel in Grad, Totalreflexion")
                                   : QStringLiteral("Brechungswinkel in Grad");
    if (ed_epsilon_->accessibleName() != name)
        ed_epsilon_->setAccessibleName(name);
    if (degrees)
        ShowAngle(ed_epsilon_, *degrees);
    else
        ed_epsilon_->setText(QString());
}

void TFormBrechung::ShowPendingFrame()
{
    if (m_frame)
        m_frame->ShowNow();
}

void TFormBrechung::ClearAngleFields()
{
    ed_epsilon->setText(QString());
    ShowOutgoingAngle(std::nullopt);
}

// A screen reader speaks whatever comes last and cuts off what it was
// saying, so the news that the ray is gone is told where nothing follows:
// as a notification after a tilt (with the tilt, whose own value it cuts
// off) or after the clear button, and in the angle field's description,
// which the reader speaks as the field takes the focus.
void TFormBrechung::TellAngleFieldOfErasedRay(bool erased)
{
    static const QString kErased = QStringLiteral("Lichtstrahl gelöscht. ");
    QString description = ed_epsilon->accessibleDescription();
    if (description.startsWith(kErased))
        description.remove(0, kErased.size());
    // Only a real change: each one is an event a reader may speak.
    if (erased)
        description.prepend(kErased);
    if (description != ed_epsilon->accessibleDescription())
        ed_epsilon->setAccessibleDescription(description);
}

void TFormBrechung::ClearFigure()
{
    const ImageArea::Batch batch(*Image1);
    loesche_Figur(fig, Image1->canvas());
}

void TFormBrechung::Image1MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, std::int32_t X, std::int32_t Y)
{
    // A window system may deliver a press before the window's first
    // expose: a quick hand at start must not lose it.
    if (!m_formShown) {
        m_earlyPress = TPoint{X, Y};
        return;
    }
    fig.ein_B = TPoint{X, Y};
    // Everything is computed before anything is erased or drawn, so a range
    // error leaves the canvas, the flags and the fields as they were.
    BerechneStrahlAusPixel(fig);
    Berechne_Winkel(fig);
    DrawPointerFigure();
}

void TFormBrechung::Image1MouseMove(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Shift, std::int32_t X,
                                    std::int32_t Y)
{
    const Qt::KeyboardModifiers keys = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    if (Buttons != Qt::LeftButton || (Shift & keys))
        return;
    Image1MouseDown(Qt::LeftButton, Shift, X, Y);
}

void TFormBrechung::Lichtstrahl_aus_Eingabe(double eps_ein_rad)
{
    BerechneStrahlAusWinkel(fig, eps_ein_rad);
    Berechne_Winkel(fig);
    // A figure pressed while the angle field kept the focus is still on the
    // canvas; erase it, so that exactly one figure is ever shown.
    DrawComputedFigure();
    ShowOutgoingAngle(fig.eps_aus_deg);
}

void TFormBrechung::ScrollBar1Change()
{
    if (!m_formShown)
        return;
    const int position = ScrollBar1->value();
    Lab_winkel_SB->setText(QString::number(position) + QStringLiteral(" °"));
    Lab_winkel_SB->adjustSize();
    fig.Phi = static_cast<std::uint16_t>(position);
    const bool rayShown = fig.Licht_sichtbar;
    TransformWCS(fig.Phi);
    fig.Phi_alt = fig.Phi;
    // TransformWCS has emptied the angle fields.
    ClearFigure();
    if (rayShown)
        m_announcer->Say(QStringLiteral("Neigung %1 Grad, Lichtstrahl gelöscht").arg(position));
}

void TFormBrechung::btn_loeschenClick()
{
    if (!m_formShown)
        return;
    const bool rayShown = fig.Licht_sichtbar;
    ClearFigure();
    ClearAngleFields();
    if (rayShown)
        m_announcer->Say(QStringLiteral("Lichtstrahl gelöscht"));
}

void TFormBrechung::ed_epsilonEnter()
{
    if (!m_formShown)
        return;
    const bool rayShown = fig.Licht_sichtbar;
    ClearFigure();
    TellAngleFieldOfErasedRay(rayShown);
}

void TFormBrechung::ed_epsilonMouseDown() { ClearAngleFields(); }

void TFormBrechung::ed_epsilonKeyPress(QChar& Key) { FilterNumberKey(Key); }
void TFormBrechung::ed_n_obenKeyPress(QChar& Key) { FilterNumberKey(Key); }
void TFormBrechung::ed_n_untenKeyPress(QChar& Key) { FilterNumberKey(Key); }

void TFormBrechung::ed_epsilonKeyDown(int Key)
{
    if (Key != Qt::Key_Return)
        return;
    const auto backToField = [this] { ed_epsilon->setFocus(Qt::OtherFocusReason); };
    if (ed_epsilon->text().isEmpty()) {
        ShowInputError(this, kEmptyMessage, backToField);
        return;
    }
    const Ext value = ParseField(ed_epsilon);
    if (static_cast<float>(value) > 90.0f) {
        ShowInputError(this, QStringLiteral("Eingabefehler: Epsilon muss zwischen 0° und 90° liegen"), backToField);
        return;
    }
    fig.eps_ein_deg = static_cast<double>(value);
    fig.eps_ein_rad = static_cast<double>(PI_EXT * fig.eps_ein_deg / 180);
    ed_epsilon_->setFocus(Qt::OtherFocusReason);
    if (m_formShown)
        Lichtstrahl_aus_Eingabe(fig.eps_ein_rad);
}

void TFormBrechung::ConfirmIndex(TEdit* field, double& n, const QString& rangeMessage)
{
    const auto backToField = [field] { field->TakeFocusBack(); };
    if (field->text().isEmpty()) {
        ShowInputError(this, kEmptyMessage, backToField);
        return;
    }
    // Stored at once; an out-of-range value stays stored after the message.
    n = static_cast<double>(ParseField(field));
    if (n < 1.0 || n > kMaxIndex)
        ShowInputError(this, rangeMessage, backToField);
}

void TFormBrechung::ed_n_obenKeyDown(int Key)
{
    if (Key == Qt::Key_Return)
        ConfirmIndex(ed_n_oben, fig.n1, kN1RangeMessage);
}

void TFormBrechung::ed_n_untenKeyDown(int Key)
{
    if (Key == Qt::Key_Return)
        ConfirmIndex(ed_n_unten, fig.n2, kN2RangeMessage);
}

void TFormBrechung::ed_n_obenExit()
{
    ConfirmIndex(ed_n_oben, fig.n1, kN1RangeMessage);
}

void TFormBrechung::ed_n_untenExit()
{
    ConfirmIndex(ed_n_unten, fig.n2, kN2RangeMessage);
}

// Bound to the focus arriving in n 1, and meant to do nothing.
void TFormBrechung::ed_n_obenEnter() {}

// What the first show does, for the area's new size: a new canvas, the
// extents and the origin measured again, boundary and normal at the current
// tilt. A ray on the canvas is drawn again from its display-frame points,
// which do not depend on the size: the same angles, so the fields keep
// their texts; only its pixels are new.
void TFormBrechung::LayOutFigureAnew()
{
    ShowPendingFrame();
    FigureState& f = fig;
    const std::uint16_t tilt = f.Phi_alt;
    const bool rayShown = f.Licht_sichtbar;
    Image1->DropCanvas();
    MeasureDrawingArea();
    f.Licht_sichtbar = false;
    f.winkelfirst = true;
    f.StartTransform = true;
    Canvas& canvas = Image1->canvas();
    ZeichneFlaecheUndLot(fig, canvas, 0);
    ZeichneFlaecheUndLot(fig, canvas, tilt);
    f.Phi_alt = tilt;
    if (!rayShown)
        return;
    N2B(fig, f.ein_N, f.ein_B);
    Berechne_aus_B(fig, f.aus_W);
    Berechne_Winkel(fig);
    DrawComputedFigure();
}

void TFormBrechung::MeasureDrawingArea()
{
    FigureState& f = fig;
    const QSize area = Image1->DeviceSize();
    f.ZFB = area.width();
    f.ZFH = area.height();
    DeriveExtents(fig, f.ZFB, f.ZFH);
    lab_ZFbreite->setText(QString::number(f.ZFB));
    lab_ZFhoehe->setText(QString::number(f.ZFH));
    lab_dpi->setText(QString::number(qRound(m_dpi)));
    Lab_Xmax->setText(QString::number(f.ZFB));
}

void TFormBrechung::FormShow()
{
    MeasureDrawingArea();
    fig.StartTransform = true;
    TransformWCS(0);
    Lab_winkel_SB->setText(QStringLiteral("0 °"));
    ed_epsilon_->setFocus(Qt::OtherFocusReason);
    m_formShown = true;
    if (const std::optional<TPoint> press = std::exchange(m_earlyPress, std::nullopt)) {
        Image1MouseDown(Qt::LeftButton, Qt::NoModifier, press->X, press->Y);
        ShowPendingFrame();
    }
}

void TFormBrechung::TransformWCS(std::uint16_t phi_grad)
{
    Canvas& canvas = Image1->canvas();
    loesche_Altstrahl(fig, canvas);
    ClearAngleFields();
    lab_Phi->setText(QString::number(phi_grad));
    if (!fig.StartTransform && phi_grad != fig.Phi_alt)
        lab_Phi_alt->setText(QString::number(fig.Phi_alt));
    ZeichneFlaecheUndLot(fig, canvas, phi_grad);
}
