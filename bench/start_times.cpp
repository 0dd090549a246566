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

namespace {

// The peak resident memory of a running process, in MB.
double PeakMemoryMb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// How often the process's threads went to sleep and were woken again.
long Wakeups(qint64 pid)
{
    long n = 0;
    for (const QString& task : QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(QStringLiteral("/proc/%1/task/%2/status").arg(pid).arg(task));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("voluntary_ctxt_switches:"))
                n += line.mid(24).trimmed().toLong();
    }
    return n;
}

// One start of `probe` to its first paint; false if it did not get there.
// With `idleMs`, the wake-ups of that long an idle time afterwards too.
bool OneStart(const Servers& servers, const QString& probe, StartTime& time, int idleMs = 0)
{
    QProcess app;
    app.setProcessEnvironment(servers.appEnvironment());
    const qint64 started = SteadyNow();
    app.start(probe, {});
    // Blocks until the line arrives, so the time is not rounded to a poll.
    QByteArray out;
    while (!out.contains("first-paint") && app.waitForReadyRead(10000))
        out += app.readAllStandardOutput();
    const qint64 painted = SteadyNow();
    time.peakMemoryMb = PeakMemoryMb(app.processId());
    if (idleMs > 0) {
        QThread::msleep(500);  // the window system's last replies after the first paint
        const long before = Wakeups(app.processId());
        QThread::msleep(static_cast<unsigned long>(idleMs));
        time.idleWakeups = Wakeups(app.processId()) - before;
    }
    app.kill();
    app.waitForFinished();
    const std::map<QByteArray, qint64> marks = Marks(out);
    const char* steps[] = {"main", "platform", "window", "mapped"};
    if (!out.contains("first-paint") ||
        !std::all_of(std::begin(steps), std::end(steps), [&](const char* s) { return marks.count(s) != 0; }))
        return false;
    auto ms = [](qint64 from, qint64 to) { return double(to - from) / 1e6; };
    time.libraries = ms(started, marks.at("main"));
    time.platform = ms(marks.at("main"), marks.at("platform"));
    time.window = ms(marks.at("platform"), marks.at("window"));
    time.maximise = ms(marks.at("window"), marks.at("mapped"));
    time.firstPaint = ms(marks.at("mapped"), painted);
    QThread::msleep(200);  // the server forgets the window
    return true;
}

}  // namespace

std::vector<StartTime> StartTimes(const QString& probe, StartDesktop desktop, int starts)
{
    std::vector<StartTime> times;
    Servers servers(desktop);
    if (!servers.ready())
        return times;
    for (int i = 0; i < starts; ++i) {
        StartTime t;
        if (OneStart(servers, probe, t))
            times.push_back(t);
    }
    return times;
}

std::vector<std::pair<StartTime, StartTime>> StartTimesInTurn(const QString& probe, const QString& other,
                                                              StartDesktop desktop, int rounds, int idleMs)
{
    std::vector<std::pair<StartTime, StartTime>> times;
    Servers servers(desktop);
    if (!servers.ready())
        return times;
    for (int i = 0; i < rounds; ++i) {
        StartTime a, b;
        // The idle wake-ups of the last round only: ten seconds each.
        const int idle = i == rounds - 1 ? idleMs : 0;
        if (OneStart(servers, probe, a, idle) && OneStart(servers, other, b, idle))
            times.emplace_back(a, b);
    }
    return times;
}
