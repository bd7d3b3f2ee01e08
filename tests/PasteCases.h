#pragma once

// The pasted rows every layer that reads one is checked against: the clipboard's cell rules
// (clipboard_cells_test), the grid's model (grid_model_test) and the window
// (clipboard_test). Each is a clipboard text as UTF-8 bytes and the cells it pastes as, in
// order; an empty text pastes no cell and changes nothing.

#include <string>
#include <vector>

struct PasteCase {
    const char *name;
    std::string text;
    std::vector<std::string> cells;
};

inline const std::vector<PasteCase> &PasteCases() {
    using namespace std::string_literals;
    static const std::vector<PasteCase> cases = {
        {"an empty text holds no cells", "", {}},
        {"one cell", "7", {"7"}},
        {"tabs", "1\t2\t3", {"1", "2", "3"}},
        {"an empty cell between tabs", "1\t\t3", {"1", "", "3"}},
        {"tabs alone are empty cells", "\t\t", {"", "", ""}},
        {"line feeds", "1\n2", {"1", "2"}},
        {"CR LF", "1\r\n2\r\n", {"1", "2"}},
        {"LF and CR LF", "1\n2\r\n3", {"1", "2", "3"}},
        {"a lone CR is a line end", "1\r2", {"1", "2"}},
        {"a final lone CR adds no cell", "1\t2\r", {"1", "2"}},
        {"one final line end adds no cell", "9\n", {"9"}},
        {"one final CR LF adds no cell", "1\t2\r\n", {"1", "2"}},
        {"a second final line end is an empty cell", "9\n\n", {"9", ""}},
        {"a line end alone is one empty cell", "\r\n", {""}},
        {"a final tab is an empty cell", "1\t", {"1", ""}},
        {"LF CR is two line ends", "1\n\r2", {"1", "", "2"}},
        {"tabs and line ends mixed", "1\t2\n3\r\n4", {"1", "2", "3", "4"}},
        {"texts exactly as they stand", "  +007 \t$1F\tпять", {"  +007 ", "$1F", "пять"}},
        {"a quoted tab", "\"1\t2\"\t3", {"1\t2", "3"}},
        {"a quoted line end", "\"a\r\nb\"\nc", {"a\r\nb", "c"}},
        {"doubled quotes made single", "\"a\"\"b\"", {"a\"b"}},
        {"a quoted empty cell", "\"\"", {""}},
        {"quoted, then a final line end", "\"x\"\r\n", {"x"}},
        {"a quote inside a plain cell", "5\"\ta\"b", {"5\"", "a\"b"}},
        {"never closed: taken as it stands", "\"a\tb", {"\"a", "b"}},
        {"text after the closing quote: taken as it stands",
         "\"5\" apples\tx",
         {"\"5\" apples", "x"}},
        {"a lone quote", "\"", {"\""}},
        {"a stray quote before a tab", "\"a\t\"b\"", {"\"a", "b"}},
        {"NUL is a byte like any other", "a\0b\t\0"s, {"a\0b"s, "\0"s}},
        {"longer than the grid shows", "1\t2\t3\t4\t5\t6", {"1", "2", "3", "4", "5", "6"}},
        {"long enough for the quick pass",
         "10\t-20\t30\t-40\t50\t-60\t70\r\n-80\t90\t12345678",
         {"10", "-20", "30", "-40", "50", "-60", "70", "-80", "90", "12345678"}},
    };
    return cases;
}
