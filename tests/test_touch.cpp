// SPDX-License-Identifier: GPL-3.0-or-later
// A whiteboard's touch screen on the real window: the drawing area takes
// no touch events, so Qt turns a finger into the mouse. A tap must draw
// what a press draws and a finger's drag what a mouse drag draws, on the
// device pixel under the finger, at 1x and at 2x (two screens side by side).
#include "tform_brechung.h"
#include "application.h"
#include "tedit.h"
#include "test_support.h"
#include "window_driver.h"

#include <QPointingDevice>
#include <QScreen>
#include <QWindow>
#include <qpa/qplatformwindow.h>
#include <qpa/qwindowsysteminterface.h>

namespace {

// What a gesture left behind: the canvas, the two angle texts and the
// point of incidence the figure was drawn from.
struct Drawn {
    QImage canvas;
    QString ein, aus;
    QPoint pixel;
};

}  // namespace

class TestTouch : public QObject {
    Q_OBJECT

    QPointingDevice* touchScreen = nullptr;
    std::unique_ptr<TFormBrechung> form;

    // A fresh window on the screen, its canvas laid out at that screen's
    // device pixels.
    bool ShowOn(QScreen* screen)
    {
        form = ShowForm();
        if (!form)
            return false;
        form->windowHandle()->setScreen(screen);
        const qreal ratio = screen->devicePixelRatio();
        return QTest::qWaitFor([&] {
            return QSize(form->fig.ZFB, form->fig.ZFH) == form->Image1->size() * ratio &&
                   form->Image1->canvas().image().size() == form->Image1->size() * ratio;
        }, 5000);
    }
    Drawn Result()
    {
        WaitForFrame(*form);
        return {form->Image1->canvas().image().copy(), form->ed_epsilon->text(), form->ed_epsilon_->text(),
                QPoint(form->fig.ein_B_alt.X, form->fig.ein_B_alt.Y)};
    }
    Drawn ByMouse(const QList<QPoint>& path)
    {
        ImageArea* area = form->Image1;
        SendMouse(area, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {}, path.front());
        for (const QPoint& p : path.mid(1))
            SendMouse(area, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {}, p);
        SendMouse(area, QEvent::MouseButtonRelease, Qt::LeftButton, {}, {}, path.back());
        return Result();
    }
    Drawn ByFinger(const QList<QPoint>& path)
    {
        ImageArea* area = form->Image1;
        QTest::touchEvent(form.get(), touchScreen).press(0, path.front(), area);
        for (const QPoint& p : path.mid(1))
            QTest::touchEvent(form.get(), touchScreen).move(0, p, area);
        QTest::touchEvent(form.get(), touchScreen).release(0, path.back(), area);
        return Result();
    }
    static QScreen* Screen(int index) { return QGuiApplication::screens().at(index); }

private slots:
    void initTestCase()
    {
        QuietPlatformWarnings();
        QCOMPARE(QGuiApplication::screens().size(), 2);
        QCOMPARE(Screen(0)->devicePixelRatio(), 1.0);
        QCOMPARE(Screen(1)->devicePixelRatio(), 2.0);
        touchScreen = QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen);
    }
    void cleanup() { form.reset(); }

    void finger_draws_what_the_mouse_draws_data()
    {
        QTest::addColumn<int>("screen");
        QTest::addColumn<QList<QPoint>>("path");
        QTest::newRow("tap, 1x") << 0 << QList<QPoint>{{211, 130}};
        QTest::newRow("drag, 1x") << 0 << QList<QPoint>{{150, 100}, {170, 118}, {260, 131}, {500, 700}, {611, 423}};
        QTest::newRow("tap, 2x") << 1 << QList<QPoint>{{211, 130}};
        QTest::newRow("drag, 2x") << 1 << QList<QPoint>{{150, 100}, {170, 118}, {260, 131}, {500, 700}, {611, 423}};
    }
    void finger_draws_what_the_mouse_draws()
    {
        QFETCH(int, screen);
        QFETCH(QList<QPoint>, path);
        const qreal ratio = Screen(screen)->devicePixelRatio();
        QVERIFY(ShowOn(Screen(screen)));
        const Drawn mouse = ByMouse(path);
        QVERIFY(ShowOn(Screen(screen)));
        const Drawn finger = ByFinger(path);
        // Under the finger: the last point's device pixel.
        QCOMPARE(finger.pixel, (path.back() * ratio));
        QCOMPARE(finger.pixel, mouse.pixel);
        QCOMPARE(finger.ein, mouse.ein);
        QCOMPARE(finger.aus, mouse.aus);
        QVERIFY(finger.canvas == mouse.canvas);
        QVERIFY(finger.canvas == ExpectedCanvas(form->fig));
    }

    // A tap 200 pixels left of and above the point of incidence of a
    // 1360 x 906 area (the centre, 680, 453) at tilt 0 comes in at 45
    // degrees; n 1 = 1 and n 2 = 1,5 refract it to asin(sin 45° / 1,5).
    void tap_at_45_degrees_gives_the_refraction_angle()
    {
        QVERIFY(ShowOn(Screen(0)));
        form->resize(form->size() + QSize(1360, 906) - form->Image1->size());
        QTRY_COMPARE(QSize(form->fig.ZFB, form->fig.ZFH), QSize(1360, 906));
        const Drawn finger = ByFinger({{480, 253}});
        QCOMPARE(finger.ein, QStringLiteral("45"));
        QCOMPARE(finger.aus, QStringLiteral("28,1255057020557"));
    }

    // The window system reports a finger with a fraction of a pixel, as
    // the browser does: the figure starts on the device pixel under it, not
    // on the nearest whole pixel Qt's mouse from a touch would give. (At 2x
    // the offscreen platform's window geometry under Qt's own per-screen
    // scale does not hold still enough to aim a native point; the browser
    // tier taps at devicePixelRatio 2.)
    void finger_lands_on_the_device_pixel_under_it_data()
    {
        QTest::addColumn<int>("screen");
        QTest::addColumn<QPointF>("position");
        QTest::addColumn<QPoint>("pixel");
        QTest::newRow("x + 0.6, y + 0.2") << 0 << QPointF(453.6, 151.2) << QPoint(453, 151);
        QTest::newRow("half") << 0 << QPointF(1000.5, 700.5) << QPoint(1000, 700);
        QTest::newRow("a 256th short of the pixel") << 0 << QPointF(453 - 1 / 256.0, 151 - 1 / 256.0)
                                                    << QPoint(453, 151);
    }
    void finger_lands_on_the_device_pixel_under_it()
    {
        QFETCH(int, screen);
        QFETCH(QPointF, position);
        QFETCH(QPoint, pixel);
        QVERIFY(ShowOn(Screen(screen)));
        QWindow* window = form->windowHandle();
        const QPointF inWindow = position + QPointF(form->Image1->mapTo(form.get(), QPoint(0, 0)));
        // The platform speaks in device pixels from its own window origin.
        const QPointF native = QPointF(window->handle()->geometry().topLeft()) + inWindow * window->devicePixelRatio();
        QWindowSystemInterface::TouchPoint finger;
        finger.id = 1;
        finger.area = QRectF(native - QPointF(4, 4), QSizeF(8, 8));
        finger.normalPosition = QPointF(inWindow.x() / window->width(), inWindow.y() / window->height());
        finger.pressure = 1;
        const auto send = [&](QEventPoint::State state) {
            finger.state = state;
            QWindowSystemInterface::handleTouchEvent<QWindowSystemInterface::SynchronousDelivery>(window, touchScreen,
                                                                                                 {finger});
        };
        send(QEventPoint::State::Pressed);
        send(QEventPoint::State::Released);
        QVERIFY(form->fig.Licht_sichtbar);
        QCOMPARE(Result().pixel, pixel);
    }
};

int main(int argc, char** argv)
{
    // Qt's own per-screen scale, as test_screens has it: the offscreen
    // platform of Qt 6.6 and later gives its windows no screen's ratio.
    qputenv("QT_SCREEN_SCALE_FACTORS", "Eins=1;Zwei=2");
    Application app(argc, argv);
    TestTouch test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_touch.moc"
