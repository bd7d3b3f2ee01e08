/*
 * Holds one row of cells in two stores: a leading run of 32-bit values, formatted when read, and
 * texts for the columns past it. Reads pick the store through TextOf and leave both as they are.
 * Writing text into a range first ends the value run through TextsToWrite, then announces the
 * change through NotifyChanged. The column count is separate from the content, so cells past it
 * can be written, kept and swapped unseen. Exchanges with a TContent either trade both stores
 * whole or swap a range of texts.
 */
#include "TStringGridModel.h"

#include "ClipboardCells.h"
#include "THugePageAllocator.h"

#include <algorithm>
#include <climits>
#include <utility>

TStringGridModel::TStringGridModel(QObject *parent) : QAbstractTableModel(parent) {}

int TStringGridModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : 1;
}

int TStringGridModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : m_colCount;
}

QVariant TStringGridModel::data(const QModelIndex &index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return text(index.column());
    if (role == ShownTextRole)
        return shownText(index.column());
    return {};
}

bool TStringGridModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return false;
    const QByteArray utf8 = value.toString().toUtf8();
    setText(index.column(),
            std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    return true;
}

Qt::ItemFlags TStringGridModel::flags(const QModelIndex &index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_editable)
        f |= Qt::ItemIsEditable;
    return f;
}

// Only the count changes: the content of removed columns stays in the stores and shows again when
// the row grows back. Going from 5 to 8 announces columns 5 to 7 as inserted, going back announces
// the same three as removed.
void TStringGridModel::setColCount(int count) {
    count = std::max(count, 0);
    if (count == m_colCount)
        return;
    if (count > m_colCount) {
        beginInsertColumns({}, m_colCount, count - 1);
        m_colCount = count;
        endInsertColumns();
    } else {
        beginRemoveColumns({}, count, m_colCount - 1);
        m_colCount = count;
        endRemoveColumns();
    }
}

// The view points into `buffer` for a value and into m_texts otherwise, so it holds only while the
// buffer lives and the texts are unchanged.
std::string_view TStringGridModel::TextOf(std::size_t col,
                                          char (&buffer)[MaxValueTextLength]) const {
    if (col < m_values.size())
        return {buffer, m_format(m_values[col], buffer)};
    return m_texts[col];
}

QString TStringGridModel::text(int col) const {
    if (col < 0)
        return {};
    char buffer[MaxValueTextLength];
    const std::string_view text = TextOf(static_cast<std::size_t>(col), buffer);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString TStringGridModel::shownText(int col) const {
    if (col < 0)
        return {};
    char buffer[MaxValueTextLength];
    // A character takes at most four bytes.
    const std::string_view text =
        TextOf(static_cast<std::size_t>(col), buffer).substr(0, 4 * ShownTextLength);
    // The byte cut may split the last character, but ShownTextLength whole ones then precede it,
    // so left() drops the broken end.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
        .left(ShownTextLength);
}

bool TStringGridModel::hasText(int col, std::string_view utf8) const {
    if (col < 0)
        return utf8.empty();
    char buffer[MaxValueTextLength];
    return TextOf(static_cast<std::size_t>(col), buffer) == utf8;
}

void TStringGridModel::appendText(int col, std::string &out) const {
    if (col < 0)
        return;
    char buffer[MaxValueTextLength];
    out += TextOf(static_cast<std::size_t>(col), buffer);
}

// Ends the value run, turning values outside [first, end) into texts. Those inside are dropped
// unformatted, so the caller must overwrite or clear that whole range, or older texts would show
// there. With 5 values and the range [2, 3), columns 0, 1, 3 and 4 are formatted; the range (0, 0)
// formats all five.
TCellTexts &TStringGridModel::TextsToWrite(std::size_t first, std::size_t end) {
    if (!m_values.empty()) {
        const std::size_t size = m_values.size();
        m_texts.SetValues(0, m_values.data(), std::min(first, size), m_format);
        if (end < size)
            m_texts.SetValues(end, m_values.data() + end, size - end, m_format);
        std::vector<std::int32_t>().swap(m_values);
        std::vector<std::int32_t>().swap(m_spareValues);
    }
    return m_texts;
}

TCellTexts::View TStringGridModel::texts(int n) {
    return TextsToWrite(0, 0).Prefix(static_cast<std::size_t>(std::max(n, 0)));
}

// Content may lie past the column count, where no index exists, so the range is cut to the columns
// shown. Nothing is emitted if none of it is left.
void TStringGridModel::NotifyChanged(int first, int last) {
    last = std::min(last, m_colCount - 1);
    if (first <= last)
        emit dataChanged(index(0, first), index(0, last), {Qt::DisplayRole, Qt::EditRole});
}

void TStringGridModel::setText(int col, std::string_view utf8) {
    if (col < 0)
        return;
    const auto c = static_cast<std::size_t>(col);
    TextsToWrite(c, c + 1).Set(c, utf8);
    NotifyChanged(col, col);
}

void TStringGridModel::writeValues(std::vector<std::int32_t> values, TFormatValue format) {
    if (values.empty())
        return;
    const int written = static_cast<int>(std::min<std::size_t>(values.size(), INT_MAX));
    // Has to run before m_format changes, as the old values need their old format. With 10 values
    // replaced by 4, columns 4 to 9 become texts.
    if (format != m_format || values.size() < m_values.size())
        TextsToWrite(0, values.size()); // the values left past the new ones become texts
    m_format = format;
    // The storage of the values replaced is kept for the next takeValueStorage.
    m_spareValues = std::exchange(m_values, std::move(values));
    NotifyChanged(0, written - 1);
}

// Reused storage may still hold old elements, so the caller must set size and content itself; only
// a capacity of at least n is assured.
std::vector<std::int32_t> TStringGridModel::takeValueStorage(std::size_t n) {
    std::vector<std::int32_t> storage = std::move(m_spareValues);
    m_spareValues = {};
    if (storage.capacity() < n) {
        storage = {};
        storage.reserve(n);
        AdviseHugePages(storage.data(), n * sizeof(std::int32_t));
    }
    return storage;
}

std::size_t TStringGridModel::pasteRow(int col, std::string_view utf8) {
    if (col < 0)
        return 0;
    const auto first = static_cast<std::size_t>(col);
    // Counted before writing, so that TextsToWrite can skip formatting the values about to be
    // pasted over.
    const std::size_t cells = clipboard::CountCells(utf8);
    if (cells == 0)
        return 0;
    clipboard::PasteCells(utf8, TextsToWrite(first, first + cells), first, cells);
    NotifyChanged(col, static_cast<int>(std::min<std::size_t>(first + cells - 1, INT_MAX)));
    return cells;
}

TCellTexts TStringGridModel::copyTexts(int first, int count) const {
    if (first < 0 || count <= 0)
        return {};
    const auto from = static_cast<std::size_t>(first);
    const auto n = static_cast<std::size_t>(count);
    if (from >= m_values.size())
        return m_texts.CopyRange(from, n);
    // Columns shown as values: their texts, formatted in one pass ("random" and a paste over
    // its row copy a million of them); the columns past the values keep texts.
    TCellTexts copy;
    copy.Reserve(n);
    // With 6 values, first 4 and count 5, two cells come from values (columns 4 and 5) and three
    // from texts (columns 6 to 8).
    const std::size_t values = std::min(n, m_values.size() - from);
    copy.SetValues(0, m_values.data() + from, values, m_format);
    for (std::size_t i = values; i < n; ++i)
        copy.Set(i, m_texts[from + i]);
    return copy;
}

void TStringGridModel::clearTexts(int first, int count) {
    if (first < 0 || count <= 0)
        return;
    const auto from = static_cast<std::size_t>(first);
    const std::size_t end = from + static_cast<std::size_t>(count);
    TCellTexts &texts = TextsToWrite(from, end);
    // Cells past the end of the stored texts already read as empty, so the loop stops there.
    for (std::size_t c = from; c < std::min(end, texts.size()); ++c)
        texts.Set(c, {});
    NotifyChanged(first, static_cast<int>(std::min<qint64>(qint64(first) + count - 1, INT_MAX)));
}

void TStringGridModel::swapTexts(int first, int count, TContent &other, bool whole) {
    if (first < 0 || count <= 0)
        return;
    const auto n = static_cast<std::size_t>(count);
    // The trade stands for the exchange of the range while nothing lies past it, as when it was
    // chosen; undo steps are taken in turn, so it still does.
    if (whole && TradesWhole(first, n, other))
        TradeContent(other);
    else // every value becomes its text first, so that what goes into `other` is what showed
        TextsToWrite(0, 0).SwapRange(static_cast<std::size_t>(first), n, other.texts);
    NotifyChanged(first, static_cast<int>(std::min<qint64>(qint64(first) + count - 1, INT_MAX)));
}

void TStringGridModel::exchangeCells(int first, int count, TContent &other, int colCountFrom,
                                     int colCountTo, bool whole) {
    // The cells are swapped before the count changes, so that inserted columns already have their
    // content when views hear of them. For a step from 5 to 8 columns that changed cells 6 and 7,
    // a grid now at 6 columns grows to 8, while one at 10 stays at 10.
    swapTexts(first, count, other, whole);
    const int last = static_cast<int>(std::min<qint64>(qint64(first) + count - 1, INT_MAX));
    // Untouched since the step, the column count goes back exactly; changed since by "+" or "-",
    // it keeps the user's columns but shows every changed cell the step's own count showed, so
    // that what comes back (a pasted row, an edit in a column "-" hid) is seen.
    const int target =
        m_colCount == colCountFrom
            ? colCountTo
            : std::max(m_colCount,
                       static_cast<int>(std::min<qint64>(colCountTo, qint64(last) + 1)));
    setColCount(target);
    emit cellsExchanged(first, last);
}

// True if neither side holds anything from column `count` on. With a count of 5, a text in column
// 7 rules the trade out, as it would be carried along.
bool TStringGridModel::TradesWhole(int first, std::size_t count,
                                   const TContent &other) const noexcept {
    return first == 0 && m_values.size() <= count && other.values.size() <= count &&
           m_texts.EmptyFrom(count) && other.texts.EmptyFrom(count);
}

// The format travels with its values, which would otherwise show as different texts.
void TStringGridModel::TradeContent(TContent &other) noexcept {
    m_texts.SwapWhole(other.texts);
    m_values.swap(other.values);
    std::swap(m_format, other.format);
}

// Emits no change signal, so telling the views is up to the caller. On false both sides are
// untouched.
bool TStringGridModel::moveContentInto(int count, TContent &into) noexcept {
    if (count <= 0 || !TradesWhole(0, static_cast<std::size_t>(count), into))
        return false;
    TradeContent(into);
    return true;
}

// True means that a whole trade will do and nothing was prepared; false means that the range was
// handed to PrepareSwap, except for an empty or negative range, where nothing is done.
bool TStringGridModel::prepareSwap(int first, int count, TContent &other, bool swapNext) {
    if (first < 0 || count <= 0)
        return false;
    const auto n = static_cast<std::size_t>(count);
    // A trade is chosen only where swapping the range would have to lengthen a text store or deal
    // with values.
    const bool rangeNeedsWork = m_texts.size() < n || other.texts.size() < n ||
                                !m_values.empty() || !other.values.empty();
    if (swapNext && rangeNeedsWork && TradesWhole(first, n, other))
        return true;
    m_texts.PrepareSwap(static_cast<std::size_t>(first), n, other.texts, m_values.size());
    return false;
}
