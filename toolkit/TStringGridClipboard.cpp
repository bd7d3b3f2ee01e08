// The grid's clipboard: Ctrl+C copies the selected cells as spreadsheets write them, Ctrl+X
// copies and empties them, Ctrl+V in an editable grid pastes a row of cells where the selection
// starts.
#include "TStringGrid.h"

#include "ClipboardCells.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>
#include <climits>
#include <string>
#include <string_view>

std::pair<int, int> TStringGrid::SelectedColumns() const {
    int first = currentColumn();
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
    return {first, last};
}

QString TStringGrid::selectedText() const {
    const auto [first, last] = SelectedColumns();
    clipboard::CellWriter writer;
    std::string cell;
    for (int c = first; c <= last; ++c) {
        cell.clear();
        m_model->appendText(c, cell);
        writer.Add(cell);
    }
    const std::string text = writer.Take();
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void TStringGrid::copy() const {
    QGuiApplication::clipboard()->setText(selectedText());
}

void TStringGrid::cut() {
    if (!(m_options & goEditing))
        return;
    copy();
    const auto [first, last] = SelectedColumns();
    Record(tr("Cut"), first, last - first + 1,
           [&] { m_model->clearTexts(first, last - first + 1); });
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
    Record(tr("Paste"), col, count, [&] {
        // The cells go into the storage first, so the columns added for them show their texts.
        const std::size_t pasted = m_model->pasteRow(col, text);
        const auto needed = static_cast<std::size_t>(col) + pasted;
        if (needed > static_cast<std::size_t>(ColCount()))
            setColCount(static_cast<int>(std::min<std::size_t>(needed, INT_MAX)));
    });
}

void TStringGrid::paste() {
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    if (!mime)
        return;
    // The owner's own UTF-8 bytes where it offers them as such: text/plain would come decoded
    // into a QString and be encoded back, two passes and two fresh copies of a long row.
    const QString utf8Type = QStringLiteral("text/plain;charset=utf-8");
    if (mime->formats().contains(utf8Type)) {
        QByteArray utf8 = mime->data(utf8Type);
        if (!utf8.isNull()) {
            if (utf8.endsWith('\0'))
                utf8.chop(1); // a C string's end, as Qt drops it from text/plain
            pasteRow(utf8);
            return;
        }
    }
    if (!mime->hasText())
        return;
    // The text as UTF-8 bytes, as Qt reads text/plain: no QString per piece of a long row.
    pasteRow(mime->data(QStringLiteral("text/plain")));
}
