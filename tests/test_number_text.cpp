// SPDX-License-Identifier: GPL-3.0-or-later
// Angle texts in the general format and numbers read with a decimal comma.
#include "errors.h"
#include "number_text.h"
#include "test_support.h"

#include <clocale>

namespace {

// The process locales a German, French or American desktop gives the
// program, and the one that sets only the number format; Windows' C
// runtime names them in its own way.
struct ProcessLocale {
    // Handed to setlocale as it stands, and also shown in the row's name.
    const char* name;
    // Only compared with LC_NUMERIC: that value switches the number format alone, anything else
    // switches the whole locale.
    int category;
};
#if defined(_WIN32)
constexpr char kGerman[] = "German_Germany.1252";
const ProcessLocale kLocales[] = {
    {"C", LC_ALL},
    {kGerman, LC_ALL},
    {"English_United States.1252", LC_ALL},
    {"French_France.1252", LC_ALL},
    {kGerman, LC_NUMERIC},
};
#else
constexpr char kGerman[] = "de_DE.UTF-8";
const ProcessLocale kLocales[] = {
    {"C", LC_ALL},
    {kGerman, LC_ALL},
    {"en_US.UTF-8", LC_ALL},
    {"fr_FR.UTF-8", LC_ALL},
    {kGerman, LC_NUMERIC},
};
#endif

// kGerman is listed twice, so the category has to be part of the prefix: "LC_NUMERIC=de_DE.UTF-8:
// zero" beside "de_DE.UTF-8: zero". Otherwise two rows would share a name.
QString RowPrefix(const ProcessLocale& l)
{
    return QString::fromLatin1(l.category == LC_NUMERIC ? "LC_NUMERIC=%1: " : "%1: ").arg(QLatin1String(l.name));
}

// Switches the process locale for one test row and back afterwards.
class LocaleScope {
public:
    // setlocale with a null name only asks for the current setting. Its answer is copied into a
    // string because a later setlocale call may overwrite the buffer it points to.
    LocaleScope(const QString& name, bool numericOnly) : m_saved(std::setlocale(LC_ALL, nullptr))
    {
        // A null result means the locale could not be set and the old one still holds. The caller
        // has to ask ok() before relying on the switch.
        m_ok = std::setlocale(numericOnly ? LC_NUMERIC : LC_ALL, name.toLatin1().constData()) != nullptr;
    }
    // Restores all categories even if only the number format was switched, as the saved text
    // describes them all. Being a destructor, it also runs when a failed check returns early from
    // the test function.
    ~LocaleScope() { std::setlocale(LC_ALL, m_saved.c_str()); }
    bool ok() const { return m_ok; }

private:
    std::string m_saved;
    bool m_ok = false;
};

// Each row of a table once per process locale; a column tells the locale.
template <typename AddRows>
void PerLocale(AddRows addRows)
{
    // The rows are added once per locale, so the 15 rows of general_format_data become 75 tests.
    for (const ProcessLocale& l : kLocales)
        addRows([&l](const QString& row) -> QTestData& {
            // Fills the first two cells, so each table must declare "locale" and "numericOnly"
            // first and in this order. The returned row takes the remaining cells from the caller.
            return QTest::newRow(qPrintable(RowPrefix(l) + row)) << QString::fromLatin1(l.name)
                                                                << (l.category == LC_NUMERIC);
        });
}

}  // namespace

// The locale of a row is set with setlocale before the function runs; a
// locale that is missing fails the row (make deps installs them all).
#define ENTER_ROW_LOCALE()                                                                                 \
    QFETCH(QString, locale);                                                                               \
    QFETCH(bool, numericOnly);                                                                             \
    LocaleScope scope(locale, numericOnly);                                                                \
    QVERIFY2(scope.ok(), qPrintable(locale + QStringLiteral(" is not installed")))

// The expected texts and values are the same under every process locale; only the locale around
// the call changes from row to row.
class TestNumberText : public QObject {
    Q_OBJECT

private slots:
    void general_format_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("numericOnly");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        PerLocale([](auto newRow) {
        newRow("whole number") << 45.0 << "45";
        // Sixteen digits go in and fifteen come out: 19.47122063449069 ends in 069, which rounds
        // to 07.
        newRow("example A, 15 digits") << 19.47122063449069 << "19,4712206344907";
        newRow("zero") << 0.0 << "0";
        newRow("minus zero") << -0.0 << "0";
        newRow("ninety") << 90.0 << "90";
        newRow("trailing zeros dropped") << 48.5 << "48,5";
        // To 15 digits this is 30.0000000000000; the zeros and then the comma are dropped.
        newRow("rounds up to a whole number") << 29.999999999999996 << "30";
        // 1e-5 is the last power of ten written in full; the 1.5e-6 of the next row already takes
        // an exponent.
        newRow("fixed down to 0.00001") << 0.00001 << "0,00001";
        newRow("scientific below") << 0.0000015 << "1,5E-6";
        newRow("tiny") << 1.2246467991473532e-16 << "1,22464679914735E-16";
        newRow("negative") << -5.25 << "-5,25";
        newRow("large fixed") << 123456789012345.0 << "123456789012345";
        // One digit more than the 15 of the row above, so the exponent form begins here, with
        // neither a plus sign nor padding zeros.
        newRow("1e15 scientific") << 1e15 << "1E15";
        newRow("drag angle") << 47.48955292199922 << "47,4895529219992";
        newRow("its refraction") << 29.435015607889722 << "29,4350156078897";
        });
    }
    void general_format()
    {
        ENTER_ROW_LOCALE();
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(FormatGeneral(value)), text);
    }

    void parse_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("numericOnly");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        PerLocale([](auto newRow) {
        newRow("whole") << "2" << true << 2.0;
        newRow("comma") << "1,33" << true << 1.33;
        newRow("start value") << "1,0" << true << 1.0;
        newRow("trailing comma") << "1," << true << 1.0;
        newRow("leading comma") << ",5" << true << 0.5;
        newRow("sign") << "-5" << true << -5.0;
        newRow("exponent") << "1e5" << true << 1e5;
        newRow("exponent with comma") << "1,5E-3" << true << 1.5e-3;
        newRow("blanks around") << "  7 " << true << 7.0;
        // The value is 1e300 less one, whose nearest double is that of 1e300.
        newRow("300 digits") << QString(300, QLatin1Char('9')) << true << 1e300;
        // Above double's largest value, about 1.8e308, yet accepted by the parser; the infinity
        // arises only when the test narrows the result.
        newRow("beyond double, within extended") << "1e400" << true << qInf();
        // From here on the rows are refused, and their 0.0 is a filler that parse() does not
        // compare.
        newRow("two commas") << "1,,5" << false << 0.0;
        newRow("full stop") << "1.5" << false << 0.0;
        newRow("letters") << "abc" << false << 0.0;
        newRow("empty") << "" << false << 0.0;
        newRow("comma alone") << "," << false << 0.0;
        newRow("infinity word") << "inf" << false << 0.0;
        newRow("hex") << "0x10" << false << 0.0;
        newRow("exponent without digits") << "1e" << false << 0.0;
        newRow("beyond extended") << "1e99999" << false << 0.0;
        newRow("blank inside") << "1 5" << false << 0.0;
        });
    }
    void parse()
    {
        ENTER_ROW_LOCALE();
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        const std::string s = text.toStdString();
        if (!ok) {
            try {
                ParseDecimal(s);
                // Reached only if ParseDecimal returned instead of throwing.
                QFAIL("accepted");
            } catch (const ConversionError& e) {
                // The message must quote the input unchanged, so the empty row expects two
                // quotation marks with nothing between them.
                QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(text));
            }
            return;
        }
        const double got = static_cast<double>(ParseDecimal(s));
        // An infinite result has no useful distance in steps. Finite ones may be one step off,
        // because rounding first to extended and then to double can differ from rounding once.
        if (std::isinf(value))
            QVERIFY(std::isinf(got));
        else
            QVERIFY2(UlpsApart(got, value) <= 1, qPrintable(QString::number(got, 'g', 17)));
    }

    void parse_keeps_extended_precision()
    {
        // 90,000001 is exactly 90 in single precision but not in double.
        const Ext v = ParseDecimal("90,000001");
        // Near 90 neighbouring floats lie about 0.0000076 apart, so an excess of 0.000001 is
        // rounded away.
        QCOMPARE(static_cast<float>(v), 90.0f);
        QVERIFY(static_cast<double>(v) > 90.0);
        // The index bound: "2,4" is not above 2.4 in extended, its next double is.
        const double twoPointFour = static_cast<double>(ParseDecimal("2,4"));
        // The double nearest to 2.4 lies slightly below it, and the next one, about 4.4e-16
        // higher, lies above. The bound therefore separates two neighbouring doubles.
        QVERIFY(!(twoPointFour > 2.4L));
        QVERIFY(std::nextafter(twoPointFour, 3.0) > 2.4L);
    }

    void parse_ignores_the_process_locale()
    {
        const char* old = setlocale(LC_NUMERIC, nullptr);
        // Copied before the next setlocale call, which may overwrite the text that old points to.
        const std::string saved = old ? old : "C";
        QVERIFY2(setlocale(LC_NUMERIC, kGerman), "the German locale is not installed");
        const double v = static_cast<double>(ParseDecimal("1,25"));
        // Put back before the comparison, since a failing QCOMPARE leaves the function at once.
        setlocale(LC_NUMERIC, saved.c_str());
        QCOMPARE(v, 1.25);
    }
};

// No application object is made; on Unix it would set the process locale from the environment.
QTEST_APPLESS_MAIN(TestNumberText)
#include "test_number_text.moc"
