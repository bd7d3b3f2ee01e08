#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

class TCellEditor;

// Draws a grid's cells and runs its cell editor. Each text is drawn left-aligned, 2 pixels in
// from the cell's left and top edges and clipped to the cell. The current cell of the grid that
// has the focus is drawn plain inside a focus frame; in a grid without the focus, the selected
// cells take the inactive selection colour. Every change in the editor is stored at once; Tab and
// Shift+Tab close the editor with the hints EditNextItem and EditPreviousItem, and the view
// moves the focus on. A text longer than TLongTextEditor::LongText is edited in a
// TLongTextEditor.
class TStringGridDelegate : public QStyledItemDelegate {
    Q_OBJECT

  public:
    explicit TStringGridDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
    // A closed editor is kept, hidden, until the next one closes: a screen reader still asks
    // about the editor it was in once the focus has moved on, and says nothing of the cell it
    // moved to if the editor is gone by then.
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override;

  signals:
    // The line editor's text grew too long for it (TCellEditor::outgrown): the view hands the
    // text on to the long-text editor.
    void outgrown(QWidget *editor, const QString &text, int caret);

  protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
    bool eventFilter(QObject *object, QEvent *event) override;

  private slots:
    void Store();
    void StoreAndClose();
    void StoreAndMoveFocus(bool forward);
    void HandOn(const QString &text, int caret);

  private:
    mutable QPointer<QWidget> m_closedEditor;
};
