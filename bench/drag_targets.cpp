// SPDX-License-Identifier: GPL-3.0-or-later
#include "drag_targets.h"

#include "frame_pacer.h"
#include "image_area.h"
#include "number_text.h"
#include "tedit.h"
#include "tscrollbar.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QWindow>

#include <functional>
#include <map>

// Drives two windows with one pointer stream, so that the cost of a full drag can be set against a
// floor that merely shows precomputed results. MakeDragScene computes the figures beforehand and
// keeps the pixel spans and angle texts they lead to. Both targets build mouse events and send
// them synchronously through QApplication. In the floor, a mouse event inverts pixels at once and
// asks the pacer for a frame; ShowFrame later schedules the repaints. Event 0 must come first,
// since it alone presses the button.
ProgramTarget::ProgramTarget() { m_form.show(); }

// The shown test comes first because windowHandle() is null until a native window exists.
bool ProgramTarget::Ready() const { return m_form.IsShown() && m_form.windowHandle()->isExposed(); }

void ProgramTarget::Tilt()
{
    m_form.ScrollBar1->setValue(kTilt);
    // Works off the events already queued by the tilt change, so they don't fall into the first
    // drag event.
    QCoreApplication::processEvents();
}

void ProgramTarget::Event(std::size_t i)
{
    // Needs a non-empty stream. Past its end the points repeat, but as moves: only i == 0 presses.
    const TPoint& p = m_stream[i % m_stream.size()];
    const QPointF local(p.X, p.Y);
    // A move names no button as its cause but reports the left one as held, which makes it a drag.
    QMouseEvent e(i == 0 ? QEvent::MouseButtonPress : QEvent::MouseMove, local, m_form.Image1->mapToGlobal(local),
                  i == 0 ? Qt::LeftButton : Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_form.Image1, &e);
}

void ProgramTarget::Release()
{
    QMouseEvent e(QEvent::MouseButtonRelease, QPointF(), QPointF(), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(m_form.Image1, &e);
}

// Needs events below kEvents: figures 0 to `events` are read from the stream, and each
// neighbouring pair gives one entry of spans.
DragScene MakeDragScene(QSize area, int events)
{
    DragScene scene;
    scene.stream = DragStream(area.width(), area.height());
    FigureState fig;
    SetupModel(fig, area.width(), area.height());
    std::vector<Figure> figures;
    for (int i = 0; i <= events; ++i) {
        ComputeFigure(fig, scene.stream[std::size_t(i)]);
        figures.push_back(Remember(fig));
    }
    scene.spans = ChangedSpans(fig, figures, events);
    for (const Figure& f : figures)
        scene.texts.emplace_back(QString::fromStdString(FormatGeneral(f.eps_ein_deg)),
                                 QString::fromStdString(FormatGeneral(f.eps_aus_deg)));
    return scene;
}

// The floor's drawing area: a picture whose changed pixels are inverted
// and put to the window as they are, through QPainter::drawImage.
class FloorArea : public QWidget {
public:
    FloorArea(QWidget* parent, QSize size) : QWidget(parent), m_image(size, QImage::Format_Grayscale8)
    {
        m_image.fill(Qt::white);
        // Qt then skips erasing the background, so paintEvent must cover all of its region itself.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    // The picture changes at once, the window not yet. `region` must cover the spans, or inverted
    // pixels would stay unpainted.
    void Invert(const std::vector<Span>& spans, const QRegion& region)
    {
        for (const Span& s : spans) {
            uchar* row = m_image.scanLine(s.y);
            // Both ends of a span are inclusive. One byte is one pixel, so the XOR swaps 0 and
            // 255, and a second pass restores it.
            for (int x = s.from; x <= s.to; ++x)
                row[x] ^= 0xFFu;
        }
        m_dirty += region;
    }
    void ShowChanged()
    {
        update(m_dirty);
        // Emptied so that the next frame repaints just what changes from here on.
        m_dirty = QRegion();
    }
    std::function<void()> OnPress, OnMove, OnRelease;

protected:
    void mousePressEvent(QMouseEvent*) override { OnPress(); }
    void mouseMoveEvent(QMouseEvent*) override { OnMove(); }
    void mouseReleaseEvent(QMouseEvent*) override { OnRelease(); }
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        for (const QRect& r : event->region())
            painter.drawImage(r.topLeft(), m_image, r);
    }

private:
    QImage m_image;
    QRegion m_dirty;
};

// The floor's angle field: a white box and a text.
class FloorField : public QWidget {
public:
    using QWidget::QWidget;
    void SetText(const QString& text)
    {
        m_text = text;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.drawText(rect().adjusted(3, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, m_text);
    }

private:
    QString m_text;
};

namespace {

// An event's changed spans as a few rectangles for the window system: per
// band of 32 rows, the columns the spans cover there (a span list would
// make a thousand rectangles, each put to the server on its own).
QRegion BandedRegion(const std::vector<Span>& spans)
{
    constexpr int kBand = 32;
    std::map<int, std::pair<int, int>> bands;
    for (const Span& s : spans) {
        // A fresh band starts with this span's columns; an existing one is widened. Spans (y 40,
        // 10 to 20) and (y 50, 5 to 12) share band 1 and give columns 5 to 20, a rectangle 16 wide
        // from row 32.
        auto [it, fresh] = bands.try_emplace(s.y / kBand, s.from, s.to);
        it->second = {std::min(it->second.first, s.from), std::max(it->second.second, s.to)};
    }
    QRegion region;
    for (const auto& [band, columns] : bands)
        region += QRect(columns.first, band * kBand, columns.second - columns.first + 1, kBand);
    return region;
}

}  // namespace

// Keeps references to the scene's spans and texts, so the scene must outlive this target.
FloorTarget::FloorTarget(TFormBrechung& program, const DragScene& scene) : m_spans(scene.spans), m_texts(scene.texts)
{
    m_window.setWindowTitle(QStringLiteral("Floor"));
    m_area = new FloorArea(&m_window, program.Image1->DeviceSize());
    m_area->setGeometry(QRect(program.Image1->mapTo(&program, QPoint()), program.Image1->size()));
    for (TEdit* field : {program.ed_epsilon, program.ed_epsilon_}) {
        auto* f = new FloorField(&m_window);
        f->setFont(field->font());
        f->setGeometry(QRect(field->mapTo(&program, QPoint()), field->size()));
        m_fields.push_back(f);
    }
    // Bands are always 32 rows high; the intersection cuts the last one at the picture's edge.
    // With 1000 rows, band 31 would otherwise reach row 1023.
    for (const auto& event : m_spans)
        m_regions.push_back(BandedRegion(event) & QRect(QPoint(), program.Image1->DeviceSize()));
    m_pacer = new FramePacer(&m_window, [this] { ShowFrame(); });
    // The press is shown without waiting for a frame; moves wait for the pacer.
    m_area->OnPress = [this] {
        OnMove();
        m_pacer->ShowNow();
    };
    m_area->OnMove = [this] { OnMove(); };
    m_area->OnRelease = [this] { m_pacer->ShowNow(); };
    // Shown last, so that the child widgets made above appear with their window.
    m_window.showMaximized();
}

void FloorTarget::Event(std::size_t i)
{
    // Set before the event is sent, because the handler reads it during sendEvent.
    m_last = i % m_spans.size();
    const QPointF at(m_last % 100, m_last / 100);
    QMouseEvent e(i == 0 ? QEvent::MouseButtonPress : QEvent::MouseMove, at, m_area->mapToGlobal(at),
                  i == 0 ? Qt::LeftButton : Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_area, &e);
}

void FloorTarget::Release()
{
    QMouseEvent e(QEvent::MouseButtonRelease, QPointF(), QPointF(), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(m_area, &e);
}

void FloorTarget::OnMove()
{
    m_area->Invert(m_spans[m_last], m_regions[m_last]);
    m_pacer->Request();
}

// Several events may have gathered since the last frame: their regions are repainted together,
// while the fields get the latest texts alone.
void FloorTarget::ShowFrame()
{
    m_area->ShowChanged();
    m_fields[0]->SetText(m_texts[m_last].first);
    m_fields[1]->SetText(m_texts[m_last].second);
}
