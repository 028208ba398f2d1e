/*
 * Checks the quads that the screen drawing functions queue for boxes, textured rectangles,
 * four-point quads, lines, dashes and a ground grid. A test calls a drawing function, reads the
 * renderer's lists back as RPQuads and compares corners, texture coordinates, texture or blend
 * values with figures worked out by hand. Nothing is rendered, so the lists keep growing until
 * ClearRenderLists; tests that draw several times clear between steps to keep the counts simple.
 * The texel offsets and the ground source are globals, and are put back after use.
 */
#include "3dlib/ScreenQuads.h"

#include "3dlib/CTexMgr.h"
#include "3dlib/MathExpect.h"
#include "3dlib/RendererTestSupport.h"

#include <functional>

namespace {

using tal::platform::gpu::FloatBits;

struct Corner {
    float x, y, u, v;
};

class ScreenQuadsTest : public RendererTest {
protected:
    // The quads queued in a list, in queue order.
    std::vector<const RPQuad*> Quads(int list) const {
        std::vector<const RPQuad*> out;
        // List 15 holds bare faces while the other lists hold keyed entries, hence two ways of
        // reading. The casts are valid only while everything queued in the list is an RPQuad.
        if (list == 15) {
            for (const RPFace* rp : renderer->FaceList(list)) out.push_back(static_cast<const RPQuad*>(rp));
        } else {
            for (const KeyedRP& k : renderer->KeyedList(list)) out.push_back(static_cast<const RPQuad*>(k.rp));
        }
        return out;
    }
    // Corners come in the order of the quad's vertices, for an upright box top left, top right,
    // bottom left, bottom right. The tolerance applies to positions only; texture coordinates must
    // match exactly, and with the default of 0 so must positions.
    static void ExpectCorners(const RPQuad* q, const std::array<Corner, 4>& corners, float tolerance = 0.0f) {
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(q->quadVertices[i].x, corners[i].x, tolerance);
            EXPECT_NEAR(q->quadVertices[i].y, corners[i].y, tolerance);
            EXPECT_EQ(q->quadVertices[i].tu, corners[i].u);
            EXPECT_EQ(q->quadVertices[i].tv, corners[i].v);
        }
    }
    // Sums over every list, so a zero also rules out a quad that went to an unexpected list.
    size_t Queued() const {
        size_t n = 0;
        for (int list = 0; list < CRenderer::kListCount; ++list) n += renderer->ListSize(list);
        return n;
    }
};

TEST_F(ScreenQuadsTest, Boxes) {
    DrawScreenBox(10, 20, 30, 40, 0x00FFFFFF);  // no alpha: nothing
    EXPECT_EQ(Queued(), 0u);
    // An alpha of 1 is the smallest that still draws. The arguments are position and size, so the
    // right edge is 10 + 30 = 40 and the bottom 20 + 40 = 60.
    DrawScreenBox(10, 20, 30, 40, 0x01000000);
    ASSERT_EQ(Quads(5).size(), 1u);
    const RPQuad* q = Quads(5)[0];
    EXPECT_EQ(q->texture, &DefaultTexture);
    ExpectCorners(q, {{{10, 20, 0, 0}, {40, 20, 0, 0}, {10, 60, 0, 0}, {40, 60, 0, 0}}});
    for (const TLVertex& v : q->quadVertices) {
        // Depth and rhw are compared as bit patterns, so even a difference in the last place
        // fails.
        EXPECT_EQ(FloatBits(v.z), 0x358637BDu);
        EXPECT_EQ(FloatBits(v.rhw), 0x3F7FFFEFu);
        EXPECT_EQ(v.diffuse, 0x01000000u);
    }

    // The colour is not zero but its alpha is, so it is dropped: the count stays at the one box
    // queued above.
    DrawScreenBoxBlended(0, 0, 8, 8, 0x00000001);
    EXPECT_EQ(Queued(), 1u);
    DrawScreenBoxBlended(1, 2, 3, 4, 0x80FF0000);
    ASSERT_EQ(Quads(15).size(), 1u);
    const RPQuad* b = Quads(15)[0];
    EXPECT_EQ(b->srcBlend, 5);
    EXPECT_EQ(b->destBlend, 6);
    ExpectCorners(b, {{{1, 2, 0, 0}, {4, 2, 0, 0}, {1, 6, 0, 0}, {4, 6, 0, 0}}});
    // The blended box carries in rhw the value that the plain box has in z.
    EXPECT_EQ(FloatBits(b->quadVertices[0].rhw), 0x358637BDu);
}

TEST_F(ScreenQuadsTest, TexturedRectangles) {
    // A null texture falls back to DefaultTexture here, and only the third call, with zero alpha,
    // is dropped: three calls, two quads.
    DrawScreenTextureI(0, 0, 16, 8, 0xFFFFFFFF, nullptr);
    DrawScreenTextureI(0, 0, 16, 8, 0xFFFFFFFF, &textures[1]);
    DrawScreenTextureI(0, 0, 16, 8, 0x00FFFFFF, &textures[1]);
    ASSERT_EQ(Quads(5).size(), 2u);
    EXPECT_EQ(Quads(5)[0]->texture, &DefaultTexture);
    EXPECT_EQ(Quads(5)[1]->texture, &textures[1]);
    ExpectCorners(Quads(5)[1], {{{0, 0, 0, 0}, {16, 0, 1, 0}, {0, 8, 0, 1}, {16, 8, 1, 1}}});
    renderer->ClearRenderLists();

    // A 200 x 100 picture in a 256 x 128 texture.
    CTexture& picture = textures[2];
    // Texture coordinates stop at the used part: 200 / 256 and 100 / 128 both give 0.78125.
    picture.width = 256;
    picture.height = 128;
    picture.usedWidth = 200;
    picture.usedHeight = 100;
    DrawScreenTexture(5.5f, 6.5f, 200, 100, 0xFF00FF00, &picture);
    DrawScreenTexture(0, 0, 1, 1, 0xFF00FF00, nullptr);  // nothing
    ASSERT_EQ(Quads(5).size(), 1u);
    ExpectCorners(Quads(5)[0],
                  {{{5.5f, 6.5f, 0, 0}, {205.5f, 6.5f, 0.78125f, 0}, {5.5f, 106.5f, 0, 0.78125f},
                    {205.5f, 106.5f, 0.78125f, 0.78125f}}});
    renderer->ClearRenderLists();

    // The offsets are in texels and are added before dividing by the texture size, so the far
    // corner gets (200 + 0.5) / 256 and the near one 0.5 / 256.
    TexelOffsetU = 0.5f;
    TexelOffsetV = 0.25f;
    DrawScreenTexture(0, 0, 200, 100, 0xFF00FF00, &picture);
    // Reset straight after the draw, ahead of the checks, so that a failure below cannot carry the
    // offsets into another test.
    TexelOffsetU = TexelOffsetV = 0.0f;
    const TLVertex& last = Quads(5).at(0)->quadVertices[3];
    EXPECT_EQ(last.tu, 200.5f / 256.0f);
    EXPECT_EQ(last.tv, 100.25f / 128.0f);
    EXPECT_EQ(Quads(5)[0]->quadVertices[0].tu, 0.5f / 256.0f);
}

TEST_F(ScreenQuadsTest, QuadFromFourPoints) {
    DrawScreenQuad4(1, 2, 3, 4, 5, 6, 7, 8, &textures[0], 0x00000000);  // drawn whatever the colour
    ASSERT_EQ(Quads(5).size(), 1u);
    const RPQuad* q = Quads(5)[0];
    // The points become vertices in argument order. The third is the bottom left corner, so they
    // run in rows and not around the outline.
    ExpectCorners(q, {{{1, 2, 0, 0}, {3, 4, 1, 0}, {5, 6, 0, 1}, {7, 8, 1, 1}}});
    EXPECT_EQ(q->quadVertices[2].z, 0.8f);
    EXPECT_EQ(q->quadVertices[2].rhw, 1.0f);
    EXPECT_EQ(q->srcBlend, 2);
    EXPECT_EQ(q->destBlend, 4);
    EXPECT_EQ(q->texture, &textures[0]);
}

// The corners are the two at the line's start, then the two at its end; u runs across the line and
// v along it.
struct LineCase {
    const char* name;
    float x0, y0, x1, y1, halfWidth;
    std::array<Corner, 4> corners;
};

TEST_F(ScreenQuadsTest, ThickLines) {
    // The first corner of each pair is offset by halfWidth * (dy, -dx) / length, the second by the
    // opposite. For the diagonal, (3, 4) has length 5, so the offset is (4, -3): the start gives
    // (4, -3) and (-4, 3), the end (7, 1) and (-1, 7). Reversing a line therefore swaps the sides.
    const LineCase cases[] = {
        {"horizontal", 0, 10, 100, 10, 2, {{{0, 8, 0, 0}, {0, 12, 1, 0}, {100, 8, 0, 1}, {100, 12, 1, 1}}}},
        {"right to left", 100, 10, 0, 10, 2, {{{100, 12, 0, 0}, {100, 8, 1, 0}, {0, 12, 0, 1}, {0, 8, 1, 1}}}},
        {"downwards", 5, 0, 5, 50, 1, {{{6, 0, 0, 0}, {4, 0, 1, 0}, {6, 50, 0, 1}, {4, 50, 1, 1}}}},
        {"upwards", 5, 50, 5, 0, 1, {{{4, 50, 0, 0}, {6, 50, 1, 0}, {4, 0, 0, 1}, {6, 0, 1, 1}}}},
        {"diagonal", 0, 0, 3, 4, 5, {{{4, -3, 0, 0}, {-4, 3, 1, 0}, {7, 1, 0, 1}, {-1, 7, 1, 1}}}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        DrawScreenLine(c.x0, c.y0, c.x1, c.y1, c.halfWidth, nullptr, 0xFFFFFFFF);
        ASSERT_EQ(Quads(5).size(), 1u);
        ExpectCorners(Quads(5)[0], c.corners, 1e-4f);
        // A null texture stays null for lines, unlike the boxes, which get DefaultTexture.
        EXPECT_EQ(Quads(5)[0]->texture, nullptr);
        renderer->ClearRenderLists();
    }
    // A line of no length has no direction to take the offset from, and queues nothing.
    DrawScreenLine(7, 7, 7, 7, 2, nullptr, 0xFFFFFFFF);
    EXPECT_EQ(Queued(), 0u);
}

TEST_F(ScreenQuadsTest, DashedLines) {
    DrawDashedLine(0, 0, 100, 0, 10, 3, nullptr, 0xFFFFFFFF);
    // Dashes of 10 with gaps of 5; the dash that would end at 100 is not drawn.
    const std::vector<const RPQuad*> dashes = Quads(5);
    ASSERT_EQ(dashes.size(), 6u);
    for (size_t i = 0; i < dashes.size(); ++i) {
        SCOPED_TRACE(i);
        // Dashes start at 0, 15, 30, 45, 60 and 75. The width of 3 lies wholly on one side, from y
        // = 0 to y = 3, where DrawScreenLine would centre it.
        const float s = 15.0f * static_cast<float>(i);
        ExpectCorners(dashes[i], {{{s, 0, 0, 0}, {s, 3, 1, 0}, {s + 10, 0, 0, 1}, {s + 10, 3, 1, 1}}}, 1e-4f);
    }
    renderer->ClearRenderLists();
    DrawDashedLine(0, 0, 0, 0, 10, 3, nullptr, 0xFFFFFFFF);
    DrawDashedLine(0, 0, 100, 0, 0, 3, nullptr, 0xFFFFFFFF);
    DrawDashedLine(0, 0, 100, 0, -4, 3, nullptr, 0xFFFFFFFF);
    DrawDashedLine(0, 0, 10, 0, 10, 3, nullptr, 0xFFFFFFFF);  // one dash would reach the end exactly
    EXPECT_EQ(Queued(), 0u);
}

// Ground of one height everywhere, with an optional hole at a single point. The hole is matched by
// exact comparison, which works because the grid coordinates used here are whole numbers.
class FlatGround : public tal::GroundGridSource {
public:
    const Matrix* ViewMatrix() const override { return hasView ? &view : nullptr; }
    bool GroundHeight(float x, float z, float& h) const override {
        if (hole && x == holeX && z == holeZ) return false;
        h = groundHeight;
        return true;
    }
    Matrix view = kIdentityMatrix;
    bool hasView = true;
    float groundHeight = -2.0f;
    bool hole = false;
    float holeX = 0, holeZ = 0;
};

TEST_F(ScreenQuadsTest, GroundGrid) {
    FlatGround ground;
    // A camera looking down the world's y axis from 200 units: view depth = 200 - y.
    ground.view = Rows({1, 0, 0}, {0, 0, -1}, {0, 1, 0}, {0, 0, 200});
    const Vector3 centre{50, 0, 40};
    DrawGroundGrid(centre, 1.0f, 3, 2, 0xFFFFFFFF);  // no source yet
    EXPECT_EQ(Queued(), 0u);

    tal::SetGroundGridSource(&ground);
    DrawGroundGrid(centre, 1.0f, 3, 2, 0xFFFFFFFF);
    // 3 x 2 points: 2 lines in each of 2 rows, 3 between the rows.
    const std::vector<const RPQuad*> lines = Quads(5);
    ASSERT_EQ(lines.size(), 7u);
    // The first line joins columns 0 and 1 of row 0: (45, 35) and (50, 35), 1 above the ground.
    float x0, y0, x1, y1, rhw;
    // The height is the ground's -2 plus the 1 passed to DrawGroundGrid. Both points have view
    // depth 200 + 1 = 201 and the same z, so the line between them is horizontal on screen.
    const float p0[3] = {45, -1, 35}, p1[3] = {50, -1, 35};
    renderer->ProjectPoint(p0, ground.view, &x0, &y0, &rhw);
    renderer->ProjectPoint(p1, ground.view, &x1, &y1, &rhw);
    const TLVertex* v = lines[0]->quadVertices;
    // Each end's two corners lie on either side of the projected point, so their midpoint must
    // fall on it.
    EXPECT_NEAR((v[0].x + v[1].x) / 2, x0, 1e-3f);
    EXPECT_NEAR((v[0].y + v[1].y) / 2, y0, 1e-3f);
    EXPECT_NEAR((v[2].x + v[3].x) / 2, x1, 1e-3f);
    EXPECT_NEAR(v[1].y - v[0].y, 4.0f, 1e-3f);  // half-width 2 across a horizontal line
    renderer->ClearRenderLists();

    // A point without ground loses its lines: the corner at column 0, row 0 has two.
    ground.hole = true;
    ground.holeX = 45;
    ground.holeZ = 35;
    DrawGroundGrid(centre, 1.0f, 3, 2, 0xFFFFFFFF);
    EXPECT_EQ(Quads(5).size(), 5u);
    renderer->ClearRenderLists();

    // The source is still set and has ground, but without a view matrix there is nothing to
    // project with.
    ground.hasView = false;
    DrawGroundGrid(centre, 1.0f, 3, 2, 0xFFFFFFFF);
    EXPECT_EQ(Queued(), 0u);
    tal::SetGroundGridSource(nullptr);
}

}  // namespace
