// SPDX-License-Identifier: GPL-3.0-or-later
#include "start_times.h"

#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>

namespace {

// The steady clock (CLOCK_MONOTONIC, shared by all processes), in ns.
qint64 SteadyNow()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The probe's "mark <step> <ns>" lines.
std::map<QByteArray, qint64> Marks(const QByteArray& out)
{
    std::map<QByteArray, qint64> marks;
    for (const QByteArray& line : out.split('\n')) {
        const QList<QByteArray> words = line.trimmed().split(' ');
        if (words.size() == 3 && words[0] == "mark")
            marks[words[1]] = words[2].toLongLong();
    }
    return marks;
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QThread::msleep(20);
    }
    return true;
}

// The servers of one desktop; ended when this goes.
class Servers {
public:
    explicit Servers(StartDesktop desktop)
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            return;
        QProcess* xvfb = Spawn(QStringLiteral("Xvfb"),
                               {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                QStringLiteral("0"), QStringLiteral("1920x1080x24"), QStringLiteral("-dpi"),
                                QStringLiteral("96"), QStringLiteral("-nolisten"), QStringLiteral("tcp")},
                               QProcessEnvironment::systemEnvironment());
        if (!WaitFor([&] { return xvfb->waitForReadyRead(50) || xvfb->canReadLine(); }))
            return;
        const QString display = QLatin1Char(':') + QString::fromLatin1(xvfb->readLine()).trimmed();
        QProcessEnvironment x = QProcessEnvironment::systemEnvironment();
        x.insert(QStringLiteral("DISPLAY"), display);
        m_app = x;
        m_app.remove(QStringLiteral("WAYLAND_DISPLAY"));
        m_app.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        if (desktop == StartDesktop::Openbox) {
            Spawn(QStringLiteral("openbox"), {}, x);
            m_ready = WaitFor([&] {
                QProcess xprop;
                xprop.setProcessEnvironment(x);
                xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
                xprop.waitForFinished();
                return xprop.readAllStandardOutput().contains("window id");
            });
        } else if (desktop == StartDesktop::Weston) {
            x.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
            Spawn(QStringLiteral("weston"),
                  {QStringLiteral("--backend=x11-backend.so"), QStringLiteral("--shell=desktop-shell.so"),
                   QStringLiteral("--width=1920"), QStringLiteral("--height=1080"), QStringLiteral("--socket=lb-bench")},
                  x);
            m_ready = WaitFor([&] { return QFile::exists(QDir(m_runtime.path()).filePath(QStringLiteral("lb-bench"))); });
            m_app.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
            m_app.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("lb-bench"));
            m_app.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
            QThread::msleep(1000);  // the shell's panel and background come up
        } else {
            m_ready = true;
        }
    }

    ~Servers()
    {
        for (auto it = m_processes.rbegin(); it != m_processes.rend(); ++it) {
            (*it)->terminate();
            if (!(*it)->waitForFinished(3000))
                (*it)->kill();
        }
    }

    bool ready() const { return m_ready; }
    const QProcessEnvironment& appEnvironment() const { return m_app; }

private:
    QProcess* Spawn(const QString& program, const QStringList& args, const QProcessEnvironment& env)
    {
        m_processes.push_back(std::make_unique<QProcess>());
        QProcess* p = m_processes.back().get();
        p->setProcessEnvironment(env);
        p->start(program, args);
        p->waitForStarted();
        return p;
    }

    std::vector<std::unique_ptr<QProcess>> m_processes;
    QTemporaryDir m_runtime;
    QProcessEnvironment m_app;
    bool m_ready = false;
};

}  // namespace

std::vector<StartTime> StartTimes(const QString& probe, StartDesktop desktop, int starts)
{
    std::vector<StartTime> times;
    Servers servers(desktop);
    if (!servers.ready())
        return times;
    for (int i = 0; i < starts; ++i) {
        QProcess app;
        app.setProcessEnvironment(servers.appEnvironment());
        const qint64 started = SteadyNow();
        app.start(probe, {});
        // Blocks until the line arrives, so the time is not rounded to a poll.
        QByteArray out;
        while (!out.contains("first-paint") && app.waitForReadyRead(10000))
            out += app.readAllStandardOutput();
        const qint64 painted = SteadyNow();
        app.kill();
        app.waitForFinished();
        const std::map<QByteArray, qint64> marks = Marks(out);
        const char* steps[] = {"main", "platform", "window", "mapped"};
        if (out.contains("first-paint") && std::all_of(std::begin(steps), std::end(steps),
                                                       [&](const char* s) { return marks.count(s) != 0; })) {
            auto ms = [](qint64 from, qint64 to) { return (to - from) / 1e6; };
            times.push_back({ms(started, marks.at("main")), ms(marks.at("main"), marks.at("platform")),
                             ms(marks.at("platform"), marks.at("window")), ms(marks.at("window"), marks.at("mapped")),
                             ms(marks.at("mapped"), painted)});
        }
        QThread::msleep(200);  // the server forgets the window
    }
    return times;
}
