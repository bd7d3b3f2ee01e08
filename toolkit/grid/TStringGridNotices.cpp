/*
 * Turns changes in a one-row grid into Qt accessibility events, each built on the stack and sent
 * at once, except the notice after a focus-in, which waits for the event loop.
 */
#include "TStringGridNotices.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QMetaObject>

void NoticeCellsChanged(QAbstractItemView *grid, int first, int last) {
    if (!QAccessible::isActive())
        return;
    QAccessibleTableModelChangeEvent event(grid, QAccessibleTableModelChangeEvent::DataChanged);
    // The only row is 0, so the columns alone give the span: 2 to 5 is one event for four cells.
    event.setFirstRow(0);
    event.setLastRow(0);
    event.setFirstColumn(first);
    event.setLastColumn(last);
    QAccessible::updateAccessibility(&event);
}

void NoticeSelectionChanged(QAbstractItemView *grid) {
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(grid, QAccessible::SelectionWithin);
    QAccessible::updateAccessibility(&event);
}

void NoticeCurrentCell(QAbstractItemView *grid) {
    const QModelIndex current = grid->currentIndex();
    if (!QAccessible::isActive() || !current.isValid() || !grid->hasFocus())
        return;
    QAccessibleEvent event(grid, QAccessible::Focus);
    // With a single row, the column serves as the child's index.
    event.setChild(current.column());
    QAccessible::updateAccessibility(&event);
}

void NoticeCurrentCellAfterFocusIn(QAbstractItemView *grid) {
    // The focus is checked again when the queued call runs, so nothing is announced if it has
    // moved on by then.
    if (QAccessible::isActive())
        QMetaObject::invokeMethod(
            grid, [grid] { NoticeCurrentCell(grid); }, Qt::QueuedConnection);
}
