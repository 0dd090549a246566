// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>

// The application object. An error that escapes an event handler is shown
// the way the runtime's default handler shows it (an error box with the
// application title as caption and the error's text followed by a full
// stop); then the program waits for the next event.
class Application : public QApplication {
    Q_OBJECT

public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Applies the built-in visual style; reports failure in an error box and
    // goes on with the default look.
    void ApplyVisualStyle();

    // The window that owns an error box when no window is active.
    void SetMainWindow(QWidget* window) { m_mainWindow = window; }
    QWidget* MainWindow() const { return m_mainWindow; }

private:
    QPointer<QWidget> m_mainWindow;
};

// Makes the application object the way the program starts: the fonts load
// on a second thread meanwhile (see FontPreload in platform.h).
std::unique_ptr<Application> StartApplication(int& argc, char** argv);

// The caption of the program's message boxes.
QString ApplicationTitle();

// Shows an error that no handler caught, in a box owned by the active
// window, or by the main window when none is active.
void ReportUnhandledError(const std::exception& error);

// Runs one event handler so that no exception crosses Qt's event loop.
template <typename Handler>
void RunHandler(Handler&& handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        ReportUnhandledError(error);
    }
}

class QWidget;

// An input error: an information box with one OK button; answered runs once
// it is closed (see ShowMessage).
void ShowInputError(QWidget* parent, const QString& text, const std::function<void()>& answered = {});
