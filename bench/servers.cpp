// SPDX-License-Identifier: GPL-3.0-or-later
#include "servers.h"
#include "x_session.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {

// The colour of one pixel of the X screen, as ImageMagick writes it
// ("#RRGGBB"), or nothing while the screen cannot be read.
QByteArray ScreenPixel(const QProcessEnvironment& x, int left, int top)
{
    // Depth 8 gives two hex digits per channel, which the seven characters taken below rely on.
    const QByteArray text =
        Output(QStringLiteral("import"),
               {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"),
                QStringLiteral("1x1+%1+%2").arg(left).arg(top), QStringLiteral("-depth"), QStringLiteral("8"),
                QStringLiteral("txt:-")},
               x);
    // The text output opens with a comment line that also starts with '#', so the last '#' is the
    // one before the colour.
    const int hash = text.lastIndexOf('#');
    return hash < 0 ? QByteArray() : text.mid(hash, 7);
}

// Weston's desktop shell draws its panel across the top after its socket
// is up: a row in it differs from one below it, and neither is the white
// of an output not yet painted.
bool WestonPanelShown(const QProcessEnvironment& x)
{
    // Column 960 is the middle of the 1920 wide screen; row 5 is tested as panel, row 40 as
    // background.
    const QByteArray panel = ScreenPixel(x, 960, 5), below = ScreenPixel(x, 960, 40);
    const QByteArray white = QByteArrayLiteral("#FFFFFF");
    return !panel.isEmpty() && !below.isEmpty() && panel != below && panel != white && below != white;
}

}  // namespace

// Each early return leaves m_ready false, which callers must check before using the environment.
Servers::Servers(StartDesktop desktop)
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        return;
    // With -displayfd 1, Xvfb picks a free display and writes its number to standard output once
    // it accepts connections.
    QProcess* xvfb = Spawn(QStringLiteral("Xvfb"),
                           {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                            QStringLiteral("0"), QStringLiteral("1920x1080x24"), QStringLiteral("-dpi"),
                            QStringLiteral("96"), QStringLiteral("-nolisten"), QStringLiteral("tcp")},
                           QProcessEnvironment::systemEnvironment());
    if (!WaitFor([&] { return xvfb->waitForReadyRead(50) || xvfb->canReadLine(); }))
        return;
    m_xServerPid = xvfb->processId();
    // A line "99" becomes the display name ":99".
    const QString display = QLatin1Char(':') + QString::fromLatin1(xvfb->readLine()).trimmed();
    QProcessEnvironment x = QProcessEnvironment::systemEnvironment();
    x.insert(QStringLiteral("DISPLAY"), display);
    m_app = x;
    // Drops the surrounding session's Wayland display, so that the program connects to this X
    // server.
    m_app.remove(QStringLiteral("WAYLAND_DISPLAY"));
    m_app.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    if (desktop == StartDesktop::Openbox) {
        Spawn(QStringLiteral("openbox"), {}, x);
        m_ready = WindowManagerNamed(x) && WindowManagerFrames(x);
    } else if (desktop == StartDesktop::Weston) {
        // m_app was copied from x before this, so the program's environment needs its own entry
        // further down.
        x.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        Spawn(QStringLiteral("weston"),
              {QStringLiteral("--backend=x11-backend.so"), QStringLiteral("--shell=desktop-shell.so"),
               QStringLiteral("--width=1920"), QStringLiteral("--height=1080"), QStringLiteral("--socket=lb-bench")},
              x);
        // The socket file comes first, the drawn panel after it; the screen isn't read until the
        // socket exists.
        m_ready = WaitFor([&] { return QFile::exists(QDir(m_runtime.path()).filePath(QStringLiteral("lb-bench"))); }) &&
                  WaitFor([&] { return WestonPanelShown(x); }, kWindowManagerPatienceMs);
        m_app.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        m_app.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("lb-bench"));
        m_app.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    } else {
        // With no desktop to wait for, the display number already read is enough.
        m_ready = true;
    }
}

Servers::~Servers()
{
    // Last started, first ended: openbox or weston goes before the X server it is connected to.
    // The runtime directory, a member, is removed after this loop.
    for (auto it = m_processes.rbegin(); it != m_processes.rend(); ++it) {
        (*it)->terminate();
        if (!(*it)->waitForFinished(3000))
            (*it)->kill();
    }
}

// The returned pointer is owned by m_processes and stays valid when the vector grows, since the
// process itself doesn't move. It is returned even if the start failed; readiness is judged by the
// constructor's waits.
QProcess* Servers::Spawn(const QString& program, const QStringList& args, const QProcessEnvironment& env)
{
    m_processes.push_back(std::make_unique<QProcess>());
    QProcess* p = m_processes.back().get();
    p->setProcessEnvironment(env);
    p->start(program, args);
    p->waitForStarted();
    return p;
}
