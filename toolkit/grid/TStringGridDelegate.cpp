#include "TStringGridDelegate.h"

#include "TApplication.h"
#include "TCellEditor.h"
#include "TLongTextEditor.h"
#include "TStringGridModel.h"

#include <QApplication>
#include <QPainter>
#include <QPersistentModelIndex>
#include <QPointer>

namespace {

// Draws a selection in the inactive selection colour. Some styles give it the active colour;
// then a paler one, so that the grid with the focus stands out.
void UseInactiveSelection(QStyleOptionViewItem &opt) {
    opt.state &= ~QStyle::State_Active;
    QPalette &palette = opt.palette;
    const QColor active = palette.color(QPalette::Active, QPalette::Highlight);
    if (palette.color(QPalette::Inactive, QPalette::Highlight) == active) {
        const QColor base = palette.color(QPalette::Inactive, QPalette::Base);
        const auto mix = [](int a, int b) { return (a * 2 + b * 3) / 5; };
        palette.setColor(QPalette::Inactive, QPalette::Highlight,
                         QColor(mix(active.red(), base.red()), mix(active.green(), base.green()),
                                mix(active.blue(), base.blue())));
        palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                         palette.color(QPalette::Inactive, QPalette::Text));
    }
}

} // namespace

TStringGridDelegate::TStringGridDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

void TStringGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = index.data(TStringGridModel::ShownTextRole).toString();
    const bool focusedCell = opt.state & QStyle::State_HasFocus;
    if (focusedCell)
        opt.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    else if (!(opt.widget && opt.widget->hasFocus()))
        UseInactiveSelection(opt);
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    painter->save();
    painter->setClipRect(opt.rect);
    if (focusedCell) {
        // A frame in the selection colour along the cell's edge, one pixel clear of the text,
        // which starts 2 pixels in; the view draws the lines around the cell in it as well.
        painter->setPen(QPen(opt.palette.color(QPalette::Active, QPalette::Highlight), 0));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(opt.rect.adjusted(0, 0, -1, -1));
    }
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

void TStringGridDelegate::initStyleOption(QStyleOptionViewItem *option,
                                          const QModelIndex &index) const {
    // The cell's background and state only: paint() draws the text itself, and only as much of
    // it as the cell can show.
    option->index = index;
    option->features &= ~QStyleOptionViewItem::HasDisplay;
    option->text.clear();
}

QWidget *TStringGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                           const QModelIndex &index) const {
    // A text too long for a line edit to lay out quickly gets the editor that lays out only what
    // shows.
    if (index.data(Qt::EditRole).toString().size() > TLongTextEditor::LongText) {
        auto *editor = new TLongTextEditor(parent);
        connect(editor, &TLongTextEditor::textEdited, this, &TStringGridDelegate::Store);
        connect(editor, &TLongTextEditor::finished, this, &TStringGridDelegate::StoreAndClose);
        connect(editor, &TLongTextEditor::tabbed, this, &TStringGridDelegate::StoreAndMoveFocus);
        return editor;
    }
    auto *editor = new TCellEditor(parent);
    connect(editor, &TCellEditor::textEdited, this, &TStringGridDelegate::Store);
    connect(editor, &TCellEditor::finished, this, &TStringGridDelegate::StoreAndClose);
    connect(editor, &TCellEditor::tabbed, this, &TStringGridDelegate::StoreAndMoveFocus);
    connect(editor, &TCellEditor::outgrown, this, &TStringGridDelegate::HandOn);
    return editor;
}

void TStringGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const {
    // The view hands every stored change back to the open editor; rewriting an equal text would
    // only move the caret to the end.
    // An editor being opened is filled once it is shown and has the focus (the grid does so):
    // a screen reader then hears it open with the cell's text, where text arriving in an editor
    // not yet there moves its attention there unannounced.
    if (!editor->isVisible())
        return;
    const QString text = index.data(Qt::EditRole).toString();
    if (auto *line = qobject_cast<TCellEditor *>(editor)) {
        if (line->text() != text)
            line->setText(text);
    } else if (auto *longEditor = qobject_cast<TLongTextEditor *>(editor)) {
        if (longEditor->text() != text)
            longEditor->setText(text);
    }
}

void TStringGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                       const QModelIndex &index) const {
    // Called from within Qt's handling of the editor: nothing may be let out from here. A text
    // the cell has no room for is not stored, and the editor shows the cell's text again.
    try {
        if (auto *line = qobject_cast<TCellEditor *>(editor))
            model->setData(index, line->text(), Qt::EditRole);
        else if (auto *longEditor = qobject_cast<TLongTextEditor *>(editor))
            model->setData(index, longEditor->text(), Qt::EditRole);
    } catch (const std::bad_alloc &) {
        QMetaObject::invokeMethod(
            const_cast<TStringGridDelegate *>(this),
            [this, editor = QPointer<QWidget>(editor), index = QPersistentModelIndex(index)] {
                if (editor && index.isValid())
                    setEditorData(editor, index);
                TApplication::Dispatch([] {
                    throw TOutOfMemory(tr("Not enough memory to store the cell's text. The cell "
                                          "keeps the text it had."));
                });
            },
            Qt::QueuedConnection);
    }
}

void TStringGridDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                               const QModelIndex &) const {
    editor->setGeometry(option.rect);
}

void TStringGridDelegate::destroyEditor(QWidget *editor, const QModelIndex &) const {
    if (m_closedEditor)
        m_closedEditor->deleteLater();
    m_closedEditor = editor;
}

bool TStringGridDelegate::eventFilter(QObject *object, QEvent *event) {
    // Keys belong to the editor's own rules; the base class would take Tab, Enter and Escape.
    // What is left to it is closing the editor when the focus leaves it.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)
        return false;
    return QStyledItemDelegate::eventFilter(object, event);
}

void TStringGridDelegate::Store() {
    if (auto *editor = qobject_cast<QWidget *>(sender()))
        emit commitData(editor);
}

void TStringGridDelegate::StoreAndClose() {
    if (auto *editor = qobject_cast<QWidget *>(sender())) {
        emit commitData(editor);
        emit closeEditor(editor, NoHint);
    }
}

void TStringGridDelegate::StoreAndMoveFocus(bool forward) {
    if (auto *editor = qobject_cast<QWidget *>(sender())) {
        emit commitData(editor);
        emit closeEditor(editor, forward ? EditNextItem : EditPreviousItem);
    }
}

void TStringGridDelegate::HandOn(const QString &text, int caret) {
    if (auto *editor = qobject_cast<QWidget *>(sender()))
        emit outgrown(editor, text, caret);
}
