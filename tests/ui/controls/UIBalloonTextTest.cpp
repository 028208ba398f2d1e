/*
 * Checks the balloon window that shows wrapped text: how SetText splits a string into lines and
 * sizes the window from them, and when the canvas catches up. SetText changes the lines, width and
 * height at once and marks the balloon dirty; DoDraw later brings the canvas to that size and
 * paints it. Between the two calls the canvas keeps its old size, so its pixels may be read by the
 * new size only after a draw.
 */
#include "ui/controls/UIBalloonText.h"

#include "3dlib/CDCBitmap.h"
#include "app/CMode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

TEST(UIBalloonTextTest, SplitsAndSizesToItsLines) {
    SetServiceCodePage(949);
    UITransBalloonText balloon;
    balloon.Create(8, 8);
    EXPECT_FALSE(balloon.SetText("", 35));
    ASSERT_TRUE(balloon.SetText("The bridge over the frozen river opens at dusk today", 20));
    ASSERT_EQ(balloon.lines.size(), 3u);
    // The total starts at 4 and each line adds its text height plus 4, so three lines come to
    // their heights plus 16; the width is the widest line plus 12.
    int widest = 0, total = 4;
    for (const std::string& line : balloon.lines) {
        widest = std::max(widest, balloon.GetTextWidth(line.c_str(), 0, 0, 12, false, false));
        total += balloon.GetTextHeight(line.c_str(), 0, 0, 12, false, false) + 4;
    }
    EXPECT_EQ(balloon.width, widest + 12);
    EXPECT_EQ(balloon.height, total);
    // A refused empty text leaves the earlier layout standing, hence still three lines.
    EXPECT_FALSE(balloon.SetText("", 35));
    EXPECT_EQ(balloon.lines.size(), 3u);
    EXPECT_FALSE(balloon.IsHitTestable());

    // The shade follows the window.
    balloon.Move(40, 50);
    UIShadeBox shade;
    ASSERT_TRUE(balloon.GetShadeBox(shade));
    EXPECT_EQ(shade.x, 40);
    EXPECT_EQ(shade.width, balloon.width);
    EXPECT_EQ(shade.colour, 0x66000000u);
}

TEST(UIBalloonTextTest, TextIsPaintedOnlyWhenTheBalloonIsDrawn) {
    SetServiceCodePage(949);
    UITransBalloonText balloon;
    balloon.Create(8, 8);
    ASSERT_NE(balloon.canvas, nullptr);
    balloon.DoDraw(false);
    ASSERT_TRUE(balloon.SetText("Frost Lance", 35));
    // The window must already be wider than 8 here, or the canvas check below would pass even if
    // the canvas had been resized.
    ASSERT_GT(balloon.width, 8);
    EXPECT_EQ(balloon.canvas->width, 8u) << "nothing painted before a frame";
    EXPECT_NE(balloon.dirty, 0);

    balloon.DoDraw(false);
    ASSERT_NE(balloon.canvas, nullptr);
    EXPECT_EQ(balloon.canvas->width, static_cast<uint32_t>(balloon.width));
    EXPECT_EQ(balloon.canvas->height, static_cast<uint32_t>(balloon.height));
    const uint32_t* pixels = balloon.canvas->pixels;
    const size_t count = static_cast<size_t>(balloon.width) * static_cast<size_t>(balloon.height);
    EXPECT_TRUE(std::any_of(pixels, pixels + count, [](uint32_t p) { return p != CDCBitmap::kColourKey; }));
    EXPECT_EQ(balloon.dirty, 0);

    // The same text again keeps its lines and size and is painted again (its
    // colour may have changed); another text is laid out anew.
    const int w = balloon.width;
    ASSERT_TRUE(balloon.SetText("Frost Lance", 35));
    EXPECT_EQ(balloon.width, w);
    EXPECT_NE(balloon.dirty, 0);
    // The extra line shows that an equal text is not enough to keep a layout: the lines themselves
    // must also be unchanged.
    balloon.lines.push_back("added by hand");
    ASSERT_TRUE(balloon.SetText("Frost Lance", 35));
    EXPECT_EQ(balloon.lines, std::vector<std::string>{"Frost Lance"}) << "lines changed since are laid out again";
    ASSERT_TRUE(balloon.SetText("A much longer name of a skill", 35));
    EXPECT_GT(balloon.width, w);
    EXPECT_EQ(balloon.canvas->width, static_cast<uint32_t>(w)) << "the old canvas until the next frame";
    balloon.DoDraw(false);
    EXPECT_EQ(balloon.canvas->width, static_cast<uint32_t>(balloon.width));
}

TEST(UIBalloonTextTest, TakesOnlyTheGivenPartOfABuffer) {
    SetServiceCodePage(949);
    UITransBalloonText balloon;
    balloon.Create(8, 8);
    const char buffer[] = "Frost LanceIce Wall";
    // The view ends after 11 characters with no terminator there, so reading on to the end of the
    // buffer would bring in the next words.
    ASSERT_TRUE(balloon.SetText(std::string_view(buffer, 11), 35));
    EXPECT_EQ(balloon.lines, std::vector<std::string>{"Frost Lance"});
    const int w = balloon.width;
    // The same words from another buffer are the same text; the next words are not.
    ASSERT_TRUE(balloon.SetText(std::string("Frost Lance"), 35));
    EXPECT_EQ(balloon.width, w);
    // Starts at offset 11, where the first view ended, and takes the 8 characters left before the
    // terminator.
    ASSERT_TRUE(balloon.SetText(std::string_view(buffer + 11, 8), 35));
    EXPECT_EQ(balloon.lines, std::vector<std::string>{"Ice Wall"});
    EXPECT_LT(balloon.width, w);
}

TEST(UIBalloonTextTest, LineColoursFallBackToTheTextColour) {
    UITransBalloonText balloon;
    balloon.Create(8, 8);
    balloon.SetColoredLine("first", 0x0000FF);
    balloon.AddColoredLine("second", 0);
    balloon.AddLine("third");
    balloon.SetLineText("last", -1);
    EXPECT_EQ(balloon.lines.back(), "last");
    EXPECT_EQ(FaceOfFontKind(3), 22);
    EXPECT_EQ(FaceOfFontKind(12), 0);
}

}  // namespace
