/*
 * Checks how a text view cuts marked-up text into UIString items and arranges them in lines that
 * scroll. Text goes in through kMsgAddText and replaces what was there; after a draw, the tests
 * read the items, their positions and the lines straight from the viewer. The view is three lines
 * high, which decides when scrolling starts.
 */
#include "ui/controls/UITextViewEX.h"

#include "ui/controls/UIString.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class UITextViewEXTest : public ::testing::Test {
protected:
    void SetUp() override {
        UIWindowMgr::ResetInstance();
        window.Create(400, 300);
        viewer = new UITextViewEX;
        viewer->Setup(0, 0, 300, 63, 0);  // three lines of 21
        window.AddChild(viewer);
    }
    void TearDown() override {
        window.DeleteAllChildren();
        UIWindowMgr::ResetInstance();
    }
    // The draw belongs to the step: positions are read only after it, and a scroll needs a fresh
    // one too.
    void Set(const char* text) {
        viewer->SendMsg(nullptr, UITextViewEX::kMsgAddText, reinterpret_cast<intptr_t>(text));
        viewer->OnDraw();
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const UIString* item : viewer->items) out.push_back(item->text);
        return out;
    }
    UIWindow window;
    UITextViewEX* viewer = nullptr;
};

// Spaces separate items and vanish, while a colour code also splits a word: a^FF0000bc^000000d
// gives three items. Of two newlines, the first ends the word and the second becomes an item. A
// cut-off code such as ^12 leaves nothing. Text after an unclosed colour tag stays one item,
// unlike text after an unclosed caret code, which is still split into words.
TEST_F(UITextViewEXTest, WordsAndColourRunsBecomeItems) {
    using V = std::vector<std::string>;
    const struct {
        const char* text;
        V items;
    } cases[] = {
        {"three small words", {"three", "small", "words"}},
        {"a^FF0000bc^000000d", {"a", "bc", "d"}},
        {"   ", {}},
        {"one\n\ntwo", {"one", "\n", "two"}},
        {"x ^00FF00never closed words", {"x", "never", "closed", "words"}},
        {"^12", {}},
        {"^^^^^^^^", {}},
        {"<link=\"a\">go<\\end>after", {"go", "after"}},
        {"<color= FF0000>no end tag", {"no end tag"}},
    };
    for (const auto& c : cases) {
        Set(c.text);
        EXPECT_EQ(Texts(), c.items) << c.text;
    }
}

// A colour change leaves the usual 5 pixel gap even without a space in the source. Text directly
// behind a link's end tag is glued to the link, while the space before the last word gives it glue
// 0.
TEST_F(UITextViewEXTest, ItemsSitFivePixelsApartUnlessGlued) {
    Set("a^FF0000bc^000000d");
    ASSERT_EQ(viewer->items.size(), 3u);
    EXPECT_EQ(viewer->items[1]->red, 0xFF);
    EXPECT_EQ(viewer->items[1]->x, viewer->items[0]->width + 5);
    Set("<link=\"a\">go<\\end>after <link=\"b\">far<\\end> then");
    ASSERT_EQ(viewer->items.size(), 4u);
    const UIString* block = viewer->items[0];
    const UIString* after = viewer->items[1];
    EXPECT_EQ(after->glue, 1);
    EXPECT_EQ(after->x, block->width) << "glued: no gap";
    EXPECT_EQ(block->y, after->y - 7) << "link blocks sit 7 pixels higher";
    EXPECT_EQ(viewer->items[3]->glue, 0);
}

TEST_F(UITextViewEXTest, LinesWrapBreakAndScroll) {
    std::string text;
    for (int i = 0; i < 30; ++i) text += "word" + std::to_string(i) + " ";
    Set(text.c_str());
    ASSERT_GT(viewer->lines.size(), 3u);
    EXPECT_EQ(viewer->verticalActive, 1);
    // The second line is watched because it stays visible after a scroll by one line, when the
    // first is hidden. Its item moves up by one line height, 21.
    const UIString* first = viewer->lines[1].front();
    const int y = first->y;
    EXPECT_EQ(viewer->SendMsg(nullptr, 7, 1), 1);
    viewer->OnDraw();
    EXPECT_EQ(viewer->lines[0].front()->shown, 0);
    EXPECT_EQ(first->y, y - 21);
    // Five lines back are asked for but only one was scrolled, so the return value is -1.
    EXPECT_EQ(viewer->SendMsg(nullptr, 7, -5), -1);

    Set("top\n\nbottom");  // a newline right after a word only ends the word
    ASSERT_EQ(viewer->lines.size(), 2u);
    EXPECT_GT(viewer->items.back()->y, viewer->items.front()->y);
}

}  // namespace
