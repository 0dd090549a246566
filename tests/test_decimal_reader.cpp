// SPDX-License-Identifier: GPL-3.0-or-later
// The exact decimal reader against glibc's strtold in the C locale, which
// rounds x87's 80-bit type correctly: texts on and beside the midpoints of
// two 80-bit values, a sweep of 15 to 26 digits, and the edges of what
// strtold takes as a number. Windows reads with it, and mingw-w64's own
// strtold cannot be the reference there.
#include "decimal_reader.h"
#include "extended_cases.h"

#include <QtTest>

#include <cerrno>
#include <cstring>
#include <locale.h>

using namespace extended_cases;

namespace {

struct Reading {
    bool number;
    long double value;
    bool range;
};

Reading Glibc(const std::string& text)
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    errno = 0;
    char* end = nullptr;
    const long double v = strtold_l(text.c_str(), &end, c);
    return {end != text.c_str(), v, errno == ERANGE};
}

QString Describe(const std::string& text, const Reading& r)
{
    char value[48];
    std::snprintf(value, sizeof value, "%La", r.value);
    return QStringLiteral("%1: %2%3").arg(QString::fromStdString(text.substr(0, 50)), value, r.range ? " range" : "");
}

// Same bits, and ERANGE said alike.
void Compare(const std::string& text)
{
    const Reading want = Glibc(text);
    Reading got{false, 0, false};
    got.number = ReadDecimalExactly(text.c_str(), got.value, got.range);
    // Infinity and not-a-number are left to strtold.
    if (!got.number && text.find_first_of("0123456789") == std::string::npos)
        return;
    QVERIFY2(got.number, qPrintable(QString::fromStdString(text.substr(0, 50)) + ": not read as a number"));
    QVERIFY2(std::memcmp(&got.value, &want.value, 10) == 0 && got.range == want.range,
             qPrintable(Describe(text, got) + ", want " + Describe(text, want)));
}

}  // namespace

class TestDecimalReader : public QObject {
    Q_OBJECT

private slots:
    void texts_data()
    {
        QTest::addColumn<QString>("text");
        for (const std::string& text : NamedTexts())
            QTest::newRow(text.substr(0, 40).c_str()) << QString::fromStdString(text);
        const char* edges[] = {"  +.5", "5.", "-0", "0e99999999999", "1e", "1e+", "1e-2x", "1.5abc", "12.5.5",
                               "1e4932", "1.18973149535723176502e4932", "1e-4951", "1.8225997659412373013e-4951",
                               "1e99999999999999999999", "-1e-99999999999999999999", "0.000000000000000000000000001",
                               "90.000000000000000000000000000000000000000000001", "2,4"};
        for (const char* text : edges)
            QTest::newRow(text) << QString::fromLatin1(text);
        // Longer than the digits it keeps, on both sides of a midpoint.
        QTest::newRow("20,000 digits of 1/3") << QString("0.") + QString(20000, '3');
        // A subnormal's midpoint has some 11,000 digits: a 1 behind the
        // digits kept lifts it above the tie, which alone rounds to even.
        const std::string tie = MidpointText(0x1.2345p-16400L);
        const std::size_t e = tie.find('e');
        QTest::newRow("a midpoint's 11,000 digits, a tie") << QString::fromStdString(tie);
        QTest::newRow("a midpoint's 11,000 digits, then a 1 after 13,000")
            << QString::fromStdString(tie.substr(0, e) + std::string(2000, '0') + "1" + tie.substr(e));
    }

    void texts()
    {
        QFETCH(QString, text);
        Compare(text.toStdString());
    }

    void not_a_number_text_is_left_alone_data()
    {
        QTest::addColumn<QString>("text");
        for (const char* text : {"", "  ", "-", ".", "+.e5", "inf", "nan", "0x1p3", "e5"})
            QTest::newRow(text) << QString::fromLatin1(text);
    }

    void not_a_number_text_is_left_alone()
    {
        QFETCH(QString, text);
        long double value = 7;
        bool range = false;
        QVERIFY(!ReadDecimalExactly(text.toLatin1().constData(), value, range));
        QCOMPARE(double(value), 7.0);
    }

    // On the midpoints, a hair above, cut short, a hair below.
    void midpoints()
    {
        Random r{0xdec1};
        for (int value = 0; value < kMidpointValues; ++value)
            for (const std::string& text : MidpointTexts(r, value)) {
                Compare(text);
                if (QTest::currentTestFailed())
                    return;
            }
    }

    void sweep()
    {
        Random r{0x7e47};
        for (int i = 0; i < kDecimalTexts && !QTest::currentTestFailed(); ++i)
            Compare(DecimalText(r));
    }
};

QTEST_APPLESS_MAIN(TestDecimalReader)
#include "test_decimal_reader.moc"
