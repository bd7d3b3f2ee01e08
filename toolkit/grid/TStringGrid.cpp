#include "TStringGrid.h"

#include "ClipboardCells.h"
#include "ClipboardText.h"
#include "TApplication.h"
#include "TCellEditor.h"
#include "TCellsChange.h"
#include "TLongTextEditor.h"
#include "TStringGridClipboard.h"
#include "TStringGridDelegate.h"
#include "TStringGridKeys.h"
#include "TStringGridMenu.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>

#include <algorithm>
#include <climits>
#include <utility>

TStringGrid::TStringGrid(QWidget *parent)
    : TStringGridView(parent), m_delegate(new TStringGridDelegate(this)), m_undo(*m_model) {
    setItemDelegate(m_delegate);
    setEditTriggers(NoEditTriggers); // the grid opens its editor itself, by the rules above
    setTabKeyNavigation(false);
    connect(m_delegate, &TStringGridDelegate::outgrown, this, &TStringGrid::TakeOverLongText);
    connect(m_model, &TStringGridModel::cellsExchanged, this, &TStringGrid::ShowExchanged);
    // There always is a current cell. Nothing to scroll yet: scrolling a hidden view would only
    // cost the window's start a round trip to the display server.
    setCurrentColumn(0, false);
}

TStringGrid::~TStringGrid() = default;

void TStringGrid::setColCount(int count) {
    count = std::max(count, 1);
    if (count == ColCount())
        return;
    CloseEditor();
    const int before = currentColumn();
    m_model->setColCount(count);
    const int col = std::min(std::max(before, 0), count - 1);
    // Scroll only when the current cell had to move; otherwise the view stays where it was.
    setCurrentColumn(col, col != before);
}

void TStringGrid::setCellText(int col, const QString &text) {
    const QByteArray utf8 = text.toUtf8();
    const std::string_view bytes(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    if (!(m_options & goEditing) || col < 0)
        return m_model->setText(col, bytes);
    TCellTexts texts;
    texts.Set(0, bytes);
    ReplaceCells(tr("Edit"), col, 1, std::move(texts));
}

TStringGridModel::TRowView TStringGrid::rowTexts(int n) const {
    return m_model->rowView(n);
}

void TStringGrid::writeValues(std::vector<std::int32_t> values, TFormatValue format) {
    const int count = static_cast<int>(std::min<std::size_t>(values.size(), INT_MAX));
    if (!(m_options & goEditing) || count <= 0)
        return m_model->writeValues(std::move(values), format);
    auto step = std::make_unique<TCellsChange>(tr("Change"), 0, count, TCellTexts(), ColCount());
    // A row the values cover whole goes into the step as it is, values and all, with no copy:
    // undo and redo trade it back. Otherwise the step keeps a copy of the texts the values
    // overwrite, and the room to put them back, before anything changes; the values are kept
    // as such, and an undo formats them into their columns, in room made here.
    const bool whole = m_model->moveContentInto(count, step->Content());
    if (!whole) {
        step->Content().texts = m_model->copyTexts(0, count);
        m_model->prepareSwap(0, count, step->Content());
    }
    m_model->writeValues(std::move(values), format);
    step->Done(ColCount(), whole);
    m_undo.Push(std::move(step));
}

std::vector<std::int32_t> TStringGrid::takeValueStorage(std::size_t n) {
    return m_model->takeValueStorage(n);
}

QWidget *TStringGrid::OpenEditor(Opening how) {
    const QModelIndex current = currentIndex();
    if (!(m_options & goEditing) || !(current.flags() & Qt::ItemIsEditable))
        return nullptr;
    scrollTo(current);
    const bool opening = state() != EditingState;
    if (opening) {
        // The text the cell had, for the edit's undo step: without the room for it, no edit.
        try {
            m_undo.BeginEdit(currentColumn());
        } catch (const std::bad_alloc &) {
            TApplication::Dispatch(
                [] { throw TOutOfMemory(tr("Not enough memory to edit this cell.")); });
            return nullptr;
        }
        edit(current);
    }
    QWidget *editor = indexWidget(current);
    if (!editor)
        return nullptr;
    if (opening)
        itemDelegateForIndex(current)->setEditorData(editor, current); // now it is shown
    const auto open = [how](auto *e) {
        if (how == Opening::SelectAll) {
            e->selectAll();
        } else {
            e->deselect();
            e->end(false);
        }
    };
    if (auto *line = qobject_cast<TCellEditor *>(editor))
        open(line);
    else if (auto *longEditor = qobject_cast<TLongTextEditor *>(editor))
        open(longEditor);
    else
        return nullptr;
    return editor;
}

void TStringGrid::TakeOverLongText(QWidget *editor, const QString &text, int caret) {
    const QModelIndex current = currentIndex();
    if (!editor || indexWidget(current) != editor)
        return;
    // The line editor goes first, so that it is never handed the long text to lay out; the edit
    // goes on in the long-text editor as the same undo step.
    CloseEditorWidget(editor, QAbstractItemDelegate::NoHint);
    m_model->setData(current, text, Qt::EditRole);
    edit(current);
    if (auto *longEditor = qobject_cast<TLongTextEditor *>(indexWidget(current))) {
        // An editor is filled only once it is shown (see OpenEditor).
        itemDelegateForIndex(current)->setEditorData(longEditor, current);
        longEditor->setCursorPosition(caret);
    }
}

void TStringGrid::CloseEditor() {
    if (state() != EditingState)
        return;
    if (QWidget *editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void TStringGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) {
    const bool moveOn = hint == QAbstractItemDelegate::EditNextItem ||
                        hint == QAbstractItemDelegate::EditPreviousItem;
    CloseEditorWidget(editor, moveOn ? QAbstractItemDelegate::NoHint : hint);
    if (!m_undo.EndEdit()) {
        // The user is told once the editor is gone.
        QMetaObject::invokeMethod(
            this,
            [] {
                TApplication::Dispatch([] {
                    throw TOutOfMemory(tr("Not enough memory to keep this edit for undo. It stays "
                                          "in its cell, but no change made so far can be undone."));
                });
            },
            Qt::QueuedConnection);
    }
    if (moveOn)
        focusNextPrevChild(hint == QAbstractItemDelegate::EditNextItem);
}

void TStringGrid::CloseEditorWidget(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) {
    // The view takes the focus back before it hides the editor.
    if (auto *line = qobject_cast<TCellEditor *>(editor))
        line->Closing();
    QAbstractItemView::closeEditor(editor, hint);
}

bool TStringGrid::canUndo() const {
    return (m_options & goEditing) && m_undo.CanUndo();
}

bool TStringGrid::canRedo() const {
    return (m_options & goEditing) && m_undo.CanRedo();
}

void TStringGrid::undo() {
    if (canUndo())
        TakeStep(&TStringGridUndo::Undo);
}

void TStringGrid::redo() {
    if (canRedo())
        TakeStep(&TStringGridUndo::Redo);
}

void TStringGrid::TakeStep(void (TStringGridUndo::*step)()) {
    // An edit left open is closed without a step of its own: a step must not be pushed while
    // one is being undone or redone.
    m_undo.CancelEdit();
    CloseEditor();
    (m_undo.*step)();
}

void TStringGrid::ShowExchanged(int first, int last) {
    const int col = std::min(first, ColCount() - 1);
    const int shownLast = std::min(last, ColCount() - 1);
    setCurrentColumn(col);
    if (shownLast > col && (m_options & goRangeSelect)) {
        m_anchor = m_model->index(0, shownLast);
        selectionModel()->select(
            QItemSelection(m_model->index(0, col), m_model->index(0, shownLast)),
            QItemSelectionModel::ClearAndSelect);
    }
}

void TStringGrid::deleteSelectedCells() {
    if (!(m_options & goEditing))
        return;
    const auto [first, last] = SelectedColumns();
    ReplaceCells(tr("Delete"), first, last - first + 1, TCellTexts());
}

void TStringGrid::ReplaceCells(const QString &name, int first, int count, TCellTexts texts,
                               int colCountAfter, const std::function<void()> &beforeChange) {
    if (first < 0 || count <= 0)
        return;
    auto step = std::make_unique<TCellsChange>(name, first, count, std::move(texts), ColCount());
    const bool whole = m_model->prepareSwap(first, count, step->Content(), true);
    if (beforeChange)
        beforeChange();
    // From here on nothing needs memory of the row's size.
    m_model->swapTexts(first, count, step->Content(), whole);
    if (colCountAfter > ColCount())
        setColCount(colCountAfter);
    if (!(m_options & goEditing))
        return;
    step->Done(ColCount(), whole);
    m_undo.Push(std::move(step));
}

void TStringGrid::keyPressEvent(QKeyEvent *event) {
    using Action = TStringGridKeys::Action;
    const TStringGridKeys::Meaning meaning =
        TStringGridKeys::Of(event, isEditing(), m_options & goEditing);
    switch (meaning.action) {
    case Action::Ignore:
        return event->ignore();
    case Action::Stay:
        return;
    case Action::MoveLeft:
        return MoveTo(moveCursor(MoveLeft, Qt::NoModifier).column(), meaning.extend);
    case Action::MoveRight:
        return MoveTo(moveCursor(MoveRight, Qt::NoModifier).column(), meaning.extend);
    case Action::MoveHome:
        return MoveTo(moveCursor(MoveHome, Qt::NoModifier).column(), meaning.extend);
    case Action::MoveEnd:
        return MoveTo(moveCursor(MoveEnd, Qt::NoModifier).column(), meaning.extend);
    case Action::Copy:
        return TApplication::Dispatch([this] { copy(); });
    case Action::Paste:
        return TApplication::Dispatch([this] { paste(); });
    case Action::Cut:
        return TApplication::Dispatch([this] { cut(); });
    case Action::Undo:
        return TApplication::Dispatch([this] { undo(); });
    case Action::Redo:
        return TApplication::Dispatch([this] { redo(); });
    case Action::SelectAll:
        return selectAll();
    case Action::Delete:
        return TApplication::Dispatch([this] { deleteSelectedCells(); });
    case Action::Menu:
        return ShowMenuAtCurrentCell();
    case Action::EditAtEnd:
        OpenEditor(Opening::CaretAtEnd);
        return;
    case Action::EditAll:
        OpenEditor(Opening::SelectAll);
        return;
    case Action::EditWithKey:
        // The editor opens with the whole text selected, so this key replaces it.
        if (QWidget *editor = OpenEditor(Opening::SelectAll))
            QCoreApplication::sendEvent(editor, event);
        return;
    }
}

void TStringGrid::inputMethodEvent(QInputMethodEvent *event) {
    // Text composed by an input method replaces the cell's text, as typing does.
    if ((m_options & goEditing) && !event->commitString().isEmpty()) {
        if (QWidget *editor = OpenEditor(Opening::SelectAll))
            QCoreApplication::sendEvent(editor, event);
        return;
    }
    event->ignore();
}

void TStringGrid::mousePressEvent(QMouseEvent *event) {
    m_openOnRelease = false;
    const QModelIndex hit = indexAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !hit.isValid()) {
        event->accept();
        return;
    }
    if ((event->modifiers() & Qt::ShiftModifier) && (m_options & goRangeSelect)) {
        MoveTo(hit.column(), true);
        return;
    }
    if (m_options & goEditing) {
        // A click on the current cell opens its editor on release; on another cell it only
        // makes that cell current. No range is dragged out in an editable grid.
        if (hit == currentIndex())
            m_openOnRelease = true;
        else
            MoveTo(hit.column(), false);
        return;
    }
    QAbstractItemView::mousePressEvent(event); // starts a drag selection
    m_anchor = currentIndex();
}

void TStringGrid::mouseMoveEvent(QMouseEvent *event) {
    if (m_options & goEditing) {
        event->accept();
        return;
    }
    QAbstractItemView::mouseMoveEvent(event);
}

void TStringGrid::mouseReleaseEvent(QMouseEvent *event) {
    if (m_options & goEditing) {
        if (m_openOnRelease && event->button() == Qt::LeftButton &&
            indexAt(event->position().toPoint()) == currentIndex())
            OpenEditor(Opening::SelectAll);
        m_openOnRelease = false;
        event->accept();
        return;
    }
    QAbstractItemView::mouseReleaseEvent(event);
}

void TStringGrid::mouseDoubleClickEvent(QMouseEvent *event) {
    // The second press of a double-click does nothing beyond the first.
    m_openOnRelease = false;
    event->accept();
}

namespace {

// A cell's whole text for a tooltip, in lines short enough for a screen; a text beyond what a
// tooltip can sensibly show ends with how long it is.
QString TipText(const QString &text) {
    constexpr qsizetype lineLength = 100;
    constexpr qsizetype maxLines = 20;
    QString tip;
    qsizetype pos = 0;
    for (qsizetype line = 0; pos < text.size() && line < maxLines; ++line) {
        qsizetype end = std::min(pos + lineLength, text.size());
        if (end < text.size() && text.at(end).isLowSurrogate())
            --end;
        if (line > 0)
            tip += QLatin1Char('\n');
        tip += text.mid(pos, end - pos);
        pos = end;
    }
    if (pos < text.size())
        //: The end of a tooltip cut short: how many characters the cell holds
        tip +=
            TStringGrid::tr("\n… (%n characters in all)", nullptr, static_cast<int>(text.size()));
    return tip;
}

} // namespace

bool TStringGrid::viewportEvent(QEvent *event) {
    if (event->type() != QEvent::ToolTip)
        return QAbstractItemView::viewportEvent(event);
    const auto *help = static_cast<QHelpEvent *>(event);
    const QModelIndex index = indexAt(help->pos());
    // Only a cell its text does not fit: the text starts 2 pixels in and is cut at the edge.
    const QString shown = index.data(TStringGridModel::ShownTextRole).toString();
    if (!index.isValid() || shown.isEmpty() ||
        (shown.size() < TStringGridModel::ShownTextLength &&
         2 + fontMetrics().horizontalAdvance(shown) <= columnWidth())) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    QToolTip::showText(help->globalPos(), TipText(cellText(index.column())), viewport(),
                       visualRect(index));
    return true;
}

QByteArray TStringGrid::selectedUtf8() const {
    const auto [first, last] = SelectedColumns();
    return TStringGridClipboard::CellsText(*m_model, first, last);
}

QString TStringGrid::selectedText() const {
    return QString::fromUtf8(selectedUtf8());
}

void TStringGrid::copy() const {
    const auto [first, last] = SelectedColumns();
    TApplication::RefusingWithoutMemory(
        [this] { TStringGridClipboard::Offer(selectedUtf8()); },
        [&] {
            return tr("Not enough memory to copy %1.")
                .arg(TStringGridClipboard::Cells(qint64(last) - first + 1));
        });
}

void TStringGrid::cut() {
    if (!(m_options & goEditing))
        return;
    const auto [first, last] = SelectedColumns();
    // The clipboard takes the cells only once the room to empty them and to undo that is there.
    TApplication::RefusingWithoutMemory(
        [&] {
            ReplaceCells(tr("Cut"), first, last - first + 1, TCellTexts(), 0,
                         [this] { TStringGridClipboard::Offer(selectedUtf8()); });
        },
        [&] {
            return tr("Not enough memory to cut %1.")
                .arg(TStringGridClipboard::Cells(qint64(last) - first + 1));
        });
}

void TStringGrid::pasteRow(const QByteArray &utf8) {
    if (!(m_options & goEditing))
        return;
    const std::string_view text(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    const std::size_t cells = clipboard::CountCells(text);
    if (cells == 0)
        return; // an empty text changes nothing
    const int col = SelectedColumns().first;
    const int count = static_cast<int>(std::min<std::size_t>(cells, INT_MAX - col));
    TApplication::RefusingWithoutMemory(
        [&] {
            // The cells are read into storage of their own first: the grid changes only once
            // all of them are there. They go in before the columns added for them, which thus
            // show their texts.
            TCellTexts pasted;
            clipboard::PasteCells(text, pasted, 0, cells);
            ReplaceCells(tr("Paste"), col, count, std::move(pasted),
                         static_cast<int>(std::min<qint64>(qint64(col) + count, INT_MAX)));
        },
        [&] {
            return tr("Not enough memory to paste %1.").arg(TStringGridClipboard::Cells(count));
        });
}

void TStringGrid::paste() {
    if (!(m_options & goEditing))
        return; // nothing to read the clipboard for, nor to wait on its owner
    TApplication::RefusingWithoutMemory(
        [this] {
            const QByteArray text = TStringGridClipboard::Text();
            // The reply is let go of once the cells hold their own copy, or the paste failed.
            const struct Release {
                ~Release() { TStringGridClipboard::Release(); }
            } release;
            if (!text.isNull())
                pasteRow(text);
        },
        [] { return tr("Not enough memory to paste from the clipboard."); });
}

void TStringGrid::contextMenuEvent(QContextMenuEvent *event) {
    event->accept();
    if (isEditing())
        return; // the editor's own menu
    if (event->reason() != QContextMenuEvent::Mouse)
        return ShowMenuAtCurrentCell();
    // A right click on a cell outside the selection makes it current, as a left click would;
    // inside, the selection stays for the menu to act on.
    const QModelIndex hit = indexAt(event->pos());
    if (hit.isValid() && !selectionModel()->isSelected(hit))
        MoveTo(hit.column(), false);
    ShowMenu(event->globalPos());
}

void TStringGrid::ShowMenuAtCurrentCell() {
    // The Menu key comes as a key and, on some platforms, as a menu request as well: one menu.
    if (m_menuQueued)
        return;
    m_menuQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_menuQueued = false;
            const QRect cell = visualRect(currentIndex()) & viewport()->rect();
            TStringGridMenu::StartOnFirstEntry(
                ShowMenu(viewport()->mapToGlobal(cell.isValid() ? cell.bottomLeft() : QPoint())));
        },
        Qt::QueuedConnection);
}

QMenu *TStringGrid::ShowMenu(QPoint globalPos) {
    const bool editable = m_options & goEditing;
    const auto entry = [this](bool enabled, void (TStringGrid::*command)()) {
        return TStringGridMenu::Entry{enabled, [this, command] { (this->*command)(); }};
    };
    return TStringGridMenu::Show(
        this, globalPos,
        {entry(canUndo(), &TStringGrid::undo), entry(canRedo(), &TStringGrid::redo),
         entry(editable, &TStringGrid::cut), TStringGridMenu::Entry{true, [this] { copy(); }},
         entry(editable && ClipboardHasText(), &TStringGrid::paste),
         entry(editable, &TStringGrid::deleteSelectedCells),
         entry(bool(m_options & goRangeSelect), &TStringGrid::selectAll)});
}
