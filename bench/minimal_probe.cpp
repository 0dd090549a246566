// SPDX-License-Identifier: GPL-3.0-or-later
// The smallest Qt Widgets program worth comparing a start with: a maximised
// main window with a label and a line edit, reporting the same steps as the
// program's start probe ("mark <step> <steady clock in ns>" for main entered,
// platform connected, window built, window mapped; "first-paint" once the
// line edit has been painted).
#include "start_marks.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QVBoxLayout>
#include <QWindow>

namespace {

class Probe : public QObject {
public:
    explicit Probe(QEvent::Type type) : m_type(type) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != m_type)
            return false;
        watched->removeEventFilter(this);
        if (m_type == QEvent::Expose) {
            Mark("mapped");
        } else {
            MarkFirstPaintDone();
        }
        return false;
    }

private:
    QEvent::Type m_type;
};

}  // namespace

int main(int argc, char** argv)
{
    Mark("main");
    QApplication app(argc, argv);
    Mark("platform");
    QMainWindow window;
    auto* central = new QWidget(&window);
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(new QLabel(QStringLiteral("Einfallswinkel"), central));
    auto* edit = new QLineEdit(QStringLiteral("37,5"), central);
    layout->addWidget(edit);
    window.setCentralWidget(central);
    Probe painted(QEvent::Paint);
    edit->installEventFilter(&painted);
    window.winId();
    Probe exposed(QEvent::Expose);
    window.windowHandle()->installEventFilter(&exposed);
    Mark("window");
    window.showMaximized();
    return app.exec();
}
