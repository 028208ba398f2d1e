// The per-frame overlays of the game mode and the text written into the back
// buffer, on the CPU fake device.
#include "3dlib/ScreenOverlays.h"

#include "3dlib/CTexMgr.h"
#include "3dlib/CTextDC.h"
#include "ActWriter.h"
#include "CanvasTestSupport.h"
#include "SprWriter.h"
#include "resource/CResMgr.h"
#include "resource/SpriteHalving.h"
#include "support/ImageWriters.h"
#include "support/ManualClock.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using tal::platform::PixelCanvas;
using tal::platform::TextSize;

// Folder names as they are on the disk ("이팩트", "유저인터페이스").
const char* const kEffectFolder = "\xEC\x9D\xB4\xED\x8C\xA9\xED\x8A\xB8";
const char* const kInterfaceFolder = "\xEC\x9C\xA0\xEC\xA0\x80\xEC\x9D\xB8\xED\x84\xB0\xED\x8E\x98\xEC\x9D\xB4\xEC\x8A\xA4";

// All times lie on one fixed day in local time, because the badge goes by the local minute and
// second.
int64_t LocalTime(int hour, int minute, int second) {
    return tal::test::LocalSeconds(2024, 5, 14, hour, minute, second);
}

// A sprite of `count` images, image d being (4 + 2d) x 8, and an action file
// whose action d shows image d with its top-left corner on the anchor.
void WriteDigitSprite(const tal::test::TempDir& dir, const std::string& name, int count) {
    tal::tools::SprFile spr;
    spr.palette = tal::tools::SamplePalette();
    tal::tools::ActFile act;
    for (int d = 0; d < count; ++d) {
        // The width tells the digits apart in the drawn quads: digit 0 is 4 pixels wide and digit
        // 3 is 10. A test can therefore read the digit back from the quad.
        const int w = 4 + 2 * d;
        tal::tools::SprIndexedImage image;
        image.width = static_cast<uint16_t>(w);
        image.height = 8;
        image.indices.assign(static_cast<size_t>(w) * 8, 1);
        spr.indexed.push_back(image);
        tal::tools::ActClipSpec clip;
        // Half the size as the clip's position puts the top-left corner on the anchor: for digit 3
        // the centre is (5, 4) and the image covers 0 to 10 and 0 to 8.
        clip.x = w / 2;  // the file holds the image's centre and size
        clip.y = 4;
        clip.width = static_cast<uint32_t>(w);
        clip.height = 8;
        clip.spriteIndex = d;
        tal::tools::ActMotionSpec motion;
        motion.clips.push_back(clip);
        act.actions.push_back({motion});
    }
    const std::string folder = std::string("data/sprite/") + kEffectFolder + "/";
    dir.Write(folder + name + ".spr", tal::tools::BuildSpr(spr));
    dir.Write(folder + name + ".act", tal::tools::BuildAct(act));
}

class OverlayTest : public CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        tal::ApplySpriteMode(2);
        SetTextLanguage({});
        // The overlay state is global and carries fades and scores from frame to frame, so it is
        // reset before and after a test.
        g_screenOverlays = {};
    }
    void TearDown() override {
        g_screenOverlays = {};
        // Takes away the callback that some tests install, so that the next test starts with no
        // map flag.
        SetWorldMapFlag3Source(nullptr);
        SetTextLanguage({});
        CResMgr::GetInstance().UnloadAll();
        CanvasTest::TearDown();
    }
    // One frame of overlays; answers the screen quads it queued.
    std::vector<Quad> Frame() {
        // Overlays are queued and not drawn, so the lists are cleared first; otherwise the answer
        // would also hold the quads of the frame before.
        renderer->ClearRenderLists();
        renderer->DrawFrameOverlays();
        return Quads();
    }
    void FillBackBuffer(uint32_t value) {
        for (size_t i = 0; i < gpu->backBuffer.size(); i += 4) std::memcpy(&gpu->backBuffer[i], &value, 4);
    }
    std::vector<uint32_t> BackBufferPixels() const {
        std::vector<uint32_t> out(gpu->backBuffer.size() / 4);
        std::memcpy(out.data(), gpu->backBuffer.data(), gpu->backBuffer.size());
        return out;
    }
    // Locks and unlocks are counted from the device log, so a test can check that each lock was
    // given back.
    long Locks() const { return std::count(gpu->log.begin(), gpu->log.end(), "LockBackBuffer"); }
    long Unlocks() const { return std::count(gpu->log.begin(), gpu->log.end(), "UnlockBackBuffer"); }

    tal::test::TempDir dir{true};
    // Starts at half past the hour, when the badge does not appear, so tests of other overlays are
    // not disturbed by an extra quad.
    tal::test::ManualCalendarClock calendar{LocalTime(13, 30, 0)};
};

// ---- Content-rating badge ----------------------------------------------------------

TEST_F(OverlayTest, BadgeFadesInAtTheTopOfTheHourAndOutFromSecondTen) {
    dir.Write(std::string("data/texture/") + kInterfaceFolder + "/T_GameGrade.tga",
              tal::test::WriteTga(64, 32, std::vector<uint32_t>(64 * 32, 0xFF808080), 32, false));
    // Runs that many frames at a standing clock and notes the badge's alpha in each, or -1 where
    // no quad was queued. Alpha 0 and no quad are different answers.
    auto alphas = [&](int frames) {
        std::vector<int> out;
        for (int i = 0; i < frames; ++i) {
            const std::vector<Quad> quads = Frame();
            EXPECT_LE(quads.size(), 1u);
            out.push_back(quads.empty() ? -1 : static_cast<int>(quads[0].colour >> 24));
        }
        return out;
    };
    calendar.Set(LocalTime(13, 59, 59));
    EXPECT_EQ(alphas(2), (std::vector<int>{-1, -1}));

    calendar.Set(LocalTime(14, 0, 0));
    // The level goes up by one per frame and not by time: frame 0 shows 1, frame 219 shows 220,
    // and frames 220 and 221 stay at that limit.
    std::vector<int> rising = alphas(222);
    EXPECT_EQ(rising.front(), 1);
    EXPECT_EQ(rising[219], 220);
    EXPECT_EQ(rising.back(), 220);
    EXPECT_TRUE(std::is_sorted(rising.begin(), rising.end()));

    // Geometry: the texture's size, 140 pixels from the right, 45 from the top,
    // white, in front of everything at rhw 0.0999.
    const std::vector<Quad> quads = Frame();
    ASSERT_EQ(quads.size(), 1u);
    CTexture* badge = CTexMgr::GetInstance().FindTexture(
        "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\T_GameGrade.tga");
    ASSERT_NE(badge, nullptr);
    // On a screen 800 wide the 64 x 32 texture runs from x = 596 to 660 and from y = 45 to 77. The
    // alpha 0xDC is the full level of 220.
    EXPECT_EQ(quads[0], (Quad{badge, 800 - 64 - 140, 45, 800 - 140, 32 + 45, 0xDCFFFFFF}));
    // Screen quads are queued in list 5 through their base type, so the record has to be cast back
    // to reach its own vertices.
    const RPQuad* rp = static_cast<const RPQuad*>(renderer->KeyedList(5)[0].rp);
    EXPECT_FLOAT_EQ(rp->quadVertices[0].rhw, 0.0999f);
    EXPECT_FLOAT_EQ(rp->quadVertices[0].z, RhwToZ(0.0999f));

    calendar.Set(LocalTime(14, 0, 5));
    EXPECT_EQ(alphas(1), (std::vector<int>{220}));
    calendar.Set(LocalTime(14, 0, 10));
    // The way down starts at 220 and takes one step before drawing: the first frame shows 219,
    // frame 219 shows 0, and after that there is no quad.
    std::vector<int> falling = alphas(222);
    EXPECT_EQ(falling.front(), 219);
    EXPECT_EQ(falling[219], 0);
    EXPECT_EQ(falling[220], -1);  // hidden once the level is 0
    EXPECT_EQ(g_screenOverlays.badgeState, kBadgeHidden);
    // A hidden badge starts again only at second 0.
    calendar.Set(LocalTime(14, 0, 11));
    EXPECT_EQ(alphas(1), (std::vector<int>{-1}));
}

TEST_F(OverlayTest, BadgeFadingOutKeepsFadingPastTheMinute) {
    calendar.Set(LocalTime(15, 0, 0));
    // Two frames raise the level to 2. The single frame at second 12 then turns the badge around
    // and lowers it to 1.
    Frame();
    Frame();
    calendar.Set(LocalTime(15, 0, 12));
    Frame();
    EXPECT_EQ(g_screenOverlays.badgeState, kBadgeFadingOut);
    EXPECT_EQ(g_screenOverlays.badgeLevel, 1);
    // Once fading out, the badge no longer looks at the clock. The next frame draws level 0, which
    // is still a quad with alpha 0, and the frame after that draws nothing.
    calendar.Set(LocalTime(15, 5, 0));
    const std::vector<Quad> quads = Frame();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].colour, 0x00FFFFFFu);
    EXPECT_TRUE(Frame().empty());

    // A badge that never reached second 10 of the minute keeps its level
    // until the next top of an hour.
    calendar.Set(LocalTime(16, 0, 0));
    Frame();
    // Second 0 of minute 1 is before second 10, so the turn to fading out is not made and the
    // badge stays visible.
    calendar.Set(LocalTime(16, 1, 0));
    EXPECT_EQ(Frame().size(), 1u);
    EXPECT_EQ(g_screenOverlays.badgeState, kBadgeFadingIn);
}

TEST_F(OverlayTest, BadgeOnlyForServiceTypeZero) {
    TextLanguage language;
    language.serviceType = 3;
    SetTextLanguage(language);
    calendar.Set(LocalTime(14, 0, 0));
    EXPECT_TRUE(Frame().empty());
    EXPECT_EQ(g_screenOverlays.badgeState, kBadgeHidden);
    // The badge alone knows no service types.
    DrawGameGradeBadge();
    EXPECT_EQ(Quads().size(), 1u);
}

// ---- Team scores -------------------------------------------------------------------

TEST_F(OverlayTest, TeamScoreBoardShowsTwoDigitsOfEachScore) {
    WriteDigitSprite(dir, "RankFont", 10);
    SetWorldMapFlag3Source([] { return int32_t{1}; });
    struct Digit {
        int digit, x, y;
    };
    struct Case {
        int a, b;
        std::vector<Digit> digits;  // in drawing order
    };
    const int w = 800;
    // The ones digit is drawn first at w - 175 and the tens digit after it at w - 207. If both
    // scores are below 10 the single digits move to the left column, as in 3 : 7; if either has
    // two digits both use the right one, as the 5 in 12 : 5. Of 123 the digits 3 and 2 are shown.
    // A negative score on either side hides the whole board.
    const Case cases[] = {
        {3, 7, {{3, w - 207, 50}, {7, w - 207, 108}}},
        {12, 5, {{2, w - 175, 50}, {1, w - 207, 50}, {5, w - 175, 108}}},
        {0, 10, {{0, w - 175, 50}, {0, w - 175, 108}, {1, w - 207, 108}}},
        {123, 9, {{3, w - 175, 50}, {2, w - 207, 50}, {9, w - 175, 108}}},  // 123 shows as 23
        {-1, 5, {}},
        {4, -2, {}},
    };
    CTexMgr& textures = CTexMgr::GetInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " : " << c.b);
        g_screenOverlays.teamScoreA = c.a;
        g_screenOverlays.teamScoreB = c.b;
        const std::vector<Quad> quads = Frame();
        if (c.digits.empty()) {
            EXPECT_TRUE(quads.empty());
            continue;
        }
        // Two team pictures come first and then the digits, so 12 : 5 makes five quads. Indexing
        // below relies on this order.
        ASSERT_EQ(quads.size(), 2 + c.digits.size());
        // Both pictures are 48 x 48, the second 58 pixels below the first, the same distance as
        // between the rows of digits (50 and 108).
        EXPECT_EQ(quads[0], (Quad{textures.FindTexture("effect\\\xBB\xE7\xC0\xDA(A).bmp"), w - 280, 26, w - 232, 74,
                                  0xCDFFFFFF}));
        EXPECT_EQ(quads[1], (Quad{textures.FindTexture("effect\\\xB5\xB6\xBC\xF6\xB8\xAE(B).bmp"), w - 280, 84,
                                  w - 232, 132, 0xCDFFFFFF}));
        for (size_t i = 0; i < c.digits.size(); ++i) {
            const Digit& d = c.digits[i];
            const Quad& q = quads[2 + i];
            // Digit d is the image 4 + 2d wide and 8 high, drawn at its anchor.
            EXPECT_EQ((std::vector<float>{q.left, q.top, q.right - q.left, q.bottom - q.top}),
                      (std::vector<float>{static_cast<float>(d.x), static_cast<float>(d.y), 4.0f + 2.0f * d.digit, 8.0f}))
                << "digit " << i;
            EXPECT_EQ(q.colour, 0xFFFFFFFFu);
        }
    }
}

TEST_F(OverlayTest, TeamScoreBoardOnlyOnMapsOfTheTwoTeamKind) {
    WriteDigitSprite(dir, "RankFont", 10);
    EXPECT_TRUE(Frame().empty());  // nothing installed: flag 0
    SetWorldMapFlag3Source([] { return int32_t{2}; });
    EXPECT_TRUE(Frame().empty());
    SetWorldMapFlag3Source([] { return int32_t{1}; });
    // The reset scores of 0 : 0 already count as a running match: two pictures and one digit for
    // each team.
    EXPECT_EQ(Frame().size(), 4u);
}

TEST_F(OverlayTest, TimeFontScaleFollowsTheScreenHeightIn700s) {
    WriteDigitSprite(dir, "TimeFont", 2);
    g_screenOverlays.timeFontFlag = 1;
    struct Case {
        int height;
        float width0, width1;  // drawn widths of action 0 (half scale) and action 1
    };
    // The scale is the height divided by 700 in whole numbers: 600 gives 0, 1400 gives 2 and 2100
    // gives 3. Action 0 is 4 wide and drawn at half scale, so 2100 gives 4 x 3 / 2 = 6; action 1
    // is 6 wide and gives 18. Below 700 both quads are still queued, with no width.
    for (const Case& c : {Case{600, 0.0f, 0.0f}, Case{1400, 4.0f, 12.0f}, Case{2100, 6.0f, 18.0f}}) {
        SCOPED_TRACE(c.height);
        renderer->SetSize(800, c.height);
        const std::vector<Quad> quads = Frame();
        ASSERT_EQ(quads.size(), 2u);
        EXPECT_EQ(quads[0].left, 100.0f);
        EXPECT_EQ(quads[0].top, 100.0f);
        EXPECT_EQ(quads[0].right - quads[0].left, c.width0);
        EXPECT_EQ(quads[1].top, 200.0f);
        EXPECT_EQ(quads[1].right - quads[1].left, c.width1);
    }
}

// ---- Text on the back buffer -----------------------------------------------------------

TEST_F(OverlayTest, TextOutOnScreenDrawsLikeATextContextOnTheFrame) {
    const uint32_t fill = 0xFF203040;
    FillBackBuffer(fill);
    gpu->log.clear();
    TextOutOnScreen(20, 30, "Talvenor 12", 0x0000FF);
    // One text takes one lock and returns it at once; a lock left open would show here as a
    // missing second entry.
    EXPECT_EQ(gpu->log, (std::vector<std::string>{"LockBackBuffer", "UnlockBackBuffer"}));

    // The expected frame is made by drawing the same text with a text context on a plain array of
    // the same size and fill. Comparing whole frames covers position, font and colour at once, on
    // whatever font is installed.
    std::vector<uint32_t> expected(800 * 600, fill);
    {
        CTextDC dc(PixelCanvas{expected.data(), 800, 600, 800});
        dc.SetFont(0, 12, false, false);
        dc.SetTextColor(0x0000FF);
        dc.TextOut(20, 30, "Talvenor 12", 11);
    }
    const std::vector<uint32_t> actual = BackBufferPixels();
    EXPECT_EQ(actual, expected);
    // The text colour has red in its lowest byte, while the frame's pixels have it in the third,
    // so 0x0000FF arrives as 0x00FF0000. Without a font engine no glyphs are drawn and there is
    // nothing to look for.
    if (tal::platform::FontEngineAvailable()) {
        // Red glyph pixels (alpha 0) near the point, nothing far from it.
        EXPECT_GT(std::count(actual.begin(), actual.end(), 0x00FF0000u), 10);
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 800; ++x) {
                if (y < 30 || y > 60 || x < 20 || x > 200) {
                    ASSERT_EQ(actual[y * 800 + x], fill) << x << "," << y;
                }
            }
        }
    }

    gpu->log.clear();
    TextOutOnScreen(0, 0, "", 0);
    TextOutOnScreen(0, 0, nullptr, 0);
    EXPECT_TRUE(gpu->log.empty());  // nothing to draw, no frame read
}

TEST_F(OverlayTest, StatisticsWriteIntoTheFrameByDefault) {
    if (!tal::platform::FontEngineAvailable()) GTEST_SKIP() << "no font engine";
    FillBackBuffer(0xFFFFFFFF);
    gpu->log.clear();
    renderer->ShowStatistics();
    // The statistics are made of three texts, and each one locks and unlocks the frame for itself.
    EXPECT_EQ(Locks(), 3);
    EXPECT_EQ(Unlocks(), 3);
    // "Total : 0 - 0" in black at the top left.
    const std::vector<uint32_t> pixels = BackBufferPixels();
    // Black text is written with alpha 0, so its pixels are plain 0 and stand out from the white
    // 0xFFFFFFFF fill. More than ten of them in the first 14 rows show that the line is there.
    int black = 0;
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 120; ++x) black += pixels[y * 800 + x] == 0;
    EXPECT_GT(black, 10);
}

TEST_F(OverlayTest, MeasureScreenTextMeasuresWithoutTheFrame) {
    // The reference measures with a text context of its own. A canvas of one pixel is enough,
    // because measuring draws nothing.
    auto measured = [](const char* text, int length, int face, int size, bool bold) {
        uint32_t pixel = 0;
        CTextDC dc(PixelCanvas{&pixel, 1, 1, 1});
        dc.SetFont(face, size, bold, false);
        TextSize s;
        dc.GetTextExtent(text, length, &s);
        return std::vector<int>{s.width, s.height};
    };
    auto measure = [](const char* text, int length, int face, int size, int style) {
        // The size starts at -1 so that the zero results below show that the function wrote them,
        // even for a null text.
        TextSize s{-1, -1};
        MeasureScreenText(&s, text, length, face, size, style);
        return std::vector<int>{s.width, s.height};
    };
    gpu->log.clear();
    EXPECT_EQ(measure(nullptr, 0, 0, 12, 0), (std::vector<int>{0, 0}));
    EXPECT_EQ(measure("", 0, 0, 12, 0), (std::vector<int>{0, 0}));
    EXPECT_EQ(measure("abc", -1, 0, 12, 0), (std::vector<int>{0, 0}));
    // A length of 0 means the whole text, here 7 characters, whereas a negative length measures as
    // 0 x 0.
    EXPECT_EQ(measure("Overlay", 0, 0, 12, 0), measured("Overlay", 7, 0, 12, false));
    EXPECT_EQ(measure("Overlay", 4, 1, 14, 0), measured("Over", 4, 1, 14, false));
    // The style is a font weight: 700 must measure like the bold font, and 0 like the normal one.
    EXPECT_EQ(measure("Overlay", 4, 1, 14, 700), measured("Over", 4, 1, 14, true));
    // A length past the terminating zero stops at it.
    EXPECT_EQ(measure("abc", 50, 0, 12, 0), measured("abc", 3, 0, 12, false));
    EXPECT_TRUE(gpu->log.empty());
}

// ---- Texture updates -------------------------------------------------------------------

TEST_F(OverlayTest, UpdateTextureFromPixelsRemakesTheTextureAtTheQualitySize) {
    std::vector<uint32_t> pixels;
    // Red holds x and green holds y, so no two pixels are equal and a wrong row, column or step is
    // seen at once.
    for (uint32_t y = 0; y < 8; ++y)
        for (uint32_t x = 0; x < 16; ++x) pixels.push_back(0xFF000000 | x << 16 | y << 8 | 0x40);
    TextureReductionDivisor = 2;
    struct Case {
        uint8_t fullSize;
        uint32_t width, height, step;
    };
    // With a divisor of 2 the 16 x 8 image shrinks to 8 x 4 by taking every second pixel. Texel
    // (3, 1) must then be source pixel (6, 2), at index 38. A texture marked fullSize ignores the
    // divisor and is copied one to one.
    for (const Case& c : {Case{0, 8, 4, 2}, Case{1, 16, 8, 1}}) {
        SCOPED_TRACE(int{c.fullSize});
        // Starts at 4 x 4, which fits neither case, so the update has to remake the texture and
        // cannot just fill it.
        CTexture texture(4, 4, kTexARGB8888);
        texture.fullSize = c.fullSize;
        UpdateTextureFromPixels(&texture, 16, 8, pixels.data());
        ASSERT_EQ(texture.width, c.width);
        ASSERT_EQ(texture.height, c.height);
        EXPECT_EQ(texture.format, kTexARGB8888);
        EXPECT_EQ(texture.usedWidth, c.width);
        for (uint32_t y = 0; y < c.height; ++y)
            for (uint32_t x = 0; x < c.width; ++x)
                ASSERT_EQ(Texel(texture, x, y), pixels[y * c.step * 16 + x * c.step]) << x << "," << y;
    }
    // A null texture must be ignored; the check is that the call returns.
    UpdateTextureFromPixels(nullptr, 16, 8, pixels.data());
}

// ---- Screen distortion -------------------------------------------------------------------

class DistortionTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetTextLanguage({});
        g_screenOverlays = {};
    }
    void TearDown() override {
        g_screenOverlays = {};
        g_renderer = nullptr;
    }
    // A back buffer whose pixel (x, y) is 0xFF000000 | y << 8 | x.
    void Open(uint32_t width, uint32_t height) {
        // Replaces the device and renderer, so a test can open several frames of different sizes
        // in turn.
        device = std::make_unique<tal::test::FakeGpuDevice>(width, height);
        renderer = std::make_unique<CRenderer>(device.get(), nullptr);
        renderer->SetSize(static_cast<int>(width), static_cast<int>(height));
        g_renderer = renderer.get();
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x) Set(x, y, 0xFF000000 | y << 8 | x);
        // Kept for comparison, since the distortion changes the back buffer in place. The log is
        // emptied afterwards so that it holds just what the distortion does.
        original = device->backBuffer;
        device->log.clear();
    }
    void Set(uint32_t x, uint32_t y, uint32_t v) {
        std::memcpy(&device->backBuffer[(y * device->Width() + x) * 4], &v, 4);
    }
    // The original row each row of the back buffer now shows (-1: none).
    std::vector<int> RowSources() const {
        const size_t pitch = device->Width() * 4;
        std::vector<int> out;
        // Each row holds its own y in its pixels, so a whole-row match names one source row. A
        // shifted row is a mix of two rows and gives -1.
        for (size_t y = 0; y < device->Height(); ++y) {
            int source = -1;
            for (size_t s = 0; s < device->Height(); ++s)
                if (std::equal(original.begin() + s * pitch, original.begin() + (s + 1) * pitch,
                               device->backBuffer.begin() + y * pitch))
                    source = static_cast<int>(s);
            out.push_back(source);
        }
        return out;
    }

    tal::test::ManualCalendarClock calendar{LocalTime(10, 30, 0)};
    // Stands before the renderer because members are destroyed in reverse order and the renderer
    // holds a pointer to the device.
    std::unique_ptr<tal::test::FakeGpuDevice> device;
    std::unique_ptr<CRenderer> renderer;
    std::vector<uint8_t> original;
};

TEST_F(DistortionTest, RowsRepeatInBandsOfThePhase) {
    struct Case {
        int16_t phase;
        std::vector<int> sources;
        int16_t phaseAfter;
        int32_t countAfter;
    };
    // A row shows the next row down that is a multiple of the band, or the last row where that
    // lies outside. With band 4, rows 1 to 4 show row 4 and row 5 would want row 8, so it shows
    // row 6. The late phases 11, 12 and 16 have bands of 20 minus the phase. The phase grows by 2
    // a frame; after 16 it returns to 2 and one cycle is taken off the count.
    const Case cases[] = {
        {2, {0, 2, 2, 4, 4, 6, 6}, 4, 3},
        {0, {0, 2, 2, 4, 4, 6, 6}, 4, 3},        // raised to 2
        {11, {0, 6, 6, 6, 6, 6, 6}, 13, 3},      // band 9: the last row repeats upwards
        {12, {0, 6, 6, 6, 6, 6, 6}, 14, 3},      // band 8
        {16, {0, 4, 4, 4, 4, 6, 6}, 2, 2},       // band 4; the cycle ends
        {20, {0, 2, 2, 4, 4, 6, 6}, 4, 3},       // a phase past 16 restarts at 2
        {-7, {0, 2, 2, 4, 4, 6, 6}, 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        Open(4, 7);
        g_screenOverlays.distortionCount = 3;
        g_screenOverlays.distortionMode = 0;
        g_screenOverlays.distortionPhase = c.phase;
        renderer->DrawFrameOverlays();
        EXPECT_EQ(RowSources(), c.sources);
        EXPECT_EQ(g_screenOverlays.distortionPhase, c.phaseAfter);
        EXPECT_EQ(g_screenOverlays.distortionCount, c.countAfter);
        EXPECT_EQ(device->log, (std::vector<std::string>{"LockBackBuffer", "UnlockBackBuffer"}));
    }
}

TEST_F(DistortionTest, ShiftedRowsMoveRightByWholeSixteenBytes) {
    // Phase 2 gives a band of 2, so of nine rows the even ones stay and the four odd ones are
    // rebuilt from the row below.
    Open(64, 9);
    g_screenOverlays.distortionCount = 1;
    g_screenOverlays.distortionMode = 1;
    g_screenOverlays.distortionPhase = 2;
    renderer->DrawFrameOverlays();
    const size_t pitch = 64 * 4;
    auto row = [&](const std::vector<uint8_t>& b, int y) { return b.begin() + static_cast<ptrdiff_t>(y * pitch); };
    std::vector<size_t> shifts;
    for (int y = 0; y < 9; ++y) {
        if (y % 2 == 0) {
            EXPECT_TRUE(std::equal(row(original, y), row(original, y + 1), row(device->backBuffer, y))) << y;
            continue;
        }
        // The row kept below it, moved right; the bytes it leaves stay.
        const int kept = y + 1;
        bool found = false;
        // Tries the shifts from 0 to 112 bytes, that is 0 to 28 pixels in steps of 4. For a shift
        // of 32 the first 32 bytes must still be the row's own and the rest must be the start of
        // the kept row. Pixels carry their x and y, so two shifts cannot both match.
        for (size_t shift = 0; shift <= 112 && !found; shift += 16) {
            found = std::equal(row(original, y), row(original, y) + static_cast<ptrdiff_t>(shift),
                               row(device->backBuffer, y)) &&
                    std::equal(row(original, kept), row(original, kept + 1) - static_cast<ptrdiff_t>(shift),
                               row(device->backBuffer, y) + static_cast<ptrdiff_t>(shift));
            if (found) shifts.push_back(shift);
        }
        EXPECT_TRUE(found) << "row " << y;
    }
    EXPECT_EQ(shifts.size(), 4u);
}

TEST_F(DistortionTest, RunsOnlyWhileItIsOnAndCountsDownWholeCycles) {
    struct Case {
        const char* what;
        bool option;
        int32_t count;
        uint8_t mode;
    };
    // Each case switches off one condition and leaves the others on, so that it is known which one
    // stopped the effect.
    for (const Case& c : {Case{"option off", false, 3, 0}, Case{"no cycles", true, 0, 0},
                          Case{"negative count", true, -4, 1}, Case{"mode off", true, 3, 2}}) {
        SCOPED_TRACE(c.what);
        Open(4, 7);
        g_screenOverlays.screenEffects = c.option;
        g_screenOverlays.distortionCount = c.count;
        g_screenOverlays.distortionMode = c.mode;
        renderer->DrawFrameOverlays();
        EXPECT_EQ(device->backBuffer, original);
        EXPECT_TRUE(device->log.empty());  // the frame is not even read
    }

    Open(4, 7);
    g_screenOverlays = {};
    g_screenOverlays.distortionCount = 2;
    // A cycle runs through the phases 2, 4 and so on up to 16, which is eight frames, so 16 frames
    // use up both cycles and leave the phase at 2. The next frame must not touch the back buffer.
    for (int frame = 0; frame < 16; ++frame) renderer->DrawFrameOverlays();
    EXPECT_EQ(g_screenOverlays.distortionCount, 0);
    EXPECT_EQ(g_screenOverlays.distortionPhase, 2);
    device->log.clear();
    renderer->DrawFrameOverlays();
    EXPECT_TRUE(device->log.empty());
}

}  // namespace
