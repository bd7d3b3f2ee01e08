#include "TStringGridKeys.h"

#include "EditKeys.h"

#include <QKeyEvent>

#include <utility>

TStringGridKeys::Meaning TStringGridKeys::Of(const QKeyEvent *event, bool editing, bool editable) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool plain = !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // Every navigation key stays in the grid, with any modifier: the window's scroll area
    // would otherwise take the ones the grid has no use for.
    const int key = event->key();
    for (const auto &[moveKey, move] :
         {std::pair{Qt::Key_Left, Action::MoveLeft}, std::pair{Qt::Key_Right, Action::MoveRight},
          std::pair{Qt::Key_Home, Action::MoveHome}, std::pair{Qt::Key_End, Action::MoveEnd}}) {
        if (key == moveKey)
            return plain ? Meaning{move, shift} : Meaning{Action::Stay};
    }
    if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
        key == Qt::Key_PageDown)
        return {Action::Stay}; // one row: nowhere to go
    if (event->matches(QKeySequence::Copy))
        return {Action::Copy};
    if (event->matches(QKeySequence::Paste))
        return {Action::Paste};
    // Keys an open editor passed on are not the grid's to act on.
    if (!editing) {
        if (event->matches(QKeySequence::Cut))
            return {Action::Cut};
        if (event->matches(QKeySequence::Undo))
            return {Action::Undo};
        if (IsRedoKey(event))
            return {Action::Redo};
        if (event->matches(QKeySequence::SelectAll))
            return {Action::SelectAll};
        if (key == Qt::Key_Delete && plain && !shift)
            return {Action::Delete};
        if ((key == Qt::Key_Menu && plain) ||
            (key == Qt::Key_F10 && modifiers == Qt::ShiftModifier))
            return {Action::Menu};
    }
    if (editable && plain) {
        if (key == Qt::Key_F2 && !shift)
            return {Action::EditAtEnd};
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return {Action::EditAll};
        const QString text = event->text();
        // A character beyond 16 bits comes as a surrogate pair: judge the whole character.
        if (key == Qt::Key_Backspace || (!text.isEmpty() && QChar::isPrint(text.toUcs4().front())))
            return {Action::EditWithKey};
    }
    return {Action::Ignore};
}
