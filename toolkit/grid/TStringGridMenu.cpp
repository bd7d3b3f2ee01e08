// The grid's context menu, on the right button, the Menu key or Shift+F10: Undo, Redo, Cut,
// Copy, Paste, Delete and Select All, each enabled where it applies.
#include "TStringGrid.h"

#include "ClipboardText.h"
#include "TApplication.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>

void TStringGrid::contextMenuEvent(QContextMenuEvent *event) {
    event->accept();
    if (isEditing())
        return; // the editor's own menu
    if (event->reason() != QContextMenuEvent::Mouse)
        return ShowMenuAtCurrentCell();
    // A right click on a cell outside the selection makes it current, as a left click would;
    // inside, the selection stays for the menu to act on.
    const QModelIndex hit = indexAt(event->pos());
    if (hit.isValid() && !selectionModel()->isSelected(hit))
        MoveTo(hit.column(), false);
    ShowMenu(event->globalPos());
}

void TStringGrid::ShowMenuAtCurrentCell() {
    // The Menu key comes as a key and, on some platforms, as a menu request as well: one menu.
    if (m_menuQueued)
        return;
    m_menuQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_menuQueued = false;
            const QRect cell = visualRect(currentIndex()) & viewport()->rect();
            QMenu *menu =
                ShowMenu(viewport()->mapToGlobal(cell.isValid() ? cell.bottomLeft() : QPoint()));
            // Opened by a key, the menu starts on its first item that can be chosen, once it is
            // shown, so that a screen reader says that a menu opened and where it is.
            QMetaObject::invokeMethod(
                menu,
                [menu] {
                    for (QAction *action : menu->actions()) {
                        if (action->isEnabled() && !action->isSeparator()) {
                            menu->setActiveAction(action);
                            break;
                        }
                    }
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

QMenu *TStringGrid::ShowMenu(QPoint globalPos) {
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool editable = m_options & goEditing;
    const auto add = [&](const QString &text, QKeySequence::StandardKey key, bool enabled,
                         auto command) {
        QAction *action = menu->addAction(text);
        action->setShortcut(key);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, [this, command] {
            TApplication::Dispatch([this, command] { (this->*command)(); });
        });
    };
    add(tr("&Undo"), QKeySequence::Undo, canUndo(), &TStringGrid::undo);
    add(tr("&Redo"), QKeySequence::Redo, canRedo(), &TStringGrid::redo);
    menu->addSeparator();
    add(tr("Cu&t"), QKeySequence::Cut, editable, &TStringGrid::cut);
    add(tr("&Copy"), QKeySequence::Copy, true, &TStringGrid::copy);
    add(tr("&Paste"), QKeySequence::Paste,
        editable && ClipboardHasText(), &TStringGrid::paste);
    add(tr("&Delete"), QKeySequence::Delete, editable, &TStringGrid::deleteSelectedCells);
    menu->addSeparator();
    add(tr("Select &All"), QKeySequence::SelectAll, bool(m_options & goRangeSelect),
        &TStringGrid::selectAll);
    menu->popup(globalPos);
    return menu;
}
