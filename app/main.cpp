#include "TFormBrechung.h"
#include "application.h"
#include "image_area.h"

#include <QEvent>

#include <cstdio>

namespace {

// For the start-up benchmark only: report the first painted figure, then quit.
class FirstPaintProbe : public QObject {
public:
    explicit FirstPaintProbe(TFormBrechung* form) : form_(form) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && form_->IsShown()) {
            std::puts("first-paint");
            std::fflush(stdout);
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
            watched->removeEventFilter(this);
        }
        return false;
    }

private:
    TFormBrechung* form_;
};

}  // namespace

int main(int argc, char** argv)
{
    Application app(argc, argv);
    app.ApplyVisualStyle();
    TFormBrechung form;
    FirstPaintProbe probe(&form);
    if (qEnvironmentVariableIsSet("LICHTBRECHUNG_BENCH_START"))
        form.Image1->installEventFilter(&probe);
    form.show();
    return app.exec();
}
