// SPDX-License-Identifier: GPL-3.0-or-later
// What the end-to-end tests and the benchmark both need of an X session
// they start themselves: waiting for a condition, running a tool on the
// display, and knowing when openbox manages windows.
#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

// How long a window manager may take to manage windows on a slow, busy
// machine; a passing run never waits for it.
constexpr int kWindowManagerPatienceMs = 120000;

// Polls `condition`, handling this thread's events in between, until it
// holds (true) or the time is up (false).
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 10000);

// What `program` writes on standard output; it is ended after `timeoutMs`.
QByteArray Output(const QString& program, const QStringList& args, const QProcessEnvironment& env,
                  int timeoutMs = 30000);

// A window manager names itself on the root window before it has finished
// starting, and openbox loses the map request of a window mapped in
// between: that window would never show. True once the manager has named
// itself and framed a probe window, mapped again while it is not framed,
// and the probe is gone again.
bool WindowManagerNamed(const QProcessEnvironment& x, int timeoutMs = kWindowManagerPatienceMs);
bool WindowManagerFrames(const QProcessEnvironment& x, int timeoutMs = kWindowManagerPatienceMs);
