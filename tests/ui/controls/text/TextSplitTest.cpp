/*
 * Checks how text is broken into lines for a width counted in bytes. SplitTextToLines cuts plain
 * text, while SplitTextToLinesEx also knows colour codes, item id tokens and bracketed groups, and
 * the two differ in where a line feed ends up. Code page 949 is set before a test so that
 * double-byte characters stay whole, and the fixture's item table supplies the names for the
 * tokens. The last test covers writing lines to a file.
 */
#include "ui/controls/text/TextSplit.h"

#include "app/CMode.h"
#include "support/TempDir.h"
#include "ui/controls/text/ControlsTextFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using Lines = std::vector<std::string>;
const std::string kHan = "\xB0\xA1";

Lines Split(const std::string& text, int width) {
    Lines lines;
    tal::SplitTextToLines(text.c_str(), lines, width);
    return lines;
}

Lines SplitEx(const std::string& text, int width, bool cr) {
    Lines lines;
    tal::SplitTextToLinesEx(text.c_str(), lines, width, cr);
    return lines;
}

class TextSplitTest : public tal::test::ControlsTextFixture {
protected:
    void SetUp() override { SetServiceCodePage(949); }
};

TEST_F(TextSplitTest, SplitsByBytes) {
    // Blanks at a break stay on the line they end, even past the width, and a line feed opens the
    // next line. At width 3 a line can hold four bytes, because a double-byte character that has
    // begun is finished, not cut.
    const struct {
        std::string text;
        int width;
        Lines lines;
    } cases[] = {
        {"abcdef", 3, {"abc", "def"}},
        {"ab cd", 3, {"ab ", "cd"}},
        {"ab    cd", 3, {"ab    ", "cd"}},
        {"ab\ncd", 100, {"ab", "\ncd"}},
        {"ab\n\ncd", 100, {"ab", "\n\ncd"}},
        {kHan + kHan + kHan, 3, {kHan + kHan, kHan}},
        {"", 3, {}},
        {"a", 0, {"a"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Split(c.text, c.width), c.lines) << c.text;
    // New lines are added behind what the list already holds.
    Lines kept = {"old"};
    tal::SplitTextToLines("xy", kept, 5);
    EXPECT_EQ(kept, (Lines{"old", "xy"}));
}

TEST_F(TextSplitTest, SplitsAwareOfCodesTokensAndGroups) {
    // A colour code such as ^ff0000 takes no width, so abcde fits in 6. A token becomes the item's
    // name on a line of its own. A group that no longer fits moves down whole and, with no blank
    // before it, takes the preceding character along, as in f[xy]. An empty expected list means
    // that only the joined text is compared.
    const struct {
        std::string text;
        int width;
        bool cr;
        Lines lines;
    } cases[] = {
        {"ab\ncd", 100, false, {"ab\n", "cd"}},
        {"ab\r\n\r\ncd", 100, true, {"ab", "", "cd"}},
        {"^ff0000abcde", 6, false, {"^ff0000abcde"}},
        {"ab ^nItemID^1201 cd", 100, false, {"ab ", "Knife", " cd"}},
        {"ab ^nItemID^zz", 100, false, {"ab ^nItemID^zz"}},
        {"abc [vwxyz]", 10, false, {"abc ", "[vwxyz]"}},
        {"abcdef[xy]", 8, false, {"abcde", "f[xy]"}},
        // The character before a group moves whole, never split in two.
        {"\xB0\xA1\xB0\xA1\xB0\xA1[xy]", 8, false, {"\xB0\xA1\xB0\xA1", "\xB0\xA1[xy]"}},
        {"a\xB0\xA1\xB0\xA1[xy]", 7, false, {"a\xB0\xA1", "\xB0\xA1[xy]"}},
        {"[" + std::string(30, 'q') + "]", 8, false, {}},
    };
    for (const auto& c : cases) {
        const Lines lines = SplitEx(c.text, c.width, c.cr);
        if (c.lines.empty()) {
            std::string joined;
            for (const auto& l : lines) joined += l;
            EXPECT_EQ(joined, c.text);
            continue;
        }
        EXPECT_EQ(lines, c.lines) << c.text;
    }
}

TEST_F(TextSplitTest, NeverHangsOnOddInput) {
    const std::string texts[] = {"[[[[[[[[[[", "]]]]]]", "[a[b[c[d]", "^ff00", "^nItemID^", "\r\r\r", "a\x80"};
    for (const std::string& text : texts)
        for (int width : {0, 1, 2, 3, 50}) {
            // The results are dropped: reaching the end of the loops is the check.
            SplitEx(text, width, true);
            Split(text, width);
        }
}

TEST_F(TextSplitTest, ReadsItemIdTokens) {
    const std::string token = "^nItemID^12ab";
    int length = 0, id = 0;
    ASSERT_TRUE(tal::ParseItemIdToken(token.data(), token.data() + token.size(), length, id));
    // The length is 9 for the marker plus 4 for 12ab, although only the digits 12 make up the id.
    EXPECT_EQ(length, 13);
    EXPECT_EQ(id, 12);
    const std::string longRun = "^nItemID^" + std::string(40, '9');
    ASSERT_TRUE(tal::ParseItemIdToken(longRun.data(), longRun.data() + longRun.size(), length, id));
    EXPECT_EQ(length, 49);
    EXPECT_EQ(id, 999999999);
    const std::string bare = "^nItemID^";
    EXPECT_FALSE(tal::ParseItemIdToken(bare.data(), bare.data() + bare.size(), length, id));
}

TEST_F(TextSplitTest, WritesChatLogs) {
    tal::test::TempDir dir(false);
    const std::string path = dir.Path() + "/log.txt";
    ASSERT_TRUE(tal::StringListWriteFile({"one", "two"}, path));
    // Opened as binary so that the line endings are compared byte for byte.
    std::ifstream in(path, std::ios::binary);
    std::stringstream body;
    body << in.rdbuf();
    EXPECT_EQ(body.str(), "one\r\ntwo\r\n");
    EXPECT_FALSE(tal::StringListWriteFile({"x"}, dir.Path() + "/missing/dir/log.txt"));
}

}  // namespace
