#pragma once

#include <QApplication>

#include <exception>
#include <utility>

// The application object: owns the event loop and shows every exception that a handler run through
// Dispatch lets out in the error box, after which the loop goes on.
class TApplication : public QApplication {
    Q_OBJECT

  public:
    TApplication(int &argc, char **argv);

    // The program's name for the taskbar and error boxes, from the executable's file name.
    static QString Title();

    // The full message of an exception a handler let out.
    using MessageReader = QString (*)(const std::exception &error);

    // How the error box reads the message of a std::exception. Without a reader it shows what()
    // as UTF-8, which stops at the first NUL byte: a program whose messages can hold NUL bytes
    // gives a reader that knows its own exception types.
    static void SetMessageReader(MessageReader reader) noexcept;

    // Shows the error box for a caught exception: application-modal, the title as caption, the
    // stop icon, the message exactly, one OK button; the focus returns to where it was.
    static void HandleException(std::exception_ptr error) noexcept;

    // Runs a handler, showing any exception that leaves it. Debian's Qt libraries have no
    // exception tables, so no exception may unwind through their frames: every handler that can
    // throw is run through here, inside our own frame. There is no backstop in notify(): an
    // exception that reached it would already have unwound through Qt.
    template <typename Handler> static void Dispatch(Handler &&handler) noexcept {
        try {
            std::forward<Handler>(handler)();
        } catch (...) {
            HandleException(std::current_exception());
        }
    }
};
