"""The program heard through a real screen reader: Orca, speaking through speech-dispatcher to a
silent device, on a private virtual desktop. The window is driven by keys only, as a blind user
works it, and every step checks what Orca speaks, read from Orca's debug log as it is written.
Orca reads a table's whole row where it thinks the row changed (readFullRowInGUITable, on by
default); the grids have one row, so a move within a grid is to speak one cell.

    screen_reader_test.py PROGRAM
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_session import Session, TestFailure, wait_for  # noqa: E402
import screen_reader  # noqa: E402

MESSAGE = "'' is not a valid integer value."

# (what the user does, the keys or the text typed, what Orca is to speak, the echo of keys left
# out). The row typed is 5, empty, -3, 0, 7: "выполнить" first meets the empty cell.
STEPS = [
    ("Tab to +", ["Tab"], ["+ push button."]),
    ("Tab to -", ["Tab"], ["- push button."]),
    ("Tab to random", ["Tab"], ["random push button."]),
    ("Tab to выход", ["Tab"], ["выход push button."]),
    ("Tab to выполнить", ["Tab"], ["выполнить push button."]),
    ("Tab to Output", ["Tab"], ["Output.", "table with 1 row 5 columns", "blank"]),
    ("Right over an empty output cell", ["Right"], ["blank"]),
    ("Tab back to Input", ["Tab"], ["Input.", "table with 1 row 5 columns", "blank"]),
    ("typing opens the editor", ["type:5"], ["Input", "text", "5"]),
    ("Enter finishes the edit", ["Return"], ["5"]),
    ("Right onto an empty cell", ["Right"], ["blank"]),
    ("Left onto a filled cell", ["Left"], ["5"]),
    ("F2 opens the editor", ["F2"], ["Input", "text", "5"]),
    ("Enter finishes again", ["Return"], ["5"]),
    ("End onto the last cell", ["End"], ["blank"]),
    ("выполнить with an empty cell", ["shift+Tab", "shift+Tab", "Return"],
     ["alert", "signrow", MESSAGE, "OK push button."]),
    ("Enter closes the box", ["Return"], ["Form1", "выполнить push button."]),
]


def spoken_step(log, keys, expected, session):
    """Sends the keys and gives what Orca spoke for them: it waits until the expected lines
    have come, or long enough that they will not, and then until Orca has had nothing to do for
    a moment, so that nothing said late is put down to the next step."""
    mark = log.mark()
    for key in keys:
        if key.startswith("type:"):
            session.type(key[5:])
        else:
            session.key(key)
    try:
        wait_for("the lines %r" % expected,
                 lambda: heard_in(log.spoken_since(mark), expected), timeout=15)
    except TestFailure:
        pass
    wait_for("Orca to fall quiet", lambda: log.quiet_for(0.7), timeout=30)
    return log.spoken_since(mark)


def heard_in(spoken, expected):
    """Whether the expected words were spoken in this order, each as (part of) a line."""
    text = " ".join(spoken)
    position = 0
    for words in expected:
        found = text.find(words, position)
        if found < 0:
            return False
        position = found + len(words)
    return True


def main(program):
    started = time.monotonic()
    session = Session("screen-reader-test")
    failed = True
    log = None
    try:
        session.start_x()
        session.start_bus()
        session.start_window_manager()
        screen_reader.start_speech(session)
        log = screen_reader.start_orca(session)
        wait_for("Orca to start", lambda: "Screen reader on." in log.spoken_since(0), timeout=90)

        results = []  # (step, expected, spoken, passed)
        mark = log.mark()
        session.start("signrow", [program])
        startup = ["Form1", "Input.", "table with 1 row 5 columns", "blank"]
        try:
            wait_for("the window's start to be heard",
                     lambda: heard_in(log.spoken_since(mark), startup), timeout=60)
        except TestFailure:
            pass
        wait_for("Orca to fall quiet", lambda: log.quiet_for(0.7), timeout=30)
        spoken = log.spoken_since(mark)
        results.append(("start-up", startup, spoken, heard_in(spoken, startup)))

        for step, keys, expected in STEPS:
            spoken = spoken_step(log, keys, expected, session)
            results.append((step, expected, spoken, heard_in(spoken, expected)))

        for step, expected, spoken, passed in results:
            print("screen-reader: %-4s %-32s %s" % ("ok" if passed else "FAIL", step,
                                                    " | ".join(spoken) or "(nothing)"))
            if not passed:
                print("                  %-32s expected: %s" % ("", " | ".join(expected)))
        errors = [line for line in session.log("signrow").splitlines() if line.strip()]
        for line in errors:
            print("screen-reader: signrow's standard error: " + line)
        failed = not all(passed for *_, passed in results) or bool(errors)
        print("screen-reader: %s (%.0f s)" % ("FAILED" if failed else "passed",
                                             time.monotonic() - started))
    except TestFailure as failure:
        print("screen-reader: FAILED: %s" % failure, file=sys.stderr)
        if log is not None:
            print("  spoken: " + " | ".join(log.spoken_since(0)), file=sys.stderr)
    finally:
        session.stop(keep=failed)
        if log is not None:
            log.close()
    return 1 if failed else 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(os.path.abspath(sys.argv[1])))
