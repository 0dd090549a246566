// SPDX-License-Identifier: GPL-3.0-or-later
#include "x_session.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

namespace {

// Polls conditions while the thread's Qt events keep running, and judges the X session by what
// command-line tools print. Output runs one tool to its end or its time limit, and the two window
// manager checks repeat such runs through WaitFor. The probe check also keeps an xmessage window
// of its own open while it polls.
constexpr unsigned long kPollMs = 20;

}  // namespace

bool WaitFor(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        // The condition is tested before the clock, so one that already holds succeeds even with
        // no time left. A slow condition is not interrupted and can overrun the limit.
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents();
        QThread::msleep(kPollMs);
    }
    return true;
}

QByteArray Output(const QString& program, const QStringList& args, const QProcessEnvironment& env, int timeoutMs)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForFinished(timeoutMs))
        p.kill();
    return p.readAllStandardOutput();
}

bool WindowManagerNamed(const QProcessEnvironment& x, int timeoutMs)
{
    return WaitFor(
        [&] {
            return Output(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")}, x)
                .contains("window id");
        },
        timeoutMs);
}

bool WindowManagerFrames(const QProcessEnvironment& x, int timeoutMs)
{
    const QStringList probeState{QStringLiteral("-name"), QStringLiteral("lb-probe"), QStringLiteral("WM_STATE")};
    QProcess probe;
    probe.setProcessEnvironment(x);
    probe.start(QStringLiteral("xmessage"), {QStringLiteral("-title"), QStringLiteral("lb-probe"), QStringLiteral("Probe")});
    if (!probe.waitForStarted())
        return false;
    const bool framed = WaitFor(
        [&] {
            // xprop prints the property with its type in brackets once it is set on the window.
            if (Output(QStringLiteral("xprop"), probeState, x).contains("WM_STATE(WM_STATE)"))
                return true;
            // Not framed yet: asked again after a while, as a map request
            // may have been lost.
            QThread::msleep(200);
            Output(QStringLiteral("xdotool"),
                   {QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("^lb-probe$"), QStringLiteral("windowmap")},
                   x);
            return false;
        },
        timeoutMs);
    probe.kill();
    probe.waitForFinished(3000);
    // With the window gone xprop writes its error to standard error, so empty output means gone.
    // This wait gets the full timeout again.
    return framed && WaitFor([&] { return Output(QStringLiteral("xprop"), probeState, x).isEmpty(); }, timeoutMs);
}
