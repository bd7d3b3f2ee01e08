#pragma once

#include <QApplication>

#include <exception>
#include <utility>

// The application object: owns the event loop and shows every exception that leaves an event
// handler in the error box, after which the loop goes on.
class TApplication : public QApplication {
    Q_OBJECT

  public:
    TApplication(int &argc, char **argv);

    // The program's name for the taskbar and error boxes, from the executable's file name.
    static QString Title();

    // Shows the error box for a caught exception: application-modal, the title as caption, the
    // stop icon, the message exactly, one OK button; the focus returns to where it was.
    static void HandleException(std::exception_ptr error) noexcept;

    // Runs a handler, showing any exception that leaves it. Debian's Qt libraries have no
    // exception tables, so no exception may unwind through their frames: every click is
    // dispatched through here, inside our own frame.
    template <typename Handler> static void Dispatch(Handler &&handler) noexcept {
        try {
            std::forward<Handler>(handler)();
        } catch (...) {
            HandleException(std::current_exception());
        }
    }

    // A backstop for handlers not dispatched through Dispatch.
    bool notify(QObject *receiver, QEvent *event) override;
};
