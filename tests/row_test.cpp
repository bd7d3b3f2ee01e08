#include "packed/PackedText.h"
#include "row/Row.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <climits>
#include <cstring>
#include <initializer_list>
#include <random>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;
using row::IntRow;

// The message a refused text must carry, spelled out here rather than built by the code under
// test.
std::string Refusal(const std::string &text) {
    return "'" + text + "' is not a valid integer value";
}

// Runs `f` and returns the message of the EConvertError it throws ("" when it throws nothing).
template <typename F> std::string MessageOf(F &&f) {
    try {
        f();
    } catch (const row::EConvertError &e) {
        return e.message();
    }
    return {};
}

struct Accepted {
    std::string text;
    std::int32_t value;
};

const Accepted kAccepted[] = {
    {"0", 0},
    {"-0", 0},
    {"+0", 0},
    {"7", 7},
    {"+5", 5},
    {"-5", -5},
    {"+007", 7},
    {"  +007", 7},
    {"  12", 12},
    {"000000000000000000042", 42},
    {"2147483647", INT32_MAX},
    {"+2147483647", INT32_MAX},
    {"-2147483647", -INT32_MAX},
    {"-2147483648", INT32_MIN},
    {"214748364", 214748364},
    {"$1F", 31},
    {"$1f", 31},
    {"x10", 16},
    {"X10", 16},
    {"0x10", 16},
    {"0X10", 16},
    {"$0", 0},
    {"-$10", -16},
    {"+$10", 16},
    {"   -0x10", -16},
    {"$7FFFFFFF", INT32_MAX},
    {"$80000000", INT32_MIN},
    {"$FFFFFFFF", -1},
    {"$ffffffff", -1},
    {"-$FFFFFFFF", 1},
    {"-$80000000", INT32_MIN},
    {"$0000000000000FFFFFFFF", -1},
    {"$0FFFFFFF", 0x0FFFFFFF},
    {"0x00000001", 1},
    {"$aBcDeF", 0xABCDEF},
};

TEST(CellToInt, AcceptsEveryFormWithItsValue) {
    for (const auto &[text, value] : kAccepted) {
        SCOPED_TRACE("text: [" + text + "]");
        EXPECT_EQ(row::CellToInt(text), value);
        std::int32_t out = 12345;
        EXPECT_TRUE(row::TryCellToInt(text, out));
        EXPECT_EQ(out, value);
    }
}

const std::string kRefused[] = {
    "",
    " ",
    "    ",
    "+",
    "-",
    "$",
    "x",
    "0x",
    "0X",
    "-$",
    "+0x",
    "+-5",
    "--5",
    "++5",
    "-+5",
    "$-5",
    "0x-5",
    "- 5",
    "+ 5",
    "12 ",
    " 12 ",
    "\t12",
    "12\t",
    "\n12",
    "1.5",
    "1e3",
    "1 000",
    "1,000",
    "2147483648",
    "+2147483648",
    "-2147483649",
    "4294967296",
    "99999999999",
    "2147483650",
    "$100000000",
    "$FFFFFFFFF",
    "0x123456789",
    "$G",
    "0xZ",
    "$1G",
    "12a",
    "a12",
    "0b101",
    "00x10",
    "x 10",
    "$ 10",
    "0 x10",
    "\xd0\xb2\xd1\x8b", // Cyrillic
    "\xef\xbc\x91",     // full-width digit one
    "1\0"s
    "2", // NUL inside
    "\0"s,
};

TEST(CellToInt, RefusesWithTheExactMessage) {
    for (const std::string &text : kRefused) {
        SCOPED_TRACE("text: [" + text + "]");
        EXPECT_EQ(MessageOf([&] { row::CellToInt(text); }), Refusal(text));
        std::int32_t out = 12345;
        EXPECT_FALSE(row::TryCellToInt(text, out));
        EXPECT_EQ(out, 12345);
    }
}

TEST(CellToInt, MessageKeepsEveryByteOfTheText) {
    const std::string nul = "  4\0x"s;
    try {
        row::CellToInt(nul);
        FAIL() << "accepted a text with a NUL";
    } catch (const row::EConvertError &e) {
        EXPECT_EQ(e.message(), "'  4\0x' is not a valid integer value"s);
        EXPECT_STREQ(e.what(), "'  4"); // what() is a C string and stops at the NUL
    }
    const std::string huge(1 << 20, '7');
    EXPECT_EQ(MessageOf([&] { row::CellToInt(huge); }), Refusal(huge));
}

// The conversion tries the plain form first (sign and up to ten digits) and hands every other
// text to the full grammar; the first must take all of its form and agree with the second.
TEST(CellToInt, ShortDecimalPathTakesItsFormAndAgreesWithTheFullGrammar) {
    const std::string shortForms[] = {"0",          "-0",          "+0",          "7",
                                      "-7",         "+7",          "42",          "0000000000",
                                      "0000000042", "-0000000042", "999999999",   "1000000000",
                                      "2147483647", "+2147483647", "-2147483648", "-2147483647"};
    for (const std::string &text : shortForms) {
        SCOPED_TRACE("text: [" + text + "]");
        std::int32_t fast = 12345, full = 54321;
        EXPECT_TRUE(row::detail::TryShortDecimal(text, fast));
        ASSERT_TRUE(row::detail::TryCellToIntFull(text, full));
        EXPECT_EQ(fast, full);
    }
    // Left to the full grammar, which accepts some of them.
    const std::string otherForms[] = {
        "",   "+",  "-",   " 1",         "1 ",          "00000000001", "-00000000001",
        "$1", "x1", "0x1", "2147483648", "-2147483649", "9999999999",  "+-1",
        "1a", "/",  ":",   "1\0"s + "2", "99999999999"};
    for (const std::string &text : otherForms) {
        SCOPED_TRACE("text: [" + text + "]");
        std::int32_t fast = 12345;
        EXPECT_FALSE(row::detail::TryShortDecimal(text, fast));
        EXPECT_EQ(fast, 12345);
    }
}

// A text packed as compact cell storage holds it.
std::uint64_t Packed(std::string_view text) {
    return packed::Pack(text);
}

// Every text of up to six chars from an alphabet of digits, signs and their neighbours in ASCII,
// and every seven-char one from a smaller alphabet: where the packed path or the short decimal
// path answers, the full grammar gives the same value, and every sign-and-digits form is
// answered there. The short path reads a text of up to eight chars as one word, put together
// from loads that overlap differently for each length.
TEST(CellToInt, PackedAndShortDecimalPathsAgreeWithTheFullGrammar) {
    if constexpr (std::endian::native != std::endian::little)
        GTEST_SKIP() << "the packed path reads little-endian words only";
    const auto check = [](const std::string &text) {
        std::int32_t full = 54321;
        const bool valid = row::TryCellToInt(text, full);
        const std::size_t digitsFrom = !text.empty() && (text[0] == '-' || text[0] == '+');
        const bool plainForm =
            text.size() > digitsFrom &&
            text.find_first_not_of("0123456789", digitsFrom) == std::string::npos;
        std::int32_t packed = 12345, fast = 12345;
        const bool packedTaken = row::detail::TryPackedDecimal(Packed(text), packed);
        const bool fastTaken = row::detail::TryShortDecimal(text, fast);
        // A packed word holds seven chars at most.
        const bool packedForm = plainForm && text.size() <= 7;
        for (const auto &[form, taken, value] :
             {std::tuple{packedForm, packedTaken, packed}, {plainForm, fastTaken, fast}}) {
            if (taken != form || (taken && (!valid || value != full)) || (!taken && value != 12345))
                ADD_FAILURE() << "text: [" << text << "] taken " << taken << " value " << value;
        }
    };
    const auto every = [&check](std::string_view alphabet, std::size_t maxLength) {
        std::string text;
        const auto grow = [&](const auto &self) -> void {
            check(text);
            if (text.size() == maxLength)
                return;
            for (const char c : alphabet) {
                text.push_back(c);
                self(self);
                text.pop_back();
            }
        };
        grow(grow);
    };
    every("019-+ /:\0\xB0"sv, 6);
    every("09-+:"sv, 7);
    every("0-9/"sv, 8);
    std::int32_t untouched = 7;
    EXPECT_FALSE(row::detail::TryPackedDecimal(Packed("12345678"), untouched));
    EXPECT_EQ(untouched, 7);
}

TEST(CellToInt, FormattedValuesReadBack) {
    for (const std::int32_t v :
         {INT32_MIN, INT32_MIN + 1, -1, 0, 1, 49, -50, INT32_MAX - 1, INT32_MAX}) {
        const auto texts = row::FormatRow({v});
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(row::CellToInt(texts[0]), v);
    }
}

TEST(SignRank, RanksPositivesZeroNegatives) {
    EXPECT_EQ(row::SignRank(1), 0);
    EXPECT_EQ(row::SignRank(INT32_MAX), 0);
    EXPECT_EQ(row::SignRank(0), 1);
    EXPECT_EQ(row::SignRank(-1), 2);
    EXPECT_EQ(row::SignRank(INT32_MIN), 2);
}

TEST(FormatRow, DecimalWithoutSignsOrPadding) {
    EXPECT_EQ(row::FormatRow({INT32_MIN, -1, 0, 7, INT32_MAX}),
              (std::vector<std::string>{"-2147483648", "-1", "0", "7", "2147483647"}));
    EXPECT_TRUE(row::FormatRow({}).empty());
}

TEST(FormatValue, WritesTheDecimalTextWithinItsRoom) {
    struct Case {
        std::int32_t value;
        std::string_view text;
    };
    const Case cases[] = {
        {0, "0"},
        {7, "7"},
        {-7, "-7"},
        {1, "1"},
        {-1, "-1"},
        {9, "9"},
        {10, "10"},
        {-10, "-10"},
        {20, "20"},
        {99, "99"},
        {100, "100"},
        {-100, "-100"},
        {101, "101"},
        {999, "999"},
        {1000, "1000"},
        {9999, "9999"},
        {10000, "10000"},
        {99999, "99999"},
        {100000, "100000"},
        {999999, "999999"},
        {1000000, "1000000"},
        {9999999, "9999999"},
        {10000000, "10000000"},
        {99999999, "99999999"},
        {100000000, "100000000"},
        {-100000000, "-100000000"},
        {999999999, "999999999"},
        {1000000000, "1000000000"},
        {-999999999, "-999999999"},
        {-1000000000, "-1000000000"},
        {1000000001, "1000000001"},
        {1234567890, "1234567890"},
        {INT32_MAX, "2147483647"},
        {-INT32_MAX, "-2147483647"},
        {INT32_MIN, "-2147483648"},
    };
    for (const auto &[value, text] : cases) {
        SCOPED_TRACE("value: " + std::to_string(value));
        // Guard chars after the room FormatValue may use must stay as they are.
        char buffer[row::ValueTextCapacity + 4];
        std::memset(buffer, '#', sizeof buffer);
        const std::size_t size = row::FormatValue(value, buffer);
        ASSERT_LE(size, row::ValueTextCapacity);
        EXPECT_EQ(std::string_view(buffer, size), text);
        EXPECT_EQ(std::string_view(buffer + row::ValueTextCapacity, 4), "####");
        EXPECT_EQ(row::FormatRow({value}), std::vector<std::string>{std::string(text)});
    }
}

TEST(FormatValue, AgreesWithToCharsAcrossTheRange) {
    // Every value within 1000 of each power of ten, of either sign, then a stride through the
    // whole range.
    std::vector<std::int32_t> values = {INT32_MIN, INT32_MAX};
    for (std::int64_t power = 1; power <= 1000000000; power *= 10) {
        for (std::int64_t v = power - 1000; v <= power + 1000; ++v) {
            values.push_back(static_cast<std::int32_t>(v));
            values.push_back(static_cast<std::int32_t>(-v));
        }
    }
    for (std::int64_t v = INT32_MIN; v <= INT32_MAX; v += 65521)
        values.push_back(static_cast<std::int32_t>(v));
    for (const std::int32_t value : values) {
        char expected[16];
        const char *end = std::to_chars(expected, expected + sizeof expected, value).ptr;
        char buffer[row::ValueTextCapacity];
        const std::size_t size = row::FormatValue(value, buffer);
        ASSERT_EQ(std::string_view(buffer, size), std::string_view(expected, end))
            << "value " << value;
    }
}

// The step-by-step procedure this program's arrangement replaces: exchange the first
// neighbouring pair that is out of rank order and start again from the left. Cubic, so only
// for small rows; its result is the reference.
std::size_t ReferenceArrange(IntRow &a) {
    std::size_t exchanges = 0;
    std::size_t i = 0;
    while (a.size() > 1 && i < a.size() - 1) {
        if ((a[i] < 0 && a[i + 1] >= 0) || (a[i] == 0 && a[i + 1] > 0)) {
            std::swap(a[i], a[i + 1]);
            ++exchanges;
            i = 0;
        } else {
            ++i;
        }
    }
    return exchanges;
}

TEST(ArrangeBySign, KnownRows) {
    struct Case {
        IntRow in, out;
        std::size_t exchanges;
    };
    const Case cases[] = {
        {{3, -1, 0, 5, -7, 0, 2}, {3, 5, 2, 0, 0, -1, -7}, 9},
        {{-1, 0, 1}, {1, 0, -1}, 3},
        {{0, -5, 7, 0, -2, 4}, {7, 4, 0, 0, -5, -2}, 7},
        {{42}, {42}, 0},
        {{0}, {0}, 0},
        {{-3}, {-3}, 0},
        {{5, 3, 9, 1}, {5, 3, 9, 1}, 0},
        {{0, 0, 0}, {0, 0, 0}, 0},
        {{-5, -3, -9, -1}, {-5, -3, -9, -1}, 0},
        {{INT32_MIN, 0, INT32_MAX}, {INT32_MAX, 0, INT32_MIN}, 3},
        {{-1, -2, 1, 2}, {1, 2, -1, -2}, 4},
    };
    for (const auto &c : cases) {
        IntRow fast = c.in;
        row::ArrangeBySign(fast);
        EXPECT_EQ(fast, c.out);
        // Read and arranged in one pass, from the texts, into storage left from another row.
        IntRow read(3, 99);
        row::ReadArranged(row::FormatRow(c.in), read);
        EXPECT_EQ(read, c.out);
        IntRow slow = c.in;
        // The reference also counts its exchanges: one per pair that stands out of rank order.
        EXPECT_EQ(ReferenceArrange(slow), c.exchanges);
        EXPECT_EQ(slow, c.out);
    }
}

TEST(ArrangeBySign, MatchesTheReferenceOnRandomRows) {
    std::mt19937 generator(20261215);
    IntRow buffer;
    for (int round = 0; round < 3000; ++round) {
        const std::size_t n = 1 + generator() % 40;
        // Vary the mix so rows of a single rank and rows with one rare rank come up too.
        const unsigned pPos = generator() % 101, pZero = generator() % 101;
        IntRow values(n);
        for (auto &v : values) {
            const unsigned r = generator() % 100;
            const int magnitude = 1 + static_cast<int>(generator() % 1000);
            v = r < pPos ? magnitude : r < pPos + pZero ? 0 : -magnitude;
        }
        IntRow fast = values, slow = values, reused = values;
        row::ArrangeBySign(fast);
        ReferenceArrange(slow);
        ASSERT_EQ(fast, slow) << "round " << round;
        // A buffer kept from the rounds before, larger or smaller than this one needs.
        row::ArrangeBySign(reused, buffer);
        ASSERT_EQ(reused, slow) << "round " << round;
        // Read and arranged in one pass, into storage kept from the rounds before.
        row::ReadArranged(row::FormatRow(values), reused);
        ASSERT_EQ(reused, slow) << "round " << round;
        // The whole command, from texts to texts, agrees too.
        ASSERT_EQ(row::RunArrangement(row::FormatRow(values)), row::FormatRow(slow))
            << "round " << round;
    }
}

TEST(ArrangeBySign, HandlesEmptyAndLargeRows) {
    IntRow empty;
    row::ArrangeBySign(empty);
    EXPECT_TRUE(empty.empty());

    // Half negatives then half positives: the worst case for the step-by-step procedure.
    IntRow big(200000);
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = i < big.size() / 2 ? -static_cast<int>(i) - 1 : static_cast<int>(i);
    row::ArrangeBySign(big);
    for (std::size_t i = 0; i < big.size() / 2; ++i) {
        ASSERT_EQ(big[i], static_cast<int>(i + big.size() / 2));
        ASSERT_EQ(big[i + big.size() / 2], -static_cast<int>(i) - 1);
    }
}

TEST(RunArrangement, ArrangesAndFormats) {
    const std::vector<std::string> in = {"  +007", "-$10", "0", "$1F", "-0", "x10", "-2147483648"};
    EXPECT_EQ(row::RunArrangement(in),
              (std::vector<std::string>{"7", "31", "16", "0", "0", "-16", "-2147483648"}));
    EXPECT_EQ(row::RunArrangement(std::vector<std::string>{"-0"}), std::vector<std::string>{"0"});
    EXPECT_EQ(row::RunArrangement(std::vector<std::string>{"+5"}), std::vector<std::string>{"5"});
}

TEST(RunArrangement, TheFirstRefusedTextEndsTheRead) {
    struct Case {
        std::vector<std::string> texts;
        std::string firstBad;
    };
    const Case cases[] = {
        {{"", "", "", "", ""}, ""},    {{"", "abc", "1.5"}, ""}, {{"1", "2", "x", "--1"}, "x"},
        {{"1", "2", "3", "4 "}, "4 "}, {{"  5", "\t5"}, "\t5"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(MessageOf([&] { row::RunArrangement(c.texts); }), Refusal(c.firstBad));
        EXPECT_EQ(MessageOf([&] { row::ReadRow(c.texts); }), Refusal(c.firstBad));
        IntRow values;
        EXPECT_EQ(MessageOf([&] { row::ReadArranged(c.texts, values); }), Refusal(c.firstBad));
    }
}

TEST(ReadRow, ReadsInColumnOrder) {
    const std::vector<std::string> in = {"3", "-1", "0", "$A"};
    EXPECT_EQ(row::ReadRow(in), (IntRow{3, -1, 0, 10}));
}

// Texts that hand out their short texts packed, as compact cell storage does.
struct WordTexts {
    std::vector<std::string> texts;
    std::size_t size() const { return texts.size(); }
    std::string_view operator[](std::size_t i) const { return texts[i]; }
    std::uint64_t Packed(std::size_t i) const { return ::Packed(texts[i]); }
};
static_assert(row::PackedCellTexts<WordTexts>);
static_assert(!row::PackedCellTexts<std::vector<std::string>>);

TEST(ReadRow, ReadsPackedTextsIntoReusedStorageAsAnyOther) {
    const std::vector<std::string> texts = {"7",        "-50",         "+49", "0000042",
                                            "-123456",  "  5",         "$1F", "-0",
                                            "12345678", "-2147483648", "9",   "1234567"};
    const IntRow expected = row::ReadRow(texts);
    // Storage left from a longer row and from a shorter one.
    for (const std::size_t before : {std::size_t{40}, std::size_t{3}, std::size_t{0}}) {
        IntRow values(before, -1);
        row::ReadRow(WordTexts{texts}, values);
        EXPECT_EQ(values, expected) << "storage of " << before;
        IntRow arranged = expected;
        row::ArrangeBySign(arranged);
        row::ReadArranged(WordTexts{texts}, values);
        EXPECT_EQ(values, arranged) << "storage of " << before;
    }
    IntRow values;
    EXPECT_EQ(MessageOf([&] { row::ReadRow(WordTexts{{"1", "-", "x"}}, values); }), Refusal("-"));
    EXPECT_EQ(MessageOf([&] { row::ReadRow(WordTexts{{"1", ""}}, values); }), Refusal(""));
}

// Texts whose first cells hold numbers as such, as a grid keeps the values a command wrote; the
// text such a cell would hand out is one no number reads from, so a read that parsed it fails.
struct ValuedTexts {
    IntRow values;
    std::vector<std::string> rest; // the cells after the values
    std::size_t size() const { return values.size() + rest.size(); }
    std::string_view operator[](std::size_t i) const {
        return i < values.size() ? std::string_view("not read") : std::string_view(rest[i - values.size()]);
    }
    bool Value(std::size_t i, std::int32_t &out) const {
        if (i >= values.size())
            return false;
        out = values[i];
        return true;
    }
};
static_assert(row::ValuedCellTexts<ValuedTexts>);
static_assert(!row::ValuedCellTexts<WordTexts>);

TEST(ReadRow, TakesCellsHoldingNumbersAsTheyAreAndReadsTheRest) {
    const ValuedTexts texts{{-2147483647 - 1, 0, 49, -50, 2147483647}, {"7", "-3", "0"}};
    const IntRow expected = {-2147483647 - 1, 0, 49, -50, 2147483647, 7, -3, 0};
    IntRow values;
    row::ReadRow(texts, values);
    EXPECT_EQ(values, expected);
    IntRow arranged = expected;
    row::ArrangeBySign(arranged);
    row::ReadArranged(texts, values);
    EXPECT_EQ(values, arranged);
    // A refused text after the values still ends the read with its message.
    EXPECT_EQ(MessageOf([&] { row::ReadArranged(ValuedTexts{{1, 2}, {"3", "x"}}, values); }),
              Refusal("x"));
}

// Cell texts held the way a grid may hold them: all in one buffer, each cell handed out as a
// small object that converts to std::string_view. Notes which cells were read.
class PackedTexts {
  public:
    struct Cell {
        std::string_view text;
        operator std::string_view() const { return text; }
    };

    PackedTexts(std::initializer_list<std::string_view> texts) {
        for (const std::string_view text : texts) {
            m_chars += text;
            m_ends.push_back(m_chars.size());
        }
    }

    std::size_t size() const { return m_ends.size(); }
    Cell operator[](std::size_t i) const {
        m_read.push_back(i);
        const std::size_t begin = i == 0 ? 0 : m_ends[i - 1];
        return {std::string_view(m_chars).substr(begin, m_ends[i] - begin)};
    }
    const std::vector<std::size_t> &Read() const { return m_read; }

  private:
    std::string m_chars;
    std::vector<std::size_t> m_ends;
    mutable std::vector<std::size_t> m_read;
};

static_assert(row::CellTexts<PackedTexts>);
static_assert(row::CellTexts<std::span<const std::string_view>>);
static_assert(!row::CellTexts<std::vector<int>>);

TEST(ReadRow, ReadsAnyRowOfTextsInColumnOrderAndStopsAtTheFirstRefused) {
    const PackedTexts good = {"3", "  -1", "0", "$A"};
    EXPECT_EQ(row::ReadRow(good), (IntRow{3, -1, 0, 10}));
    EXPECT_EQ(good.Read(), (std::vector<std::size_t>{0, 1, 2, 3}));

    const PackedTexts bad = {"1", "x", "2", "--"};
    EXPECT_EQ(MessageOf([&] { row::ReadRow(bad); }), Refusal("x"));
    EXPECT_EQ(bad.Read(), (std::vector<std::size_t>{0, 1}));
    const PackedTexts badForTheCommand = {"-1", "0", "5", "1.5", "x"};
    EXPECT_EQ(MessageOf([&] { row::RunArrangement(badForTheCommand); }), Refusal("1.5"));
    EXPECT_EQ(badForTheCommand.Read(), (std::vector<std::size_t>{0, 1, 2, 3}));

    const PackedTexts mixed = {"-2", "0", "+5", "-$1", "7"};
    EXPECT_EQ(row::RunArrangement(mixed), (std::vector<std::string>{"5", "7", "0", "-2", "-1"}));

    const std::string_view views[] = {"4", "-4", "0"};
    EXPECT_EQ(row::ReadRow(std::span<const std::string_view>(views)), (IntRow{4, -4, 0}));
    const std::vector<std::string> strings = {"-4", "4", "0"};
    EXPECT_EQ(row::RunArrangement(std::span<const std::string>(strings)),
              (std::vector<std::string>{"4", "0", "-4"}));
}

TEST(RandomRow, GivesOneValuePerColumnWithinRange) {
    EXPECT_EQ(row::RandomRow(1).size(), 1u);
    EXPECT_TRUE(row::RandomRow(0).empty());
    std::set<int> seen;
    for (int call = 0; call < 200; ++call) {
        for (const int v : row::RandomRow(100)) {
            ASSERT_GE(v, -50);
            ASSERT_LE(v, 49);
            seen.insert(v);
        }
    }
    // 20,000 draws from 100 values: every value comes up (the chance of a miss is ~1e-85).
    EXPECT_EQ(seen.size(), 100u);
}

TEST(RandomRow, SeedDecidesTheSequenceInColumnOrder) {
    const IntRow a = row::RandomRowFromSeed(50, 7);
    EXPECT_EQ(a, row::RandomRowFromSeed(50, 7));
    EXPECT_NE(a, row::RandomRowFromSeed(50, 8));
    // A longer row starts with the same columns: values are drawn left to right.
    const IntRow longer = row::RandomRowFromSeed(80, 7);
    EXPECT_TRUE(std::equal(a.begin(), a.end(), longer.begin()));
    // Drawn into storage left from a longer row and from a shorter one: the same row.
    for (const std::size_t before : {std::size_t{200}, std::size_t{10}}) {
        IntRow reused(before, 99);
        row::RandomRowFromSeed(50, 7, reused);
        EXPECT_EQ(reused, a) << "storage of " << before;
    }
}

TEST(RandomRow, DrawsEveryValueAboutEquallyOften) {
    // 1,000,000 draws: each of the 100 values is expected 10,000 times, with a standard
    // deviation near 100; a draw that favours some values by even 5% lands far outside.
    std::array<int, 100> counts{};
    for (const int v : row::RandomRowFromSeed(1000000, 12345))
        ++counts[static_cast<std::size_t>(v + 50)];
    for (std::size_t i = 0; i < counts.size(); ++i)
        EXPECT_NEAR(counts[i], 10000, 500) << "value " << static_cast<int>(i) - 50;
}

TEST(RandomRow, EachCallIsSeededAfresh) {
    // Two calls in a row never share a seed in practice, so 100-value rows differ.
    const IntRow a = row::RandomRow(100);
    const IntRow b = row::RandomRow(100);
    EXPECT_NE(a, b);
}

} // namespace
