// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on the offscreen platform: start-up, layout, first figure,
// and the default error handler.
#include "tform_brechung.h"
#include "tscrollbar.h"
#include "application.h"
#include "vector_registers.h"
#include "canvas.h"
#include "errors.h"
#include "figure_state.h"
#include "frames.h"
#include "image_area.h"
#include "surface.h"
#include "tedit.h"
#include "window_bounds.h"
#include "test_support.h"
#include "window_driver.h"

#include <QScopeGuard>
#include <QAccessible>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolTip>

#include <functional>
#include <memory>

namespace {

// Answers the next message box with OK and hands back its caption and text.
struct BoxReader {
    // Filled by Poll while the box is open. They are copies, so a test can read them after the box
    // has closed; seen stays false if no box came.
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool seen = false;

    // Must be called before the code that opens the box, because that code blocks until the box is
    // closed. The timer then fires inside the box's own event loop.
    void Arm()
    {
        QTimer::singleShot(0, [this] { Poll(); });
    }
    // Looks for an open message box and, while there is none, tries again every 5 ms. The timers
    // hold a pointer to this reader, so it has to live until a box has been answered.
    void Poll()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            QTimer::singleShot(5, [this] { Poll(); });
            return;
        }
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        seen = true;
        // Clicked last: it ends the box's event loop, and the call that opened the box returns to
        // the test.
        box->button(QMessageBox::Ok)->click();
    }
};

}  // namespace

// Tests the whole main window as a user or a screen reader meets it: start values, layout,
// accessible names, message boxes, focus order, resizing and quitting. Qt Test calls init before
// and cleanup after each test function and each data row, so each starts with a fresh form.
// Expected pictures come from drawing the same record again on a separate canvas, and boxes are
// answered by timers set up before the call that blocks.
class TestWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<TFormBrechung> form;

private slots:
    void init()
    {
        form = std::make_unique<TFormBrechung>();
        // The application is told of the window before it is shown. Boxes without an owner are
        // expected to attach to this form, see message_box_belongs_to_the_window.
        qobject_cast<Application*>(qApp)->SetMainWindow(form.get());
        form->show();
        // Showing finishes in the event loop, so the tests wait for IsShown; a QVERIFY that fails
        // in init keeps the test function from running.
        QVERIFY(QTest::qWaitFor([&] { return form->IsShown(); }, 5000));
    }
    void cleanup() { form.reset(); }

    void accessibility_tree_holds_what_is_shown_and_nothing_else()
    {
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form.get());
        QCOMPARE(window->role(), QAccessible::Window);
        QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Programm zur Lichtbrechung"));
        QList<QObject*> reached;
        // Walks the tree depth first and checks both directions of each link: a child must name
        // this node as its parent, and the node must find the child at the index it came from. A
        // QCOMPARE that fails in here leaves just this call of the lambda, but still marks the
        // test as failed.
        std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
            for (int i = 0; i < node->childCount(); ++i) {
                QAccessibleInterface* child = node->child(i);
                QCOMPARE(child->parent()->object(), node->object());
                QCOMPARE(node->indexOfChild(child), i);
                reached << child->object();
                walk(child);
            }
        };
        walk(window);
        for (QWidget* w : {static_cast<QWidget*>(form->ed_n_oben), static_cast<QWidget*>(form->ed_epsilon_),
                           static_cast<QWidget*>(form->ScrollBar1), static_cast<QWidget*>(form->Image1),
                           static_cast<QWidget*>(form->btn_loeschen), static_cast<QWidget*>(form->Label16)})
            QVERIFY2(reached.contains(w), qPrintable(w->objectName()));
        // Hidden labels must not turn up in the tree, or a screen reader would read out texts
        // nobody sees.
        for (QLabel* hidden : {form->Label1, form->Lab_bsBreite, form->lab_dpi, form->lab_phirad, form->lab_Phi_alt})
            QVERIFY2(!reached.contains(hidden), qPrintable(hidden->objectName()));
        QVERIFY(!reached.contains(form->GroupBox1));
    }

    void created_with_the_start_values()
    {
        QCOMPARE(form->fig.n1, 1.0);
        QCOMPARE(form->fig.n2, 1.5);
        QVERIFY(!form->fig.Licht_sichtbar);
        QVERIFY(form->fig.winkelfirst);
        QCOMPARE(form->ed_n_oben->text(), QStringLiteral("1,0"));
        QCOMPARE(form->ed_n_unten->text(), QStringLiteral("1,5"));
        QCOMPARE(form->ed_epsilon->text(), QString());
        QCOMPARE(form->ed_epsilon_->text(), QString());
        QCOMPARE(form->Lab_winkel_SB->text(), QStringLiteral("0 °"));
        QCOMPARE(form->windowTitle(), QStringLiteral("Programm zur Lichtbrechung"));
        // form->focusWidget() is the child that holds the focus within the form, so the check does
        // not need the window to be active.
        QCOMPARE(form->focusWidget(), static_cast<QWidget*>(form->ed_epsilon_));
        QVERIFY(form->ed_epsilon_->isReadOnly());
        QCOMPARE(form->ScrollBar1->minimum(), 0);
        QCOMPARE(form->ScrollBar1->maximum(), 90);
        QCOMPARE(form->ScrollBar1->value(), 0);
    }

    void normal_window_bounds_data()
    {
        QTest::addColumn<int>("Xmax");
        QTest::addColumn<int>("Ymax");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        // The width loses a fiftieth and the height a tenth, in whole numbers: 1920 - 38 = 1882
        // and 1040 - 104 = 936. Left and top are half of what was taken off, 19 and 52. For 1366
        // the fiftieth is 27, and its half is cut to 13.
        QTest::newRow("1920 x 1040") << 1920 << 1040 << 19 << 52 << 1882 << 936;
        QTest::newRow("1366 x 728") << 1366 << 728 << 13 << 36 << 1339 << 656;
    }
    void normal_window_bounds()
    {
        QFETCH(int, Xmax);
        QFETCH(int, Ymax);
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(int, width);
        QFETCH(int, height);
        const NormalBounds b = NormalBoundsForWorkArea(Xmax, Ymax);
        QCOMPARE(b.left, left);
        QCOMPARE(b.top, top);
        QCOMPARE(b.width, width);
        QCOMPARE(b.height, height);
    }

    void work_area_read_out()
    {
        const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(form->fig.Xmax, work.width());
        QCOMPARE(form->fig.Ymax, work.height());
        QCOMPARE(form->Lab_bsBreite->text(), QString::number(work.width()));
        // The same whole-number division as in the window bounds; 1366 / 50 has to count as 27,
        // not 27.32.
        QCOMPARE(form->Lab_frmBreite->text(), QString::number(work.width() - work.width() / 50));
        QCOMPARE(form->Lab_frmHoehe->text(), QString::number(work.height() - work.height() / 10));
    }

    void maximised_and_the_canvas_fills_the_drawing_area()
    {
        QVERIFY(form->isMaximized());
        const QRect avail = form->screen()->availableGeometry();
        QCOMPARE(form->frameGeometry().size(), avail.size());
        QVERIFY(form->Image1->hasCanvas());
        const QSize area = form->Image1->size();
        // The canvas is compared with the widget's logical size, which holds where a logical pixel
        // is one device pixel. Tests that allow for other ratios use DeviceSize.
        QCOMPARE(form->Image1->canvas().image().size(), area);
        QCOMPARE(form->fig.ZFB, area.width());
        QCOMPARE(form->fig.ZFH, area.height());
        QCOMPARE(form->fig.maxXB, form->fig.ZFB);
        QCOMPARE(form->fig.maxYB, form->fig.ZFH);
        QCOMPARE(form->fig.x0, form->fig.ZFB / 2);
        QCOMPARE(form->fig.y0, form->fig.ZFH / 2);
        // Divided in long double and then rounded to double, since the comparison is to the bit
        // and a division in double could round differently where long double is wider.
        COMPARE_EXACT(form->fig.maxXN, double(static_cast<long double>(form->fig.ZFB) / form->fig.ZFH));
        QCOMPARE(form->lab_ZFbreite->text(), QString::number(form->fig.ZFB));
        QCOMPARE(form->lab_ZFhoehe->text(), QString::number(form->fig.ZFH));
        // Lab_Xmax shows the drawing area's width, while fig.Xmax holds the width of the screen's
        // work area.
        QCOMPARE(form->Lab_Xmax->text(), QString::number(form->fig.ZFB));
    }

    void layout_at_96_dpi_is_half_the_design()
    {
        // The expected sizes are pixels at 96 dpi and would be wrong at another density, so the
        // test is skipped there instead of failing.
        if (qRound(form->screen()->logicalDotsPerInch()) != 96)
            QSKIP("the screen is not at 96 dpi");
        QCOMPARE(form->Panel2->width(), 300);
        QCOMPARE(form->Panel1->height(), 50);
        QCOMPARE(form->StatusBar1->height(), 19);
        QCOMPARE(form->btn_ende->geometry(), QRect(16, 6, 273, 44));
        QCOMPARE(form->ed_epsilon->geometry(), QRect(83, 38, 145, 31));
        const QRect client = form->rect();
        // The drawing area gets what the others leave: the 300 pixels of Panel2 go off the width,
        // the 50 of Panel1 and the 19 of the status bar off the height.
        QCOMPARE(form->Image1->geometry(), QRect(0, 50, client.width() - 300, client.height() - 50 - 19));
        QCOMPARE(form->Panel2->geometry().right(), client.right());
    }

    void controls_show_their_captions()
    {
        QCOMPARE(form->Lab_Ueberschrift->text(), QStringLiteral("Lichtbrechung an ebener Fläche"));
        QCOMPARE(form->btn_ende->text(), QStringLiteral("Programm beenden"));
        QCOMPARE(form->btn_loeschen->text(), QStringLiteral("Lichtstrahl löschen"));
        QCOMPARE(form->GroupBox2->title(), QStringLiteral("Brechzahlen"));
        QCOMPARE(form->GroupBox3->title(), QStringLiteral("Einfallswinkel"));
        QCOMPARE(form->lab_nEingabe->text(), QStringLiteral("n zwischen 1 und 2,4:  Mit Enter abschließen"));
        QCOMPARE(form->lab_eps->text(), QStringLiteral("ε"));
        // The epsilon with its stroke and the equals sign are two labels side by side, so the
        // caption is checked as their joined text.
        QCOMPARE(form->lab_epsstrich->text() + form->lab_strichistgleich->text(), QStringLiteral("ε' ="));
        QCOMPARE(form->Label16->text(), QStringLiteral("Regler für Neigung der brechenden Fläche"));
        for (QLabel* hidden : {form->Label1, form->Lab_bsBreite, form->lab_Phi, form->lab_Phi_alt, form->lab_phirad})
            QVERIFY(!hidden->isVisible());
        // This hidden label still carries its own name as text after the start, so nothing has
        // written an angle into it yet.
        QCOMPARE(form->lab_phirad->text(), QStringLiteral("lab_phirad"));
        QCOMPARE(form->lab_Phi->text(), QStringLiteral("0"));
    }

    void controls_have_german_accessible_names_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        // The first column is the object name that findChild looks up. Renaming a control's
        // objectName breaks these rows even if its accessible name is right.
        QTest::newRow("n1") << "ed_n_oben" << "Brechzahl n 1";
        QTest::newRow("n2") << "ed_n_unten" << "Brechzahl n 2";
        QTest::newRow("angle of incidence") << "ed_epsilon" << "Einfallswinkel in Grad";
        QTest::newRow("outgoing angle") << "ed_epsilon_" << "Brechungswinkel in Grad";
        QTest::newRow("tilt") << "ScrollBar1" << "Neigung der brechenden Fläche in Grad";
        QTest::newRow("end button") << "btn_ende" << "Programm beenden";
        QTest::newRow("clear button") << "btn_loeschen" << "Lichtstrahl löschen";
        QTest::newRow("drawing area") << "Image1" << "Zeichenfläche";
    }
    void controls_have_german_accessible_names()
    {
        QFETCH(QString, control);
        QFETCH(QString, name);
        QWidget* w = form->findChild<QWidget*>(control);
        // findChild gives null for an unknown name; checking here ends the row with a clear
        // failure before the pointer is used.
        QVERIFY(w);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        QVERIFY(a);
        QCOMPARE(a->text(QAccessible::Name), name);
    }

    void angle_fields_expose_their_values()
    {
        // The texts are set directly, so the test covers the way from field to screen reader
        // without any refraction being worked out.
        form->ed_epsilon->setText(QStringLiteral("30"));
        form->ed_epsilon_->setText(QStringLiteral("19,4712206344907"));
        QCOMPARE(QAccessible::queryAccessibleInterface(form->ed_epsilon)->text(QAccessible::Value), QStringLiteral("30"));
        QCOMPARE(QAccessible::queryAccessibleInterface(form->ed_epsilon_)->text(QAccessible::Value),
                 QStringLiteral("19,4712206344907"));
    }

    // A screen reader builds the line it speaks from the text's attribute
    // runs: a field's whole text is one run, whatever offset it asks about.
    void field_text_is_one_attribute_run_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("offset");
        QTest::newRow("n1, first character") << "ed_n_oben" << "1,0" << 0;
        QTest::newRow("n1, last character") << "ed_n_oben" << "1,0" << 2;
        // Offset 3 is one past the last character of "1,5", where the cursor stands after typing.
        // The run reported there must still be the whole text.
        QTest::newRow("n2, at the end") << "ed_n_unten" << "1,5" << 3;
        QTest::newRow("angle, middle") << "ed_epsilon" << "30" << 1;
        QTest::newRow("result, fifteen digits") << "ed_epsilon_" << "19,4712206344907" << 7;
    }
    void field_text_is_one_attribute_run()
    {
        QFETCH(QString, control);
        QFETCH(QString, text);
        QFETCH(int, offset);
        auto* field = form->findChild<QLineEdit*>(control);
        QVERIFY(field);
        field->setText(text);
        QAccessibleTextInterface* a = QAccessible::queryAccessibleInterface(field)->textInterface();
        QVERIFY(a);
        QCOMPARE(a->characterCount(), int(text.size()));
        QCOMPARE(a->text(0, a->characterCount()), text);
        // -7 is no valid offset, so an implementation that leaves start and end untouched fails
        // the two comparisons below.
        int start = -7, end = -7;
        QCOMPARE(a->attributes(offset, &start, &end), QString());
        QCOMPARE(start, 0);
        QCOMPARE(end, int(text.size()));
    }

    void result_field_is_read_only_to_a_screen_reader()
    {
        QAccessibleInterface* result = QAccessible::queryAccessibleInterface(form->ed_epsilon_);
        QVERIFY(result->state().readOnly);
        QVERIFY(!result->state().editable);
        QVERIFY(QAccessible::queryAccessibleInterface(form->ed_epsilon)->state().editable);
        form->ed_epsilon_->setText(QStringLiteral("19,4712206344907"));
        // A screen reader has two ways to write, inserting at a position and replacing the value.
        // Both must leave the result as it was, although the program itself can still set it with
        // setText.
        result->editableTextInterface()->insertText(0, QStringLiteral("9"));
        result->setText(QAccessible::Value, QStringLiteral("0"));
        QCOMPARE(form->ed_epsilon_->text(), QStringLiteral("19,4712206344907"));
    }

    void message_box_text_is_copied_with_ctrl_c()
    {
        // Set up before ShowInputError, which does not return until the box is closed. The
        // keystroke and the click therefore run inside the box's event loop.
        QTimer::singleShot(0, [] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
            box->button(QMessageBox::Ok)->click();
        });
        ShowInputError(form.get(), QStringLiteral("Eingabefehler: Sie müssen einen Wert eintragen"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Eingabefehler: Sie müssen einen Wert eintragen"));
    }

    void message_box_belongs_to_the_window_data()
    {
        // ownerGiven picks the way to the box: ShowInputError with a field as owner, or RunHandler
        // catching an error with no owner at hand. windowActive false leaves the program without
        // an active window to attach the box to.
        QTest::addColumn<bool>("ownerGiven");
        QTest::addColumn<bool>("windowActive");
        QTest::newRow("input error, from a field") << true << true;
        QTest::newRow("error no handler caught") << false << true;
        // A handler run by a timer while the user works in another program.
        QTest::newRow("error no handler caught, no window active") << false << false;
    }
    void message_box_belongs_to_the_window()
    {
        QFETCH(bool, ownerGiven);
        QFETCH(bool, windowActive);
        QFile sheet(QStringLiteral(":/style/lavender-classico.qss"));
        QVERIFY(sheet.open(QIODevice::ReadOnly));
        // The box is opened under the real style sheet, as its background colour and the missing
        // button icon are among the things checked.
        qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        // Another program's window stands in: it takes the activation and
        // goes, and the program has no active window left.
        QWidget other;
        if (!windowActive) {
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
            other.hide();
            // Going on before the activation has really gone would test the easier case, in which
            // the active window could still serve as the parent.
            QTRY_VERIFY(!QApplication::activeWindow());
        }
        // Read while the box is open, checked once it is closed.
        struct Seen {
            // Each flag starts at the value that fails its check. If the timer finds no box, the
            // test fails and does not pass on defaults.
            bool shown = false, modal = false, minMaxButtons = true, okIcon = true;
            QWindow* transientParent = nullptr;
            QFont font;
            QColor background;
            QString okText;
            QPoint centre;
        } seen;
        // The values are collected without any check in here: a QVERIFY that failed would leave
        // the lambda before the click, and the box would stay open and block the test.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Waits until the box is on the screen, because its native window, its position and
            // its painted background are read next.
            seen.shown = QTest::qWaitForWindowExposed(box);
            seen.transientParent = box->windowHandle()->transientParent();
            seen.modal = box->windowModality() != Qt::NonModal;
            seen.minMaxButtons = box->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
            seen.font = box->font();
            // A pixel three in from the top right corner, away from icon, text and button, so it
            // shows the plain background.
            seen.background = box->grab().toImage().pixelColor(box->width() - 3, 3);
            QAbstractButton* ok = box->button(QMessageBox::Ok);
            // Button texts can contain an ampersand that marks the shortcut letter; it is taken
            // out before the comparison.
            seen.okText = ok->text().remove(QLatin1Char('&'));
            seen.okIcon = !ok->icon().isNull();
            seen.centre = box->frameGeometry().center();
            ok->click();
        });
        // The owner passed is an input field, yet the box must belong to the window around it,
        // which the transientParent check below confirms.
        if (ownerGiven)
            ShowInputError(form->ed_n_oben, QStringLiteral("Eingabefehler: Sie müssen einen Wert eintragen"));
        else
            RunHandler([] { throw RangeError(); });
        // The sheet belongs to the application, not to the form, and would last into later tests.
        // It is taken off before the checks, since a failing one returns at once.
        qApp->setStyleSheet(QString());
        QVERIFY(seen.shown);
        QCOMPARE(seen.transientParent, form->windowHandle());
        QVERIFY(seen.modal);
        QVERIFY(!seen.minMaxButtons);
        QCOMPARE(seen.font, form->font());
        QCOMPARE(seen.background, QColor(0xe6, 0xe1, 0xf2));
        QCOMPARE(seen.okText, QStringLiteral("OK"));
        QVERIFY(!seen.okIcon);
        // Two pixels of play in all, horizontal and vertical added, allow for centres rounded to
        // whole pixels when a size is even.
        QVERIFY((seen.centre - form->frameGeometry().center()).manhattanLength() <= 2);
    }

    // Each control tells a newcomer what to do with it, in German, on hover
    // and to a screen reader alike.
    void controls_explain_themselves_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QStringList>("words");
        // Each row lists fragments that the description must contain, upper and lower case
        // included, so the rest of a sentence can be reworded freely.
        QTest::newRow("drawing area") << "Image1" << QStringList{"Klicken", "ziehen", "von der Stelle"};
        QTest::newRow("n 1") << "ed_n_oben" << QStringList{"oberen Stoffs", "1 und 2,4", "Enter"};
        QTest::newRow("n 2") << "ed_n_unten" << QStringList{"unteren Stoffs", "1 und 2,4", "Enter"};
        QTest::newRow("angle of incidence") << "ed_epsilon" << QStringList{"0 und 90", "Enter", "links oben"};
        QTest::newRow("outgoing angle") << "ed_epsilon_" << QStringList{"Nur Anzeige"};
        QTest::newRow("tilt") << "ScrollBar1" << QStringList{"Neigung", "Pfeiltasten"};
        QTest::newRow("clear") << "btn_loeschen" << QStringList{"Löscht den Lichtstrahl"};
        QTest::newRow("quit") << "btn_ende" << QStringList{"Beendet das Programm"};
    }
    void controls_explain_themselves()
    {
        QFETCH(QString, control);
        QFETCH(QStringList, words);
        auto* widget = form->findChild<QWidget*>(control);
        QVERIFY(widget);
        const QString description = widget->accessibleDescription();
        for (const QString& word : words)
            QVERIFY2(description.contains(word), qPrintable(description));
        // The tip is the description, escaped and wrapped in a paragraph. The tags make Qt treat
        // it as rich text, which it breaks into lines; unescaped, a < or & in the text would be
        // read as markup.
        QCOMPARE(widget->toolTip(), QStringLiteral("<p>%1</p>").arg(description.toHtmlEscaped()));
    }

    // The drawing area's tip shows on hover, leaves the figure alone and
    // goes when the pointer presses.
    void drawing_area_tip_goes_with_a_press()
    {
        const QImage before = form->Image1->canvas().image();
        const QPoint at(form->Image1->width() / 4, form->Image1->height() / 4);
        // The help event is sent directly, so the test neither moves a real pointer nor waits for
        // the hover delay.
        QHelpEvent hover(QEvent::ToolTip, at, form->Image1->mapToGlobal(at));
        QApplication::sendEvent(form->Image1, &hover);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), form->Image1->toolTip());
        QCOMPARE(form->Image1->canvas().image(), before);
        QTest::mousePress(form->Image1, Qt::LeftButton, {}, at);
        // Checked between press and release, because the press alone has to take the tip away.
        QTRY_VERIFY(!QToolTip::isVisible());
        QTest::mouseRelease(form->Image1, Qt::LeftButton, {}, at);
        // The press must also have done its normal work: a tip that swallowed it would leave the
        // picture unchanged.
        QVERIFY(form->Image1->canvas().image() != before);
    }

    // A second window has a figure of its own: a press in one leaves the
    // other's record and picture alone.
    void two_windows_have_their_own_figures()
    {
        TFormBrechung other;
        other.show();
        QVERIFY(QTest::qWaitFor([&] { return other.IsShown(); }, 5000));
        const QImage otherBefore = other.Image1->canvas().image();
        // A copy of the whole record, taken before the press in the first window, so that state
        // shared between the windows would show up as a difference.
        const FigureState otherRecord = other.fig;
        const QPoint at(form->Image1->width() / 5, form->Image1->height() / 5);
        QTest::mousePress(form->Image1, Qt::LeftButton, {}, at);
        QTest::mouseRelease(form->Image1, Qt::LeftButton, {}, at);
        QVERIFY(form->fig.Licht_sichtbar);
        QCOMPARE(form->Image1->canvas().image(), ExpectedCanvas(form->fig));
        QVERIFY(!other.fig.Licht_sichtbar);
        QVERIFY(other.fig.ein_B == otherRecord.ein_B && other.fig.aus_B == otherRecord.aus_B);
        QVERIFY(other.fig.Bogen == otherRecord.Bogen && other.fig.Bogen_aus == otherRecord.Bogen_aus);
        QCOMPARE(other.fig.eps_ein_deg, otherRecord.eps_ein_deg);
        QCOMPARE(other.Image1->canvas().image(), otherBefore);
    }

    void tab_order()
    {
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        // The first field stands again at the end, so the loop of eight entries follows seven Tab
        // presses and proves that the order closes into a ring.
        QWidget* expected[] = {form->ed_n_oben, form->ed_n_unten, form->btn_loeschen, form->btn_ende,
                               form->ed_epsilon_, form->ed_epsilon, form->ScrollBar1, form->ed_n_oben};
        form->ed_n_oben->setFocus(Qt::TabFocusReason);
        for (std::size_t i = 1; i < std::size(expected); ++i) {
            // The key goes to whichever widget has the focus now, so each step depends on the one
            // before. This needs the active window awaited above; without one there is no
            // application-wide focus widget.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), expected[i]);
        }
        QCOMPARE(form->Image1->focusPolicy(), Qt::NoFocus);
    }

    // After start the canvas holds the boundary through the middle row and
    // the normal for tilt 0, and nothing else.
    void start_picture_is_boundary_and_normal_only()
    {
        const QImage& shown = form->Image1->canvas().image();
        Canvas expected(form->fig.ZFB, form->fig.ZFH);
        SetzeInvertierStift(expected);
        // Drawn from the right edge to the left, with the ends the first drawing uses. At tilt 0
        // the ends for later calls would lie millions of pixels outside.
        expected.MoveTo(form->fig.ZFB, form->fig.ZFH / 2);
        expected.LineTo(0, form->fig.ZFH / 2);
        Lot(form->fig, expected, 7, 2, 0);
        QVERIFY(shown == expected.image());
        const int row = form->fig.ZFH / 2;
        // Fixed points besides the comparison, in case both pictures were blank or wrong in the
        // same way: the line is black near both edges, and ten rows above it the canvas is white.
        // The mask drops the alpha byte.
        QCOMPARE(shown.pixel(5, row) & 0xFFFFFF, 0u);
        QCOMPARE(shown.pixel(form->fig.ZFB - 5, row) & 0xFFFFFF, 0u);
        QCOMPARE(shown.pixel(5, row - 10) & 0xFFFFFF, 0xFFFFFFu);
    }

    // The figure follows the drawing area: after a restore and a resize,
    // and after maximising again, the canvas has the area's new size, the
    // figure is centred in it, boundary and normal keep their tilt, and a
    // shown ray is drawn again at the same angles (the fields keep their
    // texts), with nothing else on the canvas.
    void figure_follows_the_drawing_area_data()
    {
        QTest::addColumn<int>("tilt");
        QTest::addColumn<QString>("typedAngle");
        QTest::addColumn<QPoint>("press");
        // A null point means no press and an empty text no typed angle, so this row has no ray at
        // all. For the same reason (0, 0) cannot serve as a press position.
        QTest::newRow("start picture") << 0 << QString() << QPoint();
        QTest::newRow("pressed ray") << 0 << QString() << QPoint(100, 80);
        QTest::newRow("typed angle, tilted") << 30 << QStringLiteral("40") << QPoint();
        QTest::newRow("pressed from below, tilted") << 75 << QString() << QPoint(200, 500);
    }
    void figure_follows_the_drawing_area()
    {
        QFETCH(int, tilt);
        QFETCH(QString, typedAngle);
        QFETCH(QPoint, press);
        form->ScrollBar1->setValue(tilt);
        if (!press.isNull())
            QTest::mouseClick(form->Image1, Qt::LeftButton, Qt::NoModifier, press);
        if (!typedAngle.isEmpty()) {
            form->ed_epsilon->setFocus();
            form->ed_epsilon->setText(typedAngle);
            // Setting the text does not start the calculation; the field takes the angle over on
            // Enter.
            QTest::keyClick(form->ed_epsilon, Qt::Key_Return);
        }
        const bool rayShown = form->fig.Licht_sichtbar;
        // Makes sure the input really produced a ray, or its absence in the row without input.
        // Otherwise the checks after the resize could pass without testing one.
        QCOMPARE(rayShown, !press.isNull() || !typedAngle.isEmpty());
        const QString incoming = form->ed_epsilon->text(), outgoing = form->ed_epsilon_->text();
        // The ray's start in figure coordinates, which must survive the resize. Its pixel is
        // worked out anew from this point and the new extents.
        const WPt start = form->fig.ein_N;

        // Used once after shrinking and once after maximising again. It compares the record, the
        // texts and finally the whole canvas with a picture drawn afresh from the record, so any
        // remains of the old size would be found.
        auto figureFits = [&] {
            const QSize area = form->Image1->DeviceSize();
            QCOMPARE(QSize(form->fig.ZFB, form->fig.ZFH), area);
            QCOMPARE(form->Image1->canvas().image().size(), area);
            QCOMPARE(QPoint(form->fig.x0, form->fig.y0), QPoint(area.width() / 2, area.height() / 2));
            QCOMPARE(int(form->fig.Phi_alt), tilt);
            QCOMPARE(form->fig.Licht_sichtbar, rayShown);
            QCOMPARE(form->ed_epsilon->text(), incoming);
            QCOMPARE(form->ed_epsilon_->text(), outgoing);
            if (rayShown) {
                QCOMPARE(form->fig.ein_N.X, start.X);
                QCOMPARE(form->fig.ein_N.Y, start.Y);
                QCOMPARE(form->fig.ein_B_alt.X, PixelX(form->fig, start.X, form->fig.maxXN));
                QCOMPARE(form->fig.ein_B_alt.Y, PixelY(form->fig, start.Y, form->fig.maxYN));
            }
            QCOMPARE(form->Image1->canvas().image(), ExpectedCanvas(form->fig));
        };
        const QSize before = form->Image1->DeviceSize();
        form->showNormal();
        form->resize(900, 700);
        QTRY_COMPARE(form->size(), QSize(900, 700));
        // Without a real change of size the checks that follow would prove nothing.
        QVERIFY(form->Image1->DeviceSize() != before);
        figureFits();
        // A failed check inside the lambda returns from the lambda alone, so the test has to ask
        // for the failure itself and stop.
        if (QTest::currentTestFailed())
            return;
        form->showMaximized();
        QTRY_VERIFY(form->isMaximized());
        QTRY_COMPARE(form->Image1->DeviceSize(), before);
        figureFits();
    }

    // The window is never smaller than the whole panel and a drawing area
    // as wide as the panel.
    void window_keeps_every_control_in_reach()
    {
        form->showNormal();
        // Asks for less than the window may have. The size it ends up with is taken as the
        // smallest one, and each check below is made at that size.
        form->resize(300, 200);
        QTRY_VERIFY(!form->isMaximized());
        const QSize smallest = form->size();
        QVERIFY(smallest.width() > 300 && smallest.height() > 200);
        QVERIFY(form->Image1->width() >= form->Panel2->width());
        QVERIFY(form->Image1->DeviceSize() == QSize(form->fig.ZFB, form->fig.ZFH));
        for (QWidget* control : std::initializer_list<QWidget*>{form->btn_ende, form->ed_n_oben, form->ed_n_unten,
                                                                form->ed_epsilon, form->ed_epsilon_, form->ScrollBar1,
                                                                form->Lab_winkel_SB, form->btn_loeschen}) {
            // Controls can sit inside group boxes, where their own position is relative to the
            // box. mapTo turns it into window coordinates, so it can be compared with the panel
            // and the window.
            const QRect inWindow(control->mapTo(form.get(), QPoint(0, 0)), control->size());
            QVERIFY2(form->Panel2->geometry().contains(inWindow) && form->rect().contains(inWindow),
                     qPrintable(control->objectName()));
        }
        // The window must also grow again after it has been at its smallest.
        form->resize(900, 700);
        QTRY_COMPARE(form->size(), QSize(900, 700));
    }

    // Where a window system ignores the smallest size, a window narrower
    // than the panel, or flatter than the bands, leaves no drawing area:
    // the figure waits for one, without an error, and is laid out when the
    // area is back.
    void figure_waits_while_there_is_no_drawing_area()
    {
        // In place before the first resize, so that a box raised by any of the size changes is
        // noticed.
        const BoxWatcher boxes;
        form->showNormal();
        const QSize smallest = form->minimumSize();
        // Lifting the limit imitates a window system that ignores it. The guard puts it back even
        // if a check returns early.
        form->setMinimumSize(0, 0);
        const auto restore = qScopeGuard([&] { form->setMinimumSize(smallest); });
        // Too small both ways: at 96 dpi the panel alone takes 300 of the width, and the bands
        // above and below take 50 + 19 = 69 of the height.
        form->resize(200, 60);
        QTRY_COMPARE(form->size(), QSize(200, 60));
        QVERIFY(form->Image1->DeviceSize().isEmpty());
        QVERIFY(boxes.boxes.isEmpty());
        form->resize(900, 700);
        QTRY_COMPARE(form->size(), QSize(900, 700));
        // With the area back, the extents must match it and the picture must equal a fresh one, so
        // nothing drawn or skipped in between has upset the record.
        QCOMPARE(QSize(form->fig.ZFB, form->fig.ZFH), form->Image1->DeviceSize());
        QCOMPARE(form->Image1->canvas().image(), ExpectedCanvas(form->fig));
        QVERIFY(boxes.boxes.isEmpty());
    }

    void error_from_a_handler_is_shown_and_the_program_goes_on()
    {
        BoxReader reader;
        reader.Arm();
        // RunHandler has to catch the error and show it; an error that got through would end this
        // test. It returns once the reader has clicked OK, so seen can be checked directly
        // afterwards.
        RunHandler([] { throw RangeError(); });
        QVERIFY(reader.seen);
        QCOMPARE(reader.text, QStringLiteral("Fehler bei Bereichsprüfung."));
        QCOMPARE(reader.title, ApplicationTitle());
        QCOMPARE(reader.icon, QMessageBox::Critical);
        QVERIFY(form->isVisible());
    }

    void error_escaping_an_event_is_caught_at_the_loop()
    {
        // Stands for any object whose event handler throws. Other event types go to the base
        // class, so the object otherwise behaves normally.
        struct Thrower : QObject {
            bool event(QEvent* e) override
            {
                if (e->type() == QEvent::User)
                    throw ConversionError("1,,5");
                return QObject::event(e);
            }
        } thrower;
        BoxReader reader;
        reader.Arm();
        QEvent ev(QEvent::User);
        // sendEvent passes through the application's notify, as events from the loop do. The error
        // has to be caught there, before sendEvent returns to the test.
        QCoreApplication::sendEvent(&thrower, &ev);
        QVERIFY(reader.seen);
        // The rejected text is carried by the error and appears in quotes in the message.
        QCOMPARE(reader.text, QStringLiteral("'1,,5' ist kein gültiger Gleitkommawert."));
    }

    // After a fill by Qt, which leaves the vector registers' upper halves in
    // use, the next dispatched event starts with them clean again.
    void event_starts_with_clean_upper_vector_halves()
    {
        // A negative value means that the state cannot be read on this processor, and then there
        // is nothing to test.
        if (UpperVectorHalvesInUse() < 0)
            QSKIP("the processor does not report the register state");
        QImage picture(256, 4, QImage::Format_RGB32);
        picture.fill(Qt::white);
        // Zero after the fill means the starting condition was not reached; the check at the end
        // would then pass whatever the event dispatch does.
        if (UpperVectorHalvesInUse() == 0)
            QSKIP("this Qt's fill leaves the register state clean");
        struct Reader : QObject {
            // -2 is neither the expected 0 nor a state in use, so the test also fails if the event
            // never arrives.
            int inUse = -2;
            bool event(QEvent* e) override
            {
                if (e->type() != QEvent::User)
                    return QObject::event(e);
                // Read first thing in the handler, since later work could change the registers
                // again and hide how the event started.
                inUse = UpperVectorHalvesInUse();
                return true;
            }
        } reader;
        QEvent ev(QEvent::User);
        QCoreApplication::sendEvent(&reader, &ev);
        QCOMPARE(reader.inUse, 0);
    }

    // Runs the application's own event loop, as the program does: the click
    // must end it, with status 0. (The last test: the loop has quit then.)
    void end_button_quits()
    {
        bool timedOut = false;
        QSignalSpy quitting(qApp, &QCoreApplication::aboutToQuit);
        // The timer cannot fire until exec runs, so the click happens inside the loop it is meant
        // to end. Clicked before exec, it would have no running loop to stop.
        QTimer::singleShot(0, form.get(), [this] { form->btn_ende->click(); });
        // A way out if the button does nothing: after five seconds the loop ends with status 1 and
        // the test fails instead of hanging.
        QTimer::singleShot(5000, qApp, [&] {
            timedOut = true;
            QCoreApplication::exit(1);
        });
        const int status = QCoreApplication::exec();
        QVERIFY(!timedOut);
        QCOMPARE(status, 0);
        // aboutToQuit must come exactly once, so the work tied to it does not run twice.
        QCOMPARE(quitting.count(), 1);
    }
};

// Has its own main because the tests need an Application: init casts qApp to that type and would
// get null from a plain QApplication. The visual style is applied before the first form is
// created, so each form is built and measured with it. The result of qExec, the number of failed
// tests, becomes the exit status.
int main(int argc, char** argv)
{
    Application app(argc, argv);
    app.ApplyVisualStyle();
    TestWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_window.moc"
