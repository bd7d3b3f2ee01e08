/*
 * Builds the grid's context menu from entries the caller has filled in and pops it up without
 * waiting: Show returns while the menu is still open, and a chosen entry's command runs later,
 * from the event loop.
 */
#include "TStringGridMenu.h"

#include "TApplication.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>

QMenu *TStringGridMenu::Show(QWidget *owner, QPoint globalPos, const Entries &entries) {
    auto *menu = new QMenu(owner);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The texts reach translate() through a variable, so each call below marks its literal with
    // QT_TRANSLATE_NOOP for the translation tools to find.
    const auto add = [menu](const char *text, QKeySequence::StandardKey key, const Entry &entry) {
        QAction *action = menu->addAction(QCoreApplication::translate("TStringGrid", text));
        action->setShortcut(key);
        action->setEnabled(entry.enabled);
        // The command is captured by value, since `entries` belongs to the caller and may be gone
        // by the time an entry is chosen.
        QObject::connect(action, &QAction::triggered, menu,
                         [command = entry.command] { TApplication::Dispatch(command); });
    };
    add(QT_TRANSLATE_NOOP("TStringGrid", "&Undo"), QKeySequence::Undo, entries.undo);
    add(QT_TRANSLATE_NOOP("TStringGrid", "&Redo"), QKeySequence::Redo, entries.redo);
    menu->addSeparator();
    add(QT_TRANSLATE_NOOP("TStringGrid", "Cu&t"), QKeySequence::Cut, entries.cut);
    add(QT_TRANSLATE_NOOP("TStringGrid", "&Copy"), QKeySequence::Copy, entries.copy);
    add(QT_TRANSLATE_NOOP("TStringGrid", "&Paste"), QKeySequence::Paste, entries.paste);
    add(QT_TRANSLATE_NOOP("TStringGrid", "&Delete"), QKeySequence::Delete, entries.remove);
    menu->addSeparator();
    add(QT_TRANSLATE_NOOP("TStringGrid", "Select &All"), QKeySequence::SelectAll,
        entries.selectAll);
    menu->popup(globalPos);
    return menu;
}

void TStringGridMenu::StartOnFirstEntry(QMenu *menu) {
    // Queued with the menu as context, so the call is dropped if the menu is deleted first. With
    // Undo and Redo disabled and Cut enabled, it passes the separator and starts on Cut.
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
}
