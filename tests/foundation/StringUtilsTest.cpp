/*
 * Checks the text helpers by giving them literal inputs and comparing the exact bytes that come
 * back. Number grouping and word splitting run from value tables, one test per row, while the
 * other helpers loop over local arrays or use single calls. Several tests pass in a buffer or
 * vector that already holds something, so leftovers would show as failures. ReadWords is driven
 * through string streams, where each call takes one more line until the input ends.
 */
#include "foundation/StringUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <ostream>
#include <sstream>

namespace {

TEST(FormatString, FormatsAndKeepsLongResultsWhole) {
    EXPECT_EQ(FormatString("[ %2d ] %s  :  %4d POINT", 3, "kim", 45), "[  3 ] kim  :    45 POINT");
    EXPECT_EQ(FormatString("%s", ""), "");
    // The lengths sit just below, at and well above 4096, so a result cut at a fixed buffer of
    // that size would fail. The differing last character shows that the tail arrives too, not only
    // the right count of x.
    for (size_t length : {4095u, 4096u, 10000u}) {
        std::string text(length, 'x');
        text.back() = 'z';
        EXPECT_EQ(FormatString("%s", text.c_str()), text) << length;
        EXPECT_EQ(FormatString("<%s>", text.c_str()), "<" + text + ">") << length;
    }
}

struct ThousandsCase {
    int64_t value;
    const char* text;
};

// GoogleTest finds this by argument-dependent lookup and prints the value for a failing row
// instead of the raw bytes of the struct.
void PrintTo(const ThousandsCase& c, std::ostream* os) { *os << c.value; }

class Thousands : public ::testing::TestWithParam<ThousandsCase> {};

TEST_P(Thousands, GroupsDigitsByThree) {
    const ThousandsCase& c = GetParam();
    // Exactly large enough for the longest 64-bit result: INT64_MIN gives a sign, 19 digits and 6
    // commas, which is 26 characters plus the terminator.
    char wide[27];
    EXPECT_STREQ(FormatThousands64(c.value, wide, sizeof wide), c.text);
    // Only values that survive the cast go through the 32-bit function as well. 12000000000 and
    // INT64_MIN are skipped here. The narrow buffer fits INT32_MIN exactly, with 14 characters and
    // the terminator.
    if (c.value >= INT32_MIN && c.value <= INT32_MAX) {
        char narrow[15];
        EXPECT_STREQ(FormatThousands(static_cast<int32_t>(c.value), narrow), c.text);
    }
}

INSTANTIATE_TEST_SUITE_P(Values, Thousands,
                         ::testing::Values(ThousandsCase{0, "0"}, ThousandsCase{999, "999"},
                                           ThousandsCase{1000, "1,000"}, ThousandsCase{1234567, "1,234,567"},
                                           ThousandsCase{-123, "-123"}, ThousandsCase{-1234, "-1,234"},
                                           ThousandsCase{-123456, "-123,456"},
                                           ThousandsCase{INT32_MIN, "-2,147,483,648"},
                                           ThousandsCase{INT32_MAX, "2,147,483,647"},
                                           ThousandsCase{12000000000LL, "12,000,000,000"},
                                           ThousandsCase{INT64_MIN, "-9,223,372,036,854,775,808"}));

TEST(Thousands, SmallBuffersAreCutNeverOverrun) {
    char buffer[8];
    std::fill(std::begin(buffer), std::end(buffer), '#');
    // A size of 5 leaves room for four characters and the terminator, so "1,234,567" stops at
    // "1,23". The # at index 5 must survive.
    EXPECT_STREQ(FormatThousands64(1234567, buffer, 5), "1,23");
    EXPECT_EQ(buffer[5], '#');
    EXPECT_STREQ(FormatThousands(1234567, buffer, 1), "");
    EXPECT_EQ(buffer[1], ',');  // left from before: nothing past the terminator was written
    // With size 0 not even a terminator may be written, so the marker has to stay.
    buffer[0] = '#';
    FormatThousands64(5, buffer, 0);
    EXPECT_EQ(buffer[0], '#');
}

TEST(BytesToCList, ListsEveryByte) {
    EXPECT_EQ(BytesToCList("abc"), "0x61, 0x62, 0x63");
    // Bytes from 0x80 up must still come out as two digits; sign extension of a char would give a
    // longer value such as 0xffffffb0.
    EXPECT_EQ(BytesToCList("\xB0\xA1"), "0xb0, 0xa1");
    EXPECT_EQ(BytesToCList(""), "");
    EXPECT_EQ(BytesToCList(nullptr), "");
}

// Only the escapes for carriage return, line feed and double quote are replaced. Others such as
// \t, and a backslash at the end, pass through unchanged.
TEST(UnescapeCString, ReplacesInThreePasses) {
    const std::pair<std::string, std::string> cases[] = {
        {"a\\r\\nb", "a\r\nb"},
        {"say \\\"hi\\\"", "say \"hi\""},
        {"\\\\nx", "\\\nx"},  // a plain replacement: the first backslash stays
        {"end\\", "end\\"},
        {"\\x\\t", "\\x\\t"},
        {"", ""},
    };
    for (const auto& [in, out] : cases) {
        std::string text = in;
        UnescapeCString(text);
        EXPECT_EQ(text, out) << in;
    }
}

// The literals are split after a hex escape because the compiler would otherwise take a following
// A or B as more hex digits. The row with a zero byte shows a difference: lowering stops there and
// leaves "Bc" alone, while raising goes on and turns it into "BC".
TEST(CaseConversion, LeavesDoubleBytePairsAlone) {
    const struct {
        std::string in, lower, upper;
    } cases[] = {
        {"\xB0\xA1" "AB", "\xB0\xA1" "ab", "\xB0\xA1" "AB"},
        {"\x81" "A" "Bc", "\x81" "A" "bc", "\x81" "A" "BC"},  // 'A' is the pair's second byte
        {"Xy\xB0", "xy\xB0", "XY\xB0"},                        // a lone lead byte at the end
        {std::string("A\0Bc", 4), std::string("a\0Bc", 4), std::string("A\0BC", 4)},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        std::string text = c.in;
        StrLowerMbcs(text);
        EXPECT_EQ(text, c.lower);
        // Two equal entries show that LowerAll goes on past the first element.
        std::vector<std::string> many{c.in, c.in};
        LowerAll(many);
        EXPECT_EQ(many, (std::vector<std::string>{c.lower, c.lower}));
        many = {c.in};
        UpperAll(many);
        EXPECT_EQ(many[0], c.upper);
    }
}

TEST(FindLastChar, FindsTheLastByte) {
    const char* text = "data\\sprite\\a.spr";
    EXPECT_EQ(FindLastChar(text, '\\'), text + 11);
    EXPECT_EQ(FindLastChar(text, 'q'), nullptr);
    EXPECT_EQ(FindLastChar(nullptr, 'a'), nullptr);
    EXPECT_EQ(FindLastChar("", 'a'), nullptr);
}

// The first two characters are skipped whatever they are, so "##AbC" reads as 0xABC. A character
// that is no hex digit adds nothing but keeps its place: in "0x1g2" the 2 counts 1, the g counts 0
// and the 1 counts 256, giving 0x102. With nine digits the highest falls outside 32 bits.
TEST(ParseHexAfterPrefix, ReadsDigitsByPositionFromTheEnd) {
    const std::pair<std::string, int32_t> cases[] = {
        {"0xff", 255},        {"0x1g2", 0x102},      {"0x", 0},           {"0", 0},
        {"", 0},              {"0X7FFFFFFF", INT32_MAX}, {"0xffffffff", -1}, {"0x123456789", 0x23456789},
        {"##AbC", 0xABC},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(ParseHexAfterPrefix(text), value) << text;
}

// The sign counts only when the text has no comma: "-12" stays negative, but "-1,234" gives 1234.
// At most the first nine digits are used, so "12,345,678,901" ends as 123456789.
TEST(ParseGroupedNumber, DropsSeparatorsAndSigns) {
    const std::pair<std::string, int32_t> cases[] = {
        {"1,234,567", 1234567}, {"-12", -12},         {"999", 999},          {"-1,234", 1234},
        {"12,345,678,901", 123456789}, {"", 0},       {"abc", 0},            {"9999999999999", 999999999},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(ParseGroupedNumber(text), value) << text;
}

struct WordsCase {
    const char* what;
    std::string line;
    std::vector<std::string> words;
};

void PrintTo(const WordsCase& c, std::ostream* os) { *os << c.what; }

class SplitWordsTable : public ::testing::TestWithParam<WordsCase> {};

TEST_P(SplitWordsTable, Splits) {
    // The old entry must be gone afterwards, which shows that SplitWords replaces the contents of
    // the vector and does not append.
    std::vector<std::string> words{"left over"};
    SplitWords(words, GetParam().line);
    EXPECT_EQ(words, GetParam().words);
}

// A word keeps at most 1023 bytes, and the rest of it is dropped without becoming a second word:
// 1500 w and " z" give 1023 w and then "z". After 1022 w only one byte is free, so a two-byte
// character is left out whole.
INSTANTIATE_TEST_SUITE_P(
    Lines, SplitWordsTable,
    ::testing::Values(WordsCase{"comment_after_words", "  alpha beta  // gamma", {"alpha", "beta"}},
                      WordsCase{"empty", "", {}}, WordsCase{"one_word", "single", {"single"}},
                      WordsCase{"tab_and_line_end", "a\tb\r\n", {"a", "b"}},
                      WordsCase{"only_comment", "// all comment", {}},
                      WordsCase{"word_against_comment", "word// comment", {"word"}},
                      WordsCase{"single_slashes", "a/b /c/", {"a/b", "/c/"}},
                      WordsCase{"double_byte", "\xB0\xA1 \xB0\xA0x", {"\xB0\xA1", "\xB0\xA0x"}},
                      WordsCase{"script_line", "#rsxname model\\a.rsx", {"#rsxname", "model\\a.rsx"}},
                      WordsCase{"long_word_cut", std::string(1500, 'w') + " z", {std::string(1023, 'w'), "z"}},
                      // The cut never leaves half a double-byte character.
                      WordsCase{"cut_before_pair", std::string(1022, 'w') + "\xB0\xA1", {std::string(1022, 'w')}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(ReadWords, ReadsLineByLine) {
    // The second line is blank and the last has no line end. Both still count as lines, so true
    // with no words means a blank line, and only false means the end of the input.
    std::istringstream in("#rsxname a.rsx\r\n\n  one two // c\nlast");
    std::vector<std::string> words;
    ASSERT_TRUE(ReadWords(words, in));
    EXPECT_EQ(words, (std::vector<std::string>{"#rsxname", "a.rsx"}));
    ASSERT_TRUE(ReadWords(words, in));
    EXPECT_TRUE(words.empty());
    ASSERT_TRUE(ReadWords(words, in));
    EXPECT_EQ(words, (std::vector<std::string>{"one", "two"}));
    ASSERT_TRUE(ReadWords(words, in));
    EXPECT_EQ(words, (std::vector<std::string>{"last"}));
    EXPECT_FALSE(ReadWords(words, in));
    EXPECT_TRUE(words.empty());
}

// Here the limit of 1023 bytes applies to the whole line, unlike in SplitWords, so " tail" after
// 5000 x is lost while the next line is still read from its start. A zero byte is an ordinary part
// of a word.
TEST(ReadWords, DamagedInputNeverCrashes) {
    const struct {
        std::string text;
        std::vector<std::vector<std::string>> lines;
    } cases[] = {
        {"", {}},
        {"\n", {{}}},
        {std::string("a\0b c", 5), {{std::string("a\0b", 3), "c"}}},
        {std::string(5000, 'x') + " tail\nnext", {{std::string(1023, 'x')}, {"next"}}},  // the long line's rest is passed over
        {std::string(1022, 'x') + "\xB0\xA1 tail", {{std::string(1022, 'x')}}},
        {"\xFF", {{"\xFF"}}},
        {"/\n//\n/", {{"/"}, {}, {"/"}}},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        std::vector<std::string> words;
        for (const auto& expected : c.lines) {
            ASSERT_TRUE(ReadWords(words, in));
            EXPECT_EQ(words, expected);
        }
        // The row must list every line: one call more has to report the end, so an extra empty
        // line after a final line feed would fail.
        EXPECT_FALSE(ReadWords(words, in));
    }
}

}  // namespace
