// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The two windows a drag is measured on, the program's and its floor's, and
// the stream both get: shared by the benchmark on the X server and the one
// in the browser's page.
#include "drag_stream.h"
#include "tform_brechung.h"

#include <QSize>
#include <QString>
#include <QWidget>

#include <cstddef>
#include <utility>
#include <vector>

class FloorArea;
class FloorField;
class FramePacer;

// A window that a drag is measured on.
class DragTarget {
public:
    virtual ~DragTarget() = default;
    virtual QWidget& window() = 0;
    // Event i of the stream; i == 0 presses.
    virtual void Event(std::size_t i) = 0;
    // The release: what waits for its frame is shown.
    virtual void Release() = 0;
};

// The program's window, shown when made; once Ready(), Tilt() turns the
// boundary to the benchmark's tilt.
class ProgramTarget : public DragTarget {
public:
    ProgramTarget();
    bool Ready() const;
    void Tilt();
    QWidget& window() override { return m_form; }
    TFormBrechung& form() { return m_form; }
    void SetStream(std::vector<TPoint> stream) { m_stream = std::move(stream); }
    void Event(std::size_t i) override;
    void Release() override;

private:
    std::vector<TPoint> m_stream;
    TFormBrechung m_form;
};

// What the floor is given: the pixels each event of the stream changes and
// the two angle texts after it.
struct DragScene {
    std::vector<TPoint> stream;
    std::vector<std::vector<Span>> spans;
    std::vector<std::pair<QString, QString>> texts;
};

// The stream over a drawing area of that size, and events + 1 figures of it.
DragScene MakeDragScene(QSize area, int events);

// The work no drag event can avoid, on the same path: the changed pixels
// inverted, the changed region repainted and flushed once per frame, the
// two angle texts set and drawn once per frame. Same window size, same
// places for area and fields.
class FloorTarget : public DragTarget {
public:
    FloorTarget(TFormBrechung& program, const DragScene& scene);
    QWidget& window() override { return m_window; }
    // Delivered as the program's events are, through the application.
    void Event(std::size_t i) override;
    void Release() override;

private:
    void OnMove();
    void ShowFrame();

    const std::vector<std::vector<Span>>& m_spans;
    const std::vector<std::pair<QString, QString>>& m_texts;
    std::vector<QRegion> m_regions;
    QWidget m_window;
    FloorArea* m_area = nullptr;
    std::vector<FloorField*> m_fields;
    FramePacer* m_pacer = nullptr;
    std::size_t m_last = 0;
};
