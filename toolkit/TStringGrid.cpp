#include "TStringGrid.h"

#include "TApplication.h"
#include "TCellEditor.h"
#include "TStringGridDelegate.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>
#include <climits>

TStringGrid::TStringGrid(QWidget *parent)
    : QTableView(parent), m_model(new TStringGridModel(this)),
      m_delegate(new TStringGridDelegate(this)) {
    setModel(m_model);
    setItemDelegate(m_delegate);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    for (QHeaderView *header : {horizontalHeader(), verticalHeader()}) {
        header->setMinimumSectionSize(0);
        header->setSectionResizeMode(QHeaderView::Fixed);
        header->setSectionsMovable(false);
    }
    // Scrolling by pixels keeps the view where it is when columns are added at the right, even
    // when it is scrolled to the end; by whole columns the view would be realigned.
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);
    setEditTriggers(NoEditTriggers); // the grid opens its editor itself, by the rules above
    setTabKeyNavigation(false);
    setSelectionBehavior(SelectItems);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setDragEnabled(false);
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    setOptions(m_options);
    ApplyLines();
    // Qt's accessible table misbehaves on a view without a current cell: there always is one.
    SetCurrentCell(0);
}

TStringGrid::~TStringGrid() = default;

int TStringGrid::ColCount() const {
    return m_model->columnCount();
}

void TStringGrid::setColCount(int count) {
    count = std::max(count, 1);
    if (count == ColCount())
        return;
    CloseEditor();
    const int before = Col();
    m_model->SetColCount(count);
    const int col = std::min(std::max(before, 0), count - 1);
    // Scroll only when the current cell had to move; otherwise the view stays where it was.
    SetCurrentCell(col, col != before);
}

void TStringGrid::setDefaultColWidth(int width) {
    m_defaultColWidth = std::max(width, 0);
    ApplyLines();
}

void TStringGrid::setDefaultRowHeight(int height) {
    m_defaultRowHeight = std::max(height, 0);
    ApplyLines();
}

void TStringGrid::setOptions(TGridOptions options) {
    m_options = options;
    m_model->SetEditable(options & goEditing);
    setSelectionMode(options & goRangeSelect ? ContiguousSelection : SingleSelection);
    ApplyLines();
}

void TStringGrid::ApplyLines() {
    // Qt draws a grid line inside each section, so a section is the cell plus its line.
    const bool lines = m_options & (goVertLine | goHorzLine);
    setShowGrid(lines);
    const int line = lines ? 1 : 0;
    horizontalHeader()->setDefaultSectionSize(m_defaultColWidth + line);
    verticalHeader()->setDefaultSectionSize(m_defaultRowHeight + line);
    // The scroll bar's arrows move by one column.
    horizontalScrollBar()->setSingleStep(m_defaultColWidth + line);
}

QString TStringGrid::Cells(int col) const {
    return m_model->Text(col);
}

void TStringGrid::SetCells(int col, const QString &text) {
    const QByteArray utf8 = text.toUtf8();
    m_model->SetText(col,
                     std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

TCellTexts::View TStringGrid::RowTexts(int n) const {
    return m_model->Texts(n);
}

void TStringGrid::WriteValues(std::span<const std::int32_t> values, TFormatValue format) {
    m_model->WriteValues(values, format);
}

void TStringGrid::ShowValues(std::vector<std::int32_t> values, TFormatValue format) {
    m_model->ShowValues(std::move(values), format);
}

void TStringGrid::SetCurrentCell(int col, bool scroll) {
    const QModelIndex target = m_model->index(0, col);
    if (!target.isValid())
        return;
    m_anchor = target;
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
    if (scroll)
        scrollTo(target);
}

void TStringGrid::MoveTo(int col, bool extend) {
    const QModelIndex target = m_model->index(0, std::clamp(col, 0, ColCount() - 1));
    if (!extend || !(m_options & goRangeSelect))
        return SetCurrentCell(target.column());
    if (!m_anchor.isValid())
        m_anchor = currentIndex();
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
    const int first = std::min(m_anchor.column(), target.column());
    const int last = std::max(m_anchor.column(), target.column());
    selectionModel()->select(QItemSelection(m_model->index(0, first), m_model->index(0, last)),
                             QItemSelectionModel::ClearAndSelect);
    scrollTo(target);
}

TCellEditor *TStringGrid::OpenEditor(Opening how) {
    const QModelIndex current = currentIndex();
    if (!(m_options & goEditing) || !(current.flags() & Qt::ItemIsEditable))
        return nullptr;
    scrollTo(current);
    if (state() != EditingState)
        edit(current);
    auto *editor = qobject_cast<TCellEditor *>(indexWidget(current));
    if (!editor)
        return nullptr;
    if (how == Opening::SelectAll) {
        editor->selectAll();
    } else {
        editor->deselect();
        editor->end(false);
    }
    return editor;
}

void TStringGrid::CloseEditor() {
    if (state() != EditingState)
        return;
    if (QWidget *editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void TStringGrid::MoveFocusOn(bool forward) {
    CloseEditor();
    focusNextPrevChild(forward);
}

QString TStringGrid::SelectionText() const {
    int first = Col();
    int last = first;
    const QItemSelection selection = selectionModel()->selection();
    if (!selection.isEmpty()) {
        // The selection is one contiguous range of one row.
        first = selection.front().left();
        last = selection.front().right();
        for (const QItemSelectionRange &range : selection) {
            first = std::min(first, range.left());
            last = std::max(last, range.right());
        }
    }
    std::string text;
    for (int c = first; c <= last; ++c) {
        if (c > first)
            text += '\t';
        m_model->AppendText(c, text);
    }
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void TStringGrid::Copy() const {
    QGuiApplication::clipboard()->setText(SelectionText());
}

void TStringGrid::PasteRow(const QByteArray &utf8) {
    const int col = Col();
    // The pieces go into the storage first, so the columns added for them show their texts.
    const std::size_t pieces = m_model->PasteRow(
        col, std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    const auto needed = static_cast<std::size_t>(col) + pieces;
    if (needed > static_cast<std::size_t>(ColCount()))
        setColCount(static_cast<int>(std::min<std::size_t>(needed, INT_MAX)));
}

void TStringGrid::Paste() {
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    if (!mime || !mime->hasText())
        return;
    // The text as UTF-8 bytes, as Qt reads text/plain: no QString per piece of a long row.
    PasteRow(mime->data(QStringLiteral("text/plain")));
}

void TStringGrid::keyPressEvent(QKeyEvent *event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool plain = !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const int col = Col();
    // Every navigation key stays in the grid, with any modifier: the window's scroll area
    // would otherwise take the ones the grid has no use for.
    switch (event->key()) {
    case Qt::Key_Left:
        return plain ? MoveTo(col - 1, shift) : void();
    case Qt::Key_Right:
        return plain ? MoveTo(col + 1, shift) : void();
    case Qt::Key_Home:
        return plain ? MoveTo(0, shift) : void();
    case Qt::Key_End:
        return plain ? MoveTo(ColCount() - 1, shift) : void();
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return; // one row: nowhere to go
    default:
        break;
    }
    if (event->matches(QKeySequence::Copy))
        return Copy();
    if (event->matches(QKeySequence::Paste)) {
        if (m_options & goEditing)
            TApplication::Dispatch([this] { Paste(); });
        return;
    }
    if ((m_options & goEditing) && plain) {
        const int key = event->key();
        if (key == Qt::Key_F2 && !shift) {
            OpenEditor(Opening::CaretAtEnd);
            return;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            OpenEditor(Opening::SelectAll);
            return;
        }
        const QString text = event->text();
        if (key == Qt::Key_Backspace || (!text.isEmpty() && text.front().isPrint())) {
            // The editor opens with the whole text selected, so this key replaces it.
            if (TCellEditor *editor = OpenEditor(Opening::SelectAll))
                QCoreApplication::sendEvent(editor, event);
            return;
        }
    }
    event->ignore();
}

void TStringGrid::inputMethodEvent(QInputMethodEvent *event) {
    // Text composed by an input method replaces the cell's text, as typing does.
    if ((m_options & goEditing) && !event->commitString().isEmpty()) {
        if (TCellEditor *editor = OpenEditor(Opening::SelectAll))
            QCoreApplication::sendEvent(editor, event);
        return;
    }
    event->ignore();
}

void TStringGrid::focusInEvent(QFocusEvent *event) {
    QTableView::focusInEvent(event);
    viewport()->update(); // the current cell's frame and the selection colour change
}

void TStringGrid::focusOutEvent(QFocusEvent *event) {
    QTableView::focusOutEvent(event);
    viewport()->update();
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
    QTableView::mousePressEvent(event); // starts a drag selection
    m_anchor = currentIndex();
}

void TStringGrid::mouseMoveEvent(QMouseEvent *event) {
    if (m_options & goEditing) {
        event->accept();
        return;
    }
    QTableView::mouseMoveEvent(event);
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
    QTableView::mouseReleaseEvent(event);
}

void TStringGrid::mouseDoubleClickEvent(QMouseEvent *event) {
    // The second press of a double-click does nothing beyond the first.
    m_openOnRelease = false;
    event->accept();
}
