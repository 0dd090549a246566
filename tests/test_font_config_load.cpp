// SPDX-License-Identifier: GPL-3.0-or-later
// fontconfig loaded on its own thread at start is the configuration a plain
// load gives, also when the process's locale is German, or turns German
// while the thread reads the configuration files (as when Qt starts).
#include "platform.h"

#include <QtTest>

#include <fontconfig/fontconfig.h>

#include <clocale>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Request {
    const char* family;
    int weight, slant;
    double points;
};

// What fontconfig answers after its load: the number of fonts, and the
// font and rendering settings it picks for a few requests (sizes in points
// become pixel sizes through the configured density). Asked and written in
// the C locale, so only the load can make a difference.
QByteArray Answers()
{
    std::setlocale(LC_ALL, "C");
    FcFontSet* fonts = FcConfigGetFonts(nullptr, FcSetSystem);
    QByteArray out = QByteArray::number(fonts ? fonts->nfont : -1) + '\n';
    FcObjectSet* shown = FcObjectSetBuild(FC_FILE, FC_STYLE, FC_PIXEL_SIZE, FC_DPI, FC_SCALE, FC_HINT_STYLE,
                                          FC_ANTIALIAS, FC_RGBA, FC_LCD_FILTER, nullptr);
    const Request requests[] = {{"sans-serif", FC_WEIGHT_REGULAR, FC_SLANT_ROMAN, 12},
                                {"Open Sans", FC_WEIGHT_BOLD, FC_SLANT_ITALIC, 10.5},
                                {"serif", FC_WEIGHT_REGULAR, FC_SLANT_ROMAN, 19.875},
                                {"monospace", FC_WEIGHT_BOLD, FC_SLANT_ROMAN, 7.5}};
    for (const Request& r : requests) {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(r.family));
        FcPatternAddInteger(pattern, FC_WEIGHT, r.weight);
        FcPatternAddInteger(pattern, FC_SLANT, r.slant);
        FcPatternAddDouble(pattern, FC_SIZE, r.points);
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        FcPattern* kept = match ? FcPatternFilter(match, shown) : nullptr;
        FcChar8* text = kept ? FcNameUnparse(kept) : nullptr;
        out += QByteArray(r.family) + ' ' + QByteArray::number(r.points) + " -> " +
               (text ? reinterpret_cast<const char*>(text) : "(none)") + '\n';
        FcStrFree(text);
        if (kept)
            FcPatternDestroy(kept);
        if (match)
            FcPatternDestroy(match);
        FcPatternDestroy(pattern);
    }
    FcObjectSetDestroy(shown);
    return out;
}

// Runs `load` in a process of its own (fontconfig loads once per process)
// and returns what fontconfig answers there afterwards.
QByteArray AnswersAfter(const std::function<void()>& load)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        load();
        const QByteArray answers = Answers();
        const bool written = write(pipeEnds[1], answers.constData(), size_t(answers.size())) == answers.size();
        _exit(written ? 0 : 1);
    }
    close(pipeEnds[1]);
    QByteArray answers;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        answers.append(buffer, n);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? answers : "child failed";
}

}  // namespace

class TestFontConfigLoad : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(std::setlocale(LC_ALL, "de_DE.UTF-8"), "the German locale is not installed");
        std::setlocale(LC_ALL, "C");
    }

    void same_configuration_as_a_plain_load_data()
    {
        QTest::addColumn<std::function<void()>>("load");
        QTest::newRow("C locale") << std::function<void()>([] { FontPreload fonts; });
        QTest::newRow("German locale before") << std::function<void()>([] {
            std::setlocale(LC_ALL, "de_DE.UTF-8");
            FontPreload fonts;
        });
        QTest::newRow("German locale set meanwhile") << std::function<void()>([] {
            FontPreload fonts;
            std::setlocale(LC_ALL, "de_DE.UTF-8");
        });
    }

    void same_configuration_as_a_plain_load()
    {
        QFETCH(std::function<void()>, load);
        const QByteArray plain = AnswersAfter([] { FcInit(); });
        QVERIFY2(plain.count('\n') == 5 && !plain.startsWith("0\n"), plain.constData());
        QCOMPARE(AnswersAfter(load), plain);
    }
};

QTEST_APPLESS_MAIN(TestFontConfigLoad)
#include "test_font_config_load.moc"
