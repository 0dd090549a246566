// SPDX-License-Identifier: GPL-3.0-or-later
#include "application.h"

#include "font_config_load.h"
#include "message_box.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <cpuid.h>
#endif

#include <QImage>
#include <QFile>

namespace {

// The window scales itself from the screen's density (its sizes are design
// pixels at 192 dpi), so Qt must not scale it a second time: at Xft.dpi 192
// Qt would otherwise lay it out at 96 and double every pixel, the figure's
// included. Runs before QApplication reads the setting; a user's own
// choice stays.
int& OwnDensityScaling(int& argc)
{
    if (!qEnvironmentVariableIsSet("QT_ENABLE_HIGHDPI_SCALING"))
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    return argc;
}

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(OwnDensityScaling(argc), argv)
{
    setApplicationName(QStringLiteral("lichtbrechung"));
    setApplicationDisplayName(ApplicationTitle());
}

std::unique_ptr<Application> StartApplication(int& argc, char** argv)
{
    const FontConfigLoad fonts;
    return std::make_unique<Application>(argc, argv);
}

// Qt's AVX2 fill routine (behind QImage::fill and opaque fillRect, as when
// a field paints its background) returns without clearing the upper halves
// of the vector registers; seen in Qt 6.4.2 and 6.8.2. Until they are
// cleared, every SSE instruction after it pays for the dirty state: on the
// AMD machines measured, the canvas's span loops ran about 4 times slower,
// some 35 us of a 216 us drag event. So the first call asks the processor
// (XGETBV 1 reports which register states are in use) whether a fill by
// this Qt leaves them dirty, and only then clears them once per dispatched
// event; a Qt that cleans up after itself needs nothing.
#if defined(__x86_64__) && defined(__GNUC__)
namespace {

__attribute__((target("avx"))) void Vzeroupper() { __builtin_ia32_vzeroupper(); }

}  // namespace

__attribute__((target("xsave"))) int UpperVectorHalvesInUse()
{
    unsigned eax, ebx, ecx, edx;
    if (!__get_cpuid_count(0xD, 1, &eax, &ebx, &ecx, &edx) || !(eax & (1u << 2)))
        return -1;
    unsigned low, high;
    __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(1));
    return (low >> 2) & 1;
}

namespace {

bool QtFillLeavesUpperHalvesDirty()
{
    Vzeroupper();
    QImage probe(64, 1, QImage::Format_RGB32);
    probe.fill(0xFFFFFFFFu);
    const int inUse = UpperVectorHalvesInUse();
    Vzeroupper();
    return inUse != 0;
}

}  // namespace

void ClearUpperVectorHalves()
{
    static const bool needed = (__builtin_cpu_init(), __builtin_cpu_supports("avx")) && QtFillLeavesUpperHalvesDirty();
    if (needed)
        Vzeroupper();
}
#else
void ClearUpperVectorHalves() {}
int UpperVectorHalvesInUse() { return -1; }
#endif

bool Application::notify(QObject* receiver, QEvent* event)
{
    ClearUpperVectorHalves();
    // Handlers catch their own errors; this is the last line, for anything
    // thrown on a path they do not wrap.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ReportUnhandledError(error);
        return true;
    }
}

void Application::ApplyVisualStyle()
{
    QFile sheet(QStringLiteral(":/style/lavender-classico.qss"));
    if (!sheet.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ShowMessage(nullptr, QMessageBox::Critical,
                    QStringLiteral("Der Stil „Lavender Classico“ konnte nicht geladen werden."));
        return;
    }
    setStyleSheet(QString::fromUtf8(sheet.readAll()));
}

QString ApplicationTitle() { return QStringLiteral("Lichtbrechung"); }

void ReportUnhandledError(const std::exception& error)
{
    ShowMessage(nullptr, QMessageBox::Critical, QString::fromUtf8(error.what()) + QLatin1Char('.'));
}

void ShowInputError(QWidget* parent, const QString& text)
{
    ShowMessage(parent, QMessageBox::Information, text);
}
