#include "Startup.h"

#include "Translations.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <mutex>
#include <string_view>
#include <vector>

#ifndef SIGNROW_VERSION
#error "SIGNROW_VERSION must be defined by the build"
#endif

namespace {

// What the command line prints is in the user's language, as the window is: the program's
// catalogue is read without an application object, which does not exist yet (or no longer).
constexpr const char *kContext = "Startup";

constexpr const char *kHelp = QT_TRANSLATE_NOOP(
    "Startup",
    "Usage: signrow [--help | --version] [Qt options]\n"
    "\n"
    "Shows a window that arranges a row of whole numbers by sign: the positive numbers first,\n"
    "then the zeros, then the negative numbers, each group in the order it was entered.\n"
    "\n"
    "  -h, --help   print this help and exit\n"
    "  --version    print the version and exit\n"
    "\n"
    "Qt's standard options are taken, among them -platform NAME (xcb, wayland, ...),\n"
    "-display X-DISPLAY, -style NAME and -stylesheet FILE. Those that would change the window's\n"
    "fixed title, place, size, icon or layout (-qwindowtitle, -qwindowgeometry, -qwindowicon,\n"
    "-title, -geometry, -icon, -reverse) are refused.\n"
    "\n"
    "The window needs a display: an X server named by DISPLAY, or a Wayland compositor named by\n"
    "WAYLAND_DISPLAY. Where both are at hand it shows on the X server (XWayland), where its\n"
    "designed place holds; QT_QPA_PLATFORM or -platform chooses another Qt platform. The manual\n"
    "page signrow(1) lists the keys and the numbers a cell accepts.\n"
    "\n"
    "Menus, tooltips and what a screen reader hears are in the language of the locale\n"
    "(LANGUAGE, LC_ALL, LC_MESSAGES, LANG): English or Russian.\n");

QString Tr(const char *text) {
    return CommandLineText(kContext, text);
}

// Prints a line of the command line's, translated, with `argument` in place of %1 byte for
// byte, whatever its encoding.
void PrintLine(std::FILE *to, const char *text, const char *argument) {
    QByteArray line = Tr(text).toLocal8Bit();
    const qsizetype at = line.indexOf("%1");
    if (at >= 0)
        line.replace(at, 2, argument);
    std::fprintf(to, "%s\n", line.constData());
}

// Qt's standard options that the program passes on to Qt: those followed by a value, and those
// standing alone. Qt takes each with one dash or two.
constexpr std::string_view kQtOptionsWithValue[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "display", "session",
    "style",    "stylesheet",         "name"};
constexpr std::string_view kQtFlags[] = {"widgetcount", "nograb", "dograb"};
// Qt's options that would set what the window fixes: its caption "Form1", its designed place
// and size, its icon and the left-to-right places of its controls.
constexpr std::string_view kFixedByTheWindow[] = {
    "qwindowtitle", "qwindowgeometry", "qwindowicon", "title", "geometry", "icon", "reverse"};

template <std::size_t N> bool OneOf(std::string_view name, const std::string_view (&names)[N]) {
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// An argument's option name without its one or two dashes, or empty for no option.
std::string_view OptionName(std::string_view argument) {
    if (argument.size() < 2 || argument.front() != '-')
        return {};
    argument.remove_prefix(argument.starts_with("--") ? 2 : 1);
    return argument;
}

// Where the platform Qt is to start came from; said in the line for a platform that failed.
enum class TPlatformSource { Qt, Environment, Argument, Chosen };
TPlatformSource platformSource = TPlatformSource::Qt;
QByteArray platformName;

// A message Qt logged while the guard held it back, with copies of what its context points to.
struct THeldMessage {
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString text;
};

std::mutex heldMutex;
std::vector<THeldMessage> held;

QString Quoted(const QByteArray &value) {
    return QLatin1Char('\'') + QString::fromLocal8Bit(value) + QLatin1Char('\'');
}

// Whether Qt said it has no Wayland platform plugin: the package qt6-wayland is missing.
bool WaylandPluginMissing(const std::vector<THeldMessage> &messages) {
    return std::any_of(messages.begin(), messages.end(), [](const THeldMessage &m) {
        return m.text.contains(QLatin1String("Could not find the Qt platform plugin \"wayland\""));
    });
}

// The one line for a window system that would not start, told from what the environment names.
QByteArray NoDisplayLine(bool waylandPluginMissing) {
    const QByteArray x11 = qgetenv("DISPLAY");
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    QString displays;
    if (!x11.isEmpty())
        displays = QStringLiteral("DISPLAY=") + Quoted(x11);
    if (!wayland.isEmpty())
        displays += (displays.isEmpty() ? QString() : QStringLiteral(", ")) +
                    QStringLiteral("WAYLAND_DISPLAY=") + Quoted(wayland);
    const QString advice =
        Tr(QT_TRANSLATE_NOOP("Startup", "run it in a graphical session, or choose a Qt platform "
                                        "with QT_QPA_PLATFORM"));
    const QString neither =
        Tr(QT_TRANSLATE_NOOP("Startup", "neither DISPLAY nor WAYLAND_DISPLAY is set"));
    QString line;
    if (waylandPluginMissing) {
        // The compositor may well be there: what is missing is Qt's side of it.
        line = Tr(QT_TRANSLATE_NOOP("Startup",
                                    "signrow: cannot show the window on Wayland%1: Qt's Wayland "
                                    "platform plugin is not installed (Debian package "
                                    "qt6-wayland)"))
                   .arg(displays.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(displays));
    } else if (platformSource == TPlatformSource::Environment ||
               platformSource == TPlatformSource::Argument) {
        line = Tr(QT_TRANSLATE_NOOP("Startup",
                                    "signrow: cannot start the Qt platform %1 named by %2 (%3)"))
                   .arg(Quoted(platformName),
                        platformSource == TPlatformSource::Environment
                            ? QStringLiteral("QT_QPA_PLATFORM")
                            : QStringLiteral("-platform"),
                        displays.isEmpty() ? neither : displays);
    } else if (displays.isEmpty()) {
        line = Tr(QT_TRANSLATE_NOOP("Startup", "signrow: no display to show the window on: %1; %2"))
                   .arg(neither, advice);
    } else {
        line = Tr(QT_TRANSLATE_NOOP("Startup", "signrow: cannot connect to the display (%1); %2"))
                   .arg(displays, advice);
    }
    return line.toLocal8Bit() + '\n';
}

void HoldMessage(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    if (type == QtFatalMsg) {
        // Qt aborts when a fatal handler returns. The messages held back are Qt's own detail of
        // the same failure.
        bool missing;
        {
            const std::lock_guard lock(heldMutex);
            missing = WaylandPluginMissing(held);
        }
        const QByteArray line = NoDisplayLine(missing);
        std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    const std::lock_guard lock(heldMutex);
    held.push_back({type, QByteArray(context.file), QByteArray(context.function),
                    QByteArray(context.category), context.line, text});
}

} // namespace

std::optional<int> HandleCommandLine(int argc, char **argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument == "--help" || argument == "-h") {
            const QByteArray help = Tr(kHelp).toLocal8Bit();
            std::fwrite(help.constData(), 1, static_cast<std::size_t>(help.size()), stdout);
            return 0;
        }
        if (argument == "--version") {
            std::fputs("signrow " SIGNROW_VERSION "\n", stdout);
            return 0;
        }
        const std::string_view name = OptionName(argument);
        const std::string_view bare = name.substr(0, name.find('='));
        if (OneOf(name, kQtFlags))
            continue;
        if (OneOf(name, kQtOptionsWithValue)) {
            if (i + 1 == argc) {
                PrintLine(stderr,
                          QT_TRANSLATE_NOOP("Startup", "signrow: option '%1' needs a value "
                                                       "(signrow --help lists the options)"),
                          argv[i]);
                return 2;
            }
            ++i;
            continue;
        }
        // Qt also takes the style as -style=NAME.
        if ((bare == "style" || bare == "stylesheet") && name.size() > bare.size())
            continue;
        if (OneOf(bare, kFixedByTheWindow)) {
            PrintLine(stderr,
                      QT_TRANSLATE_NOOP("Startup",
                                        "signrow: option '%1' is not taken: the window's title, "
                                        "place, size, icon and layout are fixed (signrow --help "
                                        "lists the options)"),
                      argv[i]);
            return 2;
        }
        PrintLine(stderr,
                  name.empty() ? QT_TRANSLATE_NOOP("Startup", "signrow: unexpected argument '%1' "
                                                              "(signrow --help lists the options)")
                               : QT_TRANSLATE_NOOP("Startup", "signrow: unknown option '%1' "
                                                              "(signrow --help lists the options)"),
                  argv[i]);
        return 2;
    }
    return std::nullopt;
}

QByteArray ChosenPlatform(int argc, char **argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (OptionName(argv[i]) == "platform") {
            platformSource = TPlatformSource::Argument;
            platformName = argv[i + 1];
            return {};
        }
    }
    if (const QByteArray named = qgetenv("QT_QPA_PLATFORM"); !named.isEmpty()) {
        platformSource = TPlatformSource::Environment;
        platformName = named;
        return {};
    }
#if !defined(Q_OS_UNIX) || defined(Q_OS_DARWIN)
    // One window system, and Qt's choice is it.
    return {};
#else
    const bool x11 = !qgetenv("DISPLAY").isEmpty();
    // A Wayland session without WAYLAND_DISPLAY still has its compositor at "wayland-0".
    const bool wayland =
        !qgetenv("WAYLAND_DISPLAY").isEmpty() || qgetenv("XDG_SESSION_TYPE") == "wayland";
    if (!wayland)
        return {}; // Qt's own choice is X11 already
    platformSource = TPlatformSource::Chosen;
    // Qt tries the platforms in turn: Wayland still serves when the X server does not answer.
    platformName = x11 ? QByteArrayLiteral("xcb;wayland") : QByteArrayLiteral("wayland");
    return platformName;
#endif
}

TDisplayGuard::TDisplayGuard() : m_previous(qInstallMessageHandler(HoldMessage)) {}

TDisplayGuard::~TDisplayGuard() {
    Release();
}

void TDisplayGuard::Release() {
    if (!m_held)
        return;
    m_held = false;
    qInstallMessageHandler(m_previous);
    std::vector<THeldMessage> messages;
    {
        const std::lock_guard lock(heldMutex);
        messages.swap(held);
    }
    for (const THeldMessage &m : messages) {
        const QMessageLogContext context(m.file.isNull() ? nullptr : m.file.constData(), m.line,
                                         m.function.isNull() ? nullptr : m.function.constData(),
                                         m.category.isNull() ? nullptr : m.category.constData());
        qt_message_output(m.type, context, m.text);
    }
}
