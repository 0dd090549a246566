// SPDX-License-Identifier: GPL-3.0-or-later
// The program as it starts, reporting its first painted figure: the same
// start sequence as the program's own entry, plus one line on standard
// output ("first-paint") once the drawing area has been painted with the
// figure. The start benchmark runs it and times that line.
#include "tform_brechung.h"
#include "application.h"
#include "image_area.h"

#include <QEvent>
#include <QTimer>

#include <cstdio>

namespace {

class FirstPaintProbe : public QObject {
public:
    explicit FirstPaintProbe(TFormBrechung* form) : m_form(form) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && m_form->IsShown()) {
            watched->removeEventFilter(this);
            // Reported once this paint has reached the window system.
            QTimer::singleShot(0, [] {
                std::puts("first-paint");
                std::fflush(stdout);
            });
        }
        return false;
    }

private:
    TFormBrechung* m_form;
};

}  // namespace

int main(int argc, char** argv)
{
    Application app(argc, argv);
    app.ApplyVisualStyle();
    TFormBrechung form;
    FirstPaintProbe probe(&form);
    form.Image1->installEventFilter(&probe);
    form.show();
    return app.exec();
}
