// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame_pacer.h"

#include <QScreen>
#include <QWidget>

#include <utility>

FramePacer::FramePacer(QWidget* owner, std::function<void()> show)
    : QObject(owner), m_owner(owner), m_show(std::move(show))
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] { Show(); });
}

std::chrono::nanoseconds FramePacer::FrameInterval() const
{
    // A screen that reports no rate (some virtual ones) is taken as 60 Hz.
    const QScreen* screen = m_owner->screen();
    const qreal rate = screen && screen->refreshRate() >= 1.0 ? screen->refreshRate() : 60.0;
    // Truncated to whole nanoseconds: 60 Hz gives 16666666.
    return std::chrono::nanoseconds(static_cast<std::int64_t>(1e9 / rate));
}

void FramePacer::Request()
{
    // A waiting frame keeps its due time; restarting the timer on each request would let a steady
    // stream postpone it.
    if (m_pending)
        return;
    m_pending = true;
    const auto interval = FrameInterval();
    // Before the first show the clock is invalid; a full interval stands in, so that request shows
    // at once.
    const auto since = std::chrono::nanoseconds(m_sinceShown.isValid() ? m_sinceShown.nsecsElapsed() : interval.count());
    if (since >= interval) {
        Show();
        return;
    }
    // Rounded up, so that the frame is never shown early.
    m_timer.start(std::chrono::ceil<std::chrono::milliseconds>(interval - since));
}

void FramePacer::ShowNow()
{
    if (m_pending)
        Show();
}

void FramePacer::Show()
{
    // Otherwise a frame shown early through ShowNow would be shown again at the timeout.
    m_timer.stop();
    // Cleared before the callback runs, so a request made inside it waits for the next frame
    // instead of being dropped.
    m_pending = false;
    m_sinceShown.start();
    ++m_framesShown;
    m_show();
}
