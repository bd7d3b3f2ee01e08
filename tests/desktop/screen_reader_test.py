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
BLANK5 = ["blank."] * 5

# What Orca is to say when the window comes up: the window, the grid with the focus, and the row
# of its current cell, all five cells of it empty.
STARTUP = ["Form1 frame.", "Input.", "table with 1 row 5 columns"] + BLANK5

# (what the user does, one key, or "type:" and a character typed, and every line Orca is to
# speak for it, the echo of keys left out). One key a step: Orca drops what it was about to say
# of a key when the next comes. The row built is 5, -3, 7, 0, 8; "выполнить" first meets it
# with the second cell still empty.
STEPS = [
    ("Tab to +", "Tab", ["+ push button."]),
    ("Tab to -", "Tab", ["- push button."]),
    ("Tab to random", "Tab", ["random push button."]),
    ("Tab to выход", "Tab", ["выход push button."]),
    ("Tab to выполнить", "Tab", ["выполнить push button."]),
    ("Tab to Output, all empty", "Tab", ["Output.", "table with 1 row 5 columns"] + BLANK5),
    ("Right over an empty Output cell", "Right", ["blank."]),
    # Orca reads a whole row only where it takes the row to have changed: row 0 of Output
    # to row 0 of Input is none to it.
    ("Tab back to Input", "Tab", ["Input.", "table with 1 row 5 columns", "blank."]),
    ("typing opens the editor", "type:5", ["Input text.", "5."]),
    ("Enter finishes the edit", "Return", ["5."]),
    ("Right onto an empty cell", "Right", ["blank."]),
    ("Right onto another", "Right", ["blank."]),
    ("typing there", "type:7", ["Input text.", "7."]),
    # Two cells hold text now: finishing speaks the current one, not the row.
    ("Enter finishes, one cell heard", "Return", ["7."]),
    ("Left onto an empty cell", "Left", ["blank."]),
    ("Left onto a filled cell", "Left", ["5."]),
    ("F2 opens the editor", "F2", ["Input text.", "5."]),
    ("Enter finishes again", "Return", ["5."]),
    ("Enter opens it, text selected", "Return", ["Input text.", "5 selected."]),
    ("Enter finishes once more", "Return", ["5."]),
    ("End onto the last cell", "End", ["blank."]),
    ("Shift+Tab to Output", "shift+Tab", ["Output.", "table with 1 row 5 columns", "blank."]),
    ("Shift+Tab to выполнить", "shift+Tab", ["выполнить push button."]),
    ("выполнить with an empty cell", "Return",
     ["alert signrow.", MESSAGE, "OK push button."]),
    # Flat review, on the keypad: the line under review, then the line above it.
    ("flat review: the current line", "KP_Up", ["OK"]),
    ("flat review: the line above", "KP_Home", [MESSAGE]),
    ("Enter closes the box", "Return", ["Form1 frame.", "выполнить push button."]),
    # Coming from the box, Orca takes the row to have changed.
    ("Tab to Output", "Tab", ["Output.", "table with 1 row 5 columns"] + BLANK5),
    ("Tab to Input", "Tab", ["Input.", "table with 1 row 5 columns", "blank."]),
    ("Home", "Home", ["5."]),
    ("Right onto the empty cell", "Right", ["blank."]),
    ("typing -", "type:-", ["Input text.", "-"]),
    ("typing 3", "type:3", []),
    ("Enter", "Return", ["-3."]),
    ("Right", "Right", ["7."]),
    ("Right", "Right", ["blank."]),
    ("typing 0", "type:0", ["Input text.", "0."]),
    ("Enter", "Return", ["0."]),
    ("Right", "Right", ["blank."]),
    ("typing 8", "type:8", ["Input text.", "8."]),
    ("Enter", "Return", ["8."]),
    ("Shift+Tab to Output", "shift+Tab", ["Output.", "table with 1 row 5 columns", "blank."]),
    ("Shift+Tab to выполнить", "shift+Tab", ["выполнить push button."]),
    ("выполнить", "Return", []),
    # Its current cell is still the second, where the user left it.
    ("Tab to Output, arranged", "Tab",
     ["Output.", "table with 1 row 5 columns", "5.", "7.", "8.", "0.", "-3."]),
    ("Right in Output", "Right", ["8."]),
    ("End in Output", "End", ["-3."]),
    ("Home in Output", "Home", ["5."]),
    # A range: the cell and how many cells are selected; Ctrl+A too, its cell staying.
    ("Shift+Right selects two cells", "shift+Right", ["7.", "2 cells selected."]),
    ("Shift+Right selects three", "shift+Right", ["8.", "3 cells selected."]),
    ("Shift+Left back to two", "shift+Left", ["7.", "2 cells selected."]),
    ("Ctrl+A selects the row", "ctrl+a", ["7.", "5 cells selected."]),
    ("Right collapses the range", "Right", ["8."]),
    ("Tab to Input", "Tab", ["Input.", "table with 1 row 5 columns", "8."]),
    # Every change to the current cell is heard: its new text.
    ("Delete empties the cell", "Delete", ["blank."]),
    ("Ctrl+Z undoes it", "ctrl+z", ["8."]),
    ("Ctrl+Y redoes it", "ctrl+y", ["blank."]),
    ("Ctrl+Z again", "ctrl+z", ["8."]),
    ("Ctrl+Shift+Z redoes it", "ctrl+shift+z", ["blank."]),
    ("Ctrl+Z once more", "ctrl+z", ["8."]),
    ("Ctrl+X cuts the cell", "ctrl+x", ["blank."]),
    ("Ctrl+Z brings it back", "ctrl+z", ["8."]),
    # A menu opened by a key starts on its first item; closed, the row is read anew.
    ("Shift+F10 opens the menu", "shift+F10", ["Undo."]),
    ("Escape closes it", "Escape",
     ["Form1 frame.", "Input.", "table with 1 row 5 columns", "5.", "-3.", "7.", "0.", "8."]),
    ("the Menu key opens it", "Menu", ["Undo."]),
    ("Escape closes it again", "Escape",
     ["Form1 frame.", "Input.", "table with 1 row 5 columns", "5.", "-3.", "7.", "0.", "8."]),
]

# Qt's bridge waits a moment for the screen reader to take or leave each key, and says so on
# standard error when Orca, writing its debug log, took longer; that is neither the program's
# nor a reader's fault.
BRIDGE_TIMEOUT = "QSpiApplication::keyEventError"

# Orca names an undo or redo key itself when the focus moves after it, or not, as its events
# happen to fall; that word is Orca's, not the program's, and is left out.
ORCA_COMMAND_WORDS = {"undo", "redo"}


def spoken_step(log, key, expected, session):
    """Sends the key and gives what Orca spoke for them: it waits until the expected lines
    have come, or long enough that they will not, and then until Orca has had nothing to do for
    a moment, so that nothing said late is put down to the next step."""
    mark = log.mark()

    def heard():
        return [line for line in log.spoken_since(mark) if line not in ORCA_COMMAND_WORDS]
    if key.startswith("type:"):
        session.type(key[5:])
    else:
        session.key(key)
    try:
        wait_for("the lines %r" % expected,
                 lambda: heard()[:len(expected)] == expected, timeout=10)
    except TestFailure:
        pass
    wait_for("Orca to fall quiet", lambda: log.quiet_for(0.7), timeout=30)
    return heard()


def heard_through(program, name, label, orca_on, startup, steps, locale=None):
    """Starts the program with Orca on a private desktop (the whole desktop in `locale`, when
    given), checks what the start-up and each step are heard as, and prints every step; gives 1
    when anything was not as expected."""
    started = time.monotonic()
    session = Session(name)
    if locale:
        session.env.update(LANG=locale, LC_ALL=locale)
    failed = True
    log = None
    try:
        session.start_x()
        session.start_bus()
        session.start_window_manager()
        screen_reader.start_speech(session)
        log = screen_reader.start_orca(session)
        wait_for("Orca to start", lambda: orca_on in log.spoken_since(0), timeout=90)

        results = []  # (step, expected, spoken, passed)
        mark = log.mark()
        session.start("signrow", [program])
        try:
            wait_for("the window's start to be heard",
                     lambda: log.spoken_since(mark)[:len(startup)] == startup, timeout=60)
        except TestFailure:
            pass
        wait_for("Orca to fall quiet", lambda: log.quiet_for(0.7), timeout=30)
        spoken = log.spoken_since(mark)
        results.append(("start-up", startup, spoken, spoken == startup))

        for step, key, expected in steps:
            spoken = spoken_step(log, key, expected, session)
            results.append((step, expected, spoken, spoken == expected))

        for step, expected, spoken, passed in results:
            print("%s: %-4s %-32s %s" % (label, "ok" if passed else "FAIL", step,
                                         " | ".join(spoken) or "(nothing)"))
            if not passed:
                print("%s  %-4s %-32s expected: %s" % (" " * len(label), "", "",
                                                      " | ".join(expected)))
        errors = [line for line in session.log("signrow").splitlines()
                  if line.strip() and not line.startswith(BRIDGE_TIMEOUT)]
        for line in errors:
            print("%s: signrow's standard error: %s" % (label, line))
        failed = not all(passed for *_, passed in results) or bool(errors)
        print("%s: %s (%.0f s)" % (label, "FAILED" if failed else "passed",
                                   time.monotonic() - started))
    except TestFailure as failure:
        print("%s: FAILED: %s" % (label, failure), file=sys.stderr)
        if log is not None:
            print("  spoken: " + " | ".join(log.spoken_since(0)), file=sys.stderr)
    finally:
        session.stop(keep=failed)
        if log is not None:
            log.close()
    return 1 if failed else 0


# --- The program heard in Russian -------------------------------------------------------------
# The whole desktop in the locale ru_RU.UTF-8, Orca too, as a Russian user has it: Orca's own
# words are Russian ("рамка", "нажимаемая кнопка"), and so are the program's (the grids' names,
# "пусто" for an empty cell, the grid's menu), while the form's own texts stay as they are.

RUSSIAN_STARTUP = ["Form1 рамка.", "Ввод.", "таблица с 1 строкой 5 столбцов"] + ["пусто."] * 5
RUSSIAN_STEPS = [
    ("Right over an empty cell", "Right", ["пусто."]),
    ("typing opens the editor", "type:5", ["Ввод текст.", "5."]),
    ("Enter finishes the edit", "Return", ["5."]),
    # A menu opened by a key starts on its first entry, which is spoken.
    ("the Menu key opens the menu on Undo", "Menu", ["Отменить действие."]),
    ("Down passes Redo, unavailable", "Down", ["Вырезать."]),
    ("Escape closes the menu", "Escape",
     ["Form1 рамка.", "Ввод.", "таблица с 1 строкой 5 столбцов", "пусто.", "5.", "пусто.",
      "пусто.", "пусто."]),
    ("Shift+Tab to Вывод", "shift+Tab", ["Вывод.", "таблица с 1 строкой 5 столбцов", "пусто."]),
    ("Shift+Tab to выполнить", "shift+Tab", ["выполнить нажимаемая кнопка."]),
    ("выполнить with an empty cell", "Return",
     ["тревога signrow.", MESSAGE, "OK нажимаемая кнопка."]),
    ("Enter closes the box", "Return", ["Form1 рамка.", "выполнить нажимаемая кнопка."]),
]


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    program = os.path.abspath(sys.argv[1])
    status = heard_through(program, "screen-reader-test", "screen-reader", "Screen reader on.",
                           STARTUP, STEPS)
    sys.exit(heard_through(program, "screen-reader-russian-test", "screen-reader, ru",
                           "Чтение с экрана включено.", RUSSIAN_STARTUP, RUSSIAN_STEPS,
                           locale="ru_RU.UTF-8") or status)
