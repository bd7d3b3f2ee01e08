// The grid's clipboard: Ctrl+C copies the selected cells, tab-separated; Ctrl+V in an editable
// grid pastes a row of cells.
#include "TStringGrid.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>
#include <climits>
#include <string>
#include <string_view>

QString TStringGrid::selectedText() const {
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
    std::string text;
    for (int c = first; c <= last; ++c) {
        if (c > first)
            text += '\t';
        m_model->appendText(c, text);
    }
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void TStringGrid::Copy() const {
    QGuiApplication::clipboard()->setText(selectedText());
}

void TStringGrid::pasteRow(const QByteArray &utf8) {
    const int col = currentColumn();
    // The pieces go into the storage first, so the columns added for them show their texts.
    const std::size_t pieces = m_model->pasteRow(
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
    pasteRow(mime->data(QStringLiteral("text/plain")));
}
