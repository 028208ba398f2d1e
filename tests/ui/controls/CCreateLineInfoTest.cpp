/*
 * Checks tagged text in two stages: ParseTaggedText splits it into styled segments, and
 * CCreateLineInfo turns text into rows of windows that fit a width. The parser tests need only a
 * starting TextStyle. The layout tests also need the tag manager, the item table and an owner
 * window that measures text, all of which the fixture sets up and clears again. They rebuild the
 * rows with Build and compare them through Shape.
 */
#include "ui/controls/CCreateLineInfo.h"

#include "script/ItemTablesState.h"
#include "script/MsgStr.h"
#include "ui/controls/UITextButton.h"
#include "ui/controls/text/CTagMgr.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tagged::ParseTaggedText;

// "text|kind" per segment, with bold as "*" and italic as "/" after the text.
std::vector<std::string> Describe(const std::vector<TaggedSegment>& segments) {
    std::vector<std::string> out;
    for (const TaggedSegment& s : segments) {
        std::string d = s.text;
        if (s.style.bold) d += "*";
        if (s.style.italic) d += "/";
        if (s.kind != tagged::kPlain) d += "|" + std::to_string(s.kind);
        out.push_back(d);
    }
    return out;
}

// A space ends a segment and stays with the word before it, even across a tag: in "a <B> b</B>"
// the space after <B> joins the plain "a ". After a line break or a link it stands alone. Unknown
// and unclosed tags stay as text, a carriage return is dropped, and a backslash followed by n
// breaks the line like a real line feed. In "</b>a<b>b<B>c" only c turns out bold.
TEST(TaggedTextParse, SegmentsByWordsTagsAndStyles) {
    using V = std::vector<std::string>;
    const struct {
        const char* text;
        V segments;
    } cases[] = {
        {"two words", {"two ", "words"}},
        {"a <B> b</B>", {"a  ", "b*"}},
        {"\nfirst\n\nsecond", {"\n", "first", "\n", "\n", "second"}},
        {"line\n after", {"line", "\n", " ", "after"}},
        {"x\\ny", {"x", "\n", "y"}},
        {"</b>a<b>b<B>c", {"ab", "c*"}},
        {"<i>lean</I> up", {"lean /", "up"}},
        {"a<UNKNOWN>b", {"a<UNKNOWN>b"}},
        {"a < b", {"a ", "< ", "b"}},
        {"^FF00", {"^FF00"}},
        {"^nItemID^zz", {"^nItemID^zz"}},
        {"go <URL>site<INFO>http://example.test</INFO></URL> now",
         {"go ", "<URL>site<INFO>http://example.test</INFO></URL>|422", " ", "now"}},
        {"<NAVI>open", {"<NAVI>open"}},
        {"<ITEML>000021jn</ITEML>x", {"<ITEML>000021jn</ITEML>|486", "x"}},
        {"r\r\nn", {"r", "\n", "n"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Describe(ParseTaggedText(c.text, TextStyle{})), c.segments) << c.text;
}

// Colours are written red first but kept with red in the low byte, so ^FF0000 becomes 0x0000FF.
// SIZE=0 keeps the current size, so d stays at 20. The outer </FONT> brings back the style from
// before its opening tag, the ^ colour at size 12, for f. A FONT tag without a known attribute
// changes nothing, so f and g share a segment.
TEST(TaggedTextParse, ColoursAndFontsFollowTheStack) {
    TextStyle defaults;
    defaults.colour = 0x111111;
    defaults.size = 12;
    const auto s = ParseTaggedText(
        "a^FF0000b<font Size=20 color=00FF00>c<FONT SIZE=0>d</font>e</FONT>f<FONT face=x>g</FONT>h", defaults);
    const struct {
        const char* text;
        uint32_t colour;
        int size;
    } expect[] = {{"a", 0x111111, 12}, {"b", 0x0000FF, 12}, {"c", 0x00FF00, 20}, {"d", 0x00FF00, 20},
                  {"e", 0x00FF00, 20}, {"fg", 0x0000FF, 12}, {"h", 0x0000FF, 12}};
    // Stops here on a different count, since the loop would otherwise index past the end of
    // expect.
    ASSERT_EQ(s.size(), std::size(expect));
    for (size_t i = 0; i < s.size(); ++i) {
        EXPECT_EQ(s[i].text, expect[i].text);
        EXPECT_EQ(s[i].style.colour, expect[i].colour) << expect[i].text;
        EXPECT_EQ(s[i].style.size, expect[i].size) << expect[i].text;
    }
}

// Sizes are held between the two limits, even for a number too large for an int. A colour takes
// the first six digits and ignores the rest; with fewer, as in COLOR=12, the old colour stays. A
// missing value leaves the style unchanged.
TEST(TaggedTextParse, HostileAttributesAreBounded) {
    const struct {
        const char* text;
        int size;
        uint32_t colour;
    } cases[] = {
        {"<FONT SIZE=99999999999999>x", tagged::kMaxFontSize, 0},
        {"<FONT SIZE=-40>x", tagged::kMinFontSize, 0},
        {"<FONT SIZE=3>x", tagged::kMinFontSize, 0},
        {"<FONT COLOR=00FF00FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF>x", 12, 0x00FF00},
        {"<FONT COLOR=12>x", 12, 0},
        {"<FONT SIZE>x", 12, 0},
        {"<FONT SIZE=>x", 12, 0},
        {"<FONT COLOR>x", 12, 0},
    };
    for (const auto& c : cases) {
        const auto s = ParseTaggedText(c.text, TextStyle{});
        ASSERT_FALSE(s.empty()) << c.text;
        EXPECT_EQ(s.back().text, "x") << c.text;
        EXPECT_EQ(s.back().style.size, c.size) << c.text;
        EXPECT_EQ(s.back().style.colour, c.colour) << c.text;
    }
    // Unclosed attribute and link texts end as plain characters.
    for (const char* text : {"<FONT SIZE=12", "<URL>a<INFO>b", "^nItemID^", "<", "^", "<B", "\\"}) {
        std::string shown;
        for (const auto& seg : ParseTaggedText(text, TextStyle{})) shown += seg.text;
        EXPECT_FALSE(shown.empty()) << text;
    }
}

// The rows hold plain pointers that the fixture owns, so whatever Build makes must pass through
// Free.
class TaggedLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        UIWindowMgr::ResetInstance();
        ItemTables() = ItemTablesState();
        // The only item in the table, so any other id, such as 9999, has no name to show.
        ItemTables().items[501].identifiedName = "Frost Pear";
        ASSERT_TRUE(CTagMgr::CreateInstance());
        owner.Create(400, 300);
    }
    void TearDown() override {
        // The row windows are deleted while the tag manager and window manager they were built
        // under still exist.
        Free();
        CTagMgr::DestroyInstance();
        ItemTables() = ItemTablesState();
        UIWindowMgr::ResetInstance();
    }
    // Expected widths are measured with the owner's font instead of being written as numbers, so
    // the tests do not depend on the font in use.
    int Width(const std::string& text, int size = 12, bool bold = false) {
        return owner.GetTextWidth(text.c_str(), 0, 0, size, bold, false);
    }
    void Free() {
        for (const auto& line : lines)
            for (UIWindow* w : line) delete w;
        lines.clear();
    }
    void Build(const char* text, int wrap, int gap = 0) {
        // Assigning new rows over the old ones would lose the only pointers to their windows. The
        // builder itself ends with this function, while the rows live on.
        Free();
        CCreateLineInfo builder(&owner, text, wrap, gap, 0, 12, 0, 0, 0xFFFFFF);
        lines = builder.GetLines();
    }
    // Each line as its windows' texts joined by "|".
    std::vector<std::string> Shape() const {
        std::vector<std::string> out;
        for (const auto& line : lines) {
            std::string s;
            for (UIWindow* w : line) {
                if (!s.empty()) s += "|";
                if (auto* t = dynamic_cast<LineCutter::UIText*>(w)) s += t->text;
                if (auto* b = dynamic_cast<UITextButton*>(w)) s += "[" + b->caption + "]";
            }
            out.push_back(s);
        }
        return out;
    }

    UIWindow owner;
    std::vector<CCreateLineInfo::Line> lines;
};

// At 1000 pixels nothing wraps. A leading line break opens no empty row, but a double one leaves
// an empty row between. A link shows only the text before <INFO>; its caption loses the colour
// code but keeps the <B> tags. The ITEML, NAVIL and TIPBOX cases add no window at all, hence the
// single bar in "x |y".
TEST_F(TaggedLayoutTest, GoldenLines) {
    using V = std::vector<std::string>;
    const int wide = 1000;
    const struct {
        const char* text;
        int wrap;
        V shape;
    } cases[] = {
        {"two words", wide, {"two |words"}},
        {"\nfirst\n\nsecond", wide, {"first", "", "second"}},
        {"a ^nItemID^501 b", wide, {"a ", "Frost Pear", " |b"}},
        {"a ^nItemID^9999 b", wide, {"a ", " ", " |b"}},
        {"<URL>site<INFO>http://example.test</INFO></URL>", wide, {"[site]"}},
        {"x <ITEML>000021jn%07</ITEML><NAVIL>frost_fild01a1b1</NAVIL>y", wide, {"x |y"}},
        {"<QUEST>^FF0000<B>Go</B><INFO>7</INFO></QUEST>", wide, {"[<B>Go</B>]"}},
        {"<TIPBOX>no info</TIPBOX>z", wide, {"z"}},
    };
    for (const auto& c : cases) {
        Build(c.text, c.wrap);
        EXPECT_EQ(Shape(), c.shape) << c.text;
    }
}

TEST_F(TaggedLayoutTest, WrapsWordsAndCutsWideOnes) {
    // Exactly the room for two words with their trailing spaces, so "gamma" must move down.
    const int wrap = Width("alpha beta ");
    Build("alpha beta gamma", wrap);
    EXPECT_EQ(Shape(), (std::vector<std::string>{"alpha |beta ", "gamma"}));
    // Bottom-aligned rows; the second row starts below the first plus the gap.
    Build("alpha beta gamma", wrap, 4);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0][1]->x, lines[0][0]->width);
    EXPECT_EQ(lines[1][0]->y, lines[0][0]->height + 4);

    // Twenty letters at the width of five need at least four rows, and joining the rows shows that
    // no letter was lost or doubled.
    Build("wwwwwwwwwwwwwwwwwwww", Width("wwwww"));
    const auto shape = Shape();
    ASSERT_GE(shape.size(), 4u);
    std::string joined;
    for (const auto& s : shape) joined += s;
    EXPECT_EQ(joined, "wwwwwwwwwwwwwwwwwwww");
}

// Each row takes at least one character even when it does not fit; otherwise cutting would never
// move forward. A link cut in two gives a button per row, and the second still carries the kind
// and all arguments, including the empty one between the two commas.
TEST_F(TaggedLayoutTest, ACharacterWiderThanTheLineStillEnds) {
    Build("WWW", 2);
    EXPECT_EQ(Shape(), (std::vector<std::string>{"W", "W", "W"}));
    Build("<URL>WW<INFO>a,,b</INFO></URL>", 1);
    ASSERT_EQ(lines.size(), 2u);
    auto* button = dynamic_cast<UITextButton*>(lines[1][0]);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->windowId, tagged::kUrl);
    EXPECT_EQ(button->params, (std::vector<std::string>{"a", "", "b"}));
}

// The tag's kind becomes the button's windowId, and the text after <INFO> is split at commas into
// params, which stay strings.
TEST_F(TaggedLayoutTest, LinkButtonsCarryKindColoursAndArguments) {
    Build("<NAVI>Camp<INFO>frost_fild01,120,80</INFO></NAVI>", 1000);
    ASSERT_EQ(lines.size(), 1u);
    auto* button = dynamic_cast<UITextButton*>(lines[0][0]);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->windowId, tagged::kNavi);
    EXPECT_EQ(button->normalColour, 0xF4934Au);
    EXPECT_EQ(button->hoverColour, 0xFF7864u);
    EXPECT_TRUE(button->underlined);
    EXPECT_EQ(button->width, Width("Camp") + 1);
    EXPECT_EQ(button->params, (std::vector<std::string>{"frost_fild01", "120", "80"}));
}

TEST_F(TaggedLayoutTest, MessageReferencesShowTheirText) {
    // NPC and quest texts name table messages; the text shows in their place.
    Build("a <MSG>12</MSG> b", 1000);
    std::string shown;
    for (const std::string& line : Shape())
        for (char c : line)
            if (c != '|') shown += c;
    // With an empty message the comparison below would pass without showing that the text was put
    // in.
    ASSERT_FALSE(MsgStr(12).empty());
    EXPECT_EQ(shown, "a " + MsgStr(12) + " b");
}

// With either pointer null the constructor must still finish and leave no rows.
TEST_F(TaggedLayoutTest, NoOwnerOrTextMakesNothing) {
    CCreateLineInfo a(nullptr, "text", 100, 0, 0, 12, 0, 0, 0);
    CCreateLineInfo b(&owner, nullptr, 100, 0, 0, 12, 0, 0, 0);
    EXPECT_TRUE(a.GetLines().empty());
    EXPECT_TRUE(b.GetLines().empty());
}

}  // namespace
