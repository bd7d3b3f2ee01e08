#include "ClipboardCells.h"

#include "TCellTexts.h"

#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace clipboard {

namespace {

constexpr char Quote = '"';

bool IsSeparator(char c) noexcept {
    const auto u = static_cast<unsigned char>(c);
    // One comparison for nearly every byte of a row of numbers.
    return u <= '\r' && (c == '\t' || c == '\n' || c == '\r');
}

bool NeedsQuotes(std::string_view cell) noexcept {
    if (!cell.empty() && cell.front() == Quote)
        return true;
    for (const char c : cell)
        if (IsSeparator(c))
            return true;
    return false;
}

std::size_t PlainEnd(std::string_view text, std::size_t pos) noexcept {
    while (pos < text.size() && !IsSeparator(text[pos]))
        ++pos;
    return pos;
}

// Where the cell that starts at `pos` ends (at a separator or the end of the text). A quoted
// cell's text goes to `*unquoted` when it is given; `quoted` tells which kind the cell was.
// Each quote is looked at once more at most when a piece turns out not to be quoted, so the whole
// read stays linear in the text's length.
std::size_t CellEnd(std::string_view text, std::size_t pos, bool &quoted, std::string *unquoted) {
    quoted = false;
    if (pos >= text.size() || text[pos] != Quote)
        return PlainEnd(text, pos);
    if (unquoted)
        unquoted->clear();
    std::size_t i = pos + 1;
    while (i < text.size()) {
        const std::size_t next = text.find(Quote, i);
        if (next == std::string_view::npos)
            break; // never closed: a plain piece
        if (unquoted)
            unquoted->append(text.substr(i, next - i));
        if (next + 1 < text.size() && text[next + 1] == Quote) {
            if (unquoted)
                unquoted->push_back(Quote);
            i = next + 2;
            continue;
        }
        const std::size_t after = next + 1;
        if (after == text.size() || IsSeparator(text[after])) {
            quoted = true;
            return after;
        }
        break; // closed, but something follows the quote: a plain piece
    }
    return PlainEnd(text, pos);
}

// Steps over the separator at `end`; false when there is none left to start a cell after it.
bool StepOver(std::string_view text, std::size_t end, std::size_t &next) noexcept {
    if (end >= text.size())
        return false;
    next = end + 1;
    if (text[end] == '\r' && next < text.size() && text[next] == '\n')
        ++next;
    // One line end at the very end of the text ends the row rather than starting a cell.
    return !(text[end] != '\t' && next == text.size());
}

// No double quote, and a carriage return only in a CR LF: then tabs and line feeds alone cut
// the pieces, and the quick pass below, which looks at sixteen bytes at a time, reads the text
// as the rules above do. A row of numbers from a program's copy is such a text.
bool IsPlain(std::string_view text) noexcept {
    if (text.find(Quote) != std::string_view::npos)
        return false;
    for (std::size_t i = text.find('\r'); i != std::string_view::npos; i = text.find('\r', i + 2))
        if (i + 1 == text.size() || text[i + 1] != '\n')
            return false;
    return true;
}

// Calls found(i) for each i where text[i] is a tab or a line feed, in order. Sixteen chars at a
// time where the processor has the instructions: a pasted row is millions of chars, a few per
// cell.
template <typename Found> void ForEachTabOrLineFeed(std::string_view text, Found found) {
    const char *data = text.data();
    const std::size_t size = text.size();
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i lineFeed = _mm_set1_epi8('\n');
    for (; i + 16 <= size; i += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i));
        auto mask = static_cast<std::uint32_t>(_mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi8(chunk, tab), _mm_cmpeq_epi8(chunk, lineFeed))));
        while (mask != 0) {
            found(i + static_cast<std::size_t>(std::countr_zero(mask)));
            mask &= mask - 1;
        }
    }
#endif
    for (; i < size; ++i) {
        if (data[i] == '\t' || data[i] == '\n')
            found(i);
    }
}

// The cells of a plain text without its final line end, as piece(start, end) in order: cut at
// every tab and line feed, a carriage return before a line feed belonging to the line end.
template <typename Piece> void ForEachPlainCell(std::string_view text, Piece &&piece) {
    std::size_t start = 0;
    ForEachTabOrLineFeed(text, [&](std::size_t i) {
        const std::size_t end = text[i] == '\n' && i > start && text[i - 1] == '\r' ? i - 1 : i;
        piece(start, end);
        start = i + 1;
    });
    piece(start, text.size());
}

std::string_view WithoutFinalLineEnd(std::string_view text) noexcept {
    if (text.ends_with("\r\n"))
        text.remove_suffix(2);
    else if (text.ends_with('\n'))
        text.remove_suffix(1);
    return text;
}

} // namespace

void CellWriter::Add(std::string_view cell) {
    if (m_cells++ > 0)
        m_text.push_back('\t');
    if (!NeedsQuotes(cell)) {
        m_text.append(cell);
        return;
    }
    m_text.push_back(Quote);
    for (std::size_t i = 0;;) {
        const std::size_t next = cell.find(Quote, i);
        m_text.append(cell.substr(i, next - i));
        if (next == std::string_view::npos)
            break;
        m_text.append(2, Quote);
        i = next + 1;
    }
    m_text.push_back(Quote);
}

std::string CellWriter::Take() {
    if (m_cells == 1 && m_text.empty())
        m_text.assign(2, Quote);
    m_cells = 0;
    std::string text;
    text.swap(m_text);
    return text;
}

bool CellReader::Next(std::string_view &cell) {
    if (m_done)
        return false;
    bool quoted = false;
    const std::size_t end = CellEnd(m_text, m_pos, quoted, &m_unquoted);
    cell = quoted ? std::string_view(m_unquoted) : m_text.substr(m_pos, end - m_pos);
    m_done = !StepOver(m_text, end, m_pos);
    return true;
}

std::size_t CountCells(std::string_view text) noexcept {
    if (text.empty())
        return 0;
    if (IsPlain(text)) {
        std::size_t count = 1;
        ForEachTabOrLineFeed(WithoutFinalLineEnd(text), [&count](std::size_t) { ++count; });
        return count;
    }
    std::size_t count = 0;
    std::size_t pos = 0;
    for (;;) {
        bool quoted = false;
        const std::size_t end = CellEnd(text, pos, quoted, nullptr);
        ++count;
        if (!StepOver(text, end, pos))
            return count;
    }
}

std::size_t PasteCells(std::string_view text, TCellTexts &cells, std::size_t first) {
    return PasteCells(text, cells, first, CountCells(text));
}

std::size_t PasteCells(std::string_view text, TCellTexts &cells, std::size_t first,
                       std::size_t count) {
    if (count == 0)
        return 0;
    if (IsPlain(text)) {
        const std::string_view plain = WithoutFinalLineEnd(text);
        cells.WritePieces(first, plain, count,
                          [plain](auto &&put) { ForEachPlainCell(plain, put); });
        return count;
    }
    cells.Reserve(first + count);
    CellReader reader(text);
    std::size_t col = first;
    for (std::string_view cell; reader.Next(cell);)
        cells.Set(col++, cell);
    return count;
}

} // namespace clipboard
