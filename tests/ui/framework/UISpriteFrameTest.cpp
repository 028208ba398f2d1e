// Sprite figures fitted into a box: centring without enlarging, fitting by
// the longer side, offsets of clips left of and above the anchor, missing
// inputs, and the animation frame of a period.
#include "resource/CActRes.h"
#include "resource/CSprImage.h"
#include "resource/CSprRes.h"
#include "ui/framework/UIFrameWnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

namespace {

struct Figure {
    CSprRes sprite;
    CActMotion motion;
    Figure(int w, int h, int x = 0, int y = 0) {
        auto image = std::make_unique<CSprImage>();
        image->width = static_cast<int16_t>(w);
        image->height = static_cast<int16_t>(h);
        sprite.images[CSprRes::kTrueColour].push_back(std::move(image));
        CActClip clip;
        clip.x = x;
        clip.y = y;
        clip.spriteIndex = 0;
        clip.spriteType = CSprRes::kTrueColour;
        motion.SetClipCount(1);
        motion.clips[0] = clip;
    }
};

TEST(UISpriteFrameTest, FitTable) {
    struct Case {
        int w, h, x, y, bw, bh;
        std::tuple<int, int, float> fit;
    };
    const Case cases[] = {
        {20, 10, 0, 0, 100, 100, {40, 45, 1.0f}},     // smaller: centred, not enlarged
        {200, 100, 0, 0, 100, 100, {0, 25, 0.5f}},    // twice as wide: by width, centred vertically
        {50, 200, 0, 0, 100, 100, {37, 0, 0.5f}},     // tall: by height, centred across
        {20, 40, -10, -20, 100, 100, {50, 50, 1.0f}}, // the anchor stays the origin
    };
    for (const Case& c : cases) {
        Figure f(c.w, c.h, c.x, c.y);
        int ox = -1, oy = -1;
        float s = -1;
        ASSERT_TRUE(UIFrameWnd::FitSpriteFrame(&f.motion, &f.sprite, c.bw, c.bh, ox, oy, s)) << c.w << "x" << c.h;
        EXPECT_EQ(std::make_tuple(ox, oy, s), c.fit) << c.w << "x" << c.h;
    }
}

TEST(UISpriteFrameTest, MissingInputsLeaveTheOutputs) {
    Figure f(20, 10);
    int ox = 7, oy = 8;
    float s = 9;
    EXPECT_FALSE(UIFrameWnd::FitSpriteFrame(nullptr, &f.sprite, 10, 10, ox, oy, s));
    EXPECT_FALSE(UIFrameWnd::FitSpriteFrame(&f.motion, nullptr, 10, 10, ox, oy, s));
    EXPECT_FALSE(UIFrameWnd::FitSpriteFrame(&f.motion, &f.sprite, 0, 10, ox, oy, s));
    f.motion.clips[0].spriteIndex = -1;
    EXPECT_FALSE(UIFrameWnd::FitSpriteFrame(&f.motion, &f.sprite, 10, 10, ox, oy, s));
    f.motion.clips[0].spriteIndex = 3;  // no such image
    EXPECT_FALSE(UIFrameWnd::FitSpriteFrame(&f.motion, &f.sprite, 10, 10, ox, oy, s));
    EXPECT_EQ(std::make_tuple(ox, oy, s), std::make_tuple(7, 8, 9.0f));
}

TEST(UISpriteFrameTest, FrameOfThePeriod) {
    EXPECT_EQ(UIFrameWnd::SpriteFrameIndex(10, 1000, 950), 9);
    EXPECT_EQ(UIFrameWnd::SpriteFrameIndex(10, 1000, 1999), 9);
    EXPECT_EQ(UIFrameWnd::SpriteFrameIndex(10, 1000, 2100), 1);
    EXPECT_EQ(UIFrameWnd::SpriteFrameIndex(10, 0, 950), 0);
    EXPECT_EQ(UIFrameWnd::SpriteFrameIndex(10, -5, 950), 0);
}

}  // namespace
