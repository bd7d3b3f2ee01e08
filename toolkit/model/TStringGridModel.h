#pragma once

#include "TCellTexts.h"

#include <QAbstractTableModel>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The cells of a TStringGrid: one row, ColCount columns. It keeps the text of every cell ever
// written, whatever the column count: fewer columns hide texts, more show them again. Texts are
// stored as UTF-8 bytes; a QString is made only for a cell a view asks for.
class TStringGridModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    // Writes the text of one value into `out` (room for MaxValueTextLength characters) and
    // returns its length.
    using TFormatValue = std::size_t (*)(std::int32_t value, char *out);
    // The longest decimal text of a 32-bit integer: "-2147483648".
    static constexpr std::size_t MaxValueTextLength = 11;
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

    void setColCount(int count);
    void setEditable(bool editable) { m_editable = editable; }

    // Any cell, shown or not.
    QString text(int col) const;
    QString shownText(int col) const;
    void setText(int col, std::string_view utf8);
    // Whether a cell's text is `utf8`, compared in place.
    bool hasText(int col, std::string_view utf8) const;
    // Appends a cell's UTF-8 text to `out`.
    void appendText(int col, std::string &out) const;

    // Columns 0..n-1 read in place as texts; values written as numbers are formatted into their
    // columns first.
    TCellTexts::View texts(int n);

    // Columns 0..n-1 as the row logic reads them, in place and changing nothing: a column
    // holding a value written as a number gives it as such (Value), which its text would be
    // read as, so a run after "random" needs neither its texts nor storage for them. Valid
    // until the cells change; operator[] of a value's column is valid until the next call.
    class TRowView {
      public:
        TRowView(const TStringGridModel &model, std::size_t n) noexcept
            : m_model(&model), m_size(n) {}

        std::size_t size() const noexcept { return m_size; }
        bool Value(std::size_t col, std::int32_t &out) const noexcept {
            if (col >= m_size || col >= m_model->m_values.size())
                return false;
            out = m_model->m_values[col];
            return true;
        }
        std::string_view operator[](std::size_t col) const noexcept {
            return m_model->TextOf(col, m_buffer);
        }
        std::uint64_t Packed(std::size_t col) const noexcept {
            return col < m_model->m_values.size() ? packed::Pack((*this)[col])
                                                  : m_model->m_texts.Packed(col);
        }

      private:
        const TStringGridModel *m_model;
        std::size_t m_size;
        mutable char m_buffer[MaxValueTextLength];
    };
    TRowView rowView(int n) const noexcept {
        return TRowView(*this, static_cast<std::size_t>(std::max(n, 0)));
    }

    // What a row holds: its texts, and the values that stand for the texts of its first columns
    // with the format that writes them. An undo step keeps the texts a change replaced, and
    // where it traded the whole row, the row as it was, values and all.
    struct TContent {
        TCellTexts texts{};
        std::vector<std::int32_t> values{};
        TFormatValue format = nullptr;
    };

    // Writes `values` into columns 0.., one change notification for all. They are kept as
    // numbers and each is formatted only when its text is read, so a row of a million costs no
    // text until it is shown; the first text written later turns them into texts. Columns past
    // them keep what they held.
    void writeValues(std::vector<std::int32_t> values, TFormatValue format);

    // Storage for a row of `n` values to write next: what held the values written before the
    // current ones, kept for this, or else new storage. A command that writes a long row again
    // and again thus touches no fresh memory.
    std::vector<std::int32_t> takeValueStorage(std::size_t n);

    // Writes the cells of the clipboard text `utf8` (see ClipboardCells.h) into columns col,
    // col+1, ...; an empty text writes none. Returns the number of cells. Notifies the shown
    // columns it wrote; the caller grows the column count for the rest.
    std::size_t pasteRow(int col, std::string_view utf8);

    // The texts of columns first..first+count-1 as storage of their own, and the exchange of
    // those columns' texts with such storage: what an undo step keeps and puts back. The
    // exchange notifies the shown columns it changed.
    TCellTexts copyTexts(int first, int count) const;
    // Empties columns first..first+count-1, one change notification for all.
    void clearTexts(int first, int count);
    // With `whole`, as prepareSwap chose it, the row and `other` trade their whole content;
    // otherwise the range's texts trade with other.texts (which then holds no values).
    void swapTexts(int first, int count, TContent &other, bool whole = false);
    // Makes the room swapTexts needs for the range, both ways, and for formatting the values
    // kept as numbers (which are short texts) into their columns: thereafter the exchange takes
    // no memory. Throws std::bad_alloc, changing nothing that shows. With `swapNext` (the
    // exchange follows at once, with nothing written between), returns true, making no room,
    // where the exchange is better made as a trade of the whole content: the range starts the
    // row, neither side holds anything past it, and a range exchange would need room or
    // formatting (a long row pasted into a short one, a paste over "random"'s values).
    bool prepareSwap(int first, int count, TContent &other, bool swapNext = false);
    // Before the row is written anew from column 0 on (writeValues): where nothing stands past
    // column count-1, the whole content moves into `into`, which is empty, with no notice, and
    // true; else nothing moves. The step that keeps it then trades it back whole.
    bool moveContentInto(int count, TContent &into) noexcept;

    // An undo step done or undone (TCellsChange): columns first..first+count-1 trade their texts
    // with `other` (or the whole content, with `whole`), and the column count goes from
    // `colCountFrom` to `colCountTo`, or, where it was changed since, grows as far as needed to
    // show the changed columns that `colCountTo` showed. Then cellsExchanged tells the views
    // which columns changed.
    void exchangeCells(int first, int count, TContent &other, int colCountFrom, int colCountTo,
                       bool whole = false);

  signals:
    // An undo or redo changed columns first..last: a view shows them (the first as its current
    // cell, the rest selected).
    void cellsExchanged(int first, int last);

  private:
    // A cell's text: formatted into `buffer` when the column holds a value.
    std::string_view TextOf(std::size_t col, char (&buffer)[MaxValueTextLength]) const;
    // The exchange of columns first..first+count-1 with `other` is the trade of the whole
    // content: the range starts the row and neither side holds anything past it.
    bool TradesWhole(int first, std::size_t count, const TContent &other) const noexcept;
    void TradeContent(TContent &other) noexcept;
    // The texts, for writing columns [first, end): every value outside them is formatted into
    // its column first, those inside are about to be overwritten and are dropped. Every writer
    // of texts goes through here.
    TCellTexts &TextsToWrite(std::size_t first, std::size_t end);
    void NotifyChanged(int first, int last);

    TCellTexts m_texts;
    std::vector<std::int32_t> m_values;      // stand in for the texts of columns 0..size()-1
    std::vector<std::int32_t> m_spareValues; // storage for the next takeValueStorage
    TFormatValue m_format = nullptr;
    int m_colCount = 5;
    bool m_editable = false;
};
