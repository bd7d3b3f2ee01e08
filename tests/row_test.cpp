#include "row/Row.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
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
        IntRow slow = c.in;
        // The reference also counts its exchanges: one per pair that stands out of rank order.
        EXPECT_EQ(ReferenceArrange(slow), c.exchanges);
        EXPECT_EQ(slow, c.out);
    }
}

TEST(ArrangeBySign, MatchesTheReferenceOnRandomRows) {
    std::mt19937 generator(20261215);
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
        IntRow fast = values, slow = values;
        row::ArrangeBySign(fast);
        ReferenceArrange(slow);
        ASSERT_EQ(fast, slow) << "round " << round;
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
    }
}

TEST(ReadRow, ReadsInColumnOrder) {
    const std::vector<std::string> in = {"3", "-1", "0", "$A"};
    EXPECT_EQ(row::ReadRow(in), (IntRow{3, -1, 0, 10}));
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
