/*
 * Serves the grid's single row to Qt's views from two stores: the first m_values.size() columns
 * are numbers formatted on request, and the columns after them are texts in m_texts. Reads go
 * through TextOf, which picks the store. Text writes go through TextsToWrite, which first retires
 * the numbers so that m_texts alone is current, and then end in NotifyChanged. The column count
 * only limits what views see; both stores may reach past it.
 */
#include "TStringGridModel.h"

#include <algorithm>
#include <climits>

TStringGridModel::TStringGridModel(QObject *parent) : QAbstractTableModel(parent) {}

int TStringGridModel::rowCount(const QModelIndex &parent) const {
    // A table's cells have no children, so a valid parent has no rows.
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
    // Must be a named local: the view passed to setText points into its bytes.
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

void TStringGridModel::setColCount(int count) {
    count = std::max(count, 0);
    if (count == m_colCount)
        return;
    if (count > m_colCount) {
        // Qt takes an inclusive range and needs the count changed between the begin and end calls.
        // Going from 5 to 8 columns inserts 5..7; going back removes 5..7.
        beginInsertColumns({}, m_colCount, count - 1);
        m_colCount = count;
        endInsertColumns();
    } else {
        beginRemoveColumns({}, count, m_colCount - 1);
        m_colCount = count;
        endRemoveColumns();
    }
}

// The result may point into `buffer`, so it lives no longer than the caller's array, or than the
// next change to the texts.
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
    // The byte cut can split the last character, but 2048 bytes of UTF-8 decode to more than 512
    // UTF-16 units, so the broken tail falls away here.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
        .left(ShownTextLength);
}

void TStringGridModel::appendText(int col, std::string &out) const {
    if (col < 0)
        return;
    char buffer[MaxValueTextLength];
    out += TextOf(static_cast<std::size_t>(col), buffer);
}

// Columns first..end-1 are not converted, so they may hold outdated texts; the caller must
// overwrite them. An empty range such as (0, 0) converts every value.
TCellTexts &TStringGridModel::TextsToWrite(std::size_t first, std::size_t end) {
    if (!m_values.empty()) {
        char buffer[MaxValueTextLength];
        for (std::size_t c = 0; c < m_values.size(); ++c) {
            if (c < first || c >= end)
                m_texts.Set(c, std::string_view(buffer, m_format(m_values[c], buffer)));
        }
        // Swapping with a temporary gives the memory back, which clear() would not.
        std::vector<std::int32_t>().swap(m_values);
    }
    return m_texts;
}

TCellTexts::View TStringGridModel::texts(int n) {
    return TextsToWrite(0, 0).Prefix(static_cast<std::size_t>(std::max(n, 0)));
}

void TStringGridModel::NotifyChanged(int first, int last) {
    // Columns past the count are unknown to the views, so a change wholly among them emits
    // nothing.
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
    // Must run while m_format is still the old one: with five old values and three new, columns 3
    // and 4 are formatted here.
    if (format != m_format || values.size() < m_values.size())
        TextsToWrite(0, values.size()); // the values left past the new ones become texts
    m_format = format;
    m_values = std::move(values);
    NotifyChanged(0, written - 1);
}

// An empty `utf8` still counts as one piece and empties column `col`.
std::size_t TStringGridModel::pasteRow(int col, std::string_view utf8) {
    if (col < 0)
        return 0;
    // One final line end ends the row rather than starting an empty cell.
    if (utf8.ends_with("\r\n"))
        utf8.remove_suffix(2);
    else if (utf8.ends_with('\n'))
        utf8.remove_suffix(1);
    const auto first = static_cast<std::size_t>(col);
    // Counted before anything is written, so that values about to be overwritten are not formatted
    // first.
    std::size_t pieces =
        1 + static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(),
                                                   [](char c) { return c == '\t' || c == '\n'; }));
    TCellTexts &cells = TextsToWrite(first, first + pieces);
    cells.Reserve(first + pieces);
    std::size_t c = first;
    std::size_t start = 0;
    // Runs one step past the last char to write the final piece: "a\tb\r\nc" gives "a", "b" and
    // "c".
    for (std::size_t i = 0; i <= utf8.size(); ++i) {
        if (i < utf8.size() && utf8[i] != '\t' && utf8[i] != '\n')
            continue;
        std::size_t end = i;
        if (i < utf8.size() && utf8[i] == '\n' && end > start && utf8[end - 1] == '\r')
            --end; // a Windows line end
        cells.Set(c++, utf8.substr(start, end - start));
        start = i + 1;
    }
    NotifyChanged(col, static_cast<int>(std::min<std::size_t>(c - 1, INT_MAX)));
    return pieces;
}
