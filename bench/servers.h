// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <memory>
#include <vector>

// Where the program is started: Xvfb with openbox, Xvfb alone, or weston's
// desktop shell (nested in Xvfb) with the program on Wayland.
enum class StartDesktop { Openbox, NoWindowManager, Weston };

// The display servers of one desktop, 1920 x 1080 at 96 dpi, started for
// the benchmark and ended when this goes.
class Servers {
public:
    explicit Servers(StartDesktop desktop);
    ~Servers();
    Servers(const Servers&) = delete;
    Servers& operator=(const Servers&) = delete;

    bool ready() const { return m_ready; }
    // What a program needs to show its window there.
    const QProcessEnvironment& appEnvironment() const { return m_app; }
    // The X server's process (its CPU time is part of every flush).
    qint64 xServerPid() const { return m_xServerPid; }

private:
    QProcess* Spawn(const QString& program, const QStringList& args, const QProcessEnvironment& env);

    std::vector<std::unique_ptr<QProcess>> m_processes;
    QTemporaryDir m_runtime;
    QProcessEnvironment m_app;
    qint64 m_xServerPid = 0;
    bool m_ready = false;
};
