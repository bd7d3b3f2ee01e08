"""The program on a native Wayland session: weston, nested in a virtual X screen so that keys can
be typed into it, with the program on Qt's Wayland platform. It must start with "Form1" at its
designed size, take typed numbers, undo and redo them (Ctrl+Y as well as Ctrl+Shift+Z, in the
grid and in its editor, also on X11), arrange them on "выполнить", show the error box and survive
the box being maximised, and exit with 0 on "выход", with nothing on standard error.

    wayland_test.py PROGRAM
"""

import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_session import Session, TestFailure, wait_for  # noqa: E402

SOCKET = "wayland-signrow"
# Weston's own output; its panel takes the top 32 pixels of it.
OUTPUT = (1024, 768)
# The client's requests and events as WAYLAND_DEBUG writes them, "[time] -> object.request(...)".
PROTOCOL = re.compile(r"^\[\s*\d+\.\d+\]")


def protocol_lines(session):
    return [line for line in session.log("signrow").splitlines() if PROTOCOL.match(line)]


def other_lines(session):
    return [line for line in session.log("signrow").splitlines() if not PROTOCOL.match(line)]


def undo_and_redo(session, grid, label):
    """In the first cell, empty and current: an edit undone and redone by the grid, then typing
    undone and redone inside the editor, each redo by both keys. Leaves "42" in the cell."""
    import accessible_tree as tree

    def first_cell(text):
        return wait_for("%s: the first cell holding %r" % (label, text),
                        lambda: (tree.cell_texts(grid) or [None])[0] == text or None)
    session.type("4")
    session.key("Return")
    first_cell("4")
    for redo in ("ctrl+y", "ctrl+shift+z"):
        session.key("ctrl+z")
        first_cell("blank")  # as an empty cell is named
        session.key(redo)
        first_cell("4")
    session.key("F2")
    session.type("2")
    first_cell("42")
    for redo in ("ctrl+y", "ctrl+shift+z"):
        session.key("ctrl+z")
        first_cell("4")
        session.key(redo)
        first_cell("42")
    session.key("Return")
    print("%s: Ctrl+Y and Ctrl+Shift+Z redo, in the grid and in its editor" % label)


def main(program):
    started = time.monotonic()
    session = Session("wayland-test")
    failed = True
    try:
        # Roomy enough for the window's designed place, 603,188 and 469x349.
        session.start_x(size="1280x800")
        session.start_bus()
        os.environ.update({k: session.env[k] for k in ("DBUS_SESSION_BUS_ADDRESS",
                                                       "XDG_RUNTIME_DIR")})
        import accessible_tree as tree
        tree.enable_accessibility(session)

        session.start("weston", ["weston", "--backend=x11-backend.so", "--use-pixman",
                                 "--width=%d" % OUTPUT[0], "--height=%d" % OUTPUT[1],
                                 "--socket=" + SOCKET, "--idle-time=0"])
        wait_for("weston's socket", lambda: os.path.exists(session.path("run", SOCKET)),
                 timeout=60)
        # Keys typed on the X screen reach weston's window, and from it the focused client.
        weston_window = wait_for("weston's window", lambda: re.search(
            r"x11 output \d+x\d+, window id (\d+)", session.log("weston")), timeout=60).group(1)
        session.xdotool("windowfocus", "--sync", weston_window)

        env = dict(session.env, WAYLAND_DISPLAY=SOCKET, QT_QPA_PLATFORM="wayland",
                   WAYLAND_DEBUG="client")
        env.pop("DISPLAY")
        program_process = session.start("signrow", [program], env=env)

        app = wait_for("the program on the accessibility bus",
                       lambda: tree.application("signrow"), timeout=60)
        form = wait_for("the window Form1", lambda: tree.find(app, name="Form1"), timeout=30)
        grid_input = wait_for("the grid Input", lambda: tree.find(form, name="Input"))
        grid_output = tree.find(form, name="Output")

        # Its title and its size on screen, frame included, as the compositor was told them.
        def geometry_of_form1():
            lines = protocol_lines(session)
            titled = [re.search(r"(xdg_toplevel@\d+)\.set_title\(\"Form1\"\)", l) for l in lines]
            titled = [m.group(1) for m in titled if m]
            sizes = [re.search(r"(xdg_surface@\d+)\.set_window_geometry\((.*)\)", l)
                     for l in lines]
            sizes = [(m.group(1), m.group(2)) for m in sizes if m]
            return titled and sizes and sizes[0]
        surface, geometry = wait_for("Form1's window geometry", geometry_of_form1)
        if geometry != "0, 0, 469, 349":
            raise TestFailure("Form1's window geometry is %s, not 0, 0, 469, 349" % geometry)
        print("wayland: Form1 is up, 469x349 with its frame")

        def focus_on(name):
            return wait_for("the focus on %r" % name,
                            lambda: (tree.focused(form) or ("",))[0] == name or None)

        def cells(grid, expected):
            return wait_for("the cells %r" % expected,
                            lambda: tree.cell_texts(grid) == expected or None)

        undo_and_redo(session, grid_input, "wayland")

        # The first cell has the focus; type a row into it, one number per cell.
        values = ["3", "-1", "0", "5", "-7"]
        for i, value in enumerate(values):
            session.type(value)
            session.key("Return")
            if i + 1 < len(values):
                session.key("Right")
        cells(grid_input, values)
        print("wayland: typed", values)

        session.key("shift+Tab", "shift+Tab")  # Output, then "выполнить"
        focus_on("выполнить")
        session.key("Return")
        cells(grid_output, ["3", "5", "0", "-1", "-7"])
        print("wayland: выполнить arranged them")

        # A cell that is no number: the error box.
        session.key("Tab", "Tab", "Home")  # Output, Input's first cell
        focus_on("Input")
        session.type("x")
        session.key("Return", "shift+Tab", "shift+Tab")
        focus_on("выполнить")
        session.key("Return")
        message = "'x' is not a valid integer value."

        def error_box():
            for window in tree.windows(app):
                if message in tree.texts_under(window):
                    return window
            return None
        wait_for("the error box", error_box)
        box = error_box()
        boxes = len(protocol_lines(session))
        # Weston maximises the active window on Super+Shift+M, as Qt's title bar does on a click
        # on its maximise button.
        session.key("super+shift+m")
        wait_for("the box told to maximise", lambda: any(
            re.search(r"xdg_toplevel@\d+\.configure\(%d, %d," % (OUTPUT[0], OUTPUT[1] - 32), l)
            for l in protocol_lines(session)[boxes:]))
        # A move inside the box repaints it, which is where a box of fixed size met its end.
        session.key("Tab")
        wait_for("the focus on the message, or the program's end",
                 lambda: program_process.poll() is not None or
                 (tree.focused(box) or ("", ""))[1] != "push button")
        if program_process.poll() is not None:
            raise TestFailure("the program ended with %s once the box was maximised"
                              % program_process.returncode)
        if not any(re.search(r"set_window_geometry\(0, 0, %d, %d\)" % (OUTPUT[0], OUTPUT[1] - 32),
                             l) for l in protocol_lines(session)[boxes:]):
            raise TestFailure("the box did not take the maximised size")
        session.key("Return")
        wait_for("the box closed", lambda: error_box() is None)
        focus_on("выполнить")
        if program_process.poll() is not None:
            raise TestFailure("the program ended with %s" % program_process.returncode)
        cells(grid_input, ["x"] + values[1:])
        cells(grid_output, ["3", "5", "0", "-1", "-7"])
        print("wayland: the error box came, was maximised and went")

        session.key("shift+Tab")
        focus_on("выход")
        session.key("Return")
        status = wait_for("the program to end", lambda: program_process.poll() is not None,
                          timeout=30) and program_process.returncode
        if status != 0:
            raise TestFailure("выход ended the program with %s" % status)
        stray = other_lines(session)
        if stray:
            raise TestFailure("standard error holds:\n" + "\n".join(stray))
        print("wayland: выход exited with 0, nothing on standard error")

        # With an X server at hand as well (XWayland on a Wayland desktop), the program keeps to
        # X11, where its designed place holds; a platform the user names wins.
        both = dict(session.env, WAYLAND_DISPLAY=SOCKET, XDG_SESSION_TYPE="wayland")
        for label, env, on_x11 in (("signrow-both", both, True),
                                   ("signrow-named", dict(both, QT_QPA_PLATFORM="wayland"), False),
                                   ("signrow-x-gone", dict(both, DISPLAY=":4711"), False)):
            process = session.start(label, [program], env=env)
            wait_for(label + " up", lambda: (found := tree.application("signrow")) and tree.find(
                found, name="Form1"))
            shown = session.run_quiet(["xdotool", "search", "--name", "^Form1$"]).split()
            if bool(shown) != on_x11:
                raise TestFailure("%s: the window is %s the X server" % (
                    label, "on" if shown else "not on"))
            if on_x11:
                place = session.run_quiet(["xdotool", "getwindowgeometry", shown[0]])
                if "Position: 603,188" not in place:
                    raise TestFailure("%s: the window is not at its place: %s" % (label, place))
                if label == "signrow-both":
                    session.xdotool("windowfocus", "--sync", shown[0])
                    grid = wait_for("the grid Input", lambda: tree.find(
                        tree.find(tree.application("signrow"), name="Form1"), name="Input"))
                    undo_and_redo(session, grid, "x11")
            process.terminate()
            process.wait(timeout=30)
            wait_for(label + " gone", lambda: tree.application("signrow") is None)
        print("wayland: X11 where an X server is at hand, Wayland where not or where named "
              "(%.0f s)" % (time.monotonic() - started))
        failed = False
    except TestFailure as failure:
        print("wayland: FAILED: %s" % failure, file=sys.stderr)
        for line in other_lines(session)[-20:]:
            print("  signrow: " + line, file=sys.stderr)
    finally:
        session.stop(keep=failed)
    return 1 if failed else 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(os.path.abspath(sys.argv[1])))
