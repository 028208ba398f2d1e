/*
 * Checks how CTokenizer cuts text into words at blanks, tabs and line ends, and what it does at
 * its limits. Words runs one text through a fresh tokenizer and copies the result out for the
 * table test, while the other two tests keep their own tokenizer to look at reuse and bad indexes.
 */
#include "foundation/CTokenizer.h"
#include "foundation/UserNotice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Words(const std::string& text) {
    CTokenizer tokens;
    tokens.Tokenize(text);
    std::vector<std::string> out;
    for (int i = 0; i < tokens.Count(); ++i) out.push_back(tokens[i]);
    return out;
}

TEST(CTokenizer, CutsWords) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> words;
    };
    // A word holds at most 1023 bytes and the rest of it is dropped: 1500 letters give one word of
    // 1023, then "z". With 1022 letters a double-byte character would need byte 1024, so both its
    // bytes go.
    const Case cases[] = {
        {"empty", "", {}},
        {"only_blanks", " \t\r\n ", {}},
        {"leading_and_trailing_blanks", "  /ex  name ", {"/ex", "name"}},
        {"tabs_and_line_ends", "a\tb\r\nc", {"a", "b", "c"}},
        {"comment_ends_scan", "/w abc // rest", {"/w", "abc"}},
        // The word that "//" interrupts is dropped.
        {"comment_inside_word", "/w abc//rest", {"/w"}},
        {"comment_first", "//all", {}},
        {"single_slashes", "a/b /c/", {"a/b", "/c/"}},
        {"double_byte_never_splits", "/\xB0\xA1\xA0x y", {"/\xB0\xA1\xA0x", "y"}},
        {"long_word_cut", std::string(1500, 'w') + " z", {std::string(1023, 'w'), "z"}},
        {"cut_never_splits_pair", std::string(1022, 'w') + "\xB0\xA1", {std::string(1022, 'w')}},
    };
    for (const Case& c : cases) EXPECT_EQ(Words(c.text), c.words) << c.what;
}

TEST(CTokenizer, RetokenizeEmptiesTheList) {
    CTokenizer tokens;
    tokens.Tokenize("one two three");
    tokens.Tokenize("four");
    ASSERT_EQ(tokens.Count(), 1);
    EXPECT_EQ(tokens[0], "four");
}

TEST(CTokenizer, IndexOutOfRangeShowsOneBoxAndAnEmptyWord) {
    std::vector<std::string> boxes;
    tal::SetErrorMsgHandler([&](const std::string& text, int) {
        boxes.push_back(text);
        return 1;
    });
    CTokenizer tokens;
    tokens.Tokenize("a b");
    // Three bad indexes here and one through the const overload make the four boxes expected
    // below.
    for (int index : {-1, 2, 1000}) EXPECT_EQ(tokens[index], "");
    const CTokenizer& constTokens = tokens;
    EXPECT_EQ(constTokens[5], "");
    // The handler holds a reference to the local boxes, so it must be removed before the test
    // returns.
    tal::SetErrorMsgHandler(nullptr);
    EXPECT_EQ(boxes, std::vector<std::string>(4, "Error in CTokenizer :: operator []"));
}

}  // namespace
