// SPDX-License-Identifier: GPL-3.0-or-later
// The window moved between two screens of different density (a laptop at
// 2x beside a projector at 1x): the canvas follows the device pixels of
// the screen the window is on, and a ray on it is drawn again from the same
// point of the display frame.
#include "tform_brechung.h"
#include "application.h"
#include "tedit.h"
#include "test_support.h"
#include "window_driver.h"

#include <QScreen>
#include <QWindow>

class TestScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QuietPlatformWarnings();
        QCOMPARE(QGuiApplication::screens().size(), 2);
    }

    void canvas_follows_the_screen_it_is_on()
    {
        std::unique_ptr<TFormBrechung> form = ShowForm();
        QVERIFY(form);
        QScreen* first = QGuiApplication::screens().at(0);
        QScreen* second = QGuiApplication::screens().at(1);
        QCOMPARE(form->screen(), first);
        ImageArea* area = form->Image1;
        const QPoint pressed(area->width() / 5, area->height() / 4);
        SendMouse(area, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, pressed);
        SendMouse(area, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier, pressed);
        QVERIFY(form->fig.Licht_sichtbar);
        const QString einText = form->ed_epsilon->text(), ausText = form->ed_epsilon_->text();

        // Both screens are 1600 x 900 logical pixels, so where the platform
        // keeps the window's size (Qt 6.4) the move changes the area's device
        // pixels alone.
        for (QScreen* to : {second, first}) {
            const qreal ratio = to->devicePixelRatio();
            form->windowHandle()->setScreen(to);
            // Laid out anew once the area's device pixels are the new screen's.
            QTRY_COMPARE(QSize(form->fig.ZFB, form->fig.ZFH), area->size() * ratio);
            const QSize device = area->size() * ratio;
            QCOMPARE(area->devicePixelRatioF(), ratio);
            QCOMPARE(area->canvas().image().size(), device);
            QVERIFY(form->fig.Licht_sichtbar);
            QVERIFY(area->canvas().image() == ExpectedCanvas(form->fig));
            // The same angles, so the same texts.
            QCOMPARE(form->ed_epsilon->text(), einText);
            QCOMPARE(form->ed_epsilon_->text(), ausText);
        }
    }
};

int main(int argc, char** argv)
{
    // Qt's own per-screen scale: the offscreen platform of Qt 6.6 and later
    // gives its windows no screen's device pixel ratio.
    qputenv("QT_SCREEN_SCALE_FACTORS", "Eins=1;Zwei=2");
    Application app(argc, argv);
    app.ApplyVisualStyle();
    TestScreens test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_screens.moc"
