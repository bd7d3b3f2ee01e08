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
    // The title rule on its own: no directory, cut before the first ".", all but the first
    // character in lower case.
    static QString TitleFromFileName(const QString &path);

    // The text the error box shows for an exception's message: "." is appended when the last
    // character sorts after ".".
    static QString BoxText(const QString &message);

    // What the box shows of a long text: its start and end, with line breaks in runs too long to
    // wrap, so the box stays within the screen. Short texts are shown as they are. The whole
    // text stays available in the box's details, to read and copy.
    static QString ShownText(const QString &text);

    // Shows the error box for a caught exception: modal, the title as caption, the stop icon,
    // one OK button; the focus returns to where it was.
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
