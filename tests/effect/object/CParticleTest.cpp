// The base particle: its constructed and reset values, colours and their
// packing, the corner rule, and the projection of its quad as a billboard or
// a world quad.
#include "effect/object/CParticle.h"

#include "ParticleTestStage.h"
#include "3dlib/CTexture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

using tal::test::ParticleTestStage;
using tal::test::QuadScreenWidth;

// The corner order is upper left, upper right, lower left, lower right, as seen in local space
// with y up.
constexpr float kParticleUnitCorners[4][3] = {{-1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}, {-1.0f, -1.0f, 1.0f}, {1.0f, -1.0f, 1.0f}};

void ExpectUnitQuadPositions(const TLVertex* v) {
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(v[k].x, kParticleUnitCorners[k][0]) << k;
        EXPECT_EQ(v[k].y, kParticleUnitCorners[k][1]) << k;
        EXPECT_EQ(v[k].z, kParticleUnitCorners[k][2]) << k;
    }
}

TEST(CParticleTest, ConstructsWithItsPositionFlagsAndAUnitQuad) {
    CParticle p(1.5f, -2.0f, 3.0f, 517);
    EXPECT_EQ(p.renderFlags, 517);
    EXPECT_EQ(p.position[0], 1.5f);
    EXPECT_EQ(p.position[1], -2.0f);
    EXPECT_EQ(p.position[2], 3.0f);
    EXPECT_EQ(p.texture, nullptr);
    EXPECT_EQ(p.size, 1.0f);
    EXPECT_EQ(p.red, 255);
    EXPECT_EQ(p.green, 255);
    EXPECT_EQ(p.blue, 255);
    EXPECT_EQ(p.alpha, 255);
    EXPECT_EQ(p.srcBlend, 5);
    EXPECT_EQ(p.destBlend, 2);
    EXPECT_EQ(p.depthBias, 0.0f);
    EXPECT_EQ(p.submit, &SubmitToRenderer);
    EXPECT_TRUE(p.localMatrix.IsIdentity());
    ExpectUnitQuadPositions(p.vertices);
    // Colour and texture coordinates are still zero after construction; FillVertexColors writes
    // them when the quad is built.
    for (const TLVertex& v : p.vertices) {
        EXPECT_EQ(v.rhw, 0.0f);
        EXPECT_EQ(v.diffuse, 0u);
        EXPECT_EQ(v.specular, 0xFF000000u);
        EXPECT_EQ(v.tu, 0.0f);
        EXPECT_EQ(v.tv, 0.0f);
    }
    // The face points into the particle itself, so no separate vertex storage is needed.
    EXPECT_EQ(p.quad.vertices, p.quad.quadVertices);
    EXPECT_EQ(p.quad.vertexCount, 4);
    EXPECT_EQ(p.quad.primitiveType, 5);
    EXPECT_EQ(p.quad.alphaTestPass, 1);
}

TEST(CParticleTest, ResetRestoresTheDrawingStateAndKeepsTheKindsValues) {
    CParticle p(0.0f, 0.0f, 0.0f, 5);
    CTexture texture;
    // Each field gets a value other than its start value, so that both a missing reset and an
    // unwanted one can be seen below.
    p.effectId = 77;
    p.state = 2;
    p.index = 9;
    p.counter = 4;
    p.texture = &texture;
    p.renderFlags = 13;
    p.size = 3.0f;
    p.position[0] = 8.0f;
    p.velocity[1] = -1.5f;
    p.SetColor(1, 2, 3);
    p.alpha = 40;
    p.iParam2 = 6;
    p.fParam9 = 0.25f;
    p.bParam1 = 1;
    p.speed = 2.0f;
    p.angle = 45.0f;
    p.life = -1.0f;
    p.offset[2] = 5.0f;
    p.auxVector[0] = 7.0f;
    p.age = 30;
    p.optionFlags = 0x200;
    p.quad.quadVertices[2].x = 99.0f;
    p.quad.srcBlend = 7;
    p.matrix2.m[3][0] = 11.0f;
    p.localMatrix.MakeScale(2.0f, 2.0f, 2.0f);
    p.vertices[3].x = 50.0f;
    p.vertices[3].diffuse = 0x11223344u;
    p.vertices[3].tu = 0.75f;
    p.cornerExtra[1][2] = 3.0f;
    p.srcBlend = 2;
    p.destBlend = 6;
    p.poolIndex = 3;
    p.depthBias = 0.01f;
    // Reset has to bring the function pointer back: a particle reused with a null submit would
    // have nothing to call.
    p.submit = nullptr;

    p.Reset();

    // Reset to the start values.
    EXPECT_EQ(p.texture, nullptr);
    EXPECT_EQ(p.size, 1.0f);
    EXPECT_EQ(p.red, 255);
    EXPECT_EQ(p.green, 255);
    EXPECT_EQ(p.blue, 255);
    EXPECT_EQ(p.alpha, 255);
    EXPECT_EQ(p.speed, 0.0f);
    EXPECT_EQ(p.angle, 0.0f);
    EXPECT_EQ(p.life, 0.0f);
    EXPECT_EQ(p.offset[2], 0.0f);
    EXPECT_EQ(p.age, 0);
    EXPECT_EQ(p.optionFlags, 0u);
    // Reset treats the face in two ways: its vertices are cleared, but its blend fields are left
    // alone, as the srcBlend check below shows.
    EXPECT_EQ(p.quad.quadVertices[2].x, 0.0f);
    EXPECT_TRUE(p.localMatrix.IsIdentity());
    ExpectUnitQuadPositions(p.vertices);
    EXPECT_EQ(p.cornerExtra[1][2], 0.0f);
    EXPECT_EQ(p.srcBlend, 5);
    EXPECT_EQ(p.destBlend, 2);
    EXPECT_EQ(p.depthBias, 0.0f);
    EXPECT_EQ(p.submit, &SubmitToRenderer);
    // Kept as the last user left them.
    EXPECT_EQ(p.effectId, 77);
    EXPECT_EQ(p.state, 2);
    EXPECT_EQ(p.index, 9);
    EXPECT_EQ(p.counter, 4);
    EXPECT_EQ(p.renderFlags, 13);
    EXPECT_EQ(p.position[0], 8.0f);
    EXPECT_EQ(p.velocity[1], -1.5f);
    EXPECT_EQ(p.iParam2, 6);
    EXPECT_EQ(p.fParam9, 0.25f);
    EXPECT_EQ(p.bParam1, 1);
    EXPECT_EQ(p.auxVector[0], 7.0f);
    EXPECT_EQ(p.quad.srcBlend, 7);
    EXPECT_EQ(p.matrix2.m[3][0], 11.0f);
    // Of the local corners only the positions are restored. Colour and texture coordinates stay
    // stale until the next FillVertexColors.
    EXPECT_EQ(p.vertices[3].diffuse, 0x11223344u);
    EXPECT_EQ(p.vertices[3].tu, 0.75f);
    EXPECT_EQ(p.poolIndex, 3);
}

TEST(CParticleTest, SetColorLeavesAComponentGivenAsMinusOne) {
    struct Case {
        // The start colour is 10, 20, 30. Only exactly -1 means keep: -2 is stored as it is, and
        // so is 300, because nothing is clamped here.
        int16_t r, g, b;
        int16_t red, green, blue;
    } cases[] = {
        {-1, 40, -1, 10, 40, 30},
        {0, -1, 255, 0, 20, 255},
        {-1, -1, -1, 10, 20, 30},
        {300, -2, 7, 300, -2, 7},
    };
    for (const Case& c : cases) {
        CParticle p(0.0f, 0.0f, 0.0f, 5);
        p.red = 10;
        p.green = 20;
        p.blue = 30;
        p.SetColor(c.r, c.g, c.b);
        EXPECT_EQ(p.red, c.red) << c.r << " " << c.g << " " << c.b;
        EXPECT_EQ(p.green, c.green) << c.r << " " << c.g << " " << c.b;
        EXPECT_EQ(p.blue, c.blue) << c.r << " " << c.g << " " << c.b;
    }
}

TEST(CParticleTest, PacksComponentsWithTheirSignAndNoClamp) {
    // The value is alpha << 24 | red << 16 | green << 8 | blue, each widened with its sign. A
    // component outside 0 to 255 therefore spills into its neighbours: red 256 gives 0x100 << 16 =
    // 0x01000000, which lands in alpha. Alpha 300 is 0x12C and keeps just 0x2C.
    struct Case {
        int32_t alpha;
        int16_t red, green, blue;
        uint32_t packed;
    } cases[] = {
        {255, 255, 255, 255, 0xFFFFFFFFu},
        {128, 1, 2, 3, 0x80010203u},
        {0, 256, 0, 0, 0x01000000u},    // red 256 sets bit 24
        {0, -1, 0, 0, 0xFFFF0000u},     // red -1 fills bits 16..31
        {16, 0, 0, -1, 0xFFFFFFFFu},    // blue -1 fills every bit
        {0, 0, 256, 0, 0x00010000u},
        {300, 0, 0, 0, 0x2C000000u},    // alpha beyond a byte loses its top bits
    };
    for (const Case& c : cases) {
        CParticle p(0.0f, 0.0f, 0.0f, 5);
        p.alpha = c.alpha;
        p.red = c.red;
        p.green = c.green;
        p.blue = c.blue;
        EXPECT_EQ(p.PackedColor(), c.packed) << c.alpha << " " << c.red << " " << c.green << " " << c.blue;
        TLVertex v[4];
        p.FillVertexColors(v, 0.0f, 1.0f, 0.0f, 1.0f);
        // All four corners get the same packed colour, so there is no gradient across the quad.
        for (const TLVertex& corner : v) EXPECT_EQ(corner.diffuse, c.packed);
    }
}

TEST(CParticleTest, TextureCoordinatesFollowTheCornerRule) {
    CParticle p(0.0f, 0.0f, 0.0f, 5);
    TLVertex v[4];
    // A marker value that shows whether the fill touches the positions.
    for (TLVertex& corner : v) corner.x = 9.0f;
    EXPECT_EQ(p.FillVertexColors(v, 0.1f, 0.9f, 0.2f, 0.8f), v);
    // The arguments are top, bottom, left, right. Corners 0 and 1 take the top v and corners 2 and
    // 3 the bottom one; the even corners take the left u and the odd ones the right. Corner 1 thus
    // gets (0.8, 0.1).
    const float expected[4][2] = {{0.2f, 0.1f}, {0.8f, 0.1f}, {0.2f, 0.9f}, {0.8f, 0.9f}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(v[k].tu, expected[k][0]) << k;
        EXPECT_EQ(v[k].tv, expected[k][1]) << k;
        EXPECT_EQ(v[k].x, 9.0f) << k;  // positions are the quad's own business
    }
    // ResetQuad is the converse: positions only.
    CParticle::ResetQuad(v);
    ExpectUnitQuadPositions(v);
    EXPECT_EQ(v[3].tu, 0.8f);
    // The diffuse left by the fill is the packed default colour, four times 255, and ResetQuad
    // does not touch it.
    EXPECT_EQ(v[3].diffuse, 0xFFFFFFFFu);
}

// Builds quads against the stage's renderer and reads back what was queued. The returned face
// lives inside the particle: it is valid only as long as the particle is, and the next build of
// the same particle overwrites it.
class CParticleDrawTest : public ::testing::Test {
protected:
    // The particle's quad as the renderer got it; null when nothing was queued.
    const RPFace* Drawn(CParticle& p, bool worldQuad, bool writeDepth) {
        stage.renderer.ClearRenderLists();
        p.BuildVertices(worldQuad, 0.0f, 1.0f, 0.0f, 1.0f, writeDepth);
        const std::vector<const RPFace*> queued = stage.Queued();
        if (queued.empty()) return nullptr;
        // The ASSERT macros need a function that returns void, so this helper uses EXPECT and
        // reports an empty queue with null.
        EXPECT_EQ(queued.size(), 1u);
        // The queue holds the address of the particle's own face, not a copy, so a particle must
        // stay alive until the lists are drawn or cleared.
        EXPECT_EQ(queued[0], &p.quad);
        return queued[0];
    }

    ParticleTestStage stage;
};

TEST_F(CParticleDrawTest, DepthIsZeroWithoutDepthWritesAndFollowsTheBiasWithThem) {
    struct Case {
        bool writeDepth;
        float depthBias;
    } cases[] = {{false, 0.0f}, {false, 0.01f}, {true, 0.0f}, {true, 0.01f}, {true, -0.001f}};
    // The same quad without a bias gives the base value that each case's bias is added to.
    CParticle reference(0.0f, 0.0f, 0.0f, 5);
    const RPFace* plain = Drawn(reference, false, true);
    ASSERT_NE(plain, nullptr);
    for (const Case& c : cases) {
        CParticle p(0.0f, 0.0f, 0.0f, 5);
        p.depthBias = c.depthBias;
        const RPFace* rp = Drawn(p, false, c.writeDepth);
        ASSERT_NE(rp, nullptr);
        for (int k = 0; k < 4; ++k) {
            const TLVertex& v = rp->vertices[k];
            // The bias goes into rhw whether or not depth is written. As rhw grows towards the
            // camera, +0.01 brings the quad nearer and -0.001 pushes it back.
            EXPECT_FLOAT_EQ(v.rhw, reference.quad.quadVertices[k].rhw + c.depthBias) << k;
            // With depth writes z is derived from the rhw that already includes the bias. Without
            // them it is exactly 0, whatever the bias.
            EXPECT_EQ(v.z, c.writeDepth ? RhwToZ(v.rhw) : 0.0f) << c.writeDepth << " " << c.depthBias;
        }
    }
}

TEST_F(CParticleDrawTest, QueuesItsOwnQuadWithItsTextureBlendsAndColour) {
    CParticle p(0.0f, 0.0f, 0.0f, 5);
    CTexture texture;
    p.texture = &texture;
    p.srcBlend = 2;
    p.destBlend = 6;
    p.alpha = 100;
    p.SetColor(10, 20, 30);
    stage.renderer.ClearRenderLists();
    // The same build with its arguments in a struct; v runs from 0.25 to 0.75 and u from 0.1 to
    // 0.6, so each edge can be told apart.
    p.BuildVerticesFrom({.worldQuad = 0, .vTop = 0.25f, .vBottom = 0.75f, .uLeft = 0.1f, .uRight = 0.6f,
                         .writeDepth = 1});
    const std::vector<const RPFace*> queued = stage.Queued();
    ASSERT_EQ(queued.size(), 1u);
    const RPFace& rp = *queued[0];
    EXPECT_EQ(rp.texture, &texture);
    EXPECT_EQ(rp.srcBlend, 2);
    EXPECT_EQ(rp.destBlend, 6);
    EXPECT_EQ(rp.vertexCount, 4);
    EXPECT_EQ(rp.primitiveType, 5);
    // Alpha 100 is 0x64, and the colours 10, 20, 30 are 0x0A, 0x14, 0x1E.
    EXPECT_EQ(rp.vertices[0].diffuse, 0x640A141Eu);
    EXPECT_EQ(rp.vertices[0].tv, 0.25f);
    EXPECT_EQ(rp.vertices[3].tv, 0.75f);
    EXPECT_EQ(rp.vertices[0].tu, 0.1f);
    EXPECT_EQ(rp.vertices[3].tu, 0.6f);
    EXPECT_NE(rp.vertices[0].z, 0.0f);
    // The particle's own corners stay in local space for the next frame.
    ExpectUnitQuadPositions(p.vertices);
}

TEST_F(CParticleDrawTest, CornersAllAtTheOriginDrawNothing) {
    // NaN compares unequal to zero, so a corner holding it does not count as lying at the origin
    // and the quad is still queued.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float x, y, z;  // written into corner 2; the others are at the origin
        bool drawn;
    } cases[] = {{0.0f, 0.0f, 0.0f, false}, {0.0f, 0.0f, 0.5f, true}, {nan, 0.0f, 0.0f, true}};
    for (const Case& c : cases) {
        // The particle stands away from the origin, which shows that the test for an empty quad
        // looks at the local corners and not at the position.
        CParticle p(0.0f, 0.0f, 10.0f, 5);
        for (TLVertex& v : p.vertices) v.x = v.y = v.z = 0.0f;
        p.vertices[2].x = c.x;
        p.vertices[2].y = c.y;
        p.vertices[2].z = c.z;
        EXPECT_EQ(Drawn(p, false, true) != nullptr, c.drawn) << c.x << " " << c.y << " " << c.z;
    }
}

TEST_F(CParticleDrawTest, NothingIsDrawnOutsideTheGameMode) {
    CParticle p(0.0f, 0.0f, 0.0f, 5);
    stage.host.view = nullptr;
    EXPECT_EQ(Drawn(p, false, true), nullptr);
    stage.host.view = &stage.view;
    // Both missing pieces are tried by themselves: first a host without a view, then no host at
    // all. The host is global, so it has to be put back before the next draw.
    tal::SetWorldHost(nullptr);
    EXPECT_EQ(Drawn(p, false, true), nullptr);
    tal::SetWorldHost(&stage.host);
    // Drawing works again with both in place, so the two empty results came from what was missing
    // and not from the particle.
    EXPECT_NE(Drawn(p, false, true), nullptr);
}

TEST_F(CParticleDrawTest, ABillboardFacesTheCameraAtEveryLongitudeAndAWorldQuadDoesNot) {
    // A quad of 10 units at the origin; the world quad carries its position in
    // its local matrix.
    CParticle billboard(0.0f, 0.0f, 0.0f, 5);
    billboard.localMatrix.MakeScale(10.0f, 10.0f, 1.0f);
    CParticle flat(0.0f, 0.0f, 0.0f, 5);
    flat.localMatrix.MakeScale(10.0f, 10.0f, 1.0f);

    stage.AimCamera(0.0f, 0.0f, 200.0f);
    const RPFace* first = Drawn(billboard, false, true);
    ASSERT_NE(first, nullptr);
    // The width is taken out now because first points into the billboard, whose vertices are
    // overwritten by each draw in the loop.
    const float width = QuadScreenWidth(*first);
    // The tolerances below are fractions of this width, so it must be more than a few pixels for
    // them to mean anything.
    ASSERT_GT(width, 10.0f);

    // The particle stays the same and only the camera moves round it. An unchanged width therefore
    // shows that the view's rotation is cancelled for a billboard.
    for (float longitude : {30.0f, 90.0f, 135.0f, 270.0f}) {
        stage.AimCamera(longitude, 0.0f, 200.0f);
        const RPFace* rp = Drawn(billboard, false, true);
        ASSERT_NE(rp, nullptr);
        EXPECT_NEAR(QuadScreenWidth(*rp), width, width * 0.001f) << longitude;
        // Both upper corners lie at one depth: the quad is square to the view.
        EXPECT_NEAR(rp->vertices[0].rhw, rp->vertices[1].rhw, 1e-7f) << longitude;
    }

    // Back to the first view, since the width of the world quad is compared with the one measured
    // there.
    stage.AimCamera(0.0f, 0.0f, 200.0f);
    const RPFace* front = Drawn(flat, true, true);
    ASSERT_NE(front, nullptr);
    EXPECT_NEAR(QuadScreenWidth(*front), width, width * 0.05f);
    stage.AimCamera(90.0f, 0.0f, 200.0f);
    const RPFace* edgeOn = Drawn(flat, true, true);
    ASSERT_NE(edgeOn, nullptr);
    // From the side the world quad shrinks to almost nothing, where the billboard kept its full
    // width.
    EXPECT_LT(QuadScreenWidth(*edgeOn), width * 0.02f);
    // The left and right upper corners now lie at different distances from the camera, so their
    // rhw must differ; for the billboard they were equal.
    EXPECT_GT(std::fabs(edgeOn->vertices[0].rhw - edgeOn->vertices[1].rhw), 1e-5f);
}

TEST_F(CParticleDrawTest, ABillboardStandsAtItsPositionAndAWorldQuadAtItsMatrix) {
    CParticle billboard(30.0f, 0.0f, 0.0f, 5);
    const RPFace* rp = Drawn(billboard, false, true);
    ASSERT_NE(rp, nullptr);
    // Corners 0 and 3 are diagonal opposites, so the mean of their x is the middle of the quad on
    // the screen.
    const float centre = (rp->vertices[0].x + rp->vertices[3].x) / 2.0f;
    // At least 20 pixels off the middle of the screen, so a position that was ignored could not
    // pass.
    EXPECT_GT(std::fabs(centre - ParticleTestStage::kScreenWidth / 2.0f), 20.0f);

    // The same position through the local matrix of a world quad; the
    // particle's own position is not added again.
    CParticle flat(30.0f, 0.0f, 0.0f, 5);
    // Position and matrix both hold 30. If the position were added as well, the quad would stand
    // at 60 and miss the billboard's centre by far more than half a pixel.
    flat.localMatrix.MakeTranslation(30.0f, 0.0f, 0.0f);
    const RPFace* moved = Drawn(flat, true, true);
    ASSERT_NE(moved, nullptr);
    EXPECT_NEAR((moved->vertices[0].x + moved->vertices[3].x) / 2.0f, centre, 0.5f);
}

TEST(CParticleTest, SetTextureKeepsWhatTheTextureManagerGives) {
    CParticle p(0.0f, 0.0f, 0.0f, 5);
    // No such picture exists, which sends the manager down its path for a failed load.
    p.SetTexture("effect\\no_such_picture.bmp");
    // A name the manager cannot load still gives its placeholder: drawing goes on.
    EXPECT_NE(p.texture, nullptr);
    // A null name takes the texture away again instead of giving the placeholder.
    p.SetTexture(nullptr);
    EXPECT_EQ(p.texture, nullptr);
}

}  // namespace
