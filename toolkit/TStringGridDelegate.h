#pragma once

#include "TStringGrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>

#include <limits>

// Draws each cell's text 2 pixels in from its left and top edges, clipped to the cell, and runs
// the in-place editor: every change is stored at once, Enter closes, Escape does nothing, Tab
// closes and moves the focus on.
class TStringGridDelegate : public QStyledItemDelegate {
  public:
    explicit TStringGridDelegate(TStringGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        // The current cell of a focused grid is drawn plain with a focus frame, not
        // highlighted, so the cell being worked on stays readable.
        if (opt.state & QStyle::State_HasFocus)
            opt.state &= ~QStyle::State_Selected;
        // No cell shows more than a few dozen characters; laying out a huge text on every paint
        // would stall the window.
        const QString text = opt.text.left(512);
        opt.text.clear();
        const QWidget *widget = opt.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        if (!(index.flags() & Qt::ItemIsSelectable))
            opt.backgroundBrush = opt.palette.button();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

        painter->save();
        painter->setClipRect(opt.rect);
        painter->setFont(opt.font);
        const bool selected = opt.state & QStyle::State_Selected;
        const QPalette::ColorGroup group =
            opt.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
        painter->setPen(
            opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(opt.rect.adjusted(2, 2, 0, 0),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
        painter->restore();
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &) const override {
        auto *editor = new QLineEdit(parent);
        editor->setFrame(false);
        // A cell holds a text of any length; the line edit's default limit would cut it.
        editor->setMaxLength(std::numeric_limits<int>::max());
        auto *self = const_cast<TStringGridDelegate *>(this);
        connect(editor, &QLineEdit::textEdited, self,
                [self, editor] { emit self->commitData(editor); });
        return editor;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override {
        // The view hands every stored change back to the open editor; rewriting an equal text
        // would only move the caret to the end.
        auto *line = static_cast<QLineEdit *>(editor);
        const QString text = index.data(Qt::EditRole).toString();
        if (line->text() != text)
            line->setText(text);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override {
        model->setData(index, static_cast<QLineEdit *>(editor)->text(), Qt::EditRole);
    }

    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &) const override {
        editor->setGeometry(option.rect);
    }

  protected:
    bool eventFilter(QObject *object, QEvent *event) override {
        auto *editor = qobject_cast<QLineEdit *>(object);
        if (!editor)
            return QStyledItemDelegate::eventFilter(object, event);
        if (event->type() == QEvent::ShortcutOverride &&
            static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            event->accept(); // no shortcut may take Escape away from the editor either
            return true;
        }
        if (event->type() != QEvent::KeyPress)
            return QStyledItemDelegate::eventFilter(object, event);

        auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            emit commitData(editor);
            emit closeEditor(editor, NoHint);
            return true;
        case Qt::Key_Escape:
            return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab: {
            emit commitData(editor);
            emit closeEditor(editor, NoHint);
            // The grid does not take Tab: hand it on so the focus moves to the next control.
            QKeyEvent again(QEvent::KeyPress, key->key(), key->modifiers());
            QCoreApplication::sendEvent(m_grid, &again);
            return true;
        }
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // These move the caret only; the line edit would hand the ones it cannot use to the
            // grid, which would move to another cell.
            static_cast<QObject *>(editor)->event(event);
            return true;
        default:
            return QStyledItemDelegate::eventFilter(object, event);
        }
    }

  private:
    TStringGrid *m_grid;
};
