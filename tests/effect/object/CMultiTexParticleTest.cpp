// The two-texture ground particle: its vertex storage and the quad it lays
// on one cell of the half-cell grid.
#include "effect/object/CMultiTexParticle.h"

#include "ParticleTestStage.h"
#include "3dlib/CTexture.h"
#include "resource/C3dAttr.h"
#include "world/C3dGround.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using tal::test::ParticleTestStage;

TEST(CMultiTexParticleTest, AllocVerticesMakesWhiteVerticesAtTheOrigin) {
    CMultiTexParticle p(0.0f, 0.0f, 0.0f, 5);
    EXPECT_EQ(p.cellFace.vertices, nullptr);
    EXPECT_EQ(p.cellFace.primitiveType, 5);
    // Growing and then shrinking makes each call replace the storage of the one before.
    for (int32_t count : {4, 6, 4}) {
        // A leftover index count shows that AllocVertices clears it; the face is drawn from its
        // vertices alone.
        p.cellFace.indexCount = 3;
        p.AllocVertices(count);
        ASSERT_NE(p.cellFace.vertices, nullptr);
        EXPECT_EQ(p.cellFace.vertexCount, count);
        EXPECT_EQ(p.cellFace.indexCount, 0);
        EXPECT_EQ(p.cellFace.indices, nullptr);
        for (int32_t i = 0; i < count; ++i) {
            const LightmapVertex& v = p.cellFace.vertices[i];
            EXPECT_EQ(v.x + v.y + v.z + v.rhw, 0.0f);
            EXPECT_EQ(v.diffuse, 0xFFFFFFFFu);
            EXPECT_EQ(v.specular, 0xFFFFFFFFu);
            EXPECT_EQ(v.tu1 + v.tv1 + v.tu2 + v.tv2, 0.0f);
        }
    }
    // Nothing to make: no storage (the old one is freed; the leak checker watches).
    for (int32_t count : {0, -3}) {
        p.AllocVertices(count);
        EXPECT_EQ(p.cellFace.vertices, nullptr);
        EXPECT_EQ(p.cellFace.vertexCount, 0);
    }
    // The particle goes out of scope with storage in hand, so the leak checker also sees whether
    // its destructor frees it.
    p.AllocVertices(4);
}

TEST(CMultiTexParticleTest, ResetClearsTexturesAndOffsetsAndKeepsTheFace) {
    CMultiTexParticle p(0.0f, 0.0f, 0.0f, 5);
    CTexture a, b;
    p.AllocVertices(4);
    LightmapVertex* storage = p.cellFace.vertices;
    p.textureA = &a;
    p.textureB = &b;
    p.uOffset = 0.5f;
    p.vOffset = 0.25f;
    p.uvA[2][1] = 0.75f;
    p.size = 3.0f;
    p.Reset();
    EXPECT_EQ(p.textureA, nullptr);
    EXPECT_EQ(p.textureB, nullptr);
    EXPECT_EQ(p.uOffset, 0.0f);
    EXPECT_EQ(p.vOffset, 0.0f);
    EXPECT_EQ(p.size, 1.0f);
    // The texture coordinates of the corners survive Reset, while the offsets added to them do
    // not. Whoever reuses the particle must set the coordinates again if they should differ.
    EXPECT_EQ(p.uvA[2][1], 0.75f);
    // The same address shows that Reset neither frees nor reallocates the vertices.
    EXPECT_EQ(p.cellFace.vertices, storage);
    EXPECT_EQ(p.cellFace.vertexCount, 4);
}

class CMultiTexCellTest : public ::testing::Test {
protected:
    // Each ground cell is split into two half cells per axis, so 4 cells a side give 8, and valid
    // half-cell indices run from 0 to 7.
    static constexpr int kGroundSide = 4;  // cells of 10 units; the half-cell grid is 8 x 8

    void SetUp() override {
        grid.SetSize(2 * kGroundSide, 2 * kGroundSide);
        // Just this cell is set to -2, so a quad laid on the wrong cell would show in its height.
        for (float& h : grid.GetCell(3, 5)->h) h = -2.0f;
        stage.world.ground = std::make_unique<C3dGround15>();
        stage.world.ground->SetSize(kGroundSide, kGroundSide);
        stage.world.ground->attr = &grid;
        stage.AimCamera(0.0f, -45.0f, 200.0f);
        particle.AllocVertices(4);
        particle.textureA = &base;
        particle.textureB = &second;
        const float uvA[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
        // All eight values differ, so a swapped corner, axis or texture set cannot pass unnoticed.
        const float uvB[4][2] = {{0.1f, 0.2f}, {0.3f, 0.4f}, {0.5f, 0.6f}, {0.7f, 0.8f}};
        for (int k = 0; k < 4; ++k)
            for (int c = 0; c < 2; ++c) {
                particle.uvA[k][c] = uvA[k][c];
                particle.uvB[k][c] = uvB[k][c];
            }
        particle.uOffset = 0.25f;
        particle.vOffset = -0.5f;
    }
    // The ground points at grid, which is declared after stage and so is destroyed before it.
    // Dropping the ground here keeps it from outliving the grid it points at.
    void TearDown() override { stage.world.ground.reset(); }

    // What the second lightmap list holds after one call.
    const std::vector<LightmapRP*>& Render(int cellX, int cellY) {
        // The lists are emptied first, so the result belongs to this one call. It is a reference
        // to the renderer's own list and changes with the next call.
        stage.renderer.ClearRenderLists();
        particle.RenderOnCell(cellX, cellY);
        return stage.renderer.LightmapList(21);
    }

    ParticleTestStage stage;
    C3dAttr grid;
    CTexture base, second;
    CMultiTexParticle particle{0.0f, 0.0f, 0.0f, 5};
};

TEST_F(CMultiTexCellTest, LaysTheQuadOnTheCellsCornersJustInFrontOfTheGround) {
    const std::vector<LightmapRP*>& queued = Render(3, 5);
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0], &particle.cellFace);
    EXPECT_EQ(particle.cellFace.baseTexture, &base);
    EXPECT_EQ(particle.cellFace.lightmap, &second);

    Vector3 corners[4];
    // The expected corners come from the ground itself and are projected separately, so the
    // particle's whole path from cell to screen is compared.
    ASSERT_TRUE(stage.world.ground->GetHalfCellQuad(3, 5, corners));
    for (int k = 0; k < 4; ++k) {
        const float point[3] = {corners[k].x, corners[k].y, corners[k].z};
        TLVertex expected;
        stage.renderer.ProjectVertex(point, stage.view.viewMatrix, &expected);
        const LightmapVertex& v = particle.cellFace.vertices[k];
        EXPECT_EQ(corners[k].y, -2.0f);
        EXPECT_FLOAT_EQ(v.x, expected.x) << k;
        EXPECT_FLOAT_EQ(v.y, expected.y) << k;
        EXPECT_FLOAT_EQ(v.rhw, expected.rhw) << k;
        // Smaller z is nearer. The step of 1/32768 keeps the quad from flickering against the
        // ground it lies on.
        EXPECT_FLOAT_EQ(v.z, expected.z - 1.0f / 32768.0f) << k;
        EXPECT_EQ(v.diffuse, 0xFFFFFFFFu);
        // The offsets move the first texture alone: corner 3 goes from (1, 1) to (1.25, 0.5),
        // while its second pair stays at (0.7, 0.8).
        EXPECT_FLOAT_EQ(v.tu1, particle.uvA[k][0] + 0.25f) << k;
        EXPECT_FLOAT_EQ(v.tv1, particle.uvA[k][1] - 0.5f) << k;
        EXPECT_EQ(v.tu2, particle.uvB[k][0]) << k;
        EXPECT_EQ(v.tv2, particle.uvB[k][1]) << k;
    }
}

TEST_F(CMultiTexCellTest, NothingIsQueuedWithoutACellToLieOn) {
    struct Case {
        const char* name;
        int cellX, cellY;
        // Empty for the cases that differ by their cell alone. Calling an empty std::function
        // throws, so the loop tests it first.
        std::function<void()> change;
    } cases[] = {
        {"outside the grid", 2 * kGroundSide + 1, 0, nullptr},
        {"negative cell", -1, 3, nullptr},
        {"no ground", 3, 5, [this] { stage.world.ground.reset(); }},
        {"no world", 3, 5, [this] { stage.host.world = nullptr; }},
        {"no camera", 3, 5, [this] { stage.host.view = nullptr; }},
        {"no vertices", 3, 5, [this] { particle.AllocVertices(0); }},
        {"too few vertices", 3, 5, [this] { particle.AllocVertices(3); }},
    };
    for (const Case& c : cases) {
        // Each case needs a new ground and four vertices again, as an earlier one may have removed
        // them. SetUp does not restore the host's pointers, so that is done by hand.
        TearDown();
        SetUp();
        stage.host.world = &stage.world;
        stage.host.view = &stage.view;
        // The valid cell must draw first; otherwise the empty list below could have some other
        // cause than the case's change.
        ASSERT_EQ(Render(3, 5).size(), 1u) << c.name;
        if (c.change) c.change();
        EXPECT_TRUE(Render(c.cellX, c.cellY).empty()) << c.name;
    }
}

}  // namespace
