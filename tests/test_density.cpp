// SPDX-License-Identifier: GPL-3.0-or-later
// The window on a screen scaled by 2 or by 1.5 (a Wayland output at 2x, or
// at 1.5x where the compositor offers fractional scaling), simulated on the
// offscreen platform with Qt's own scale factor (QT_SCALE_FACTOR): the
// figure is drawn at the full device resolution and a press lands on the
// device pixel under the pointer.
#include "tform_brechung.h"
#include "application.h"
#include "test_support.h"
#include "window_driver.h"

#include <cmath>

class TestDensity : public QObject {
    Q_OBJECT

    std::unique_ptr<TFormBrechung> form;
    const qreal ratio = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble();

private slots:
    void initTestCase()
    {
        QuietPlatformWarnings();
        form = ShowForm();
        QVERIFY(form);
        QVERIFY(ratio > 1.0);
        QCOMPARE(form->Image1->devicePixelRatioF(), ratio);
    }
    void cleanupTestCase() { form.reset(); }

    void canvas_has_one_pixel_per_device_pixel()
    {
        const QSize area = form->Image1->size() * ratio;
        QCOMPARE(QSize(form->fig.ZFB, form->fig.ZFH), area);
        QCOMPARE(form->Image1->canvas().image().size(), area);
        QCOMPARE(form->fig.x0, area.width() / 2);
        QCOMPARE(form->fig.y0, area.height() / 2);
    }

    void boundary_is_three_device_pixels_wide()
    {
        const QImage& img = form->Image1->canvas().image();
        auto black = [&](int y) { return (img.pixel(20, y) & 0xFFFFFF) == 0; };
        QVERIFY(!black(form->fig.y0 - 2));
        QVERIFY(black(form->fig.y0 - 1) && black(form->fig.y0) && black(form->fig.y0 + 1));
        QVERIFY(!black(form->fig.y0 + 2));
    }

    // The window's own picture, as the window system gets it, shows the
    // figure unscaled: the boundary three device rows thick there too.
    void window_shows_the_canvas_unscaled()
    {
        const QImage shown = form->Image1->grab().toImage();
        QCOMPARE(shown.size(), QSize(form->fig.ZFB, form->fig.ZFH));
        QCOMPARE(shown.convertToFormat(QImage::Format_RGB32), form->Image1->canvas().image().convertToFormat(QImage::Format_RGB32));
    }

    // Device pixels, and the position a Wayland compositor reports for the
    // pointer on each: in logical pixels, to 1/256 (wl_fixed), so that at
    // 1.5x the position times the ratio can fall just short of the pixel.
    void press_lands_on_the_device_pixel_under_the_pointer_data()
    {
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<QPointF>("offset");
        QTest::newRow("even pixel") << QPoint(200, 100) << QPointF();
        QTest::newRow("odd pixel") << QPoint(201, 101) << QPointF();
        QTest::newRow("thirds of a logical pixel") << QPoint(601, 403) << QPointF();
        QTest::newRow("far corner") << QPoint(799, 600) << QPointF();
        QTest::newRow("inside the pixel") << QPoint(333, 222) << QPointF(0.75, 0.5);
    }
    void press_lands_on_the_device_pixel_under_the_pointer()
    {
        QFETCH(QPoint, pixel);
        QFETCH(QPointF, offset);
        auto wlFixed = [](qreal v) { return std::round(v * 256.0) / 256.0; };
        const QPointF position(wlFixed((pixel.x() + offset.x()) / ratio), wlFixed((pixel.y() + offset.y()) / ratio));
        // Through the window, as the window system delivers it: Qt 6.4 gives
        // the widget its position rounded to whole logical pixels.
        const QPointF inWindow = position + QPointF(form->Image1->mapTo(form.get(), QPoint(0, 0)));
        QMouseEvent press(QEvent::MouseButtonPress, inWindow, inWindow, form->mapToGlobal(inWindow), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form->windowHandle(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, inWindow, inWindow, form->mapToGlobal(inWindow),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(form->windowHandle(), &release);
        QCOMPARE(QPoint(form->fig.ein_B.X, form->fig.ein_B.Y), pixel);
        QVERIFY(form->fig.Licht_sichtbar);
        // The ray starts on that pixel: its round cap covers the 3 x 3 block.
        const QImage& img = form->Image1->canvas().image();
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                QCOMPARE(img.pixel(pixel.x() + dx, pixel.y() + dy) & 0xFFFFFF, 0u);
        form->btn_loeschen->click();
    }
};

int main(int argc, char** argv)
{
    Application app(argc, argv);
    app.ApplyVisualStyle();
    TestDensity test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_density.moc"
