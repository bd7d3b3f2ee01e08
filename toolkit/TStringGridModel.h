#pragma once

#include "TCellTexts.h"

#include <QAbstractTableModel>
#include <QString>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The cells of a TStringGrid: one row, ColCount columns. It keeps the text of every cell ever
// written, whatever the column count: fewer columns hide texts, more show them again. Texts are
// stored as UTF-8 bytes; a QString is made only for a cell a view asks for.
class TStringGridModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    // Writes the text of one value into `out` (room for ValueTextRoom characters) and returns
    // its length.
    using TFormatValue = std::size_t (*)(std::int32_t value, char *out);
    static constexpr std::size_t ValueTextRoom = 16;
    // The start of a cell's text, as much as a cell can show: painting a megabyte text would
    // stall the window.
    static constexpr int ShownTextRole = Qt::UserRole + 1;
    static constexpr qsizetype ShownTextLength = 512;

    explicit TStringGridModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    void SetColCount(int count);
    void SetEditable(bool editable) { m_editable = editable; }

    // Any cell, shown or not.
    QString Text(int col) const;
    QString ShownText(int col) const;
    void SetText(int col, std::string_view utf8);
    // Appends a cell's UTF-8 text to `out`.
    void AppendText(int col, std::string &out) const;

    // Columns 0..n-1 read in place, for the row logic.
    TCellTexts::View Texts(int n) const { return m_texts.Prefix(static_cast<std::size_t>(n)); }

    // Writes the texts of `values` into columns 0.., one change notification for all.
    void WriteValues(std::span<const std::int32_t> values, TFormatValue format);

    // Shows `values` in columns 0.., each formatted only when asked for; they stand in for the
    // texts of those columns until a text is written. Values shown earlier past them stay.
    void ShowValues(std::vector<std::int32_t> values, TFormatValue format);

    // Storage for a row of `n` values to show next: what held the values shown before the
    // current ones, kept for this, or else new storage. A command that shows a long row again
    // and again thus touches no fresh memory.
    std::vector<std::int32_t> TakeValueStorage(std::size_t n);

    // Writes the pieces of `utf8`, cut at tabs and line ends, into columns col, col+1, ...; one
    // final line end adds no piece. Returns the number of pieces. Notifies the shown columns it
    // wrote; the caller grows the column count for the rest.
    std::size_t PasteRow(int col, std::string_view utf8);

  private:
    void MaterialiseValues();
    void NotifyChanged(int first, int last);

    TCellTexts m_texts;
    std::vector<std::int32_t> m_values;
    std::vector<std::int32_t> m_spareValues; // storage for the next ShowValues
    TFormatValue m_format = nullptr;
    int m_colCount = 5;
    bool m_editable = false;
};
