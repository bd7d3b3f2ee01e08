#pragma once

class QKeyEvent;

// What a key pressed in a grid asks for, by the grid's rules; the grid does it. Left, Right,
// Home and End move the current cell (with Shift they extend the range), with any other
// modifier they do nothing, and so do Up, Down, Page Up and Page Down: every navigation key stays
// in the grid. Ctrl+C and Ctrl+V always count; Ctrl+X, the undo and redo keys, Ctrl+A, Delete
// and the menu keys only while no editor is open (an open editor passed them on). In an editable
// grid F2 opens the editor with the caret at the end, Enter with the text selected, and a
// printable character or Backspace opens it and goes to it, replacing the text.
class TStringGridKeys {
  public:
    enum class Action {
        Ignore, // not the grid's: passed on
        Stay,   // taken, nothing done
        MoveLeft,
        MoveRight,
        MoveHome,
        MoveEnd,
        Copy,
        Paste,
        Cut,
        Undo,
        Redo,
        SelectAll,
        Delete,
        Menu,
        EditAtEnd,
        EditAll,
        EditWithKey,
    };
    struct Meaning {
        Action action = Action::Ignore;
        bool extend = false; // a move extends the range
    };

    static Meaning Of(const QKeyEvent *event, bool editing, bool editable);
};
