#include "TStringGridModel.h"

#include <algorithm>

TStringGridModel::TStringGridModel(QObject *parent) : QAbstractTableModel(parent) {}

int TStringGridModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : m_rowCount;
}

int TStringGridModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : m_colCount;
}

QVariant TStringGridModel::data(const QModelIndex &index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return Text(index.column(), index.row());
    return {};
}

bool TStringGridModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return false;
    SetText(index.column(), index.row(), value.toString());
    return true;
}

Qt::ItemFlags TStringGridModel::flags(const QModelIndex &index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (IsFixed(index.column(), index.row()))
        return Qt::ItemIsEnabled;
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

void TStringGridModel::SetRowCount(int count) {
    count = std::max(count, 0);
    if (count == m_rowCount)
        return;
    if (count > m_rowCount) {
        beginInsertRows({}, m_rowCount, count - 1);
        m_rowCount = count;
        endInsertRows();
    } else {
        beginRemoveRows({}, count, m_rowCount - 1);
        m_rowCount = count;
        endRemoveRows();
    }
}

void TStringGridModel::SetFixed(int cols, int rows) {
    m_fixedCols = std::max(cols, 0);
    m_fixedRows = std::max(rows, 0);
    if (m_rowCount > 0 && m_colCount > 0)
        emit dataChanged(index(0, 0), index(m_rowCount - 1, m_colCount - 1));
}

void TStringGridModel::SetEditable(bool editable) {
    m_editable = editable;
}

QString TStringGridModel::Text(int col, int row) const {
    if (row < 0 || col < 0 || static_cast<std::size_t>(row) >= m_rows.size())
        return {};
    const auto &cells = m_rows[static_cast<std::size_t>(row)];
    return static_cast<std::size_t>(col) < cells.size() ? cells[static_cast<std::size_t>(col)]
                                                        : QString();
}

std::vector<QString> &TStringGridModel::RowStorage(int row) {
    if (static_cast<std::size_t>(row) >= m_rows.size())
        m_rows.resize(static_cast<std::size_t>(row) + 1);
    return m_rows[static_cast<std::size_t>(row)];
}

void TStringGridModel::SetText(int col, int row, const QString &text) {
    if (row < 0 || col < 0)
        return;
    auto &cells = RowStorage(row);
    if (static_cast<std::size_t>(col) >= cells.size())
        cells.resize(static_cast<std::size_t>(col) + 1);
    cells[static_cast<std::size_t>(col)] = text;
    if (row < m_rowCount && col < m_colCount) {
        const QModelIndex i = index(row, col);
        emit dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole});
    }
}

std::vector<std::string> TStringGridModel::RowTexts(int row, int count) const {
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(std::max(count, 0)));
    const std::vector<QString> none;
    const auto &cells = row >= 0 && static_cast<std::size_t>(row) < m_rows.size()
                            ? m_rows[static_cast<std::size_t>(row)]
                            : none;
    for (int c = 0; c < count; ++c) {
        const auto i = static_cast<std::size_t>(c);
        texts.push_back(i < cells.size() ? cells[i].toStdString() : std::string());
    }
    return texts;
}

void TStringGridModel::SetRowTexts(int row, std::span<const std::string> texts) {
    if (row < 0 || texts.empty())
        return;
    auto &cells = RowStorage(row);
    if (cells.size() < texts.size())
        cells.resize(texts.size());
    for (std::size_t c = 0; c < texts.size(); ++c)
        cells[c] = QString::fromStdString(texts[c]);
    const int shown = std::min(m_colCount, static_cast<int>(texts.size()));
    if (row < m_rowCount && shown > 0)
        emit dataChanged(index(row, 0), index(row, shown - 1), {Qt::DisplayRole, Qt::EditRole});
}
