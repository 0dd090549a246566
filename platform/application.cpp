// SPDX-License-Identifier: GPL-3.0-or-later
#include "application.h"

#include "message_box.h"
#include "platform.h"
#include "vector_registers.h"

#include <QFile>

namespace {

// The window scales itself from the screen's density (its sizes are design
// pixels at 192 dpi), so Qt must not scale it a second time: at Xft.dpi 192
// Qt would otherwise lay it out at 96 and double every pixel, the figure's
// included. Runs before QApplication reads the setting; a user's own
// choice stays.
int& OwnDensityScaling(int& argc)
{
    if (!qEnvironmentVariableIsSet("QT_ENABLE_HIGHDPI_SCALING"))
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    return argc;
}

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(OwnDensityScaling(argc), argv)
{
    setApplicationName(QStringLiteral("lichtbrechung"));
    setApplicationDisplayName(ApplicationTitle());
}

std::unique_ptr<Application> StartApplication(int& argc, char** argv)
{
    const FontPreload fonts;
    return std::make_unique<Application>(argc, argv);
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    ClearUpperVectorHalves();
    // Handlers catch their own errors; this is the last line, for anything
    // thrown on a path they do not wrap.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ReportUnhandledError(error);
        return true;
    }
}

void Application::ApplyVisualStyle()
{
    QFile sheet(QStringLiteral(":/style/lavender-classico.qss"));
    if (!sheet.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ShowMessage(nullptr, QMessageBox::Critical,
                    QStringLiteral("Der Stil „Lavender Classico“ konnte nicht geladen werden."));
        return;
    }
    setStyleSheet(QString::fromUtf8(sheet.readAll()));
}

QString ApplicationTitle() { return QStringLiteral("Lichtbrechung"); }

void ReportUnhandledError(const std::exception& error)
{
    QWidget* owner = QApplication::activeWindow();
    if (!owner) {
        if (auto* app = qobject_cast<Application*>(QCoreApplication::instance()))
            owner = app->MainWindow();
    }
    if (owner && !owner->isVisible())
        owner = nullptr;
    ShowMessage(owner, QMessageBox::Critical, QString::fromUtf8(error.what()) + QLatin1Char('.'));
}

void ShowInputError(QWidget* parent, const QString& text, const std::function<void()>& answered)
{
    ShowMessage(parent, QMessageBox::Information, text, answered);
}
