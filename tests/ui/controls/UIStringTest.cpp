/*
 * Checks how UIString reads its markup and sizes itself, and how a table grid of boxes is laid out
 * and drawn. ParseMarkup is tried alone through a table of inputs, while SetString is tried for
 * the size that results from the parsed text.
 */
#include "ui/controls/UIString.h"

#include "3dlib/CDCBitmap.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each row gives the markup and the fields expected from it. A later value replaces an earlier
// one, a link without a colour gets 10, 10, 255, and spaces around a quoted value are dropped. The
// text ends at the closing tag, so "tail" is not part of it.
TEST(UIString, MarkupTable) {
    const struct {
        const char* markup;
        const char* text;
        const char* link;
        const char* image;
        int red, green, blue, size;
    } cases[] = {
        {"  plain words", "plain words", "", "", 0, 0, 0, 0},
        {"<link=\"a\">go</link>", "go", "a", "", 10, 10, 255, 0},
        {"<image=\" 501 \" size= 14>Amber Flask", "Amber Flask", "", "501", 0, 0, 0, 14},
        {"<color= 20A0FF>Blue", "Blue", "", "", 0x20, 0xA0, 0xFF, 0},
        {"<color=FF0000 20A0FF>x", "x", "", "", 0x20, 0xA0, 0xFF, 0},
        {"<bold=1 font=\"serif\">bold</bold>", "bold", "", "", 0, 0, 0, 0},
        {"<<<link=\"b\">two</>tail", "two", "b", "", 10, 10, 255, 0},
        // Values without their closing delimiter end the reading.
        {"<link=\"never closed>text", "text", "", "", 0, 0, 0, 0},
        {"<color=>x", "x", "", "", 0, 0, 0, 0},
        {"<size=", "", "", "", 0, 0, 0, 0},
        {"<=\"x\">y", "y", "", "", 0, 0, 0, 0},
        {"<link=\"a\" link=\"b\" color= 000010 junk>z", "z", "b", "", 0, 0, 0x10, 0},
    };
    for (const auto& c : cases) {
        // Needs a new string for each row, since the zeros and empty texts expected are those of
        // untouched fields.
        UIString s;
        s.ParseMarkup(c.markup);
        EXPECT_EQ(s.text, c.text) << c.markup;
        EXPECT_EQ(s.link, c.link) << c.markup;
        EXPECT_EQ(s.image, c.image) << c.markup;
        EXPECT_EQ(s.red, c.red) << c.markup;
        EXPECT_EQ(s.green, c.green) << c.markup;
        EXPECT_EQ(s.blue, c.blue) << c.markup;
        EXPECT_EQ(s.size, c.size) << c.markup;
    }
}

TEST(UIString, SizesByItsText) {
    UIWindowMgr::ResetInstance();
    UIString brk;
    // A line break ignores the 40 x 20 asked for and becomes 5 x 5.
    brk.SetString(40, 20, "\n");
    EXPECT_EQ(brk.width, 5);
    EXPECT_EQ(brk.height, 5);
    UIString icon;
    icon.SetString(40, 20, "<image=\"501\">Amber");
    // An image name adds 24 to the text's width and sets the height to 24, even when the picture
    // cannot be found.
    EXPECT_EQ(icon.width, icon.GetTextWidth("Amber", 0, 0, 12, false, false) + 24);
    EXPECT_EQ(icon.height, 24);
    icon.ClearDC(0x123456);
    icon.OnDraw();  // the icon is missing: nothing is drawn
    // The pixel read is (30, 5). ClearDC takes red and blue the other way round from the canvas,
    // so 0x123456 reads back as 0x563412.
    EXPECT_EQ(icon.canvas->pixels[5 * icon.canvas->width + 30] & 0xFFFFFF, 0x563412u);
    UIWindowMgr::ResetInstance();
}

TEST(TableBox, KeepsItsOuterRingAndFillsAGrid) {
    UIWindowMgr::ResetInstance();
    UIWindow window;
    window.Create(90, 40);
    // Three columns and two rows split 90 x 40 into cells of 30 x 20. The boxes are added so that
    // the bottom right one, at (60, 20), comes last.
    MakeTableGrid(window, 3, 2);
    ASSERT_EQ(window.children.size(), 6u);
    auto* last = static_cast<TableBox*>(window.children.back());
    EXPECT_EQ(last->x, 60);
    EXPECT_EQ(last->y, 20);
    // The canvas is cleared to 0 first, so the outermost pixels that are still 0 afterwards were
    // not painted; the white begins at (1, 1) and ends at (28, 18).
    last->ClearDC(0);
    last->OnDraw();
    const auto px = [&](int x, int y) { return last->canvas->pixels[y * last->canvas->width + x] & 0xFFFFFF; };
    EXPECT_EQ(px(0, 0), 0u);
    EXPECT_EQ(px(29, 19), 0u);
    EXPECT_EQ(px(1, 1), 0xFFFFFFu);
    EXPECT_EQ(px(28, 18), 0xFFFFFFu);
    window.DeleteAllChildren();
    UIWindowMgr::ResetInstance();
}

}  // namespace
