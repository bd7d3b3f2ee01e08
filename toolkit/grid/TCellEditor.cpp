#include "TCellEditor.h"

#include "EditKeys.h"
#include "TApplication.h"
#include "TLongTextEditor.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>

#include <limits>

TCellEditor::TCellEditor(QWidget *parent) : QLineEdit(parent) {
    setFrame(false);
    // A cell holds a text of any length; the line edit's default limit would cut it.
    setMaxLength(std::numeric_limits<int>::max());
    // The text stays where the cell drew it, 2 pixels in from the left and top, instead of
    // being centred in the editor.
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextMargins(0, 1, 0, 0);
    // Cells are no place to drop things; a drop could also bring a text too long for this editor.
    setAcceptDrops(false);
    connect(this, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (text.size() > TLongTextEditor::LongText)
            emit outgrown(text, cursorPosition());
    });
}

void TCellEditor::Paste(const QString &text) {
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const qsizetype length = text.size() + this->text().size() - selectedText().size();
    if (length <= TLongTextEditor::LongText) {
        if (!text.isEmpty() || hasSelectedText())
            insert(text);
        return;
    }
    QString grown = this->text();
    grown.replace(start, selectedText().size(), text);
    emit outgrown(grown, start + static_cast<int>(text.size()));
}

bool TCellEditor::event(QEvent *event) {
    // Tab never reaches keyPressEvent: the widget would move the focus itself, without
    // finishing the edit first.
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
            (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
            const bool forward =
                key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
            emit tabbed(forward);
            return true;
        }
    } else if (event->type() == QEvent::ShortcutOverride &&
               IsRedoKey(static_cast<QKeyEvent *>(event))) {
        // Ctrl+Y is the editor's own, as Ctrl+Shift+Z is to the line edit already.
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

void TCellEditor::keyPressEvent(QKeyEvent *event) {
    TApplication::Dispatch([&] {
        TApplication::RefusingWithoutMemory(
            [&] { KeyPress(event); },
            [] { return tr("Not enough memory to change the cell's text."); });
    });
}

void TCellEditor::KeyPress(QKeyEvent *event) {
    if (event->matches(QKeySequence::Paste))
        return Paste(QGuiApplication::clipboard()->text());
    // The line edit knows only the platform's own redo keys.
    if (IsRedoKey(event))
        return redo();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit finished();
        return;
    case Qt::Key_Escape:
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // The line edit passes on the ones it has no use for; the grid would move its cell.
        QLineEdit::keyPressEvent(event);
        event->accept();
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}

void TCellEditor::mouseDoubleClickEvent(QMouseEvent *event) {
    event->accept();
}

void TCellEditor::mouseReleaseEvent(QMouseEvent *event) {
    // The middle button pastes the X selection, which may be long.
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::MiddleButton && clipboard->supportsSelection()) {
        deselect();
        setCursorPosition(cursorPositionAt(event->position().toPoint()));
        Paste(clipboard->text(QClipboard::Selection));
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TCellEditor::contextMenuEvent(QContextMenuEvent *event) {
    QMenu *menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The menu's Paste goes the way Ctrl+V does.
    for (QAction *action : menu->actions()) {
        if (action->objectName() == QLatin1String("edit-paste")) {
            disconnect(action, &QAction::triggered, this, &QLineEdit::paste);
            connect(action, &QAction::triggered, this,
                    [this] { Paste(QGuiApplication::clipboard()->text()); });
        }
    }
    menu->popup(event->globalPos());
}

void TCellEditor::focusOutEvent(QFocusEvent *event) {
    if (!m_closing)
        return QLineEdit::focusOutEvent(event);
    // The line edit keeps the selection when the focus goes to a popup.
    QFocusEvent keep(QEvent::FocusOut, Qt::PopupFocusReason);
    QLineEdit::focusOutEvent(&keep);
}
