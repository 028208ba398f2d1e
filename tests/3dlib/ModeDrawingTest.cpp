// The mode's textured quads and action sprites, read back from the renderer's
// screen list.
#include "3dlib/ModeDrawing.h"

#include "3dlib/TrigTables.h"
#include "CanvasTestSupport.h"
#include "resource/CActRes.h"
#include "resource/CSprRes.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using tal::platform::gpu::Rect;

// Gives the tests a renderer from the canvas fixture and filled trig tables. Derived fixtures must
// call this SetUp before drawing anything.
class ModeDrawingTest : public CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        InitTrigTables();
    }
    // The quads queued so far, as the renderer holds them.
    std::vector<const RPQuad*> Queued() const {
        std::vector<const RPQuad*> out;
        // List 5 is the screen list. The cast is unchecked, so the list must hold nothing but
        // RPQuad entries, and the pointers still belong to the renderer: call this again after
        // clearing the lists.
        for (const KeyedRP& k : renderer->KeyedList(5)) out.push_back(static_cast<const RPQuad*>(k.rp));
        return out;
    }
};

struct Vertex {
    float x, y, u, v;
};

// expected must hold four vertices in strip order. The tolerance covers positions; texture
// coordinates are compared as nearly equal floats. A failed ASSERT leaves this helper but not the
// test that called it.
void ExpectVertices(const RPQuad* quad, const std::vector<Vertex>& expected, float tolerance = 0.0f) {
    ASSERT_EQ(quad->vertexCount, 4);
    ASSERT_EQ(quad->primitiveType, 5);  // strip: top-left, top-right, bottom-left, bottom-right
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const TLVertex& v = quad->quadVertices[i];
        EXPECT_NEAR(v.x, expected[i].x, tolerance);
        EXPECT_NEAR(v.y, expected[i].y, tolerance);
        EXPECT_FLOAT_EQ(v.tu, expected[i].u);
        EXPECT_FLOAT_EQ(v.tv, expected[i].v);
    }
}

TEST_F(ModeDrawingTest, TexturedQuadFramesThePictureAtTheDepthOfItsRhw) {
    CTexture texture;  // a 64 x 32 texture holding a 48 x 16 picture
    texture.width = 64;
    texture.height = 32;
    texture.usedWidth = 48;
    texture.usedHeight = 16;
    tal::DrawTexturedQuad(Rect{10, 20, 50, 40}, 0, 0.0999f, 0x80FFEEDD, &texture, 0.0f, 0.0f, 1.0f, 1.0f);
    tal::DrawTexturedQuad(Rect{10, 20, 50, 40}, 0, 0.5f, 0xFFFFFFFF, nullptr, 0.25f, 0.5f, 0.75f, 1.0f);
    // Both in the screen list: drawn last, without depth test (flags 0x201).
    ASSERT_EQ(Queued().size(), 2u);
    // Ties these flags to list 5, the one that Queued reads.
    EXPECT_EQ(CRenderer::ChooseList(0x201, 1), 5);

    const RPQuad* quad = Queued()[0];
    EXPECT_EQ(quad->texture, &texture);
    // The caller's 0 to 1 spans the picture, not the texture: u ends at 48 / 64 = 0.75 and v at 16
    // / 32 = 0.5, which keeps the unused border out of the quad.
    ExpectVertices(quad, {{10, 20, 0, 0}, {50, 20, 0.75f, 0}, {10, 40, 0, 0.5f}, {50, 40, 0.75f, 0.5f}});
    for (const TLVertex& v : quad->quadVertices) {
        EXPECT_FLOAT_EQ(v.rhw, 0.0999f);
        // The caller gives rhw alone; z has to be derived from it so that the two agree on the
        // depth.
        EXPECT_FLOAT_EQ(v.z, RhwToZ(0.0999f));
        EXPECT_EQ(v.diffuse, 0x80FFEEDDu);
    }
    // Without a texture the coordinates are taken as given.
    EXPECT_EQ(Queued()[1]->texture, nullptr);
    ExpectVertices(Queued()[1], {{10, 20, 0.25f, 0.5f}, {50, 20, 0.75f, 0.5f}, {10, 40, 0.25f, 1}, {50, 40, 0.75f, 1}});
    EXPECT_FLOAT_EQ(Queued()[1]->quadVertices[0].z, RhwToZ(0.5f));
}

TEST_F(ModeDrawingTest, TexturedQuadTurnsAboutItsCentre) {
    struct Case {
        int angle;
        std::vector<Vertex> corners;
    };
    // The rectangle (10, 20)-(50, 40) has its centre at (30, 30).
    const Case cases[] = {
        {90, {{40, 10, 0, 0}, {40, 50, 1, 0}, {20, 10, 0, 1}, {20, 50, 1, 1}}},
        {180, {{50, 40, 0, 0}, {10, 40, 1, 0}, {50, 20, 0, 1}, {10, 20, 1, 1}}},
        {-90, {{20, 50, 0, 0}, {20, 10, 1, 0}, {40, 50, 0, 1}, {40, 10, 1, 1}}},
        {360, {{10, 20, 0, 0}, {50, 20, 1, 0}, {10, 40, 0, 1}, {50, 40, 1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        // Without this the quads of earlier cases would remain queued, and index 0 would still be
        // the first case's.
        renderer->ClearRenderLists();
        tal::DrawTexturedQuad(Rect{10, 20, 50, 40}, c.angle, 0.0999f, 0xFFFFFFFF, nullptr, 0, 0, 1, 1);
        ASSERT_EQ(Queued().size(), 1u);
        ExpectVertices(Queued()[0], c.corners, 1e-4f);
    }
}

// Adds a sprite with a 4 x 6 indexed image, a half-size indexed image and a true-colour image,
// plus an action holding a single frame. A test fills that frame through Clips and then draws it.
class ActSpriteTest : public ModeDrawingTest {
protected:
    void SetUp() override {
        ModeDrawingTest::SetUp();
        const std::array<uint32_t, 256> colours = ConvertedPalette();
        std::copy(colours.begin(), colours.end(), sprite.palette);
        sprite.images[CSprRes::kIndexed].push_back(PatternImage(4, 6));
        auto half = PatternImage(3, 2);  // kept at half size: drawn 6 x 4
        half->halvedX = half->halvedY = 1;
        sprite.images[CSprRes::kIndexed].push_back(std::move(half));
        auto trueColour = std::make_unique<CSprImage>();
        trueColour->width = 5;
        trueColour->height = 3;
        ownTexture = std::make_unique<CTexture>(5, 3, kTexARGB8888);  // a larger texture holding 5 x 3
        // The image borrows the texture, while ownTexture keeps ownership; TearDown undoes the
        // link.
        trueColour->texture = ownTexture.get();
        sprite.images[CSprRes::kTrueColour].push_back(std::move(trueColour));
        action.SetActionCount(1);
        action.actions[0].resize(1);
    }
    void TearDown() override {
        // Must run before the members are destroyed: ownTexture is declared after sprite, so it
        // goes first and the image would be left pointing at a freed texture.
        sprite.images[CSprRes::kTrueColour][0]->texture = nullptr;  // ours, not the sprite reader's
        ModeDrawingTest::TearDown();
    }
    void Clips(const std::vector<CActClip>& clips) { action.actions[0][0].clips = clips; }
    // The defaults give an unscaled, unmirrored clip of type 0; bit 0 of flags mirrors it.
    static CActClip Clip(int x, int y, int index, int type = 0, uint32_t flags = 0, float sx = 1, float sy = 1) {
        CActClip c;
        c.x = x;
        c.y = y;
        c.spriteIndex = index;
        c.spriteType = type;
        c.flags = flags;
        c.scaleX = sx;
        c.scaleY = sy;
        return c;
    }

    CSprRes sprite;
    CActRes action;
    std::unique_ptr<CTexture> ownTexture;
};

TEST_F(ActSpriteTest, EveryClipBecomesAQuadAroundTheAnchor) {
    Clips({Clip(-2, -6, 0),                            // plain
           Clip(-2, -6, 0, 0, 1),                      // mirrored
           Clip(0, 0, -1), Clip(0, 0, 7), Clip(0, 0, 0, 3),  // no image: skipped
           Clip(1, 2, 0, 0, 0, 2.0f, 0.5f),            // the clip's own scales
           Clip(0, 0, 1),                              // half-size image at full size
           Clip(-1, -1, 0, CSprRes::kTrueColour)});    // true colour: its own texture
    tal::DrawActSprite(100, 200, &action, &sprite, 0, 0, 1.5f, 0.0f, 0xC0FFFFFF, 0x201);
    const std::vector<const RPQuad*> quads = Queued();
    // Eight clips, of which three name no image: index -1, index 7 and type 3. The five others
    // keep their order, so the quad indices below skip the gaps.
    ASSERT_EQ(quads.size(), 5u);

    SprCell cell;
    // Asking for the same image after the draw should return the sheet it was placed in, and fills
    // cell with the image's texture coordinates there.
    CTexture* sheet = renderer->GetSprTexture(sprite.GetImage(0, 0), sprite.palette, &cell);
    ASSERT_NE(sheet, nullptr);
    const float u0 = cell.u0, v0 = cell.v0, u1 = cell.u1, v1 = cell.v1;
    // left = 1.5 x -2, right = 1.5 x (-2 + 4), top = 1.5 x -6, bottom = 1.5 x 0; all + anchor: whole
    // pixels, so the image lands one texel per pixel.
    EXPECT_EQ(quads[0]->texture, sheet);
    ExpectVertices(quads[0], {{97, 191, u0, v0}, {103, 191, u1, v0}, {97, 200, u0, v1}, {103, 200, u1, v1}});
    // Mirroring swaps the left and right positions and leaves the texture coordinates in strip
    // order.
    ExpectVertices(quads[1], {{103, 191, u0, v0}, {97, 191, u1, v0}, {103, 200, u0, v1}, {97, 200, u1, v1}});
    // x: 1.5 x 2 x (1 .. 5), y: 1.5 x 0.5 x (2 .. 8).
    ExpectVertices(quads[2], {{103, 201.5f, u0, v0}, {115, 201.5f, u1, v0}, {103, 206, u0, v1}, {115, 206, u1, v1}});
    // The stored 3 x 2 counts as 6 x 4 before the draw scale, so the quad measures 9 x 6.
    EXPECT_EQ(quads[3]->quadVertices[3].x - quads[3]->quadVertices[0].x, 1.5f * 6);
    EXPECT_EQ(quads[3]->quadVertices[3].y - quads[3]->quadVertices[0].y, 1.5f * 4);
    EXPECT_EQ(quads[4]->texture, ownTexture.get());
    const float tu = static_cast<float>(ownTexture->usedWidth) / static_cast<float>(ownTexture->width);
    const float tv = static_cast<float>(ownTexture->usedHeight) / static_cast<float>(ownTexture->height);
    // Makes sure the texture really is wider than the picture; otherwise a quad that ignored the
    // used size would pass too.
    EXPECT_LT(tu, 1.0f);
    ExpectVertices(quads[4], {{98.5f, 198.5f, 0, 0}, {106, 198.5f, tu, 0}, {98.5f, 203, 0, tv}, {106, 203, tu, tv}});
    for (const RPQuad* q : quads) {
        for (const TLVertex& v : q->quadVertices) {
            // The depth is fixed and shared by the clips, so their order in the list decides which
            // one covers another.
            EXPECT_FLOAT_EQ(v.z, 0.000001f);
            EXPECT_FLOAT_EQ(v.rhw, 0.999999f);
            EXPECT_EQ(v.diffuse, 0xC0FFFFFFu);
        }
    }

    // The next frame finds the image in its sheet.
    renderer->ClearRenderLists();
    tal::DrawActSprite(100, 200, &action, &sprite, 0, 0, 1.5f, 0.0f, 0xC0FFFFFF, 0x201);
    EXPECT_EQ(Queued()[0]->texture, sheet);
    // Still one sheet for this size after two draws: the second reused the image instead of adding
    // it again.
    EXPECT_EQ(renderer->SprSheets(CRenderer::SprBucket(4, 6)).size(), 1u);
}

TEST_F(ActSpriteTest, AngleTurnsTheCornersAboutTheAnchor) {
    Clips({Clip(0, 0, 0)});
    // The pivot is the anchor (100, 200), not the middle of the image, unlike DrawTexturedQuad.
    // The angle is again in degrees.
    tal::DrawActSprite(100, 200, &action, &sprite, 0, 0, 1.0f, 90.0f, 0xFFFFFFFF, 0x201);
    ASSERT_EQ(Queued().size(), 1u);
    const RPQuad* q = Queued()[0];
    // (0, 0) stays; (4, 0) goes to (0, 4); (0, 6) to (-6, 0); (4, 6) to (-6, 4).
    const float expected[4][2] = {{100, 200}, {100, 204}, {94, 200}, {94, 204}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(q->quadVertices[i].x, expected[i][0], 1e-4f) << i;
        EXPECT_NEAR(q->quadVertices[i].y, expected[i][1], 1e-4f) << i;
    }
}

TEST_F(ActSpriteTest, NothingWithoutResourcesOrRenderer) {
    Clips({Clip(0, 0, 0)});
    tal::DrawActSprite(0, 0, nullptr, &sprite, 0, 0, 1, 0, 0xFFFFFFFF, 0x201);
    tal::DrawActSprite(0, 0, &action, nullptr, 0, 0, 1, 0, 0xFFFFFFFF, 0x201);
    // An action or frame out of range draws the first frame or nothing, never beyond.
    tal::DrawActSprite(0, 0, &action, &sprite, 5, 9, 1, 0, 0xFFFFFFFF, 0x201);
    // The bound covers the three calls above together: falling back to the first frame would queue
    // its single clip.
    EXPECT_LE(Queued().size(), 1u);
    // The drawing functions look at this global, while the fixture still owns the renderer. It has
    // to be restored afterwards so that later code finds the renderer again.
    g_renderer = nullptr;
    tal::DrawActSprite(0, 0, &action, &sprite, 0, 0, 1, 0, 0xFFFFFFFF, 0x201);
    tal::DrawTexturedQuad(Rect{0, 0, 1, 1}, 0, 0.5f, 0, nullptr, 0, 0, 1, 1);
    g_renderer = renderer.get();
    EXPECT_LE(Queued().size(), 1u);
}

}  // namespace
