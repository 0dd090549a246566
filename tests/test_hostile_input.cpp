// SPDX-License-Identifier: GPL-3.0-or-later
// Everything a user can put into the three fields, typed or pasted, and what
// comes of it: a stored value, a message, or the conversion error, with the
// figure left alone wherever nothing was accepted.
#include "application.h"
#include "errors.h"
#include "frames.h"
#include "tedit.h"
#include "test_support.h"
#include "window_driver.h"

#include <QClipboard>
#include <QMenu>

#include <limits>

namespace {

// What an entry leads to, each name standing for one set of checks in table(). Stored changes the
// figure silently and StoredWithMessage changes it but still complains. Refused, ConversionFailed
// and RangeFailed leave the canvas as it was, and differ in the message expected.
enum Outcome { Stored, StoredWithMessage, Refused, ConversionFailed, RangeFailed };
// Typing passes through the field's key filter, which drops letters and minus signs and turns a
// full stop into a comma. Pasting gets round that filter, so some texts can only arrive that way.
enum Entry { Typed, Pasted };

const QString kEmpty = QStringLiteral("Eingabefehler: Sie müssen einen Wert eintragen");
const QString kEpsilon = QStringLiteral("Eingabefehler: Epsilon muss zwischen 0° und 90° liegen");
const QString kN1 = QStringLiteral("Eingabefehler: n1 muss zwischen 1 und 2,4 liegen");
const QString kN2 = QStringLiteral("Eingabefehler: n2 muss zwischen 1 und 2,4 liegen");
const double kInf = std::numeric_limits<double>::infinity();

// Builds the message for text that cannot be read as a number; it quotes the field's content
// unchanged, so the rows also pin what the field held.
QString NotANumber(const QString& text)
{
    return QStringLiteral("'%1' ist kein gültiger Gleitkommawert.").arg(text);
}

}  // namespace

class TestHostileInput : public QObject {
    Q_OBJECT

    std::unique_ptr<TFormBrechung> form;
    // Records the message boxes that appear, with text and icon, for the checks after the entry.
    // It is set up once the window is shown and released before the window.
    std::unique_ptr<BoxWatcher> boxes;

    // Acts as a user would: click, empty the field, enter the text, press Return. The old content
    // must go first, or the new text would be added to it; an empty text then leaves the field
    // blank, which is the case the empty rows need.
    void Enter(TEdit* field, Entry how, const QString& text)
    {
        QTest::mouseClick(field, Qt::LeftButton);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        if (how == Typed) {
            QTest::keyClicks(field, text);
        } else {
            PasteThroughContextMenu(field, text);
        }
        QTest::keyClick(field, Qt::Key_Return);
    }

private slots:
    void initTestCase()
    {
        QuietPlatformWarnings();
        // A failure here stops the whole run, since the rows rely on the decimal comma and would
        // otherwise fail for a reason that has nothing to do with the input.
        QVERIFY2(RequestedLocaleIsActive(), "the locale named by LC_ALL is not installed");
    }
    // Runs before every row, so each one meets a new window with its starting indices and no ray,
    // whatever the row before it stored.
    void init()
    {
        form = ShowForm();
        QVERIFY(form);
        boxes = std::make_unique<BoxWatcher>();
    }
    void cleanup()
    {
        boxes.reset();
        form.reset();
    }

    // Enum values travel as int and are cast back in table(). The value column is compared only
    // for stored outcomes; in the other rows it is not read. An empty message means that no box
    // may appear at all.
    void table_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("how");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("message");

        // 300 nines are about 1e300, still below the largest double of about 1.8e308, while 100000
        // nines exceed even the 80-bit extended format.
        const QString digits300(300, QLatin1Char('9'));
        const QString digits100k(100000, QLatin1Char('9'));

        // n1
        QTest::newRow("n1 typed 1,33") << QStringLiteral("ed_n_oben") << int(Typed) << QStringLiteral("1,33") << int(Stored) << 1.33 << QString();
        QTest::newRow("n1 typed exact upper bound") << QStringLiteral("ed_n_oben") << int(Typed) << QStringLiteral("2,4") << int(Stored) << 2.4 << QString();
        QTest::newRow("n1 typed exact lower bound") << QStringLiteral("ed_n_oben") << int(Typed) << QStringLiteral("1") << int(Stored) << 1.0 << QString();
        // One step above the double nearest to 2,4: the limit itself passes in the row for the
        // upper bound, so the comparison must be made without any tolerance.
        QTest::newRow("n1 next double above 2,4") << QStringLiteral("ed_n_oben") << int(Typed) << QStringLiteral("2,4000000000000004") << int(StoredWithMessage)
                                         << 2.4000000000000004 << kN1;
        QTest::newRow("n1 below 1") << QStringLiteral("ed_n_oben") << int(Typed) << QStringLiteral("0,99") << int(StoredWithMessage) << 0.99 << kN1;
        QTest::newRow("n1 empty") << QStringLiteral("ed_n_oben") << int(Typed) << QStringLiteral("") << int(Refused) << 1.0 << kEmpty;
        QTest::newRow("n1 300 digits") << QStringLiteral("ed_n_oben") << int(Typed) << digits300 << int(StoredWithMessage) << 1e300 << kN1;
        QTest::newRow("n1 pasted minus") << QStringLiteral("ed_n_oben") << int(Pasted) << QStringLiteral("-5") << int(StoredWithMessage) << -5.0 << kN1;
        QTest::newRow("n1 pasted letters") << QStringLiteral("ed_n_oben") << int(Pasted) << QStringLiteral("abc") << int(ConversionFailed) << 1.0
                                  << NotANumber("abc");
        QTest::newRow("n1 pasted exponent") << QStringLiteral("ed_n_oben") << int(Pasted) << QStringLiteral("1e5") << int(StoredWithMessage) << 1e5 << kN1;
        // 1e400 fits the extended format, so it converts, but it becomes infinity when stored as a
        // double and is then reported as out of range.
        QTest::newRow("n1 pasted beyond double") << QStringLiteral("ed_n_oben") << int(Pasted) << QStringLiteral("1e400") << int(StoredWithMessage) << kInf
                                        << kN1;
        // Beyond about 1.2e4932 the extended format overflows too, so the text already fails as a
        // number and the index keeps its value.
        QTest::newRow("n1 pasted beyond extended") << QStringLiteral("ed_n_oben") << int(Pasted) << QStringLiteral("1e99999") << int(ConversionFailed) << 1.0
                                          << NotANumber("1e99999");
        // Typed, this full stop would have become a comma; pasted, it stays and the text is no
        // valid number.
        QTest::newRow("n1 pasted full stop") << QStringLiteral("ed_n_oben") << int(Pasted) << QStringLiteral("1.5") << int(ConversionFailed) << 1.0
                                    << NotANumber("1.5");
        // The key filter judges single characters and lets both commas through, so the mistake is
        // only found on conversion.
        QTest::newRow("n1 typed two commas") << QStringLiteral("ed_n_oben") << int(Typed) << QStringLiteral("1,,5") << int(ConversionFailed) << 1.0
                                    << NotANumber("1,,5");
        // n2
        QTest::newRow("n2 typed 2,4") << QStringLiteral("ed_n_unten") << int(Typed) << QStringLiteral("2,4") << int(Stored) << 2.4 << QString();
        QTest::newRow("n2 typed 2,41") << QStringLiteral("ed_n_unten") << int(Typed) << QStringLiteral("2,41") << int(StoredWithMessage) << 2.41 << kN2;
        QTest::newRow("n2 empty") << QStringLiteral("ed_n_unten") << int(Typed) << QStringLiteral("") << int(Refused) << 1.5 << kEmpty;
        QTest::newRow("n2 pasted 100000 digits") << QStringLiteral("ed_n_unten") << int(Pasted) << digits100k << int(ConversionFailed) << 1.5
                                        << NotANumber(digits100k.left(32767));  // a field holds 32767 characters
        // Blanks around a number are ignored on conversion, although they could not be typed.
        QTest::newRow("n2 pasted blanks around") << QStringLiteral("ed_n_unten") << int(Pasted) << QStringLiteral(" 2 ") << int(Stored) << 2.0 << QString();
        // angle of incidence
        QTest::newRow("angle 90") << QStringLiteral("ed_epsilon") << int(Typed) << QStringLiteral("90") << int(Stored) << 90.0 << QString();
        // The limit is tested in single precision, where neighbouring values near 90 are about
        // 0.0000076 apart. 90,000001 rounds to 90 and passes, yet the ray is drawn from the
        // unrounded angle.
        QTest::newRow("angle 90,000001") << QStringLiteral("ed_epsilon") << int(Typed) << QStringLiteral("90,000001") << int(Stored) << 90.000001 << QString();
        // 90,00001 is nearer to the next single value, about 90.0000076, and is therefore too
        // large.
        QTest::newRow("angle 90,00001 above in single") << QStringLiteral("ed_epsilon") << int(Typed) << QStringLiteral("90,00001") << int(Refused) << 0.0
                                               << kEpsilon;
        QTest::newRow("angle 90,5") << QStringLiteral("ed_epsilon") << int(Typed) << QStringLiteral("90,5") << int(Refused) << 0.0 << kEpsilon;
        QTest::newRow("angle empty") << QStringLiteral("ed_epsilon") << int(Typed) << QStringLiteral("") << int(Refused) << 0.0 << kEmpty;
        QTest::newRow("angle two commas") << QStringLiteral("ed_epsilon") << int(Typed) << QStringLiteral("1,,5") << int(ConversionFailed) << 0.0
                                 << NotANumber("1,,5");
        QTest::newRow("angle 300 digits") << QStringLiteral("ed_epsilon") << int(Typed) << digits300 << int(Refused) << 0.0 << kEpsilon;
        QTest::newRow("angle pasted minus") << QStringLiteral("ed_epsilon") << int(Pasted) << QStringLiteral("-5") << int(Stored) << -5.0 << QString();
        QTest::newRow("angle pasted letters") << QStringLiteral("ed_epsilon") << int(Pasted) << QStringLiteral("abc") << int(ConversionFailed) << 0.0
                                     << NotANumber("abc");
        QTest::newRow("angle pasted exponent") << QStringLiteral("ed_epsilon") << int(Pasted) << QStringLiteral("1e5") << int(Refused) << 0.0 << kEpsilon;
        // Far below zero instead of above 90, this ends in the range error and not in the message
        // about epsilon; 1e400 in an index field is stored as infinity.
        QTest::newRow("angle pasted minus beyond double") << QStringLiteral("ed_epsilon") << int(Pasted) << QStringLiteral("-1e400") << int(RangeFailed) << 0.0
                                                 << QStringLiteral("Fehler bei Bereichsprüfung.");
    }
    void table()
    {
        QFETCH(QString, field);
        QFETCH(int, how);
        QFETCH(QString, text);
        QFETCH(int, outcome);
        QFETCH(double, value);
        QFETCH(QString, message);
        TEdit* edit = form->findChild<TEdit*>(field);
        QVERIFY(edit);
        const bool angle = edit == form->ed_epsilon;
        // A reference, not a copy, so reading it after the entry gives the new value; the old one
        // is saved in before.
        double& stored = field == QLatin1String("ed_n_oben") ? form->fig.n1 : field == QLatin1String("ed_n_unten") ? form->fig.n2
                                                                                                               : form->fig.eps_ein_deg;
        const double before = stored;
        // Taken before the entry as a deep copy, so that later drawing on the canvas cannot change
        // the picture used for comparison.
        const QImage clean = form->Image1->canvas().image().copy();

        Enter(edit, Entry(how), text);

        // Compares the whole list, so a second box for the same entry fails as surely as a missing
        // one.
        QCOMPARE(boxes->Texts(), message.isEmpty() ? QStringList() : QStringList{message});
        switch (Outcome(outcome)) {
        case Stored:
        case StoredWithMessage:
            if (angle) {
                // The typed figure is drawn from the stored angle.
                const long double rad = static_cast<double>(PI_EXT * value / 180);
                long double sin, cos;
                // The steps repeat the precision of the drawing: the angle in radians is rounded
                // to double first, and its sine and cosine are taken in extended precision. For 90
                // degrees the cosine is therefore about 6e-17 and not zero, and the exact
                // comparison depends on that.
                ReferenceSinCos(rad, sin, cos);
                COMPARE_EXACT(form->fig.ein_W.Y, static_cast<double>(cos));
                QVERIFY(form->fig.Licht_sichtbar);
                // Compares every pixel with the picture that belongs to the figure's present
                // state, so leftovers of an earlier drawing would show.
                QVERIFY(form->Image1->canvas().image() == ExpectedCanvas(form->fig));
            } else if (value > 1e299) {
                // Only the 300 digits and 1e400 come here. The nines may round one step away from
                // 1e300, and infinity is matched by its kind, not by distance.
                QVERIFY(UlpsApart(stored, value) <= 1 || (std::isinf(value) && std::isinf(stored)));
            } else {
                COMPARE_EXACT(stored, value);
            }
            break;
        case Refused:
        case ConversionFailed:
        case RangeFailed:
            // For the angle, the missing ray and the unchanged canvas below are the evidence that
            // nothing was accepted.
            if (!angle)
                COMPARE_EXACT(stored, before);
            QVERIFY(!form->fig.Licht_sichtbar);
            QVERIFY(form->Image1->canvas().image() == clean);
            break;
        }
        // front() has an element here: these outcomes carry a message in the table, and the
        // comparison of the texts has already ended the test if no box came.
        if (outcome == ConversionFailed)
            QCOMPARE(boxes->boxes.front().icon, QMessageBox::Critical);
        // Complaints about a value that could be read are shown as information, in contrast to the
        // critical icon for unreadable text.
        if (outcome == StoredWithMessage || outcome == Refused)
            QCOMPARE(boxes->boxes.front().icon, QMessageBox::Information);
    }
};

// Written out because the window needs the program's own Application object, which Qt's ready-made
// test macros would not create. It is constructed before the test and so outlives it and the
// widgets it holds.
int main(int argc, char** argv)
{
    Application app(argc, argv);
    TestHostileInput test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_hostile_input.moc"
