#pragma once

#include <QAbstractTableModel>
#include <QString>

#include <span>
#include <string>
#include <vector>

// The cells of a TStringGrid. It keeps every text ever written, whatever the column and row
// counts: shrinking a grid hides its texts, growing it shows them again.
class TStringGridModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    explicit TStringGridModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    void SetColCount(int count);
    void SetRowCount(int count);
    void SetFixed(int cols, int rows);
    void SetEditable(bool editable);

    bool IsFixed(int col, int row) const { return col < m_fixedCols || row < m_fixedRows; }

    // Reads and writes any cell, shown or not; a cell never written is empty.
    QString Text(int col, int row) const;
    void SetText(int col, int row, const QString &text);

    // The texts of cells 0..count-1 of a row as UTF-8, and the bulk write of cells
    // 0..texts.size()-1 (one change notification for all of them).
    std::vector<std::string> RowTexts(int row, int count) const;
    void SetRowTexts(int row, std::span<const std::string> texts);

  private:
    std::vector<QString> &RowStorage(int row);

    std::vector<std::vector<QString>> m_rows; // [row][col], grown on write, never shrunk
    int m_colCount = 5;
    int m_rowCount = 5;
    int m_fixedCols = 1;
    int m_fixedRows = 1;
    bool m_editable = false;
};
