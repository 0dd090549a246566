// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>

class QWidget;

// Shows what a stream of events changed at most once per frame of the
// owner's screen. A 1000 Hz mouse on a 60 Hz screen would otherwise repaint
// and flush sixteen times for every picture anyone sees. The first change
// after a quiet frame is shown at once; later ones when their frame is due,
// so the last change of a stream is never lost.
class FramePacer : public QObject {
    Q_OBJECT

public:
    FramePacer(QWidget* owner, std::function<void()> show);

    // Something changed that may wait for its frame.
    void Request();
    // Shows a waiting change now (a press, a release, any other input).
    void ShowNow();
    bool Pending() const { return m_pending; }
    // How many times the changes have been shown.
    int FramesShown() const { return m_framesShown; }
    std::chrono::nanoseconds FrameInterval() const;

private:
    void Show();

    QWidget* m_owner;
    std::function<void()> m_show;
    QTimer m_timer;
    QElapsedTimer m_sinceShown;
    bool m_pending = false;
    int m_framesShown = 0;
};
