#pragma once

#include <QKeyEvent>
#include <QKeySequence>

// Redo: the platform's own keys (Ctrl+Shift+Z on Linux desktops) and Ctrl+Y everywhere, as the
// program's users know it from Windows and as its manual promises.
inline bool IsRedoKey(const QKeyEvent *event) {
    return event->matches(QKeySequence::Redo) ||
           (event->key() == Qt::Key_Y &&
            (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier);
}
