// SPDX-License-Identifier: GPL-3.0-or-later
// The density the window is laid out at, for screens whose work area is
// too small for the window at their own density. The expected densities
// were worked out by hand: the smallest window at density d is
// 2 x round(600 d / 192) wide and round(100 d / 192) + round(992 d / 192) +
// round(37 d / 192) high, and the density is the largest quarter dot per
// inch, at most the screen's, at which it and the frame fit the work area.
#include "layout_density.h"

#include <QtTest>

static_assert(kDesignDpi == 192 && kPanelWidth == 600 && kHeadingHeight == 100 && kPanelHeight == 992 &&
                  kStatusHeight == 37,
              "the expected sizes and densities below were worked out by hand for these bands: work them out anew");

class TestLayoutDensity : public QObject {
    Q_OBJECT

private slots:
    void density_data()
    {
        QTest::addColumn<double>("screenDpi");
        QTest::addColumn<QSize>("workArea");
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<double>("expected");
        QTest::newRow("fits at 96") << 96.0 << QSize(1920, 1080) << QSize(0, 0) << 96.0;
        QTest::newRow("fits exactly at 96") << 96.0 << QSize(600, 565) << QSize(0, 0) << 96.0;
        QTest::newRow("13-inch laptop at 200 %") << 192.0 << QSize(1920, 1080) << QSize(0, 0) << 183.75;
        // A band rounded down lets the density rise a quarter above where
        // the design's proportions would just fit (178.2).
        QTest::newRow("same, with a title bar") << 192.0 << QSize(1920, 1080) << QSize(4, 32) << 178.25;
        QTest::newRow("output of 1920 x 1080 at scale 2") << 96.0 << QSize(960, 540) << QSize(0, 0) << 91.75;
        QTest::newRow("1366 x 768 at 144") << 144.0 << QSize(1366, 768) << QSize(0, 0) << 130.5;
        QTest::newRow("narrow and tall") << 96.0 << QSize(500, 1000) << QSize(0, 0) << 80.0;
        QTest::newRow("low density that fits") << 72.0 << QSize(640, 480) << QSize(0, 0) << 72.0;
        QTest::newRow("too small for any readable density") << 96.0 << QSize(200, 150) << QSize(0, 0) << 48.0;
    }

    void density()
    {
        QFETCH(double, screenDpi);
        QFETCH(QSize, workArea);
        QFETCH(QSize, frame);
        QFETCH(double, expected);
        QCOMPARE(LayoutDensity(screenDpi, workArea, frame), expected);
    }

    void smallest_window_data()
    {
        QTest::addColumn<double>("dpi");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("design") << 192.0 << QSize(1200, 1129);
        QTest::newRow("96") << 96.0 << QSize(600, 565);
        QTest::newRow("120") << 120.0 << QSize(750, 706);
        QTest::newRow("183.75") << 183.75 << QSize(1148, 1080);
    }

    void smallest_window()
    {
        QFETCH(double, dpi);
        QFETCH(QSize, expected);
        QCOMPARE(SmallestWindowAt(dpi), expected);
    }
};

QTEST_APPLESS_MAIN(TestLayoutDensity)
#include "test_layout_density.moc"
