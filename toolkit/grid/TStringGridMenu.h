#pragma once

#include <QPoint>

#include <functional>

class QMenu;
class QWidget;

// A grid's context menu: Undo, Redo, Cut, Copy, Paste, Delete and Select All, each enabled where
// it applies, with its key shown beside it.
class TStringGridMenu {
  public:
    struct Entry {
        bool enabled = false;
        std::function<void()> command; // run through TApplication::Dispatch
    };
    struct Entries {
        Entry undo, redo, cut, copy, paste, remove, selectAll;
    };

    // Pops the menu up at `globalPos`, a child of `owner`, deleted once it closes.
    static QMenu *Show(QWidget *owner, QPoint globalPos, const Entries &entries);
    // Opened by a key, the menu starts on its first entry that can be chosen, once it is shown,
    // so that a screen reader says that a menu opened and where it is.
    static void StartOnFirstEntry(QMenu *menu);
};
