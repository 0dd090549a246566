// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "figure_state.h"

#include <QRect>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollBar;
class QStatusBar;
class Announcer;
class FramePacer;
class ImageArea;
class TEdit;
class TScrollBar;

// The main window: heading band, control panel on the right, status bar and
// the drawing area Image1. Its methods are the event handlers; they compute
// the window's figure record with the model and draw it with the draw
// library.
class TFormBrechung : public QWidget {
    Q_OBJECT

public:
    explicit TFormBrechung(QWidget* parent = nullptr);

    // The figure this window shows.
    FigureState fig;

    // The controls, in their declaration order.
    QFrame* Panel1;
    QFrame* Panel2;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Lab_bsBreite;
    QLabel* Lab_bsHoehe;
    QLabel* Lab_frmBreite;
    QLabel* Lab_frmHoehe;
    QStatusBar* StatusBar1;
    QGroupBox* GroupBox2;
    QLabel* Label5;
    TEdit* ed_n_oben;
    QLabel* Lab_n_unten;
    TEdit* ed_n_unten;
    QLabel* Lab_Ueberschrift;
    QPushButton* btn_loeschen;
    QPushButton* btn_ende;
    QLabel* Label10;
    QLabel* Label11;
    QLabel* lab_ZFbreite;
    QLabel* lab_ZFhoehe;
    QLabel* Label14;
    QLabel* lab_dpi;
    QGroupBox* GroupBox1;
    QGroupBox* GroupBox3;
    QLabel* Label13;
    TEdit* ed_epsilon_;
    TEdit* ed_epsilon;
    QLabel* Label12;
    QLabel* lab_strichistgleich;
    QLabel* lab_istgleich;
    QLabel* lab_epsstrich;
    QLabel* lab_eps;
    QLabel* lab_nEingabe;
    TScrollBar* ScrollBar1;
    QLabel* Lab_winkel_SB;
    QLabel* Label6;
    QLabel* Lab_Xmax;
    QLabel* Label8;
    QLabel* lab_Phi;
    QLabel* Label9;
    QLabel* lab_Phi_alt;
    QLabel* Label7;
    QLabel* Label15;
    QLabel* Label16;
    QLabel* lab_phirad;
    ImageArea* Image1;

    // Draws the boundary line and the normal for a tilt in whole degrees,
    // erasing the rays and the previous boundary and normal.
    void TransformWCS(std::uint16_t phi_grad);

    void FormCreate();
    void FormShow();
    void btn_EndeClick();

    // Figure updates from pointer, typed angle, tilt and clear.
    void Image1MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, std::int32_t X, std::int32_t Y);
    void Image1MouseMove(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Shift, std::int32_t X, std::int32_t Y);
    void Lichtstrahl_aus_Eingabe(double eps_ein_rad);
    void ScrollBar1Change();
    void btn_loeschenClick();
    void ed_epsilonEnter();
    void ed_epsilonMouseDown();

    // Value inputs.
    void ed_epsilonKeyPress(QChar& Key);
    void ed_n_obenKeyPress(QChar& Key);
    void ed_n_untenKeyPress(QChar& Key);
    void ed_epsilonKeyDown(int Key);
    void ed_n_obenKeyDown(int Key);
    void ed_n_untenKeyDown(int Key);
    void ed_n_obenExit();
    void ed_n_untenExit();
    void ed_n_obenEnter();

    // What the pointer changed and the screen has not shown yet (a drag
    // is shown once per frame), and how often it was shown.
    bool FramePending() const;
    int FramesShown() const;

    // True once FormShow has measured the drawing area and drawn the figure.
    bool IsShown() const { return m_formShown; }
    // Design pixels (192 per inch) to this screen's pixels.
    int Scaled(int designPixels) const;
    // The window's font at a design height; style: 1 bold, 2 italic.
    QFont UiFont(int designHeight, int style = 0) const;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildFrame();
    void BuildPanel();
    void DescribeControls();
    void AlignPanelBaselines();
    void BuildHiddenLabels();
    void SetTabOrder();
    void ApplyDensity();
    void UseWindowFont();
    void FollowScreenDensity();
    // Not maximised or full-screen: the window has the size the user gave it.
    bool UserSized() const;
    void KeepSmallestSize();
    void KeepInWorkArea();
    void WatchWindow();
    void FollowOutputScale();
    void LayoutBands();
    void MeasureDrawingArea();
    void FollowDrawingArea();
    void LayOutFigureAnew();
    void BindHandlers();
    void DrawComputedFigure();
    void DrawPointerFigure();
    void ShowFrame();
    void ShowPendingFrame();
    void ClearFigure();
    // Whether the angle field, as it takes the focus, tells a screen reader
    // that the ray is gone.
    void TellAngleFieldOfErasedRay(bool erased);
    void ClearAngleFields();
    // The angle in the result field, or an empty field.
    void ShowOutgoingAngle(std::optional<double> degrees);
    void ConfirmIndex(TEdit* field, double& n, const QString& rangeMessage);

    // The density the window is laid out at, and each control's place and
    // font at the design density, applied again when the density changes.
    double m_dpi = 96.0;
    struct DesignedControl {
        QWidget* widget;
        QRect rect;
        // Its place and size, its place alone, or where the bands go.
        enum Placing { Rect, Position, Band } placing;
        // A design height, or 0 for the font it inherits.
        int fontHeight = 0;
        int fontStyle = 0;
        bool sizeToText = false;
    };
    std::vector<DesignedControl> m_design;
    FramePacer* m_frame = nullptr;
    Announcer* m_announcer = nullptr;
    // The angles of the last pointer figure, which its frame shows; whether
    // a frame is due, m_frame alone knows.
    std::pair<double, double> m_pointerAngles;
    // The scale of the output the native window was made on, or moved to.
    qreal m_madeAtRatio = 1.0;
    bool m_startRequested = false;
    bool m_formShown = false;
    // Where the pointer pressed (or last dragged) before the figure was
    // drawn for the first time; the figure draws that ray once it is.
    std::optional<TPoint> m_earlyPress;
};
