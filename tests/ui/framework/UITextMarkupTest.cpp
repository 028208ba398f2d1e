// Colour codes, link markup, line breaking, ellipsis and the small text
// utilities of windows. Widths come from the installed font, so the cases
// are written in multiples of one character's width.
#include "3dlib/CDCBitmap.h"
#include "3dlib/CTextDC.h"
#include "UITestSupport.h"
#include "script/ServiceText.h"
#include "ui/framework/StrPrintf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

using Lines = std::vector<std::string>;

// Gives each test a 200 x 40 window and, in a, the width of one letter at size 12, the unit in
// which the tests state their wrap widths. Code page 949 makes the bytes B0 A1 one double-byte
// character.
class TextMarkupTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        SetServiceCodePage(949);
        w.Create(200, 40);
        a = w.GetTextWidth("a", 1, 0, 12, false, false);
        // With a unit of 0 the wrap widths below would collapse to 0, so the test stops here
        // instead.
        ASSERT_GT(a, 0);
    }
    uint32_t Rgb(int x, int y) const { return w.canvas->pixels[y * w.canvas->width + x] & 0xFFFFFF; }
    // The top byte is masked off on the canvas side, so the colour passed in must have none set.
    bool HasColour(uint32_t argbRgb) const {
        return std::any_of(w.canvas->pixels, w.canvas->pixels + w.canvas->width * w.canvas->height,
                           [&](uint32_t p) { return (p & 0xFFFFFF) == argbRgb; });
    }
    UIWindow w;
    int a = 0;
};

// A code is a caret and six hex digits, seven characters: found at offset 1, it ends at offset 8.
// The parser returns the position after the code, or its own input when there is none; the finder
// returns the range's end when it finds nothing.
TEST_F(TextMarkupTest, ColourCodesFoundReadAndStripped) {
    const char* text = "x^FF0000red";
    uint32_t colour = 7;
    const char* end = text + std::strlen(text);
    const char* code = UIWindow::FindColorCode(text, end);
    ASSERT_EQ(code, text + 1);
    EXPECT_EQ(UIWindow::ParseColorCode(code, colour), text + 8);
    EXPECT_EQ(colour, 0x0000FFu) << "red as a GDI colour";
    const char* plain = "abc";
    EXPECT_EQ(UIWindow::ParseColorCode(plain, colour), plain);
    EXPECT_EQ(colour, 0x0000FFu) << "left untouched";
    EXPECT_EQ(UIWindow::FindColorCode(nullptr, nullptr), nullptr);

    const char* five = "^12345";
    EXPECT_EQ(UIWindow::FindColorCode(five, five + 6), five + 6) << "five digits before the range's end are no code";
    const std::string longer = "^123456";
    // The seventh character exists but lies past the given end, so the finder must go by the range
    // and not by the terminator.
    EXPECT_EQ(UIWindow::FindColorCode(longer.data(), longer.data() + 6), longer.data() + 6);

    const std::pair<std::string, std::string> strips[] = {
        {"^ff00ffpink^000000 plain", "pink plain"},
        {"keep ^zz", "keep ^zz"},
        {"^12345G", "^12345G"},
        {"^0x00FF", "^0x00FF"},  // the hex test refuses what strtol reads
        {"", ""},
    };
    for (const auto& [in, out] : strips) EXPECT_EQ(UIWindow::StripColorCodes(in), out) << in;
    // The 21 is the byte length of the text. The escape stands before both pieces in the result:
    // the first code is dropped, and the second is replaced by a repeat of the escape.
    EXPECT_EQ(UIWindow::StripColorCodesKeepEscape("|81^ff0000ab^00ff00cd", 21), "|81ab|81cd");
}

TEST_F(TextMarkupTest, CharacterByCharacterWidthsFollowTheNumberTest) {
    const std::pair<const char*, int> cases[] = {
        {"aaa", 3},
        {"^FF0000aaa", 3},
        {"^0x00FFaaa", 3},     // strtol reads the 0x form: a code
        {"^12345Gaa", 9},      // no code under either test: seven characters drawn
        {"^baa^/ba", -1},      // bold widths: checked below
        {"a\\na", 2},          // a line-break sequence costs nothing
        {"^12", 3},            // too short for a code
    };
    for (const auto& [text, chars] : cases) {
        if (chars < 0) continue;
        // A length of 0 measures the whole string. For the two texts that open with a code, the
        // width of its seven characters is taken off again, so ten characters leave three letters;
        // for the other texts nothing is subtracted.
        const int expect = w.GetTextWidth(std::string(text).c_str(), 0, 0, 12, false, false) -
                           (std::string(text).find("^FF0000") == 0 || std::string(text).find("^0x00FF") == 0
                                ? w.GetTextWidth(text, 7, 0, 12, false, false)
                                : 0);
        if (std::string(text) == "a\\na") {
            EXPECT_EQ(w.GetColorTextWidth(text, 0, 12, 0), 2 * a) << text;
        } else {
            EXPECT_EQ(w.GetColorTextWidth(text, 0, 12, 0), expect) << text;
        }
    }
    // Bold letters may be wider, so they are measured apart. The markup itself costs nothing: two
    // bold letters, then one in the weight that the style falls back to.
    const int boldA = w.GetTextWidth("a", 1, 0, 12, true, false);
    EXPECT_EQ(w.GetColorTextWidth("^baa^/ba", 0, 12, 0), 2 * boldA + a);
    EXPECT_EQ(w.GetColorTextWidth("^baa^/ba", 0, 12, 1), 3 * boldA) << "style 1: ^/b goes back to bold";
}

TEST_F(TextMarkupTest, DrawnLinesTakeTheirCodesColour) {
    w.ClearDC(0xFFFFFF);
    w.DrawColorTextLine(2, 2, "^FF0000MMM", 0, 0, 0, 12, 0x00FF00, 0);
    // Either byte order of red is accepted here, while the green check below reads the same in
    // both.
    EXPECT_TRUE(HasColour(0x0000FF) || HasColour(0xFF0000)) << "red drawn";
    EXPECT_FALSE(HasColour(0x00FF00)) << "the starting colour is replaced before any letter";

    w.ClearDC(0xFFFFFF);
    // The starting colour is black, so a blue pixel shows that the drawer took the 0x form as a
    // code, though StripColorCodes leaves it in the text.
    w.DrawColorTextLine(2, 2, "^0x00FFMMM", 0, 0, 0, 12, 0, 0);
    const bool blue = HasColour(0xFF0000) || HasColour(0x0000FF);
    EXPECT_TRUE(blue);

    EXPECT_EQ(w.DrawWrappedColorText(0, 0, "", 100, 2, 0, 0, 12, 0, 0), 0);
    // Two lines of height 12 with the gap of 3 only between them: 27. Empty text has no height at
    // all.
    EXPECT_EQ(w.DrawWrappedColorText(0, 0, "aaaa", 2 * a, 3, 0, 0, 12, 0, 0), 2 * 12 + 3);

    uint32_t colour = 0;
    // The trailing code colours no letter, yet its colour still goes out through the reference, so
    // a caller can carry it into the next piece of text.
    w.DrawColorCodeTextShadow(0, 0, "ab^00FF00cd^FF0000", 0, colour, 0, 12, true);
    EXPECT_EQ(colour, 0x0000FFu) << "the last code's colour is handed back";
    w.DrawColorCodeTextOutlined(0, 0, "^0000FFx", 0, colour, 0xFFFFFF, 0, 12, false);
    EXPECT_EQ(colour, 0xFF0000u);
}

TEST_F(TextMarkupTest, WrappingAtExactWidths) {
    struct Case {
        const char* text;
        int widthInChars;
        Lines lines;
        size_t widths;
    };
    // The returned widths count the breaks, not the lines: "aaaa" at two letters gives two lines
    // and one width, at four letters one line and none. A text that exactly fills the width does
    // not break.
    const Case cases[] = {
        {"aaaa", 2, {"aa", "aa"}, 1},
        {"aaaa", 4, {"aaaa"}, 0},
        {"aaa", 2, {"aa", "a"}, 1},
        {"aa\\naa", 9, {"aa", "aa"}, 1},     // backslash-n breaks, the n is dropped
        {"aa\n", 9, {"aa"}, 1},              // no empty last line; widths = lines
        {"a\n\na", 9, {"a", "", "a"}, 2},
        {"", 4, {}, 0},
        // A word the edge would split moves to the next line whole, without
        // the space before it; a word longer than a line still breaks.
        {"aa aa", 4, {"aa", "aa"}, 1},
        {"aaaaa aa", 4, {"aaaa", "a aa"}, 1},
        {"a aaaaaa", 4, {"a", "aaaa", "aa"}, 2},
        {"aaaa aa", 4, {"aaaa", "aa"}, 1},  // a space at the edge is dropped
    };
    for (const Case& c : cases) {
        Lines lines;
        const std::vector<int> widths = w.WrapTextToLines(c.text, lines, c.widthInChars * a, 0, 12, 0);
        EXPECT_EQ(lines, c.lines) << c.text;
        EXPECT_EQ(widths.size(), c.widths) << c.text;
    }
    // A character wider than the whole width gets an empty line before it and ends.
    Lines lines;
    w.WrapTextToLines("aa", lines, a - 1, 0, 12, 0);
    EXPECT_EQ(lines, (Lines{"", "a", "a"}));

    // Two-byte characters are never split.
    const std::string ga = "\xB0\xA1";
    const int gw = w.GetTextWidth(ga.c_str(), 2, 0, 12, false, false);
    // The list still holds the lines of the call before, and the expected result has only the new
    // ones: WrapTextToLines replaces what it is given.
    w.WrapTextToLines((ga + ga + ga).c_str(), lines, gw * 2, 0, 12, 0);
    EXPECT_EQ(lines, (Lines{ga + ga, ga}));
    // A double-byte character at the edge breaks there, a single-byte word
    // after it moves whole.
    w.WrapTextToLines((ga + " " + ga + ga).c_str(), lines, gw * 2, 0, 12, 0);
    EXPECT_EQ(lines, (Lines{ga + " ", ga + ga}));
    const int space = w.GetTextWidth(" ", 1, 0, 12, false, false);
    // Room for the double-byte character, the space and one letter. The second letter overflows,
    // so the word moves whole and the space before it is dropped.
    w.WrapTextToLines((ga + " aa").c_str(), lines, gw + space + a, 0, 12, 0);
    EXPECT_EQ(lines, (Lines{ga, "aa"}));
}

TEST_F(TextMarkupTest, ColourWrappingRepeatsTheColourOnTheNextLine) {
    Lines lines;
    // The code takes no width, so two letters fit on each line. The second line gets the code
    // again because each line must carry its own colour when drawn alone.
    w.WrapColorTextToLines("^FF0000aaaa", lines, 2 * a, 0, 12, 0);
    EXPECT_EQ(lines, (Lines{"^FF0000aa", "^FF0000aa"}));
    w.WrapColorTextToLines("^FF0000aa\\naa", lines, 9 * a, 0, 12, 0);
    EXPECT_EQ(lines, (Lines{"^FF0000aa", "aa"})) << "a backslash-n line starts plain";
    w.WrapColorTextToLines("aa^FF0000", lines, 9 * a, 0, 12, 0);
    EXPECT_EQ(lines, (Lines{"aa^FF0000"})) << "markup at the end is kept";
    w.WrapColorTextToLines("^12", lines, 0, 0, 12, 0);  // an unfinished code is plain text
    EXPECT_EQ(lines, (Lines{"^12"}));
    // A word the edge would split moves whole and keeps its colour; one with
    // a code inside breaks at the character.
    w.WrapColorTextToLines("^FF0000aa aa", lines, 4 * a, 0, 12, 0);
    EXPECT_EQ(lines, (Lines{"^FF0000aa", "^FF0000aa"}));
    // The code inside the last word keeps it from moving whole. The break falls before the letter
    // that overflows; the code stays at the end of the first line and is repeated on the second.
    w.WrapColorTextToLines("aa a^FF0000aa", lines, 4 * a, 0, 12, 0);
    EXPECT_EQ(lines, (Lines{"aa a^FF0000", "^FF0000aa"}));
    w.WrapColorTextToLines("aa ^0000FFaa", lines, 4 * a, 0, 12, 0);
    EXPECT_EQ(lines, (Lines{"aa", "^0000FFaa"})) << "a word opened by its colour moves with it";
    // The four letters fill the line exactly, so the space falls at the edge and is dropped, and
    // the next line starts with the repeated code.
    w.WrapColorTextToLines("^FF0000aaaa aa", lines, 4 * a, 0, 12, 0);
    EXPECT_EQ(lines, (Lines{"^FF0000aaaa", "^FF0000aa"}));
    // A space and its colour at the edge have no word after them to move.
    w.WrapColorTextToLines("aaa ^0000FFa", lines, 4 * a, 0, 12, 0);
    ASSERT_FALSE(lines.empty());
    // Only the end is checked: the last letter must not be lost, wherever the space and its code
    // end up.
    EXPECT_EQ(lines.back().back(), 'a');
}

TEST_F(TextMarkupTest, ChatWrappingAndWordWrapEndOnEveryText) {
    Lines lines;
    // The line feed breaks and is dropped, but the carriage return before it stays in the line.
    w.DrawColorCodeText("aaaa\r\naa", lines, 9 * a);
    EXPECT_EQ(lines, (Lines{"aaaa\r", "aa"}));
    lines.clear();
    // Wide enough for either half with one pixel to spare. The assertion after it makes sure both
    // halves together do not fit, or no wrap would be tested.
    const int lineWidth = std::max(w.GetTextWidth("aaa ", 0, 0, 12, false, false),
                                   w.GetTextWidth("[bb]", 0, 0, 12, false, false)) + 1;
    ASSERT_GT(w.GetTextWidth("aaa [bb]", 0, 0, 12, false, false), lineWidth);
    w.DrawColorCodeText("aaa [bb]", lines, lineWidth);
    EXPECT_EQ(lines, (Lines{"aaa ", "[bb]"})) << "a bracketed name that fits a line starts the next one";
    lines.clear();
    w.DrawColorCodeText("aa", lines, a - 1);
    EXPECT_TRUE(lines.empty()) << "a first character wider than the width ends the work";

    std::vector<bool> breaks;
    lines.clear();
    w.WordWrapText("aaa\r\nbb", lines, breaks, 9 * a);
    EXPECT_EQ(lines, (Lines{"aaa\r\n", "bb"}));
    // One flag for each line: true where a break in the text ended it, false for the last line,
    // which the text's end closed.
    EXPECT_EQ(breaks, (std::vector<bool>{true, false}));
    lines.clear();
    breaks.clear();
    // The same width at which DrawColorCodeText gives up with no lines; WordWrapText goes on with
    // one character a line.
    w.WordWrapText("aa", lines, breaks, a - 1);
    EXPECT_EQ(lines, (Lines{"a", "a"})) << "a too wide character gets a line of its own";
}

TEST_F(TextMarkupTest, LineBreaksFollowAnotherFont) {
    // Twelve characters of the default font to a line, then a font three
    // points larger: both breakers must take the new widths.
    const std::string text(40, 'a');
    const int width = 12 * a;
    Lines lines;
    std::vector<bool> breaks;
    w.DrawColorCodeText(text.c_str(), lines, width);
    ASSERT_EQ(lines.front().size(), 12u);
    TextLanguage larger;
    larger.fontKind = 5;
    SetTextLanguage(larger);
    const int wide = w.GetTextWidth("a", 1, 0, 12, false, false);
    // Whole letters that fit, by integer division. With a letter of 6 and a larger one of 8, the
    // width is 72 and 9 fit instead of 12.
    const size_t fits = static_cast<size_t>(width / wide);
    // If the other font were no wider, the checks below would pass even with stale widths.
    ASSERT_LT(fits, 12u);
    lines.clear();
    w.DrawColorCodeText(text.c_str(), lines, width);
    EXPECT_EQ(lines.front().size(), fits);
    lines.clear();
    w.WordWrapText(text.c_str(), lines, breaks, width);
    EXPECT_EQ(lines.front().size(), fits);
    SetTextLanguage(TextLanguage{});
    lines.clear();
    // Back in the default font the old count must return, so widths kept from the larger font
    // would show here.
    w.DrawColorCodeText(text.c_str(), lines, width);
    EXPECT_EQ(lines.front().size(), 12u);
}

// Chat lines of a service other than the home one break after the last space
// that fits; a word longer than a line is still cut where it overflows. The
// home service keeps cutting at the last character that fits.
TEST_F(TextMarkupTest, ChatLinesBreakBetweenWordsOutsideTheHomeService) {
    auto width = [&](const char* text) { return w.GetTextWidth(text, 0, 0, 12, false, false); };
    struct Case {
        const char* name;
        bool home;
        const char* text;
        int wrapWidth;
        Lines lines;
    } cases[] = {
        {"inside a word", false, "aaa aaa", width("aaa a"), {"aaa ", "aaa"}},
        {"on the space", false, "aaa aaa", width("aaa"), {"aaa", "aaa"}},
        {"three words", false, "aa aa aa aa", width("aa aa a"), {"aa aa ", "aa aa"}},
        {"one long word", false, "aaaaaaa", width("aaa"), {"aaa", "aaa", "a"}},
        {"a leading space is no break", false, " aaaaa", width(" aaa"), {" aaa", "aa"}},
        {"home service", true, "aaa aaa", width("aaa a"), {"aaa a", "aa"}},
    };
    // The switch is set for each case. With room for "aaa a" the break falls inside the second
    // word: outside the home service the line goes back to "aaa ", while at home it is cut to "aaa
    // a".
    for (const Case& c : cases) {
        SetHomeServiceText(c.home);
        Lines lines;
        w.DrawColorCodeText(c.text, lines, c.wrapWidth);
        EXPECT_EQ(lines, c.lines) << c.name;
    }
    // The setting lives outside the fixture's window, so it is put back for the tests that follow.
    SetHomeServiceText(true);
}

TEST_F(TextMarkupTest, CuttersAndEllipsis) {
    const std::string ga = "\xB0\xA1";
    EXPECT_STREQ(UIWindow::CutTextToBytes("abcdef", 3), "abc");
    const char* same = "abc";
    // The pointers are compared, not the texts: a text that fits is returned itself, without a
    // copy.
    EXPECT_EQ(UIWindow::CutTextToBytes(same, 5), same);
    const std::string lead = ga + "b";
    // A limit of one byte falls inside the first double-byte character. Nothing whole can be kept,
    // so the input comes back longer than the limit.
    EXPECT_EQ(UIWindow::CutTextToBytes(lead.c_str(), 1), lead.c_str()) << "no whole character fits: uncut";

    const int dots = w.GetTextWidth("...", 3, 0, 12, false, false);
    const char* fits = "aaa";
    EXPECT_EQ(UIFrameWnd::EllipsizeText(fits, 3 * a, 0, 12, 0), fits);
    const char* first = UIFrameWnd::EllipsizeText("aaaaaaaa", 2 * a + dots, 0, 12, 0);
    // Compared before the next call, which overwrites the buffer. A caller that needs two
    // shortened texts at once must copy the first.
    EXPECT_STREQ(first, "aa...");
    const char* second = UIFrameWnd::EllipsizeText("aaaaaaaaaaaa", dots + a, 0, 12, 0);
    EXPECT_STREQ(second, "a...");
    EXPECT_EQ(first, second) << "one buffer, overwritten by the next cut";
    const char* tooNarrow = "aaaa";
    // Not even the dots fit into one pixel, so the input pointer comes back and the text is wider
    // than asked for.
    EXPECT_EQ(UIFrameWnd::EllipsizeText(tooNarrow, 1, 0, 12, 0), tooNarrow);

    EXPECT_EQ(w.EllipsizeToWidth(4 * a, "aaaa", 0, 12, false), "aaaa");
    const std::string cut = w.EllipsizeToWidth(2 * a + dots, "aaaaaaaa", 0, 12, false);
    EXPECT_EQ(cut, "aa...");
    EXPECT_LE(w.EllipsizeToWidth(1, "aaaa", 0, 12, false).size(), 4u) << "at most one character and the dots";
    EXPECT_EQ(w.EllipsizeTextWide("aaaaaaaa", 2 * a + dots), "aa...");
}

TEST_F(TextMarkupTest, LinkMarkupStrippedAndCollected) {
    // Each stripper removes its own kind of tag: the NAVI pair goes and the INFO part inside it
    // stays. StripInfoTag takes the payload out together with its tags.
    EXPECT_EQ(UIWindow::StripNaviTag("go <NAVI>Harrowmere<INFO>tal_fild02 120 80</INFO></NAVI> now"),
              "go Harrowmere<INFO>tal_fild02 120 80</INFO> now");
    EXPECT_EQ(UIWindow::StripInfoTag("a<INFO>1</INFO>b<INFO>2</INFO>c"), "abc");
    EXPECT_EQ(UIWindow::StripNaviTag("<NAVI>x<QUEST>q</QUEST></NAVI>"), "x<QUEST>q</QUEST>");
    EXPECT_EQ(UIWindow::StripItemTag("no tags"), "no tags");
    EXPECT_EQ(UIWindow::StripItemTag("a<ITEM>b"), "a<ITEM>b") << "an open tag without its close keeps the rest";
    EXPECT_EQ(UIWindow::StripInfoTag("a<INFO>b"), "a<INFO>b");
    EXPECT_TRUE(UIWindow::HasLinkTags("<ITEML>"));
    EXPECT_FALSE(UIWindow::HasLinkTags("<INFO>only</INFO>"));

    std::vector<UIWindow::LinkRecord> records;
    UIWindow::CollectNaviLinks("Go to <NAVI>Harrowmere<INFO>tal_fild02 120 80</INFO></NAVI> or "
                               "<NAVI>Osk<INFO>tal_fild03</INFO></NAVI>.",
                               records);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].position, 6);
    EXPECT_EQ(records[0].visible, "Harrowmere");
    EXPECT_EQ(records[0].info, "tal_fild02 120 80");
    // Counted in the text as shown: "Go to " is 6 bytes, "Harrowmere" 10 and " or " 4, which makes
    // 20.
    EXPECT_EQ(records[1].position, 20) << "bytes of the shown text: tags and payloads removed";
    EXPECT_EQ(records[1].visible, "Osk");

    records.clear();
    UIWindow::CollectTagLinks("<ITEM>a</ITEM><ITEM>b", "<ITEM>", "</ITEM>", records);
    EXPECT_EQ(records.size(), 1u) << "an unfinished link ends the collection";
    records.clear();
    UIWindow::CollectUrlLinks("plain", records);
    EXPECT_TRUE(records.empty());

    EXPECT_EQ(w.MakeDisplayText("<ITEM>Frostblade<INFO>501</INFO></ITEM>", 1000, 0, 12, 0), "Frostblade");
}

TEST_F(TextMarkupTest, LineListsHalfSpareAndBoundedFormatting) {
    Lines lines;
    EXPECT_FALSE(w.WrapToLineList("ab", 2, 9 * a, lines));
    EXPECT_EQ(lines, (Lines{"ab"}));
    lines.clear();
    // One pixel short of two letters, so each pair is split, and the empty line between the two
    // line feeds is kept. The result is true when the text was broken and false when it stayed on
    // one line.
    EXPECT_TRUE(w.WrapToLineList("aa\n\naa", 6, 2 * a - 1, lines));
    EXPECT_EQ(lines, (Lines{"a", "a", "", "a", "a"}));
    lines.clear();
    const std::string two = "\xB0\xA1\xB0\xA1";
    const int gw = w.GetTextWidth(two.c_str(), 2, 0, 12, false, false);
    EXPECT_TRUE(w.WrapToLineList(two.c_str(), 4, gw, lines));
    EXPECT_EQ(lines, (Lines{"\xB0\xA1", "\xB0\xA1"}));

    // Half the distance between the text's width and the two widths added: here (4a - 2a) / 2, and
    // below (2a - 4a) / 2 without its sign.
    EXPECT_EQ(w.HalfSpare("aaaa", 0, 12, a, a), a);
    EXPECT_EQ(w.HalfSpare("aa", 0, 12, 2 * a, 2 * a), a) << "the absolute value";

    char buffer[kStrPrintfSize];
    const std::string full(2047, 'x');
    // The longest text that is not cut: 2047 characters, with the terminator after them.
    EXPECT_EQ(StrPrintf(buffer, "%s", full.c_str()), 2047);
    EXPECT_EQ(std::strlen(buffer), 2047u);
    const std::string over(3000, 'y');
    EXPECT_EQ(StrPrintf(buffer, "%s", over.c_str()), -1) << "cut and reported";
    EXPECT_EQ(std::strlen(buffer), 2047u);
    // The smallest 32-bit number has no positive counterpart in that type, so simply negating it
    // before grouping the digits would overflow.
    EXPECT_EQ(UIWindowMgr::FormatNumber(INT32_MIN, true, false), "-2,147,483,648");
}

}  // namespace
