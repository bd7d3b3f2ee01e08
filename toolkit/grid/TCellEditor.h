#pragma once

#include <QLineEdit>

// The in-place editor of a grid cell. Every key it is given stays with it: Left, Right, Home and
// End (and the other navigation keys) move the caret and never the grid's current cell, Escape
// does nothing, Enter finishes, Tab and Shift+Tab finish and move the focus on. The second press
// of a double-click does nothing beyond the first. A text that grows longer than a line edit can
// lay out quickly is handed on to the long-text editor (TLongTextEditor) instead of being shown.
class TCellEditor : public QLineEdit {
    Q_OBJECT

  public:
    explicit TCellEditor(QWidget *parent = nullptr);

    // Its grid is closing it and is about to take the focus back: the selection stays as it is
    // (see focusOutEvent).
    void Closing() { m_closing = true; }

  signals:
    void finished();
    void tabbed(bool forward);
    // The text grew past TLongTextEditor::LongText: the text it has now and the caret's place.
    // A paste that would make it so leaves this editor as it was and tells the text it would
    // have made, so that a long text is never laid out here.
    void outgrown(const QString &text, int caret);

  protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    // An editor being closed keeps its selection as the focus leaves it: a screen reader would
    // announce its clearing as it moves back to the cell.
    void focusOutEvent(QFocusEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

  private:
    void KeyPress(QKeyEvent *event);
    void Paste(const QString &text);

    bool m_closing = false;
};
