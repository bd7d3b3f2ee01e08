#include "Startup.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <vector>

#ifndef SIGNROW_VERSION
#error "SIGNROW_VERSION must be defined by the build"
#endif

namespace {

constexpr const char *kHelp =
    "Usage: signrow [--help | --version]\n"
    "\n"
    "Shows a window that arranges a row of whole numbers by sign: the positive numbers first,\n"
    "then the zeros, then the negative numbers, each group in the order it was entered.\n"
    "\n"
    "  -h, --help   print this help and exit\n"
    "  --version    print the version and exit\n"
    "\n"
    "The window needs a display: an X server named by DISPLAY, or a Wayland compositor named by\n"
    "WAYLAND_DISPLAY; QT_QPA_PLATFORM chooses another Qt platform. The manual page signrow(1)\n"
    "lists the keys and the numbers a cell accepts.\n";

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

// The one line for a window system that would not start, told from what the environment names.
QByteArray NoDisplayLine() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const QByteArray x11 = qgetenv("DISPLAY");
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    QString displays;
    if (!x11.isEmpty())
        displays = QStringLiteral("DISPLAY=") + Quoted(x11);
    if (!wayland.isEmpty())
        displays += (displays.isEmpty() ? QString() : QStringLiteral(", ")) +
                    QStringLiteral("WAYLAND_DISPLAY=") + Quoted(wayland);
    const QString advice = QStringLiteral(
        "run it in a graphical session, or choose a Qt platform with QT_QPA_PLATFORM");
    QString line;
    if (!platform.isEmpty()) {
        line =
            QStringLiteral("signrow: cannot start the Qt platform %1 named by QT_QPA_PLATFORM (%2)")
                .arg(Quoted(platform),
                     displays.isEmpty()
                         ? QStringLiteral("neither DISPLAY nor WAYLAND_DISPLAY is set")
                         : displays);
    } else if (displays.isEmpty()) {
        line = QStringLiteral("signrow: no display to show the window on: neither DISPLAY nor "
                              "WAYLAND_DISPLAY is set; ") +
               advice;
    } else {
        line =
            QStringLiteral("signrow: cannot connect to the display (%1); ").arg(displays) + advice;
    }
    return line.toLocal8Bit() + '\n';
}

void HoldMessage(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    if (type == QtFatalMsg) {
        // Qt aborts when a fatal handler returns. The messages held back are Qt's own detail of
        // the same failure.
        const QByteArray line = NoDisplayLine();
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
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (argument == "--version") {
            std::fputs("signrow " SIGNROW_VERSION "\n", stdout);
            return 0;
        }
        const bool option = argument.size() > 1 && argument.front() == '-';
        std::fprintf(stderr, "signrow: %s '%s' (signrow --help lists the options)\n",
                     option ? "unknown option" : "unexpected argument", argv[i]);
        return 2;
    }
    return std::nullopt;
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
