#include "TCellEditorAccessible.h"

#include <QAbstractItemView>

namespace {

// The grid a cell editor works in, or null once it has left it. Read through Qt's view
// interface: the grid installs this, so this does not know the grid's own class.
QAbstractItemView *GridOf(const QWidget *editor) {
    for (QWidget *w = editor->parentWidget(); w; w = w->parentWidget()) {
        if (w->inherits("TStringGrid"))
            return static_cast<QAbstractItemView *>(w);
    }
    return nullptr;
}

} // namespace

QAccessibleInterface *TCellEditorAccessible::parent() const {
    if (QAbstractItemView *grid = GridOf(Edit())) {
        if (QAccessibleInterface *table = QAccessible::queryAccessibleInterface(grid))
            if (QAccessibleInterface *cell = table->child(grid->currentIndex().column()))
                return cell;
    }
    return QAccessibleWidget::parent();
}

QString TCellEditorAccessible::text(QAccessible::Text t) const {
    switch (t) {
    case QAccessible::Name:
        if (QAbstractItemView *grid = GridOf(Edit())) {
            if (const QAccessibleInterface *table = QAccessible::queryAccessibleInterface(grid))
                return table->text(QAccessible::Name);
        }
        return {};
    case QAccessible::Value:
        return Edit()->text();
    default:
        return QAccessibleWidget::text(t);
    }
}
