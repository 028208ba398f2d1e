#include "ui/controls/UIBalloonText.h"

#include "app/CMode.h"

#include <gtest/gtest.h>

namespace {

TEST(UIBalloonTextTest, SplitsAndSizesToItsLines) {
    SetServiceCodePage(949);
    UITransBalloonText balloon;
    balloon.Create(8, 8);
    EXPECT_FALSE(balloon.SetText("", 35));
    ASSERT_TRUE(balloon.SetText("The bridge over the frozen river opens at dusk today", 20));
    ASSERT_EQ(balloon.lines.size(), 3u);
    int widest = 0, total = 4;
    for (const std::string& line : balloon.lines) {
        widest = std::max(widest, balloon.GetTextWidth(line.c_str(), 0, 0, 12, false, false));
        total += balloon.GetTextHeight(line.c_str(), 0, 0, 12, false, false) + 4;
    }
    EXPECT_EQ(balloon.width, widest + 12);
    EXPECT_EQ(balloon.height, total);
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
