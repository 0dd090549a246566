// SPDX-License-Identifier: GPL-3.0-or-later
#include "command_line.h"

#include "platform.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace {

constexpr char kProgram[] = "lichtbrechung";

constexpr char kUsage[] =
    "Aufruf: lichtbrechung [OPTION]\n"
    "Zeigt, wie ein Lichtstrahl an der ebenen Grenzfläche zweier durchsichtiger\n"
    "Stoffe gebrochen oder total reflektiert wird.\n"
    "\n"
    "  -h, --help     diese Hilfe zeigen und beenden\n"
    "      --version  die Version zeigen und beenden\n"
    "\n";

constexpr char kNoPlatformPlugin[] =
    "lichtbrechung: Die Anbindung von Qt an die grafische Anzeige (das Plattform-Plugin) "
    "ließ sich nicht laden. Qt meldet:\n";

// The options every Qt GUI program takes; Qt removes them from the command
// line itself. Written with one dash, Qt accepts them with two as well.
constexpr const char* kQtOptionsWithValue[] = {
    "-platform", "-platformpluginpath", "-platformtheme", "-plugin", "-qwindowgeometry", "-geometry",
    "-qwindowtitle", "-title", "-qwindowicon", "-icon", "-display", "-style", "-stylesheet",
    "-session", "-name", "-qmljsdebugger"};
constexpr const char* kQtFlags[] = {"-reverse", "-widgetcount", "-nograb", "-dograb", "-sync"};

// "--style" and "-style" are the same option to Qt; so is "-style=fusion".
QByteArray QtOptionName(const char* argument)
{
    QByteArray name(argument);
    if (name.startsWith("--"))
        name.remove(0, 1);
    const qsizetype equals = name.indexOf('=');
    return equals < 0 ? name : name.left(equals);
}

bool Contains(const char* const* first, const char* const* last, const QByteArray& name)
{
    for (; first != last; ++first)
        if (name == *first)
            return true;
    return false;
}

bool PlatformChosen(int argc, char** argv)
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return true;
    for (int i = 1; i < argc; ++i)
        if (QtOptionName(argv[i]) == "-platform")
            return true;
    return false;
}

}  // namespace

std::optional<int> AnswerCommandLine(int argc, char** argv)
{
    UseStartingConsole();
    QByteArrayList qtOptions;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (!std::strcmp(argument, "--help") || !std::strcmp(argument, "-h")) {
            WriteText(stdout, kUsage);
            WriteText(stdout, DisplayHelpText());
            return 0;
        }
        if (!std::strcmp(argument, "--version")) {
            WriteText(stdout, "lichtbrechung " LICHTBRECHUNG_VERSION "\n");
            return 0;
        }
        const QByteArray name = QtOptionName(argument);
        qtOptions << name;
        if (Contains(std::begin(kQtFlags), std::end(kQtFlags), name))
            continue;
        if (Contains(std::begin(kQtOptionsWithValue), std::end(kQtOptionsWithValue), name)) {
            if (QByteArray(argument).contains('=') || ++i < argc)
                continue;
            WriteText(stderr, QByteArray(kProgram) + ": Der Option „" + argument + "“ fehlt ihr Wert (Hilfe mit --help).\n");
            return 2;
        }
        WriteText(stderr, QByteArray(kProgram) + ": Unbekanntes Argument „" + argument + "“ (Hilfe mit --help).\n");
        return 2;
    }
    if (!PlatformChosen(argc, argv) && !DisplayNamed(qtOptions)) {
        WriteText(stderr, NoDisplayText());
        return 1;
    }
    return std::nullopt;
}

namespace {

QtMessageHandler previousHandler = nullptr;
struct HeldMessage {
    QtMsgType type;
    QByteArray category, file, function;
    int line;
    QString text;
};
QList<HeldMessage> heldMessages;

// Qt's platform plugin itself could not be loaded (none of that name, or
// a library it needs is missing, as libxcb-cursor0 for X11 from Qt 6.5 on),
// as opposed to a display that is not there. Qt 6.5 and later name
// libxcb-cursor0 whenever the X11 plugin fails, also when it failed to
// connect, so a failed connection decides first.
bool PluginMissing()
{
    for (const HeldMessage& m : std::as_const(heldMessages))
        if (m.text.contains(QLatin1String("could not connect to display")) ||
            (m.category.startsWith("qt.qpa.wayland") && m.text.contains(QLatin1String("wl_display"))))
            return false;
    for (const HeldMessage& m : std::as_const(heldMessages))
        if (m.category == "qt.qpa.plugin" && (m.text.contains(QLatin1String("Could not find the Qt platform plugin")) ||
                                              m.text.contains(QLatin1String("is needed to load the Qt"))))
            return true;
    return false;
}

void HoldOrEnd(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type != QtFatalMsg) {
        heldMessages.append({type, context.category, context.file, context.function, context.line, text});
        return;
    }
    // The platform could not be opened: its plugin did not load (Qt's own
    // words follow, they name what is missing), or the display named is
    // not there.
    if (PluginMissing()) {
        QByteArray text(kNoPlatformPlugin);
        for (const HeldMessage& m : std::as_const(heldMessages))
            if (m.category == "qt.qpa.plugin")
                text += "  " + m.text.toUtf8() + '\n';
        WriteText(stderr, text);
    } else {
        WriteText(stderr, NoDisplayText());
    }
    std::_Exit(1);
}

}  // namespace

DisplayConnectionGuard::DisplayConnectionGuard() { previousHandler = qInstallMessageHandler(HoldOrEnd); }

DisplayConnectionGuard::~DisplayConnectionGuard()
{
    qInstallMessageHandler(previousHandler);
    for (const HeldMessage& m : std::as_const(heldMessages)) {
        const QMessageLogContext context(m.file.constData(), m.line, m.function.constData(), m.category.constData());
        qt_message_output(m.type, context, m.text);
    }
    heldMessages.clear();
}
