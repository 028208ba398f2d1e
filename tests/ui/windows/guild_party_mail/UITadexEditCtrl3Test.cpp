// The mail body's slim bar: where the edit puts it, what it paints, and the
// thumb that stops being raised to the usual minimum after its first drawing.
#include "3dlib/CDCBitmap.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/guild_party_mail/mail/UITadexEditCtrl3.h"
#include "ui/windows/guild_party_mail/mail/UITadexScrollBar.h"

#include <gtest/gtest.h>

namespace tadex_edit_test {

constexpr uint32_t kKey = 0xFF00FF;
constexpr uint32_t kStrip = 0xFFFFFF;
constexpr uint32_t kThumb = 0xE9E9E9;

uint32_t Pixel(UIWindow& w, int x, int y) { return w.canvas->pixels[y * w.canvas->width + x] & 0xFFFFFF; }

// The rows of column 2 painted in the thumb's colour: first row and count.
std::pair<int, int> ThumbRows(UIWindow& w) {
    int first = -1, count = 0;
    for (int y = 0; y < w.height; ++y)
        if (Pixel(w, 2, y) == kThumb) {
            if (first < 0) first = y;
            ++count;
        }
    return {first, count};
}

class UITadexEditCtrl3Test : public ::testing::Test {
protected:
    void SetUp() override { UIWindowMgr::ResetInstance(); }
    void TearDown() override { UIWindowMgr::ResetInstance(); }
};

TEST_F(UITadexEditCtrl3Test, TheEditCarriesTheSlimBarAtItsRightEdge) {
    UITadexEditCtrl3 body;
    body.Create(267, 192);
    auto* bar = dynamic_cast<UITadexScrollBar*>(body.scrollBar);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->parent, &body);
    EXPECT_EQ(bar->x, 262);
    EXPECT_EQ(bar->y, 0);
    EXPECT_EQ(bar->height, 192);
    EXPECT_EQ(bar->orientation, 1);
    EXPECT_EQ(bar->arrowSize, 5);
    EXPECT_EQ(bar->thickness, 13) << "the thickness stays the common one";
}

TEST_F(UITadexEditCtrl3Test, AnIdleBarPaintsNothingAndKeepsItsMinimum) {
    UITadexScrollBar bar;
    bar.Create(0, 0, 1, 192);
    bar.SetRange(0, 13, 5);  // a body shorter than the edit
    bar.OnDraw();
    for (int y : {0, 4, 100, 191}) EXPECT_EQ(Pixel(bar, 2, y), kKey) << y;
    EXPECT_EQ(bar.minimumThumb, 1);
}

TEST_F(UITadexEditCtrl3Test, ThumbPlacesAndLengths) {
    const struct {
        const char* name;
        int height, maximum, visible, total, position;
        int firstY, firstLength;    // first drawing
        int secondY, secondLength;  // every later one
    } cases[] = {
        // Half the body shown: 91 of the 182 track pixels, at the top, then at the end.
        {"half at top", 192, 10, 10, 20, 0, 5, 91, 5, 91},
        {"half at end", 192, 10, 10, 20, 10, 96, 91, 96, 91},
        // A long body: 182 x 13 / 400 = 5, raised to 8 only the first time.
        {"long body", 192, 387, 13, 400, 0, 5, 8, 5, 5},
        {"long body at end", 192, 387, 13, 400, 387, 179, 8, 182, 5},
        // A track of 6 cannot hold the raised thumb of 8: a 1-pixel mark.
        {"short track", 16, 10, 1, 100, 0, 5, 1, 5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UITadexScrollBar bar;
        bar.Create(0, 0, 1, c.height);
        bar.SetRange(c.maximum, c.visible, c.total);
        bar.SetPos(c.position);
        bar.OnDraw();
        EXPECT_EQ(ThumbRows(bar), std::make_pair(c.firstY, c.firstLength));
        for (int y = 0; y < c.height; ++y) {
            const uint32_t p = Pixel(bar, 4, y);
            ASSERT_TRUE(p == kStrip || p == kThumb) << "the strip runs the full height; row " << y;
        }
        EXPECT_EQ(Pixel(bar, 5, c.height / 2), kKey) << "the strip is 5 pixels wide";
        EXPECT_EQ(bar.minimumThumb, 0);
        bar.OnDraw();
        const auto second = ThumbRows(bar);
        EXPECT_EQ(second.second, c.secondLength);
        if (c.secondLength > 0) EXPECT_EQ(second.first, c.secondY);
    }
}

}  // namespace tadex_edit_test
