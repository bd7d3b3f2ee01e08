// The grid's clipboard: Ctrl+C copies the selected cells as spreadsheets write them, Ctrl+X
// copies and empties them, Ctrl+V in an editable grid pastes a row of cells where the selection
// starts.
#include "TStringGrid.h"

#include "ClipboardCells.h"
#include "TApplication.h"
#include "TCellsChange.h"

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

namespace {

// "the cell" or "1,234 cells", for the messages of a command that ran out of memory; a count of
// columns, so it fits an int. The plural is the catalogue's: Russian has three forms.
QString Cells(qint64 count) {
    return count == 1 ? TStringGrid::tr("the cell")
                      : TStringGrid::tr("%Ln cell(s)", nullptr, static_cast<int>(count));
}

// The clipboard's text as the copy made it: UTF-8 bytes, offered as they are both as UTF-8 and
// as plain text, so that no other program's request has them converted (a conversion of a long
// row could need more memory than there is, in the middle of serving the request).
class TCopiedCells : public QMimeData {
  public:
    explicit TCopiedCells(QByteArray utf8) : m_utf8(std::move(utf8)) {}

    QStringList formats() const override {
        return {QStringLiteral("text/plain;charset=utf-8"), QStringLiteral("text/plain")};
    }

  protected:
    QVariant retrieveData(const QString &type, QMetaType wanted) const override {
        if (type != QLatin1String("text/plain;charset=utf-8") &&
            type != QLatin1String("text/plain"))
            return {};
        // Asked for a QString, a reader gets one if it can be made, and else nothing.
        if (wanted.id() == QMetaType::QString) {
            try {
                return QString::fromUtf8(m_utf8);
            } catch (const std::bad_alloc &) {
                return {};
            }
        }
        return m_utf8;
    }

  private:
    QByteArray m_utf8;
};

} // namespace

QByteArray TStringGrid::selectedUtf8() const {
    const auto [first, last] = SelectedColumns();
    clipboard::CellWriter writer;
    std::string cell;
    for (int c = first; c <= last; ++c) {
        cell.clear();
        m_model->appendText(c, cell);
        writer.Add(cell);
    }
    const std::string text = writer.Take();
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

QString TStringGrid::selectedText() const {
    return QString::fromUtf8(selectedUtf8());
}

void TStringGrid::copy() const {
    const auto [first, last] = SelectedColumns();
    TApplication::RefusingWithoutMemory(
        [this] { QGuiApplication::clipboard()->setMimeData(new TCopiedCells(selectedUtf8())); },
        [&] { return tr("Not enough memory to copy %1.").arg(Cells(qint64(last) - first + 1)); });
}

void TStringGrid::cut() {
    if (!(m_options & goEditing))
        return;
    const auto [first, last] = SelectedColumns();
    // The clipboard takes the cells only once the room to empty them and to undo that is there.
    TApplication::RefusingWithoutMemory(
        [&] {
            ReplaceCells(tr("Cut"), first, last - first + 1, TCellTexts(), 0, [this] {
                QGuiApplication::clipboard()->setMimeData(new TCopiedCells(selectedUtf8()));
            });
        },
        [&] { return tr("Not enough memory to cut %1.").arg(Cells(qint64(last) - first + 1)); });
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
        [&] { return tr("Not enough memory to paste %1.").arg(Cells(count)); });
}

void TStringGrid::paste() {
    TApplication::RefusingWithoutMemory(
        [this] {
            const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
            if (!mime)
                return;
            // The owner's own UTF-8 bytes where it offers them as such: text/plain would come
            // decoded into a QString and be encoded back, two passes and two fresh copies of a
            // long row.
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
            // The text as UTF-8 bytes, as Qt reads text/plain: no QString per piece of a long
            // row.
            pasteRow(mime->data(QStringLiteral("text/plain")));
        },
        [] { return tr("Not enough memory to paste from the clipboard."); });
}
