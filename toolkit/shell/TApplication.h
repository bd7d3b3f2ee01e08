#pragma once

#include <QApplication>

#include <exception>
#include <new>
#include <stdexcept>
#include <utility>

// A command refused because the memory it needed was not there; it changed nothing. Its
// message says, in the user's words, what could not be done.
class TOutOfMemory : public std::runtime_error {
  public:
    explicit TOutOfMemory(const QString &message) : std::runtime_error(message.toStdString()) {}
};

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

    // Runs a command that may run out of memory, turning std::bad_alloc into TOutOfMemory with
    // the message `what()` gives, which is made only then.
    template <typename Command, typename What>
    static void RefusingWithoutMemory(Command &&command, What &&what) {
        try {
            std::forward<Command>(command)();
        } catch (const std::bad_alloc &) {
            throw TOutOfMemory(std::forward<What>(what)());
        }
    }
};
