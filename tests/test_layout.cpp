// SPDX-License-Identifier: GPL-3.0-or-later
// The real window laid out at the screen's density (the test runs once per
// density): every caption whole, every control inside its parent and inside
// the panel.
#include "tform_brechung.h"
#include "application.h"
#include "control_design.h"
#include "tedit.h"
#include "window_driver.h"

#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyleOptionGroupBox>
#include <QToolTip>

class TestLayout : public QObject {
    Q_OBJECT

    std::unique_ptr<TFormBrechung> form;

    // The controls a user sees: the panel's and the heading's descendants
    // that are shown (the hidden read-out labels are not).
    QList<QWidget*> VisibleControls() const
    {
        QList<QWidget*> shown;
        for (QWidget* band : {static_cast<QWidget*>(form->Panel1), static_cast<QWidget*>(form->Panel2)})
            for (QWidget* w : band->findChildren<QWidget*>())
                if (w->isVisibleTo(form.get()) && w != form->GroupBox1)
                    shown << w;
        return shown;
    }

    // The screen's density, or where the window would not fit the screen
    // at it, the lower one the test is told (worked out by hand).
    double LayoutDpi() const
    {
        const QByteArray told = qgetenv("LB_LAYOUT_DPI");
        return told.isEmpty() ? form->screen()->logicalDotsPerInch() : told.toDouble();
    }

    static QString Describe(const QWidget* w, const QString& what)
    {
        return w->objectName() + QStringLiteral(": ") + what;
    }

private slots:
    void initTestCase()
    {
        QuietPlatformWarnings();
        form = ShowForm();
        QVERIFY(form);
        qInfo("screen at %.0f dpi, window %d x %d", form->screen()->logicalDotsPerInch(), form->width(),
              form->height());
    }
    void cleanupTestCase() { form.reset(); }

    void panel_has_the_width_of_the_density()
    {
        const double dpi = LayoutDpi();
        QCOMPARE(form->Panel2->width(), qRound(kPanelWidth * dpi / kDesignDpi));
        QCOMPARE(form->StatusBar1->height(), qRound(kStatusHeight * dpi / kDesignDpi));
    }

    // Maximised, the window and its frame lie inside the work area, and
    // every control inside the window: all of them can be reached.
    void every_control_lies_inside_the_work_area()
    {
        QVERIFY(form->isMaximized());
        const QRect work = form->screen()->availableGeometry();
        QVERIFY2(work.contains(form->frameGeometry()), qPrintable(QStringLiteral("window %1 x %2, work area %3 x %4")
                                                                     .arg(form->frameGeometry().width())
                                                                     .arg(form->frameGeometry().height())
                                                                     .arg(work.width())
                                                                     .arg(work.height())));
        for (QWidget* w : VisibleControls()) {
            const QRect inWindow(w->mapTo(form.get(), QPoint(0, 0)), w->size());
            QVERIFY2(form->rect().contains(inWindow), qPrintable(Describe(w, QStringLiteral("outside the window"))));
        }
        QVERIFY(form->Image1->width() >= form->Panel2->width());
    }

    void every_label_shows_its_whole_text()
    {
        for (QWidget* w : VisibleControls()) {
            auto* label = qobject_cast<QLabel*>(w);
            if (!label || label->text().isEmpty())
                continue;
            const int needed = label->fontMetrics().horizontalAdvance(label->text());
            const int room = label->contentsRect().width() - 2 * label->margin();
            QVERIFY2(needed <= room, qPrintable(Describe(label, QStringLiteral("text %1 px wide, room %2 px")
                                                                  .arg(needed)
                                                                  .arg(room))));
        }
    }

    void every_group_box_shows_its_whole_caption()
    {
        for (QGroupBox* box : {form->GroupBox2, form->GroupBox3}) {
            QStyleOptionGroupBox option;
            option.initFrom(box);
            option.text = box->title();
            option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
            const QRect title = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
            const int needed = box->fontMetrics().horizontalAdvance(box->title());
            QVERIFY2(needed <= title.width(),
                     qPrintable(Describe(box, QStringLiteral("title %1 px, room %2 px").arg(needed).arg(title.width()))));
            QVERIFY2(box->rect().contains(title), qPrintable(Describe(box, QStringLiteral("title outside the box"))));
        }
    }

    void every_button_shows_its_whole_caption()
    {
        for (QPushButton* button : {form->btn_ende, form->btn_loeschen}) {
            const int needed = button->fontMetrics().horizontalAdvance(button->text());
            QVERIFY2(needed < button->width(), qPrintable(Describe(button, QStringLiteral("caption cut"))));
        }
    }

    void every_control_lies_inside_its_parent_and_the_panel()
    {
        for (QWidget* w : VisibleControls()) {
            const QWidget* parent = w->parentWidget();
            QVERIFY2(parent->rect().contains(w->geometry()),
                     qPrintable(Describe(w, QStringLiteral("sticks out of %1").arg(parent->objectName()))));
            if (form->Panel2->isAncestorOf(w)) {
                const QRect inPanel(w->mapTo(form->Panel2, QPoint(0, 0)), w->size());
                QVERIFY2(form->Panel2->contentsRect().contains(inPanel),
                         qPrintable(Describe(w, QStringLiteral("sticks out of the panel"))));
            }
        }
    }

    // A drag shows angles with 15 significant digits; the read-outs show them
    // whole. QLineEdit keeps 2 pixels on each side of the style's contents.
    // The symbols beside the angle fields keep the design's baselines: ε and
    // ε′ on the line of their "=", each "°" its designed height (10.7 and
    // 9.7 design pixels of Segoe UI) above the line of its field's digits.
    void panel_symbols_keep_their_designed_baselines()
    {
        const double scale = LayoutDpi() / kDesignDpi;
        const auto labelBaseline = [](const QLabel* label) {
            return label->y() + label->contentsRect().top() + label->fontMetrics().ascent();
        };
        for (const QLabel* symbol : {form->lab_eps, form->lab_istgleich, form->lab_epsstrich, form->lab_strichistgleich,
                                     form->Label7, form->Label15})
            QCOMPARE(symbol->alignment() & Qt::AlignVertical_Mask, Qt::AlignTop);
        QCOMPARE(labelBaseline(form->lab_eps), labelBaseline(form->lab_istgleich));
        QVERIFY(qAbs(labelBaseline(form->lab_epsstrich) - labelBaseline(form->lab_strichistgleich)) <= qCeil(scale));

        const struct {
            TEdit* field;
            QLabel* degree;
            double designHeight;
        } rows[] = {{form->ed_epsilon, form->Label7, 10.66}, {form->ed_epsilon_, form->Label15, 9.66}};
        for (const auto& row : rows) {
            // The digits' line as QLineEdit itself paints it: the lowest row
            // with ink under "30" lies just above the baseline.
            const QString before = row.field->text();
            row.field->setText(QStringLiteral("30"));
            const QImage shot = row.field->grab().toImage();
            row.field->setText(before);
            const QColor background = shot.pixelColor(shot.width() - 3, shot.height() / 2);
            int lowestInk = -1;
            for (int y = 0; y < shot.height() - 3; ++y)
                for (int x = 3; x < shot.width() / 2; ++x)
                    if (qGray(shot.pixel(x, y)) < qGray(background.rgb()) - 96)
                        lowestInk = y;
            QVERIFY2(qAbs(row.field->TextBaseline() - 1 - lowestInk) <= 1,
                     qPrintable(QStringLiteral("%1: baseline %2, ink to %3")
                                    .arg(row.field->objectName())
                                    .arg(row.field->TextBaseline())
                                    .arg(lowestInk)));
            const int digitsLine = row.field->y() + row.field->TextBaseline();
            const int above = labelBaseline(row.degree) - digitsLine;
            QVERIFY2(qAbs(above - row.designHeight * scale) <= 1.0,
                     qPrintable(QStringLiteral("%1: %2 px from the digits' line").arg(row.degree->objectName()).arg(above)));
        }
    }

    // Every letter of the window's own texts is in its font (the bold ones
    // are single faces, where a missing letter would show as a box), and
    // every named family is installed. Checked for every caption and tip,
    // the fields' digits, and the letters of German text in the window's
    // font, which message boxes use.
    void every_letter_shown_is_in_its_font()
    {
        const QStringList installed = QFontDatabase::families();
        // What is wrong with showing the text in the font, if anything.
        const auto fault = [&](const QFont& font, const QString& text) {
            for (const QString& family : font.families())
                if (!installed.contains(family, Qt::CaseInsensitive))
                    return family + QStringLiteral(" is not installed");
            const QFontMetrics metrics(font);
            for (const QChar letter : text)
                if (!metrics.inFont(letter))
                    return QStringLiteral("no \"%1\" in %2").arg(letter).arg(QFontInfo(font).family());
            return QString();
        };
        for (QWidget* w : VisibleControls()) {
            QString text;
            if (auto* label = qobject_cast<QLabel*>(w))
                text = label->text();
            else if (auto* button = qobject_cast<QPushButton*>(w))
                text = button->text();
            else if (auto* box = qobject_cast<QGroupBox*>(w))
                text = box->title();
            else if (qobject_cast<QLineEdit*>(w))
                text = QStringLiteral("-0123456789,");
            for (const QString& problem : {fault(w->font(), text), fault(QToolTip::font(), w->toolTip())})
                QVERIFY2(problem.isEmpty(), qPrintable(Describe(w, problem)));
        }
        QString german;
        for (char16_t c = u' '; c <= u'~'; ++c)
            german += QChar(c);
        const QString problem = fault(form->font(), german + QStringLiteral("ÄÖÜäöüß„“‚‘–°ε"));
        QVERIFY2(problem.isEmpty(), qPrintable(Describe(form.get(), problem)));
    }

    // A field shows whatever is pasted into it, and a message box quotes it:
    // their fonts draw every letter the desktop's font can draw.
    void pasted_letters_show_as_in_the_desktop_font()
    {
        const QFontMetrics desktop(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
        const QString foreign = QStringLiteral("Ωπ€Жאالحروف中文한글");
        for (const QWidget* w : {static_cast<QWidget*>(form->ed_n_oben), static_cast<QWidget*>(form->ed_epsilon),
                                 static_cast<QWidget*>(form.get())}) {
            const QFontMetrics metrics(w->font());
            for (const QChar letter : foreign)
                if (letter.isLetter() || letter.isSymbol())
                    QVERIFY2(!desktop.inFont(letter) || metrics.inFont(letter),
                             qPrintable(Describe(w, QStringLiteral("cannot draw \"%1\"").arg(letter))));
        }
    }

    void angle_fields_show_fifteen_digits()
    {
        const QString widest = QStringLiteral("88,8888888888888");
        for (QLineEdit* field : {static_cast<QLineEdit*>(form->ed_epsilon), static_cast<QLineEdit*>(form->ed_epsilon_)}) {
            QStyleOptionFrame option;
            option.initFrom(field);
            option.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
            const QRect contents = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
            const int room = contents.marginsRemoved(field->textMargins()).width() - 4;
            const int needed = field->fontMetrics().horizontalAdvance(widest);
            QVERIFY2(needed <= room, qPrintable(Describe(field, QStringLiteral("%1 px needed, %2 px shown").arg(needed).arg(room))));
        }
    }
};

int main(int argc, char** argv)
{
    // Started as the program starts, so the fonts come from the fontconfig
    // loaded beside the application object.
    const std::unique_ptr<Application> app = StartApplication(argc, argv);
    app->ApplyVisualStyle();
    TestLayout test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_layout.moc"
