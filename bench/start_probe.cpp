// SPDX-License-Identifier: GPL-3.0-or-later
// The program as it starts, reporting its first painted figure: the same
// start sequence as the program's own entry, plus a line on standard output
// at each step ("mark <step> <steady clock in ns>": main entered, platform
// connected, window built, window mapped at its size) and "first-paint"
// once the drawing area has been painted with the figure. The start
// benchmark runs it and times these lines.
#include "tform_brechung.h"
#include "application.h"
#include "image_area.h"
#include "start_marks.h"

#include <QEvent>
#include <QWindow>

namespace {

// The first expose of the window: mapped, at the size the window system gave.
class ExposeProbe : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose) {
            watched->removeEventFilter(this);
            Mark("mapped");
        }
        return false;
    }
};

class FirstPaintProbe : public QObject {
public:
    explicit FirstPaintProbe(TFormBrechung* form) : m_form(form) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && m_form->IsShown()) {
            watched->removeEventFilter(this);
            MarkFirstPaintDone();
        }
        return false;
    }

private:
    TFormBrechung* m_form;
};

}  // namespace

int main(int argc, char** argv)
{
    Mark("main");
    const std::unique_ptr<Application> app = StartApplication(argc, argv);
    Mark("platform");
    app->ApplyVisualStyle();
    TFormBrechung form;
    FirstPaintProbe probe(&form);
    form.Image1->installEventFilter(&probe);
    form.winId();  // the native window exists, so its expose can be watched
    ExposeProbe exposed;
    form.windowHandle()->installEventFilter(&exposed);
    Mark("window");
    form.show();
    return app->exec();
}
