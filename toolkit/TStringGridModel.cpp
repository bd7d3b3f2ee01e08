#include "TStringGridModel.h"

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
        return Text(index.column());
    if (role == ShownTextRole)
        return ShownText(index.column());
    return {};
}

bool TStringGridModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return false;
    const QByteArray utf8 = value.toString().toUtf8();
    SetText(index.column(),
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

void TStringGridModel::SetColCount(int count) {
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

QString TStringGridModel::Text(int col) const {
    if (col < 0)
        return {};
    const auto c = static_cast<std::size_t>(col);
    if (c < m_values.size()) {
        char buffer[ValueTextRoom];
        return QString::fromLatin1(buffer, static_cast<qsizetype>(m_format(m_values[c], buffer)));
    }
    const std::string_view text = m_texts[c];
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString TStringGridModel::ShownText(int col) const {
    if (col < 0 || static_cast<std::size_t>(col) < m_values.size())
        return Text(col);
    // A character takes at most four bytes.
    const std::string_view text =
        m_texts[static_cast<std::size_t>(col)].substr(0, 4 * ShownTextLength);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
        .left(ShownTextLength);
}

void TStringGridModel::AppendText(int col, std::string &out) const {
    if (col < 0)
        return;
    const auto c = static_cast<std::size_t>(col);
    if (c < m_values.size()) {
        char buffer[ValueTextRoom];
        out.append(buffer, m_format(m_values[c], buffer));
        return;
    }
    out += m_texts[c];
}

void TStringGridModel::MaterialiseValues() {
    if (m_values.empty())
        return;
    m_texts.SetValues(0, m_values.data(), m_values.size(), m_format);
    std::vector<std::int32_t>().swap(m_values);
    std::vector<std::int32_t>().swap(m_spareValues);
}

void TStringGridModel::NotifyChanged(int first, int last) {
    last = std::min(last, m_colCount - 1);
    if (first <= last)
        emit dataChanged(index(0, first), index(0, last), {Qt::DisplayRole, Qt::EditRole});
}

void TStringGridModel::SetText(int col, std::string_view utf8) {
    if (col < 0)
        return;
    MaterialiseValues();
    m_texts.Set(static_cast<std::size_t>(col), utf8);
    NotifyChanged(col, col);
}

void TStringGridModel::WriteValues(std::span<const std::int32_t> values, TFormatValue format) {
    if (values.empty())
        return;
    MaterialiseValues();
    m_texts.SetValues(0, values.data(), values.size(), format);
    NotifyChanged(0, static_cast<int>(std::min<std::size_t>(values.size(), INT_MAX)) - 1);
}

void TStringGridModel::ShowValues(std::vector<std::int32_t> values, TFormatValue format) {
    const int shown = static_cast<int>(std::min<std::size_t>(values.size(), INT_MAX));
    if (format != m_format)
        MaterialiseValues();
    m_format = format;
    if (values.size() < m_values.size()) {
        std::copy(values.begin(), values.end(), m_values.begin()); // the rest stay as they were
        m_spareValues = std::move(values);
    } else {
        m_spareValues = std::exchange(m_values, std::move(values));
    }
    NotifyChanged(0, shown - 1);
}

std::vector<std::int32_t> TStringGridModel::TakeValueStorage(std::size_t n) {
    std::vector<std::int32_t> storage = std::move(m_spareValues);
    m_spareValues = {};
    if (storage.capacity() < n) {
        storage = {};
        storage.reserve(n);
        AdviseHugePages(storage.data(), n * sizeof(std::int32_t));
    }
    return storage;
}

std::size_t TStringGridModel::PasteRow(int col, std::string_view utf8) {
    if (col < 0)
        return 0;
    // One final line end ends the row rather than starting an empty cell.
    if (utf8.ends_with("\r\n"))
        utf8.remove_suffix(2);
    else if (utf8.ends_with('\n'))
        utf8.remove_suffix(1);
    MaterialiseValues();
    const std::size_t pieces = m_texts.SetPieces(static_cast<std::size_t>(col), utf8);
    const std::size_t c = static_cast<std::size_t>(col) + pieces;
    NotifyChanged(col, static_cast<int>(std::min<std::size_t>(c - 1, INT_MAX)));
    return pieces;
}
