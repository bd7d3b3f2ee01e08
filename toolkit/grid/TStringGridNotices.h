#pragma once

class QAbstractItemView;

// What a grid tells a screen reader (see TStringGridAccessible): one notice for each change,
// never one per cell, since a change may span a million cells. Each does nothing while no
// screen reader listens.

// The texts of columns first..last changed.
void NoticeCellsChanged(QAbstractItemView *grid, int first, int last);
// The selected range changed.
void NoticeSelectionChanged(QAbstractItemView *grid);
// Which cell is current, while the grid has the focus.
void NoticeCurrentCell(QAbstractItemView *grid);
// The same, once the focus has come to the grid: Qt announces the grid itself after its focus-in
// handler returns, and the cell must come after that, so that a screen reader ends up on it.
void NoticeCurrentCellAfterFocusIn(QAbstractItemView *grid);
