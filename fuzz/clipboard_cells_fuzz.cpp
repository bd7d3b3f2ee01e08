// The clipboard's cell text and the cell storage a paste writes into, checked against a plain
// reference that reads the text one byte at a time:
//  - the input read as clipboard text gives the reference's cells, counted alike, and pasted into
//    a row that already holds texts it changes exactly the columns it should;
//  - the input cut into cells at its first byte, written as clipboard text and read back, gives
//    the same cells (a copy pasted back changes nothing).

#include "ClipboardCells.h"
#include "TCellTexts.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Cells = std::vector<std::string>;

[[noreturn]] void Fail(const char *what) {
    std::fprintf(stderr, "clipboard_cells_fuzz: %s\n", what);
    std::abort();
}

bool IsSeparator(char c) {
    return c == '\t' || c == '\n' || c == '\r';
}

// The reading rules, spelled out byte by byte.
Cells ReferenceRead(std::string_view t) {
    Cells cells;
    if (t.empty())
        return cells;
    std::size_t pos = 0;
    for (;;) {
        std::string cell;
        std::size_t end = pos;
        bool quoted = false;
        if (pos < t.size() && t[pos] == '"') {
            std::string inner;
            for (std::size_t i = pos + 1; i < t.size(); ++i) {
                if (t[i] != '"') {
                    inner += t[i];
                    continue;
                }
                if (i + 1 < t.size() && t[i + 1] == '"') {
                    inner += '"';
                    ++i;
                    continue;
                }
                if (i + 1 == t.size() || IsSeparator(t[i + 1])) {
                    quoted = true;
                    cell = inner;
                    end = i + 1;
                }
                break;
            }
        }
        if (!quoted) {
            while (end < t.size() && !IsSeparator(t[end]))
                ++end;
            cell = std::string(t.substr(pos, end - pos));
        }
        cells.push_back(cell);
        if (end == t.size())
            return cells;
        std::size_t next = end + 1;
        if (t[end] == '\r' && next < t.size() && t[next] == '\n')
            ++next;
        if (t[end] != '\t' && next == t.size())
            return cells; // one final line end
        pos = next;
    }
}

Cells Read(std::string_view text) {
    Cells cells;
    clipboard::CellReader reader(text);
    for (std::string_view cell; reader.Next(cell);)
        cells.emplace_back(cell);
    return cells;
}

void CheckRead(std::string_view text) {
    const Cells expected = ReferenceRead(text);
    if (Read(text) != expected)
        Fail("the reader's cells differ from the reference's");
    if (clipboard::CountCells(text) != expected.size())
        Fail("CountCells differs from the reference's count");

    // A row of texts short and long, some columns never written; the paste lands at column 2.
    TCellTexts texts;
    const Cells before = {"a", "", "a text long enough to live outside its slot", "d"};
    for (std::size_t c = 0; c < before.size(); ++c)
        texts.Set(c, before[c]);
    constexpr std::size_t first = 2;
    if (clipboard::PasteCells(text, texts, first) != expected.size())
        Fail("PasteCells returned another count");
    const std::size_t columns = std::max(before.size(), first + expected.size()) + 2;
    for (std::size_t c = 0; c < columns; ++c) {
        std::string_view want;
        if (c >= first && c < first + expected.size())
            want = expected[c - first];
        else if (c < before.size())
            want = before[c];
        if (texts[c] != want)
            Fail("the cell storage holds another text after the paste");
    }
}

void CheckRoundTrip(const std::uint8_t *data, std::size_t size) {
    if (size == 0)
        return;
    const char separator = static_cast<char>(data[0]);
    const std::string_view rest(reinterpret_cast<const char *>(data) + 1, size - 1);
    Cells cells;
    for (std::size_t pos = 0;;) {
        const std::size_t end = rest.find(separator, pos);
        cells.emplace_back(rest.substr(pos, end - pos));
        if (end == std::string_view::npos)
            break;
        pos = end + 1;
    }
    clipboard::CellWriter writer;
    for (const std::string &cell : cells)
        writer.Add(cell);
    const std::string text = writer.Take();
    if (Read(text) != cells || ReferenceRead(text) != cells)
        Fail("a copy pasted back gives other cells");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    CheckRead(std::string_view(reinterpret_cast<const char *>(data), size));
    CheckRoundTrip(data, size);
    return 0;
}
