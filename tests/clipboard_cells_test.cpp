// Cells as clipboard text: how they are written, how a text is cut back into cells, and that a
// copy pasted back gives exactly the cells that were copied, for any bytes.

#include "ClipboardCells.h"
#include "PasteCases.h"
#include "TCellTexts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <string_view>
#include <vector>

// Allocations counted while `counting` is set: an exchange that was prepared must take none.
namespace {
bool counting = false;
std::size_t allocations = 0;
} // namespace

void *operator new(std::size_t size) {
    if (counting)
        ++allocations;
    if (void *block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}
void operator delete(void *block) noexcept {
    std::free(block);
}
void operator delete(void *block, std::size_t) noexcept {
    std::free(block);
}

namespace {

using namespace std::string_literals;
using Cells = std::vector<std::string>;

std::string Write(const Cells &cells) {
    clipboard::CellWriter writer;
    for (const std::string &cell : cells)
        writer.Add(cell);
    return writer.Take();
}

Cells Read(std::string_view text) {
    Cells cells;
    clipboard::CellReader reader(text);
    for (std::string_view cell; reader.Next(cell);)
        cells.emplace_back(cell);
    return cells;
}

struct Written {
    const char *name;
    Cells cells;
    std::string text;
};

TEST(ClipboardCells, WritesCellsAsSpreadsheetsDo) {
    const Written cases[] = {
        {"plain cells, tab-separated", {"1", "-2", "x y"}, "1\t-2\tx y"},
        {"empty cells between", {"", "a", ""}, "\ta\t"},
        {"one empty cell is two quotes", {""}, "\"\""},
        {"two empty cells", {"", ""}, "\t"},
        {"a tab is quoted", {"1\t2"}, "\"1\t2\""},
        {"a line feed is quoted", {"a\nb", "c"}, "\"a\nb\"\tc"},
        {"a lone CR is quoted", {"a\rb"}, "\"a\rb\""},
        {"a leading quote is quoted, inner quotes doubled", {"\"x\"y"}, "\"\"\"x\"\"y\""},
        {"a quote inside a plain cell stays as it is", {"5\"", "a\"b"}, "5\"\ta\"b"},
        {"quotes doubled inside a quoted cell", {"say \"hi\"\t!"}, "\"say \"\"hi\"\"\t!\""},
        {"a lone quote", {"\""}, "\"\"\"\""},
        {"bytes beyond ASCII and NUL as they are", {"п\xff"s, "a\0b"s}, "п\xff\ta\0b"s},
    };
    for (const Written &c : cases)
        EXPECT_EQ(Write(c.cells), c.text) << c.name;
}

TEST(ClipboardCells, CutsATextIntoCells) {
    for (const PasteCase &c : PasteCases()) {
        EXPECT_EQ(Read(c.text), c.cells) << c.name;
        EXPECT_EQ(clipboard::CountCells(c.text), c.cells.size()) << c.name;
        // A paste stores the same cells, whether the text is cut the quick way (no quote, no
        // lone CR) or the thorough one: into empty storage, and from column 1 on over short and
        // long texts, whose neighbours keep theirs.
        TCellTexts texts;
        ASSERT_EQ(clipboard::PasteCells(c.text, texts, 0), c.cells.size()) << c.name;
        for (std::size_t i = 0; i < c.cells.size(); ++i)
            EXPECT_EQ(texts[i], c.cells[i]) << c.name;
        const auto old = [](std::size_t col) {
            return col % 2 ? std::string(40, 'L') : "old" + std::to_string(col);
        };
        TCellTexts written;
        for (std::size_t col = 0; col < c.cells.size() + 2; ++col)
            written.Set(col, old(col));
        ASSERT_EQ(clipboard::PasteCells(c.text, written, 1), c.cells.size()) << c.name;
        EXPECT_EQ(written[0], old(0)) << c.name;
        for (std::size_t i = 0; i < c.cells.size(); ++i)
            EXPECT_EQ(written[1 + i], c.cells[i]) << c.name;
        EXPECT_EQ(written[1 + c.cells.size()], old(1 + c.cells.size())) << c.name;
        EXPECT_EQ(written.size(), c.cells.size() + 2) << c.name;
    }
}

// Bytes that matter to the format, far more often than chance would give them.
std::string RandomText(std::mt19937 &random, std::size_t maxLength) {
    static constexpr char special[] = {'"', '\t', '\n', '\r', 'a', '\0'};
    std::uniform_int_distribution<std::size_t> length(0, maxLength);
    std::uniform_int_distribution<int> pick(0, 9);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string text(length(random), '\0');
    for (char &c : text) {
        const int p = pick(random);
        c = p < 6 ? special[p] : static_cast<char>(byte(random));
    }
    return text;
}

TEST(ClipboardCells, ACopyPastedBackGivesTheSameCells) {
    std::mt19937 random(20261216);
    std::uniform_int_distribution<std::size_t> count(1, 6);
    for (int round = 0; round < 20000; ++round) {
        Cells cells(count(random));
        for (std::string &cell : cells)
            cell = RandomText(random, 8);
        const std::string text = Write(cells);
        ASSERT_EQ(Read(text), cells)
            << "round " << round << ", text " << testing::PrintToString(text);
        ASSERT_EQ(clipboard::CountCells(text), cells.size());
    }
}

TEST(ClipboardCells, AnyTextIsReadWithoutLoss) {
    // Whatever a text holds, reading it and writing the cells again gives cells that read back
    // the same: nothing is dropped on the way.
    std::mt19937 random(7);
    for (int round = 0; round < 20000; ++round) {
        const std::string text = RandomText(random, 24);
        const Cells cells = Read(text);
        ASSERT_EQ(cells.empty(), text.empty());
        ASSERT_EQ(Read(Write(cells)), cells) << testing::PrintToString(text);
    }
}

TEST(ClipboardCells, PastesIntoTheCellStorageFromAColumnOn) {
    TCellTexts texts;
    for (std::size_t c = 0; c < 5; ++c)
        texts.Set(c, std::string(1, static_cast<char>('a' + c)));
    texts.Set(1, "a text long enough to live outside its slot");

    EXPECT_EQ(clipboard::PasteCells("1\t\"2\t3\"\r\nlong enough to need a list\n", texts, 1), 3u);
    EXPECT_EQ(texts[0], "a");
    EXPECT_EQ(texts[1], "1");
    EXPECT_EQ(texts[2], "2\t3");
    EXPECT_EQ(texts[3], "long enough to need a list");
    EXPECT_EQ(texts[4], "e");

    EXPECT_EQ(clipboard::PasteCells("", texts, 0), 0u);
    EXPECT_EQ(texts[0], "a");
    EXPECT_EQ(clipboard::PasteCells("x\ty", texts, 6), 2u);
    EXPECT_EQ(texts.size(), 8u);
    EXPECT_EQ(texts[5], "");
    EXPECT_EQ(texts[7], "y");
}

} // namespace

namespace {

// An undo step's exchange, prepared once, takes no memory however often it goes back and forth,
// whatever mix of short and long texts either side holds, and wherever the range lies.
TEST(CellTextsRanges, APreparedExchangeTakesNoMemory) {
    const std::string longText(100, 'L');
    struct Range {
        const char *name;
        std::size_t first, count;
    };
    const Range ranges[] = {
        {"inside", 1, 3}, {"the whole row", 0, 6}, {"past the end", 4, 5}, {"beyond", 9, 3}};
    for (const Range &r : ranges) {
        TCellTexts texts;
        const std::vector<std::string> row = {"a", longText, "", "dddddddd", longText + "2", "f"};
        for (std::size_t c = 0; c < row.size(); ++c)
            texts.Set(c, row[c]);
        TCellTexts change;
        for (std::size_t i = 0; i < r.count; ++i)
            change.Set(i, i % 2 ? std::string(50 + i, 'n') : "n");
        texts.PrepareSwap(r.first, r.count, change);
        allocations = 0;
        counting = true;
        for (int i = 0; i < 5; ++i)
            texts.SwapRange(r.first, r.count, change); // the change, undo, redo, undo, redo
        counting = false;
        EXPECT_EQ(allocations, 0u) << r.name;
        for (std::size_t i = 0; i < r.count; ++i) {
            EXPECT_EQ(texts[r.first + i], i % 2 ? std::string(50 + i, 'n') : "n") << r.name;
            const std::size_t c = r.first + i;
            EXPECT_EQ(change[i], c < row.size() ? row[c] : "") << r.name;
        }
    }
}

// What an undo step keeps of a row: the texts it overwrote, taken out and put back.
TEST(CellTextsRanges, ACopiedRangeSwappedBackRestoresTheRow) {
    const std::string longText(100, 'L');
    const std::vector<std::string> row = {"a", longText, "", "dddddddd", "e"};
    const auto fill = [&](TCellTexts &texts) {
        for (std::size_t c = 0; c < row.size(); ++c)
            texts.Set(c, row[c]);
    };
    struct Range {
        const char *name;
        std::size_t first, count;
    };
    const Range ranges[] = {
        {"inside", 1, 3}, {"the whole row", 0, 5}, {"past the end", 3, 6},
        {"beyond", 8, 2}, {"empty", 2, 0},
    };
    for (const Range &r : ranges) {
        TCellTexts texts;
        fill(texts);
        TCellTexts saved = texts.CopyRange(r.first, r.count);
        for (std::size_t i = 0; i < r.count; ++i) {
            const std::size_t c = r.first + i;
            EXPECT_EQ(saved[i], c < row.size() ? row[c] : "") << r.name;
            // The change: every column of the range gets a text of another length class.
            texts.Set(c, i % 2 ? std::string(50, 'n') : "n");
        }
        texts.SwapRange(r.first, r.count, saved); // undo
        for (std::size_t c = 0; c < row.size() + 8; ++c)
            EXPECT_EQ(texts[c], c < row.size() ? row[c] : "") << r.name << ", column " << c;
        texts.SwapRange(r.first, r.count, saved); // redo
        for (std::size_t i = 0; i < r.count; ++i)
            EXPECT_EQ(texts[r.first + i], i % 2 ? std::string(50, 'n') : "n") << r.name;
        EXPECT_EQ(texts[r.first + r.count],
                  r.first + r.count < row.size() ? row[r.first + r.count] : "")
            << r.name;
    }
}

} // namespace
