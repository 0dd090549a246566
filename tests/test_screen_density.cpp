// SPDX-License-Identifier: GPL-3.0-or-later
// Screens that differ in density, not in scale, as Windows has them with
// the window scaling itself (Qt's scaling off): a laptop at 96 dpi beside
// a whiteboard at 144. Moved to the other screen, or with its screen's
// density set anew, the window is laid out at the new density and the ray
// drawn again from the same point of the display frame.
#include "tform_brechung.h"
#include "application.h"
#include "control_design.h"
#include "tedit.h"
#include "test_support.h"
#include "window_driver.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QScreen>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

namespace {

// The offscreen platform takes a new screen configuration while running.
void SetScreenDensity(const QString& screenName, int dpi)
{
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    using Get = QJsonObject (*)(QPlatformNativeInterface*);
    using Set = void (*)(const QJsonObject&, QPlatformNativeInterface*);
    const auto get = reinterpret_cast<Get>(native->nativeResourceForIntegration("configuration"));
    const auto set = reinterpret_cast<Set>(native->nativeResourceForIntegration("setConfiguration"));
    QVERIFY(get && set);
    QJsonObject config = get(native);
    QJsonArray screens = config.value(QStringLiteral("screens")).toArray();
    for (int i = 0; i < screens.size(); ++i) {
        QJsonObject s = screens.at(i).toObject();
        if (s.value(QStringLiteral("name")).toString() == screenName) {
            s.insert(QStringLiteral("logicalDpi"), dpi);
            screens.replace(i, s);
        }
    }
    config.insert(QStringLiteral("screens"), screens);
    set(config, native);
}

}  // namespace

class TestScreenDensity : public QObject {
    Q_OBJECT

    std::unique_ptr<TFormBrechung> form;
    QString einText, ausText;

    QScreen* Screen(int i) const { return QGuiApplication::screens().at(i); }

    // Laid out at `dpi` (the panel's width says it), the canvas the area's
    // size, and the same ray as before.
    void CheckLaidOutAt(int dpi)
    {
        QTRY_COMPARE(form->Panel2->width(), qRound(kPanelWidth * dpi / kDesignDpi));
        QTRY_COMPARE(QSize(form->fig.ZFB, form->fig.ZFH), form->Image1->size());
        QCOMPARE(form->Panel2->x() + form->Panel2->width(), form->width());
        QVERIFY(form->fig.Licht_sichtbar);
        QVERIFY(form->Image1->canvas().image() == ExpectedCanvas(form->fig));
        QCOMPARE(form->ed_epsilon->text(), einText);
        QCOMPARE(form->ed_epsilon_->text(), ausText);
    }

private slots:
    void initTestCase()
    {
        QuietPlatformWarnings();
        QCOMPARE(QGuiApplication::screens().size(), 2);
        QCOMPARE(Screen(1)->logicalDotsPerInch(), 144.0);
    }

    void init()
    {
        form = ShowForm();
        QVERIFY(form);
        QCOMPARE(form->screen(), Screen(0));
        QCOMPARE(form->Panel2->width(), qRound(kPanelWidth * 96 / kDesignDpi));
        ImageArea* area = form->Image1;
        const QPoint pressed(area->width() / 5, area->height() / 4);
        SendMouse(area, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, pressed);
        SendMouse(area, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier, pressed);
        QVERIFY(form->fig.Licht_sichtbar);
        einText = form->ed_epsilon->text();
        ausText = form->ed_epsilon_->text();
    }
    void cleanup()
    {
        form.reset();
        SetScreenDensity(QStringLiteral("Eins"), 96);
    }

    // As Windows moves it: onto the other screen, sized to its work area.
    void moved_to_a_screen_of_another_density()
    {
        for (QScreen* to : {Screen(1), Screen(0)}) {
            form->windowHandle()->setScreen(to);
            form->setGeometry(to->availableGeometry());
            CheckLaidOutAt(int(to->logicalDotsPerInch()));
            if (QTest::currentTestFailed())
                return;
        }
    }

    void screen_density_set_anew()
    {
        for (int dpi : {144, 120, 96}) {
            SetScreenDensity(QStringLiteral("Eins"), dpi);
            QTRY_COMPARE(form->screen()->logicalDotsPerInch(), qreal(dpi));
            CheckLaidOutAt(dpi);
            if (QTest::currentTestFailed())
                return;
        }
    }
};

int main(int argc, char** argv)
{
    Application app(argc, argv);
    app.ApplyVisualStyle();
    TestScreenDensity test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_screen_density.moc"
