"""The Windows program under wine, on Qt's windows platform, on a virtual X screen with a window
manager: it must come up as "Form1", take typed numbers and arrange them on "выполнить", show
the error box for a cell that is no number and survive it, and end with status 0 on "выход".
The box's window style must offer a close button alone, as a Windows message box's does.
The cells are read back through the clipboard, which wine shares with the X server. A picture
of the window is written to SHOT, and one of the error box beside it (SHOT-error-box.png).

    windows_test.py PROGRAM.exe SHOT.png

The wine prefix is the one in WINEPREFIX, made beforehand (wineboot) so that its first start
does not count against the program's.
"""

import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_session import Session, TestFailure, wait_for  # noqa: E402

WINE = "/usr/lib/wine/wine64"


def main(program, shot):
    started = time.monotonic()
    session = Session("windows-test")
    failed = True
    try:
        session.start_x(size="1280x800")
        session.start_window_manager()
        # The session keeps the caller's WINEPREFIX and other wine settings.
        session.env.setdefault("WINEDEBUG", "-all")
        program_process = session.start("signrow", [WINE, program],
                                         cwd=os.path.dirname(program))

        def window(name):
            found = session.run_quiet(["xdotool", "search", "--onlyvisible", "--name",
                                       "^%s$" % re.escape(name)]).split()
            return found[0] if found else None

        form = wait_for("the window Form1", lambda: window("Form1"), timeout=120)
        session.xdotool("windowactivate", "--sync", form)

        def place(window):
            """Where the window is on the screen, inside its frame, and with the frame the
            window manager drew around it."""
            info = session.run_quiet(["xwininfo", "-id", window])
            client = [int(re.search(label + r":\s+(-?\d+)", info).group(1)) for label in (
                "Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")]
            extents = re.search(r"= (\d+), (\d+), (\d+), (\d+)", session.run_quiet(
                ["xprop", "-id", window, "_NET_FRAME_EXTENTS"]))
            left, right, top, bottom = (int(v) for v in extents.groups()) if extents else (
                0, 0, 0, 0)
            return client, (client[0] - left, client[1] - top, client[2] + left + right,
                            client[3] + top + bottom)

        def picture(window, path):
            framed = place(window)[1]
            if os.path.exists(path):
                os.remove(path)
            session.run_quiet(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (
                framed[2], framed[3], framed[0], framed[1]), "+repage", path])
            if not os.path.exists(path):
                raise TestFailure("no picture of the window was taken")

        print("windows: Form1 is up at %d,%d, %dx%d inside its frame" % tuple(place(form)[0]))

        def motif_hints(window):
            """The functions and decorations of the window's Windows style, as wine hands them
            to the window manager (which may draw buttons of its own regardless)."""
            found = re.search(r"= (0x\w+), (0x\w+), (0x\w+)", session.run_quiet(
                ["xprop", "-id", window, "_MOTIF_WM_HINTS"]))
            if not found:
                raise TestFailure("the window %s has no window style for the window manager"
                                  % window)
            return int(found.group(2), 16), int(found.group(3), 16)

        # Motif's bits: functions resize 2, move 4, minimise 8, maximise 16, close 32;
        # decorations title 8, menu 16, minimise 32, maximise 64. The main window, read the same
        # way while it is enabled (the box disables it), can be minimised.
        functions = motif_hints(form)[0]
        if not functions & 8:
            raise TestFailure("Form1 cannot be minimised: functions %#x" % functions)
        form_buttons = ", ".join(name for bit, name in (
            (8, "minimise"), (16, "maximise"), (32, "close")) if functions & bit)

        def clipboard():
            return session.run_quiet(["xclip", "-o", "-selection", "clipboard", "-t",
                                      "UTF8_STRING"], timeout=10)

        def copied_cells(expected):
            """Copies the focused row (Ctrl+A, Ctrl+C) until the clipboard holds `expected`."""
            text = "\t".join(expected)

            def copy():
                session.key("ctrl+a", "ctrl+c")
                return clipboard().rstrip("\r\n") == text or None
            try:
                wait_for("the cells %r" % expected, copy, timeout=20, interval=0.5)
            except TestFailure:
                raise TestFailure("the row holds %r, not %r" % (clipboard(), text))

        # The first cell has the focus; type a row into it, one number per cell. The first
        # number is typed again until it is there to copy: keys sent before wine has handed the
        # window the keyboard are lost, and typing replaces a cell's text.
        values = ["3", "-1", "0", "5", "-7"]

        def first_typed():
            session.type(values[0])
            session.key("Return", "ctrl+c")
            return clipboard().rstrip("\r\n") == values[0] or None
        wait_for("the first cell typed", first_typed, timeout=30, interval=0.5)
        for value in values[1:]:
            session.key("Right")
            session.type(value)
            session.key("Return")
        session.key("Home")
        copied_cells(values)
        print("windows: typed", values)

        session.key("shift+Tab", "shift+Tab")  # Output, then "выполнить"
        session.key("Return")
        session.key("Tab")  # Output
        arranged = ["3", "5", "0", "-1", "-7"]
        copied_cells(arranged)
        print("windows: выполнить arranged them:", arranged)

        # The window as it stands, in its frame: the row typed, arranged below.
        session.key("shift+Tab")  # "выполнить", so that no row shows a selection
        time.sleep(1)
        picture(form, shot)
        print("windows: picture of Form1 in", shot)

        # A cell that is no number: the error box, named after the program.
        session.key("Tab", "Tab", "Home")  # Output, Input's first cell
        session.type("x")
        session.key("Return", "shift+Tab", "shift+Tab")
        session.key("Return")
        box = wait_for("the error box", lambda: window("signrow"), timeout=30)

        functions, decorations = motif_hints(box)
        if functions != 4 | 32 or decorations & (32 | 64) or not decorations & 8:
            raise TestFailure("the error box's title bar offers more than a close button: "
                              "functions %#x, decorations %#x" % (functions, decorations))
        print("windows: the error box's title bar offers a close button alone (Form1's: %s)"
              % form_buttons)
        message = "'x' is not a valid integer value."
        time.sleep(1)
        box_shot = os.path.splitext(shot)[0] + "-error-box.png"
        picture(box, box_shot)
        print("windows: picture of the error box in", box_shot)

        def box_copied():
            session.xdotool("windowactivate", "--sync", box)
            session.key("ctrl+c")
            return clipboard().strip() == message or None
        try:
            wait_for("the box's message", box_copied, timeout=20, interval=0.5)
        except TestFailure:
            raise TestFailure("the box says %r, not %r" % (clipboard(), message))
        session.key("Return")
        wait_for("the box closed", lambda: window("signrow") is None, timeout=30)
        if program_process.poll() is not None:
            raise TestFailure("the program ended with %s after the box"
                              % program_process.returncode)
        session.xdotool("windowactivate", "--sync", form)
        session.key("Tab", "Tab")  # the focus went back to "выполнить": Output, then Input
        copied_cells(["x"] + values[1:])
        print("windows: the error box said %r and went; the row is kept" % message)

        session.key("shift+Tab", "shift+Tab", "shift+Tab")  # Output, выполнить, выход
        session.key("Return")
        status = wait_for("the program to end", lambda: program_process.poll() is not None,
                          timeout=60) and program_process.returncode
        if status != 0:
            raise TestFailure("выход ended the program with %s" % status)
        print("windows: выход exited with 0 (%.0f s)" % (time.monotonic() - started))
        failed = False
    except TestFailure as failure:
        print("windows: FAILED: %s" % failure, file=sys.stderr)
        for line in session.log("signrow").splitlines()[-20:]:
            print("  signrow: " + line, file=sys.stderr)
    finally:
        session.stop(keep=failed)
        # wine's server for the prefix outlives the program; it ends with the session.
        subprocess.run(["/usr/lib/wine/wineserver", "-k"], env=session.env, capture_output=True)
    return 1 if failed else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])))
