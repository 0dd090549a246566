// Angle texts in the general format and numbers read with a decimal comma.
#include "errors.h"
#include "number_text.h"
#include "test_support.h"

class TestNumberText : public QObject {
    Q_OBJECT

private slots:
    void general_format_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole number") << 45.0 << "45";
        QTest::newRow("example A, 15 digits") << 19.47122063449069 << "19,4712206344907";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("minus zero") << -0.0 << "0";
        QTest::newRow("ninety") << 90.0 << "90";
        QTest::newRow("trailing zeros dropped") << 48.5 << "48,5";
        QTest::newRow("rounds up to a whole number") << 29.999999999999996 << "30";
        QTest::newRow("fixed down to 0.00001") << 0.00001 << "0,00001";
        QTest::newRow("scientific below") << 0.0000015 << "1,5E-6";
        QTest::newRow("tiny") << 1.2246467991473532e-16 << "1,22464679914735E-16";
        QTest::newRow("negative") << -5.25 << "-5,25";
        QTest::newRow("large fixed") << 123456789012345.0 << "123456789012345";
        QTest::newRow("1e15 scientific") << 1e15 << "1E15";
    }
    void general_format()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(FormatGeneral(value)), text);
    }

    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("whole") << "2" << true << 2.0;
        QTest::newRow("comma") << "1,33" << true << 1.33;
        QTest::newRow("start value") << "1,0" << true << 1.0;
        QTest::newRow("trailing comma") << "1," << true << 1.0;
        QTest::newRow("leading comma") << ",5" << true << 0.5;
        QTest::newRow("sign") << "-5" << true << -5.0;
        QTest::newRow("exponent") << "1e5" << true << 1e5;
        QTest::newRow("exponent with comma") << "1,5E-3" << true << 1.5e-3;
        QTest::newRow("blanks around") << "  7 " << true << 7.0;
        QTest::newRow("300 digits") << QString(300, QLatin1Char('9')) << true << 1e300;
        QTest::newRow("beyond double, within extended") << "1e400" << true << qInf();
        QTest::newRow("two commas") << "1,,5" << false << 0.0;
        QTest::newRow("full stop") << "1.5" << false << 0.0;
        QTest::newRow("letters") << "abc" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("comma alone") << "," << false << 0.0;
        QTest::newRow("infinity word") << "inf" << false << 0.0;
        QTest::newRow("hex") << "0x10" << false << 0.0;
        QTest::newRow("exponent without digits") << "1e" << false << 0.0;
        QTest::newRow("beyond extended") << "1e99999" << false << 0.0;
        QTest::newRow("blank inside") << "1 5" << false << 0.0;
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        const std::string s = text.toStdString();
        if (!ok) {
            try {
                ParseDecimal(s);
                QFAIL("accepted");
            } catch (const ConversionError& e) {
                QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(text));
            }
            return;
        }
        const double got = static_cast<double>(ParseDecimal(s));
        if (std::isinf(value))
            QVERIFY(std::isinf(got));
        else
            QVERIFY2(UlpsApart(got, value) <= 1, qPrintable(QString::number(got, 'g', 17)));
    }

    void parse_keeps_extended_precision()
    {
        // 90,000001 is exactly 90 in single precision but not in double.
        const long double v = ParseDecimal("90,000001");
        QCOMPARE(static_cast<float>(v), 90.0f);
        QVERIFY(static_cast<double>(v) > 90.0);
        // The index bound: "2,4" is not above 2.4 in extended, its next double is.
        const double twoPointFour = static_cast<double>(ParseDecimal("2,4"));
        QVERIFY(!(twoPointFour > 2.4L));
        QVERIFY(std::nextafter(twoPointFour, 3.0) > 2.4L);
    }

    void parse_ignores_the_process_locale()
    {
        const char* old = setlocale(LC_NUMERIC, nullptr);
        const std::string saved = old ? old : "C";
        if (!setlocale(LC_NUMERIC, "de_DE.UTF-8") && !setlocale(LC_NUMERIC, "C.UTF-8"))
            QSKIP("no locale to switch to");
        const double v = static_cast<double>(ParseDecimal("1,25"));
        setlocale(LC_NUMERIC, saved.c_str());
        QCOMPARE(v, 1.25);
    }
};

QTEST_APPLESS_MAIN(TestNumberText)
#include "test_number_text.moc"
