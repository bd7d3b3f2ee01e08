#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class TCellTexts;

// Cells as text on the clipboard, written and read the way spreadsheets do it, so that a copy
// pasted back gives exactly the cells that were copied, whatever bytes they hold. No Qt: the
// fuzz targets build it on its own.
//
// Writing: cells are separated by tabs. A cell that holds a tab, a line feed or a carriage
// return, or that begins with a double quote, is written in double quotes with each of its
// double quotes doubled. A copy of one empty cell is written as "" so that it is not an empty
// text, which pastes nothing.
//
// Reading: a tab separates cells; a line end (LF, CR LF or a lone CR) does too, so the cells of
// every line follow one another in the one row; one line end at the very end of the text adds no
// cell. A piece that begins with a double quote is read as a quoted cell when its closing quote
// (the first one not doubled) is followed by a separator or the end of the text; otherwise the
// piece is taken as it stands, up to the next separator, quotes and all, so that text from
// elsewhere that merely holds a stray quote loses nothing. An empty text holds no cells.
namespace clipboard {

// Appends cells one by one, tab-separated, quoted where they need it.
class CellWriter {
  public:
    void Add(std::string_view cell);
    // The whole text; the writer is empty afterwards.
    std::string Take();

  private:
    std::string m_text;
    std::size_t m_cells = 0;
};

// The cells of a text, one at a time:
//   CellReader reader(text);
//   for (std::string_view cell; reader.Next(cell);) ...
// A cell's view stays valid until the next call; it points into the text where the cell is
// written plainly.
class CellReader {
  public:
    explicit CellReader(std::string_view text) noexcept : m_text(text), m_done(text.empty()) {}

    bool Next(std::string_view &cell);

  private:
    std::string_view m_text;
    std::size_t m_pos = 0;
    bool m_done;
    std::string m_unquoted; // a quoted cell's text, its doubled quotes made single
};

// How many cells `text` holds, without unquoting any.
std::size_t CountCells(std::string_view text) noexcept;

// Writes the cells of `text` into columns first, first+1, ... of `cells` and returns how many
// there were (none for an empty text, which leaves every column as it was).
std::size_t PasteCells(std::string_view text, TCellTexts &cells, std::size_t first);
// The same, `count` being CountCells(text) already.
std::size_t PasteCells(std::string_view text, TCellTexts &cells, std::size_t first,
                       std::size_t count);

} // namespace clipboard
