// Character figures drawn inside windows from plain look numbers: the fixed
// layer order and its script rules, the canvas copy (golden, clipped at the
// top edge) and the screen quads over the window.
#include "CharacterRendererFixture.h"
#include "3dlib/CDCBitmap.h"
#include "actor/FuncDrawWNDChar.h"
#include "support/GoldenImage.h"
#include "ui/framework/UIWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using tal::test::RgbImage;
using Slots = std::vector<int>;

constexpr int kFigureWidth = 64;
constexpr int kFigureHeight = 96;

class WindowFigureTest : public tal::test::CharacterRendererTest {
protected:
    void SetUp() override {
        CharacterRendererTest::SetUp();
        window = std::make_unique<UIWindow>();
        window->Create(kFigureWidth, kFigureHeight);
    }
    void TearDown() override {
        window.reset();
        CharacterRendererTest::TearDown();
    }

    // A look with no headgear, robe or mount. Cases name only the fields they change, and
    // designated initialisers must follow the order of declaration here.
    struct Look {
        int y = 88;
        int16_t bottom = 0, top = 0, middle = 0;
        int robe = 0;
        int mount = 0;
        int sex = 1;
    };
    std::unique_ptr<FuncDrawWNDChar> Figure(const Look& l) {
        return std::make_unique<FuncDrawWNDChar>(window.get(), kFigureWidth / 2, l.y, static_cast<uint8_t>(l.sex), 0, 0, 1,
                                                 l.bottom, l.top, l.middle, l.robe, 0, l.mount, 0, 0, 0, 0, 0);
    }
    // The top byte is masked off so that pictures compare by colour alone; the colour key has to
    // be masked the same way before it is compared.
    RgbImage Canvas() const {
        RgbImage image;
        image.width = kFigureWidth;
        image.height = kFigureHeight;
        for (int i = 0; i < kFigureWidth * kFigureHeight; ++i) image.pixels.push_back(window->canvas->pixels[i] & 0xFFFFFF);
        return image;
    }
    // Gives the topmost row with a pixel other than the colour key, or -1 when the canvas is
    // untouched.
    int FirstDrawnRow(const RgbImage& image) const {
        const uint32_t key = CDCBitmap::kColourKey & 0xFFFFFF;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (image.At(x, y) != key) return y;
        return -1;
    }

    std::unique_ptr<UIWindow> window;
};

TEST_F(WindowFigureTest, LayerOrderFollowsTheRobeAndHeadgearRules) {
    struct Case {
        const char* script;
        Look look;
        Slots order;
        const char* why;
    };
    // The priority of a layer is simply its kind here. A direction other than 0 raises an error,
    // so a wrong argument would count as a failed query and upset the expected order.
    const char* kPlain = "function GetLayerPriority(d, k, v) if d ~= 0 then error('d') end return k end "
                         "TB_Layer_Priority = {} DrawOnTop = nil _New_DrawOnTop = nil";
    // The cases share one script state, so their order matters: an empty script keeps the
    // functions of the cases before it. The first headgear case still uses the plain priority, and
    // the last one still has the helm robe rule and the missing DrawOnTop that puts robe 7 over
    // the body.
    const Case cases[] = {
        {kPlain, {}, {1, 2}, "no robe, no headgear"},
        {"function DrawOnTop(r, s, j, a, m) return false end", {.robe = 7}, {0, 1, 2}, "robe behind"},
        {"function DrawOnTop(r, s, j, a, m) return true end", {.robe = 7}, {1, 7, 2}, "robe over the body"},
        {"DrawOnTop = nil", {.robe = 7}, {1, 7, 2}, "a failed query keeps the robe on top"},
        {"", {.bottom = 5, .top = 5, .middle = 5}, {1, 2, 5, 4, 3}, "headgear by ascending priority"},
        {"function GetLayerPriority(d, k, v) return 1 end", {.bottom = 5, .top = 5, .middle = 5}, {1, 2, 3},
         "equal priority: the middle headgear keeps it"},
        {"function GetLayerPriority(d, k, v) error('x') end", {.bottom = 5, .top = 5}, {1, 2, 4},
         "a failed priority is -1 and still drawn"},
        {"function GetLayerPriority(d, k, v) if d ~= 0 then error('d') end return k end "
         "function TB_Layer_Priority.IsHelmRobe(r) return r == 7 end DrawOnTop = nil",
         {.robe = 7}, {1, 7, 2, 6}, "a helm robe is also a headgear of kind 2"},
        {"", {.bottom = 5, .robe = 7}, {1, 7, 2, 5}, "the helm robe loses a kind-2 tie to the bottom headgear"},
    };
    for (const Case& c : cases) {
        Script(c.script);
        EXPECT_EQ(Figure(c.look)->GetLayerOrder(), c.order) << c.why;
    }
}

TEST_F(WindowFigureTest, TheCanvasCopyDrawsAsTheGoldenAndLosesRowsAboveTheTop) {
    const Look capped{.top = kCapView};
    Figure(capped)->Draw(0);
    const RgbImage picture = Canvas();
    EXPECT_EQ(picture.At(0, 0), CDCBitmap::kColourKey & 0xFFFFFF) << "untouched canvas keeps its key";
    EXPECT_TRUE(tal::test::MatchesGolden(picture, "window_character_figure", 0, 0));

    // Only the body (bottom 331 hides the head), then the same five rows higher.
    window->canvas->Fill(nullptr, CDCBitmap::kColourKey);
    Figure({.bottom = 331})->Draw(0);
    const RgbImage body = Canvas();
    const int top = FirstDrawnRow(body);
    ASSERT_GT(top, 5);
    window->canvas->Fill(nullptr, CDCBitmap::kColourKey);
    // If the body's first row were 30, y would be 53: everything moves up by 35 and the five
    // topmost rows fall above the canvas. Row 0 then has to show the former row 35, and the
    // comparison ends at row 60, which matches the last of the 96 rows.
    Figure({.y = 88 - top - 5, .bottom = 331})->Draw(0);
    const RgbImage raised = Canvas();
    for (int y = 0; y + top + 5 < kFigureHeight; ++y)
        for (int x = 0; x < kFigureWidth; ++x) ASSERT_EQ(raised.At(x, y), body.At(x, y + top + 5)) << x << "," << y;
}

TEST_F(WindowFigureTest, QuadsSitOverTheWindowOnTheScreenInItsColour) {
    window->x = 100;
    window->y = 40;
    window->curAlpha = 128;
    Figure({.top = kCapView})->Draw(1);
    ASSERT_EQ(window->directPrims.size(), 3u) << "body, head, cap";
    for (RPQuad* quad : window->directPrims) {
        EXPECT_NE(quad->texture, nullptr);
        for (const TLVertex& v : quad->quadVertices) {
            EXPECT_GE(v.x, 100.0f);
            EXPECT_LE(v.x, 100.0f + kFigureWidth);
            EXPECT_GE(v.y, 40.0f);
            // No vertex may lie below the figure's own y of 88, moved down by the window's 40,
            // with one pixel to spare.
            EXPECT_LE(v.y, 40.0f + 88.0f + 1.0f);
            EXPECT_EQ(v.diffuse >> 24, 128u);
        }
    }
    EXPECT_TRUE(window->canvas->changed == 0 || FirstDrawnRow(Canvas()) == -1) << "nothing went into the canvas";
}

TEST_F(WindowFigureTest, RaisedTopHeadgearIds) {
    // The cap's sprite under the ids that are raised.
    auto& words = GetGameState().m_lookNames.words.headgearWords;
    ASSERT_GT(words.size(), 200u);
    // The three ids share the cap's sprite, so a difference in height can only come from the id
    // and the sex.
    words[181] = words[197] = words[200] = words[kCapView];
    // Gives the top edge of the cap, the third quad after body and head. The list is cleared first
    // so that index 2 belongs to this figure, and another count gives -1000. The sex varied here
    // is the game state's; the look's stays 1.
    auto capTop = [&](int16_t top, int gameSex) {
        GetGameState().SetSex(gameSex);
        window->directPrims.clear();
        Figure({.top = top})->Draw(1);
        return window->directPrims.size() == 3 ? window->directPrims[2]->quadVertices[0].y : -1000.0f;
    };
    const float plain = capTop(kCapView, 1);
    ASSERT_GT(plain, -1000.0f);
    struct Case {
        int16_t top;
        int sex;
        float lift;
    };
    // Screen y grows downwards, so a raised cap has a smaller y. Id 200 is lifted by 4 for sex 0
    // and not at all for sex 1.
    for (const Case& c : {Case{181, 1, 7}, Case{197, 0, 7}, Case{200, 0, 4}, Case{200, 1, 0}})
        EXPECT_FLOAT_EQ(capTop(c.top, c.sex), plain - c.lift) << c.top << " sex " << c.sex;
}

}  // namespace
