#pragma once

#include <QtGlobal>

#include <optional>

// Handles the command line before any window exists, so that it works without a display.
// --version and --help print to standard output and give 0. Qt's standard options (-platform,
// -display, -style, ...) pass, for Qt to take; those that would change the window's fixed title,
// place, size, icon or layout (-qwindowtitle, -geometry, -reverse, ...) are refused like any
// other argument: one line on standard error and 2. Otherwise it gives nothing: the window is
// to start.
std::optional<int> HandleCommandLine(int argc, char **argv);

// The Qt platform to start on when the user named none (neither QT_QPA_PLATFORM nor -platform):
// X11 wherever an X server is at hand, also beside a Wayland compositor (XWayland), since only
// there does the window come up at its designed place; Wayland where it is the only display.
// Empty where Qt's own choice stands, and always on Windows and macOS. The result is handed to Qt
// as "-platform".
QByteArray ChosenPlatform(int argc, char **argv);

// Held while the application object connects to the display. When Qt cannot start its window
// system there, it ends the program with a fatal message after a screen of plugin messages;
// this guard turns that into one line on standard error and exit status 1. The messages logged
// meanwhile are held back, and handed on as usual once the application stands (Release or the
// end of the guard).
class TDisplayGuard {
  public:
    TDisplayGuard();
    ~TDisplayGuard();
    TDisplayGuard(const TDisplayGuard &) = delete;
    TDisplayGuard &operator=(const TDisplayGuard &) = delete;

    void Release();

  private:
    QtMessageHandler m_previous;
    bool m_held = true;
};
