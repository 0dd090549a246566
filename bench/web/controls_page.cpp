// SPDX-License-Identifier: GPL-3.0-or-later
// The program's controls without the program, for the start comparison in
// the browser: the window of the design table (control_design.h) built with
// plain Qt widgets, with the program's style sheet and built-in fonts, at
// the density the program lays itself out at, maximised; a white area where
// the figure would be. No figure, no canvas, no handlers, no accessible
// tree of its own. Its first frame is what Qt takes to bring up a window of
// these controls; what the program takes beyond it is its own.
#include "application.h"
#include "control_design.h"
#include "layout_density.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QString>

#include <memory>

namespace {

// The control a row of the design table is, by the prefix of its name.
QWidget* MakeControl(const ControlDesign& d, QWidget* parent)
{
    const QString name = QString::fromLatin1(d.name);
    const QString caption = QString::fromUtf16(d.caption);
    QWidget* w = nullptr;
    if (name.startsWith(QLatin1String("btn_")))
        w = new QPushButton(caption, parent);
    else if (name.startsWith(QLatin1String("GroupBox")))
        w = new QGroupBox(caption, parent);
    else if (name.startsWith(QLatin1String("ed_")))
        w = new QLineEdit(caption, parent);
    else if (name.startsWith(QLatin1String("ScrollBar")))
        w = new QScrollBar(Qt::Horizontal, parent);
    else
        w = new QLabel(caption, parent);
    w->setObjectName(name);
    return w;
}

// The fonts the program gives its controls, by design height: the window's
// at 24, fields and buttons at 32, the heading at 53 and bold.
QFont FontAt(double dpi, int designHeight, bool bold = false)
{
    QFont f;
    f.setFamilies({QStringLiteral("Open Sans"), QStringLiteral("DejaVu Sans")});
    f.setPixelSize(ScaledAt(dpi, designHeight));
    f.setHintingPreference(QFont::PreferVerticalHinting);
    f.setBold(bold);
    return f;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::unique_ptr<Application> app = StartApplication(argc, argv);
    app->ApplyVisualStyle();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = LayoutDensity(screen->logicalDotsPerInch(), screen->availableGeometry().size(), QSize(0, 0));
    const auto scaled = [dpi](int designPixels) { return ScaledAt(dpi, designPixels); };
    QApplication::setFont(FontAt(dpi, 24));

    QWidget window;
    window.setObjectName(QStringLiteral("FormBrechung"));
    window.setAttribute(Qt::WA_StyledBackground);
    const QSize size = screen->availableGeometry().size();
    auto* heading = new QFrame(&window);
    heading->setObjectName(QStringLiteral("Panel1"));
    heading->setGeometry(0, 0, size.width(), scaled(kHeadingHeight));
    auto* title = new QLabel(QStringLiteral("Lichtbrechung an ebener Fläche"), heading);
    title->setObjectName(QStringLiteral("Lab_Ueberschrift"));
    title->setFont(FontAt(dpi, 53, true));
    title->setAlignment(Qt::AlignCenter);
    title->setGeometry(heading->rect());
    const int middle = size.height() - scaled(kHeadingHeight) - scaled(kStatusHeight);
    auto* area = new QWidget(&window);
    area->setAutoFillBackground(true);
    area->setPalette(QPalette(Qt::white));
    area->setGeometry(0, scaled(kHeadingHeight), size.width() - scaled(kPanelWidth), middle);
    auto* panel = new QFrame(&window);
    panel->setObjectName(QStringLiteral("Panel2"));
    panel->setGeometry(size.width() - scaled(kPanelWidth), scaled(kHeadingHeight), scaled(kPanelWidth), middle);
    auto* status = new QStatusBar(&window);
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setGeometry(0, size.height() - scaled(kStatusHeight), size.width(), scaled(kStatusHeight));

    QHash<QString, QWidget*> parents{{QStringLiteral("Panel2"), panel}, {QStringLiteral("TFormBrechung"), &window}};
    for (const ControlDesign& d : kControlDesign) {
        QWidget* parent = parents.value(QString::fromLatin1(d.parent));
        QWidget* w = MakeControl(d, parent);
        parents.insert(w->objectName(), w);
        const bool large = qobject_cast<QLineEdit*>(w) || qobject_cast<QPushButton*>(w);
        w->setFont(FontAt(dpi, large ? 32 : 24, qobject_cast<QGroupBox*>(w) != nullptr));
        w->setGeometry(scaled(d.left), scaled(d.top), scaled(d.width), scaled(d.height));
        // The read-outs of the window itself are never shown.
        if (parent == &window)
            w->hide();
    }
    window.showMaximized();
    return app->exec();
}
