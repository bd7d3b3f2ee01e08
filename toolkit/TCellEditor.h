#pragma once

#include <QLineEdit>

// The in-place editor of a grid cell. Every key it is given stays with it: Left, Right, Home and
// End (and the other navigation keys) move the caret and never the grid's current cell, Escape
// does nothing, Enter finishes, Tab and Shift+Tab finish and move the focus on. The second press
// of a double-click does nothing beyond the first.
class TCellEditor : public QLineEdit {
    Q_OBJECT

  public:
    explicit TCellEditor(QWidget *parent = nullptr);

  signals:
    void finished();
    void tabbed(bool forward);

  protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    // A closed editor keeps its selection as the focus leaves it: a screen reader would
    // announce its clearing as it moves back to the cell.
    void focusOutEvent(QFocusEvent *event) override;
};
