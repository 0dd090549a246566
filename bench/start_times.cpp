// SPDX-License-Identifier: GPL-3.0-or-later
#include "start_times.h"

#include "servers.h"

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
