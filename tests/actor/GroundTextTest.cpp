// Written ground text: the text laid into its canvas glyph by glyph (pen
// start, line breaks, the clip at the canvas's bottom, the cut at 255
// characters) and the canvas corners over the cell block.
#include "3dlib/CDisplayDevice.h"
#include "3dlib/CTexMgr.h"
#include "3dlib/CTexture.h"
#include "ActorFixture.h"
#include "actor/CGraffiSkill.h"
#include "support/FakeGpuDevice.h"
#include "support/ImageWriters.h"
#include "world/C3dGround.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The glyph sheet: cell g (8 per row) is filled with a colour whose red
// part is g + 1 (in 5-bit steps), with a magenta frame row on top that the
// colour key drops.
std::vector<uint32_t> GlyphSheet() {
    std::vector<uint32_t> pixels(256 * 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const int g = y / 32 * 8 + x / 32;
            const uint32_t red = static_cast<uint32_t>((g + 1) * 8 & 0xF8);
            pixels[static_cast<size_t>(y) * 256 + x] = 0xFF000000u | red << 16 | 0x0000F800u;
        }
    return pixels;
}

class GroundTextTest : public tal::test::ActorTest {
protected:
    void SetUp() override {
        ActorTest::SetUp();
        auto device = std::make_unique<tal::test::FakeGpuDevice>(800, 600);
        ASSERT_EQ(CDisplayDevice::GetInstance().Attach(std::move(device)), 0);
        CDisplayDevice::GetInstance().ReadCaps(false);
        dir.Write("data/texture/effect/alpabet.bmp", tal::test::WriteBmp24(256, 256, GlyphSheet()));
    }
    void TearDown() override {
        ActorTest::TearDown();
        CTexMgr::GetInstance().UnloadAll();
        CDisplayDevice::GetInstance().Release();
    }
    CGraffiSkill* Write(const std::string& words) {
        auto* text = new CGraffiSkill;
        world.AddObject(text);
        world.AddSkill(text);
        text->SendMsg(nullptr, 22, 321);
        text->SendMsg(nullptr, 117, reinterpret_cast<intptr_t>(words.c_str()), 10, 12);
        return text;
    }
    // The glyph cell whose colour a canvas texel shows; -1 when empty.
    static int CellAt(const CGraffiSkill& text, int x, int y) {
        const auto* surface = dynamic_cast<const tal::test::FakeTexture*>(text.canvas->surface);
        if (!surface) return -2;
        const uint32_t texel = surface->Texel(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
        if ((texel & 0x8000u) == 0) return -1;
        return static_cast<int>((texel >> 10) & 0x1F) - 1;
    }
};

TEST_F(GroundTextTest, ShortTextsStartLowerOnTheCanvas) {
    const CGraffiSkill* text = Write("ABCDEFGHIJKLMNOPQRSTUVWX");  // 24 characters
    ASSERT_NE(text->canvas, nullptr);
    EXPECT_EQ(text->unitId, 321u);
    EXPECT_EQ(text->textCellX, 10);
    EXPECT_EQ(text->textCellY, 12);
    // (144 - 24) / 24 x 36 = 180: 'A' at (0, 180), nothing above it.
    EXPECT_EQ(CellAt(*text, 0, 180), 0);
    EXPECT_EQ(CellAt(*text, 0, 179), -1);
    EXPECT_EQ(CellAt(*text, 33, 180), 1) << "'B' one glyph on";
    // Ten glyphs fit a line (the pen may not reach 352): 'K' starts the next.
    EXPECT_EQ(CellAt(*text, 0, 216), 10);
    EXPECT_EQ(CellAt(*text, 320, 180), -1);

    const std::string longText(150, 'a');
    EXPECT_EQ(CellAt(*Write(longText), 0, 0), 26) << "-6 / 24 truncates to 0";
}

TEST_F(GroundTextTest, CharactersSpacesAndLineBreaks) {
    int width = 0;
    struct Case {
        char c;
        int glyph, width;
    } cases[] = {{'A', 0, 32}, {'z', 51, 32}, {'0', 54, 32}, {'9', 63, 32}, {'?', 53, 16}, {'!', 52, 16},
                 {'#', -1, 16}};
    for (const Case& c : cases) {
        EXPECT_EQ(CGraffiSkill::GlyphOf(c.c, width), c.glyph) << c.c;
        EXPECT_EQ(width, c.width) << c.c;
    }
    // "AB" then a space as wide as 'B', then a word that does not fit the
    // rest of the line and starts the next one.
    const CGraffiSkill* text = Write("AB CDEFGHIJK");
    const int top = (144 - 12) / 24 * 36;
    EXPECT_EQ(CellAt(*text, 0, top), 0);
    EXPECT_EQ(CellAt(*text, 64, top), -1) << "the space";
    EXPECT_EQ(CellAt(*text, 0, top + 36), -1) << "the space's own advance opens the line";
    EXPECT_EQ(CellAt(*text, 32, top + 36), 2) << "'C'";
}

TEST_F(GroundTextTest, ALongTextIsCutAndClippedAtTheCanvasBottom) {
    const std::string words(300, 'W');
    CGraffiSkill* text = Write(words);
    EXPECT_EQ(std::string(text->text).size(), 255u);
    // 26 lines of 36 pixels from y = (144 - 255) / 24 x 36 = -144: the four
    // lines above the canvas and those below it are dropped, the line at
    // y 360 keeps its top 24 rows; nothing is written outside the canvas.
    EXPECT_EQ(CellAt(*text, 0, 383), 22);
    EXPECT_EQ(CellAt(*text, 0, 359), -1);
    EXPECT_GT(text->penY, 384);
}

TEST_F(GroundTextTest, CellCornersTurnWithTheText) {
    // Unturned: the block shows the canvas mirrored left to right.
    const DecalUV flat = CGraffiSkill::CellUV(0, 0, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(flat.uv[0][0], 1.0f);
    EXPECT_FLOAT_EQ(flat.uv[0][1], 0.0f);
    EXPECT_FLOAT_EQ(flat.uv[3][0], 1.0f - 1.0f / 18.0f);
    EXPECT_FLOAT_EQ(flat.uv[3][1], 1.0f / 18.0f);
    // A quarter turn swaps the axes.
    const DecalUV turned = CGraffiSkill::CellUV(17, 0, 1.0f, 0.0f);
    EXPECT_FLOAT_EQ(turned.uv[1][0], 1.0f);
    EXPECT_FLOAT_EQ(turned.uv[1][1], 0.0f);
    EXPECT_FLOAT_EQ(turned.uv[2][0], 1.0f - 1.0f / 18.0f);
    EXPECT_FLOAT_EQ(turned.uv[2][1], 1.0f / 18.0f);
}

}  // namespace
