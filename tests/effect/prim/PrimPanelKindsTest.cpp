// Kinds 142, 143 and 148: the panel box's quads, textures and recorded
// faces, the ground squares' turning, breathing, frame steps and cross-fade,
// and a golden frame of the three.
#include "PrimFrameFixture.h"
#include "PrimTestFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using tal::test::PrimTest;

// Puts the owner away from the origin before each test, so a primitive that ignored its owner
// would show in the corner positions. Faces are checked in two ways: ExpectQuad compares them with
// known world corners seen through the fixture's view, and IndexOf turns a face's texture pointer
// back into the index that was drawn.
class PanelTest : public PrimTest {
protected:
    void SetUp() override {
        PrimTest::SetUp();
        owner->pos[0] = 10.0f;
        owner->pos[1] = -2.0f;
        owner->pos[2] = 5.0f;
    }

    // count textures of their own, so that a face tells which index it drew;
    // only their addresses matter, so they hold no picture.
    void OwnTextures(CEffectPrim& prim, int count) {
        while (static_cast<int>(own.size()) < count) own.push_back(std::make_unique<CTexture>());
        // Only the pointer array is released here; the CTexture objects it pointed to are not
        // deleted. The replacement must come from new[] as well, because a second call on the same
        // primitive frees it in this same way.
        delete[] prim.textures;
        prim.textures = new CTexture*[static_cast<size_t>(count)];
        for (int i = 0; i < count; ++i) prim.textures[i] = own[static_cast<size_t>(i)].get();
        prim.textureCount = count;
    }
    // A texture that did not come from own gives -1, so a face still carrying another texture
    // fails the comparison instead of matching by accident.
    int IndexOf(const CTexture* texture) const {
        for (size_t i = 0; i < own.size(); ++i)
            if (own[i].get() == texture) return static_cast<int>(i);
        return -1;
    }

    // The two faces of a quad with corners a, b, c, d (world points): (a, b, c) and (d, c, a).
    void ExpectQuad(const PrimFace* faces, const std::vector<Vector3>& corners) const {
        // Entry i is vertex i % 3 of face i / 3, and the u and v rows use the same order. Corner a
        // therefore has uv (0, 1) in both faces, b (1, 1), c (1, 0) and d (0, 0). Reordering one
        // row means reordering all three.
        const int order[6] = {0, 1, 2, 3, 2, 0};
        const float u[6] = {0, 1, 1, 0, 1, 0}, v[6] = {1, 1, 0, 0, 0, 1};
        for (int i = 0; i < 6; ++i)
            tal::test::ExpectScreenVertex(faces[i / 3].vertices[i % 3], view, corners[order[i]], u[i], v[i]);
    }

    // Growing the vector moves the unique_ptrs but not the textures, so pointers already handed to
    // an earlier primitive stay valid when a later call asks for more.
    std::vector<std::unique_ptr<CTexture>> own;
};

// ---- 142: the panel box -------------------------------------------------------------------

TEST_F(PanelTest, PanelBoxFacesAgainstRecordedNumbers) {
    CEffectPrim* prim = Bands(142);
    OwnTextures(*prim, 117);
    RingBand& band = prim->bands[0];
    band.size = 10.0f;
    band.alpha = 200;
    band.startAngle = 0;
    // The step raises this to 35 before the frames are chosen. Walls and roof use 35 % 30 = 5,
    // giving 5, 30 + 5 = 35 and 87 + 5 = 92, and the panel uses 60 + 35 % 27 = 68.
    band.ticks = 34;
    Step(*prim);
    ASSERT_EQ(Draw(*prim), 8);
    // Facing +x: walls along x from -5 to 5, roof 10 back toward +z, panel one unit toward -z.
    const Vector3 at(10.0f, -2.0f, 5.0f);
    auto world = [&](std::vector<Vector3> corners) {
        for (Vector3& c : corners) c += at;
        return corners;
    };
    // Negative y is up. Size 10 gives walls 10 wide in two storeys of 10, which puts the roof at y
    // -20, while the panel is 9.4 wide and 6 high. The quads come in the order roof, lower wall,
    // upper wall, panel.
    ExpectQuad(&prim->faces[0], world({{5, -20, 0}, {-5, -20, 0}, {-5, -20, 10}, {5, -20, 10}}));
    ExpectQuad(&prim->faces[2], world({{5, 0, 0}, {-5, 0, 0}, {-5, -10, 0}, {5, -10, 0}}));
    ExpectQuad(&prim->faces[4], world({{5, -10, 0}, {-5, -10, 0}, {-5, -20, 0}, {5, -20, 0}}));
    ExpectQuad(&prim->faces[6], world({{4.7f, 0, -1}, {-4.7f, 0, -1}, {-4.7f, -6, -1}, {4.7f, -6, -1}}));
    // Tick 35: wall frame 5, panel frame 8.
    const int textures[4] = {92, 5, 35, 68};
    for (int f = 0; f < 8; ++f) {
        EXPECT_EQ(IndexOf(prim->faces[f].texture), textures[f / 2]) << f;
        EXPECT_EQ(prim->faces[f].vertices[0].diffuse, 0xC8FFFFFFu) << f;
        EXPECT_EQ(prim->faces[f].srcBlend, kPrimBlendSrcAlpha) << f;
        EXPECT_EQ(prim->faces[f].destBlend, kPrimBlendInvSrcAlpha) << f;
    }
    EXPECT_EQ(prim->Pos(), at) << "the box does not follow its owner";
    // The roof's first triangle, recorded once.
    const float expected[3][4] = {{453.38889f, 44.36298f, 0.9576035f, 0.0048780f},
                                  {364.46295f, 44.36298f, 0.9576035f, 0.0048780f},
                                  {362.39493f, 53.46237f, 0.9598876f, 0.0046512f}};
    // The corners at z 5 have an rhw of 1/205 and the one at z 15 has 1/215, which is the roof's
    // depth of 10. An rhw is near 0.005, so it needs a far tighter tolerance than the pixel
    // coordinates.
    for (int i = 0; i < 3; ++i) {
        const TLVertex& v = prim->faces[0].vertices[i];
        EXPECT_NEAR(v.x, expected[i][0], 1e-3f) << i;
        EXPECT_NEAR(v.y, expected[i][1], 1e-3f) << i;
        EXPECT_NEAR(v.z, expected[i][2], 1e-6f) << i;
        EXPECT_NEAR(v.rhw, expected[i][3], 1e-7f) << i;
    }
}

// The cases sit around both wraps. Tick 27 restarts the panel while the walls go on to 27, tick 30
// restarts the walls while the panel is at 3, and 810, a multiple of both 27 and 30, brings all
// four quads back to their first frames.
TEST_F(PanelTest, PanelBoxRunsWallsAndRoofInStepAndThePanelOnA27TickCycle) {
    struct Case {
        int32_t ticks;  // after the step
        int wall, panel;
    };
    const Case cases[] = {{1, 1, 1}, {26, 26, 26}, {27, 27, 0}, {29, 29, 2}, {30, 0, 3}, {59, 29, 5}, {810, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ticks);
        CEffectPrim* prim = Bands(142);
        OwnTextures(*prim, 117);
        prim->bands[0].size = 4.0f;
        prim->bands[0].alpha = 1;
        prim->bands[0].ticks = c.ticks - 1;
        Step(*prim);
        ASSERT_EQ(Draw(*prim), 8);
        EXPECT_EQ(IndexOf(prim->faces[0].texture), 87 + c.wall);
        EXPECT_EQ(IndexOf(prim->faces[2].texture), c.wall);
        EXPECT_EQ(IndexOf(prim->faces[4].texture), 30 + c.wall);
        EXPECT_EQ(IndexOf(prim->faces[6].texture), 60 + c.panel);
    }
}

// An enabled value of 1 ticks and draws, 2 ticks without drawing and 0 does neither. An alpha of 0
// or less suppresses the faces but not the tick, so a faded band keeps its place in the animation.
TEST_F(PanelTest, PanelBoxTicksEveryLitBandButDrawsOnlyBandsOnWithAlpha) {
    struct Case {
        uint8_t enabled;
        int16_t alpha;
        int32_t ticksAfter;
        int faces;
    };
    const Case cases[] = {{1, 100, 1, 8}, {2, 100, 1, 0}, {0, 100, 0, 0}, {1, 0, 1, 0}, {1, -40, 1, 0}, {1, 900, 1, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.enabled) << " " << c.alpha);
        CEffectPrim* prim = Launch(142);
        OwnTextures(*prim, 117);
        // Using the third band shows that both the step and the drawing reach past band 0.
        prim->bands[2].enabled = c.enabled;
        prim->bands[2].alpha = c.alpha;
        prim->bands[2].size = 4.0f;
        Step(*prim);
        EXPECT_EQ(prim->bands[2].ticks, c.ticksAfter);
        ASSERT_EQ(Draw(*prim), c.faces);
        // An alpha beyond a byte draws opaque rather than wrapping.
        if (c.faces) {
            // Cutting 900 down to its low byte would give 132, so this tells a clamp from a
            // truncation.
            EXPECT_EQ(prim->faces[0].vertices[0].diffuse >> 24, c.alpha > 255 ? 255u : uint32_t(c.alpha));
        }
    }
    // Without its 117 textures the box draws only the quads it has textures for.
    CEffectPrim* prim = Bands(142);
    // At tick 0 the quads want indices 87, 0, 30 and 60. Only index 0 exists in the fixture's
    // small set, which leaves the two faces of the lower wall.
    prim->bands[0].alpha = 100;
    EXPECT_EQ(Draw(*prim), 2);
}

// ---- 143 and 148: ground squares ------------------------------------------------------------

TEST_F(PanelTest, TurningSquareTurnsAndBreathesOnlyWhenAdditive) {
    struct Case {
        float mode;  // samples[2]
        int16_t angle, phase;
        int32_t destBlend;
    };
    // Three ticks from angle 358 and phase 359.
    const Case cases[] = {{0.0f, 16, 8, kPrimBlendOne}, {1.0f, 358, 359, kPrimBlendInvSrcAlpha},
                          {0.5f, 358, 359, kPrimBlendOne}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        CEffectPrim* prim = Bands(143);
        RingBand& band = prim->bands[0];
        band.heights[2] = c.mode;
        band.startAngle = 358;
        band.tilt = 359;
        band.size = 10.0f;
        band.alpha = 90;
        Step(*prim, 3);
        EXPECT_EQ(band.startAngle, c.angle);
        EXPECT_EQ(band.tilt, c.phase);
        ASSERT_EQ(Draw(*prim), 2);
        EXPECT_EQ(prim->faces[0].destBlend, c.destBlend);
        EXPECT_EQ(prim->faces[0].vertices[0].diffuse, 0x5AFFFFFFu);
    }
}

// The frame index lives in heights[1] and moves on ticks 4, 8, 12 and 16, which is why the first
// run is three long and the next ones four. At tick 12 the index would reach 3, the texture count,
// and returns to 0.
TEST_F(PanelTest, TurningSquareStepsItsFrameEveryFourthTickAndWrapsAtTheCount) {
    CEffectPrim* prim = Bands(143);
    OwnTextures(*prim, 3);
    RingBand& band = prim->bands[0];
    band.heights[2] = 1.0f;
    band.size = 5.0f;
    band.alpha = 255;
    std::vector<int> frames;
    for (int tick = 1; tick <= 16; ++tick) {
        Step(*prim);
        ASSERT_EQ(Draw(*prim), 2);
        frames.push_back(IndexOf(prim->faces[0].texture));
    }
    const std::vector<int> expected = {0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 0, 0, 0, 0, 1};
    EXPECT_EQ(frames, expected);
    // A frame past the count, or no frames at all, starts again at 0.
    band.heights[1] = 1e9f;
    // Starting from 3 makes the next step land on tick 4, one on which the frame moves.
    band.ticks = 3;
    Step(*prim);
    EXPECT_EQ(band.heights[1], 0.0f);
    prim->textureCount = 0;
    band.ticks = 3;
    Step(*prim);
    EXPECT_EQ(band.heights[1], 0.0f);
    EXPECT_EQ(Draw(*prim), 0);
}

// The half diagonal follows size * (0.9 + 0.1 * sin(phase)): 20 at phase 90, 16 at 270 and 18 at
// 0. Nothing is stepped, so the phase is drawn exactly as set. Both passes must share the same
// corners.
TEST_F(PanelTest, BreathingSquareSwingsBetweenEightTenthsAndItsFullSize) {
    struct Case {
        int16_t phase;
        float half;
    };
    for (const Case& c : {Case{90, 20.0f}, Case{270, 16.0f}, Case{0, 18.0f}}) {
        SCOPED_TRACE(c.phase);
        CEffectPrim* prim = Bands(148);
        RingBand& band = prim->bands[0];
        band.size = 20.0f;
        band.startAngle = 30;
        band.tilt = c.phase;
        band.heights[0] = -5.0f;
        ASSERT_EQ(Draw(*prim), 4);
        std::vector<Vector3> corners;
        for (int a : {30, 120, 210, 300})
            corners.push_back(prim->Pos() + Vector3(c.half * GetCos(a), -5.0f, c.half * GetSin(a)));
        ExpectQuad(&prim->faces[0], corners);
        ExpectQuad(&prim->faces[2], corners);
    }
}

TEST_F(PanelTest, CrossFadeSquareTradesAlphaBetweenItsTwoTexturesOver256Ticks) {
    struct Case {
        int32_t ticks;
        uint32_t first, second;
    };
    // The tick counts modulo 256. Up to 127 the first alpha is twice the tick, from 128 it is 511
    // minus twice the tick, and the second is what remains to 255. Tick -1 acts as 255, giving 1
    // and 254.
    const Case cases[] = {{0, 0, 255}, {1, 2, 253}, {127, 254, 1}, {128, 255, 0}, {255, 1, 254}, {256, 0, 255},
                          {-1, 1, 254}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ticks);
        CEffectPrim* prim = Bands(148);
        prim->bands[0].size = 10.0f;
        prim->bands[0].ticks = c.ticks;
        ASSERT_EQ(Draw(*prim), 4);
        // A pass at alpha 0 is still emitted, so faces 0 and 2 belong to the same textures at
        // every tick tested.
        EXPECT_EQ(prim->faces[0].vertices[0].diffuse, c.first << 24 | 0xFFFFFFu);
        EXPECT_EQ(prim->faces[0].texture, texture1x1);
        EXPECT_EQ(prim->faces[2].vertices[0].diffuse, c.second << 24 | 0xFFFFFFu);
        EXPECT_EQ(prim->faces[2].texture, texture8x8);
        EXPECT_EQ(prim->faces[2].destBlend, kPrimBlendInvSrcAlpha);
    }
}

TEST_F(PanelTest, GroundSquaresFollowTheOwnerAndKeepTheirAnglesWhenCrossFading) {
    for (int kind : {143, 148}) {
        SCOPED_TRACE(kind);
        CEffectPrim* prim = Bands(kind);
        prim->bands[0].startAngle = 40;
        prim->bands[0].tilt = 50;
        // Kind 143 turns by itself when this is 0, so 1 is needed for the angle checks below to
        // hold for both kinds.
        prim->bands[0].heights[2] = 1.0f;
        owner->pos[0] = -30.0f;
        owner->pos[2] = 70.0f;
        Step(*prim, 2);
        EXPECT_EQ(prim->Pos(), Vector3(-30.0f, -2.0f, 70.0f));
        EXPECT_EQ(prim->bands[0].ticks, 2);
        EXPECT_EQ(prim->bands[0].startAngle, 40);
        EXPECT_EQ(prim->bands[0].tilt, 50);
        EXPECT_EQ(prim->bands[1].ticks, 0) << "a band that is off keeps still";
    }
}

// ---- A whole frame ----------------------------------------------------------------------------

class PanelFrame : public tal::test::PrimFrameTest {
protected:
    PanelFrame() : PrimFrameTest(tal::test::kTilesFrame) {}
};

TEST_F(PanelFrame, BoxAndTwoGroundSquares) {
    // Each with an owner of its own where it stands, and the one texture in every slot.
    auto launch = [&](int kind, const Vector3& at, int textureCount) {
        CEffectPrim* prim = LaunchAt(kind, at);
        delete[] prim->textures;
        prim->textures = new CTexture*[static_cast<size_t>(textureCount)];
        for (int i = 0; i < textureCount; ++i) prim->textures[i] = texture;
        prim->textureCount = textureCount;
        // Long enough that the primitives do not near their end during the few ticks of this
        // frame.
        prim->lifeTime = 1000;
        return prim;
    };
    // A box of framed tiles on the left, turned a little toward the camera.
    CEffectPrim* box = launch(142, {-60.0f, 0.0f, 70.0f}, 117);
    box->bands[0].enabled = 1;
    box->bands[0].alpha = 230;
    box->bands[0].size = 34.0f;
    box->bands[0].startAngle = 200;
    // A turning additive square in the middle and a cross-fading one on the right.
    CEffectPrim* turning = launch(143, {20.0f, 0.0f, -40.0f}, 2);
    turning->bands[0].enabled = 1;
    turning->bands[0].alpha = 200;
    turning->bands[0].size = 45.0f;
    turning->bands[0].heights[0] = -1.0f;
    CEffectPrim* fading = launch(148, {85.0f, 0.0f, 50.0f}, 2);
    fading->bands[0].enabled = 1;
    fading->bands[0].size = 35.0f;
    fading->bands[0].startAngle = 45;
    fading->bands[0].tilt = 90;
    // Five more ticks bring the fade to 55, with alphas of 110 and 145, so both textures show in
    // the picture. No band alpha is set because this kind derives it from the tick.
    fading->bands[0].ticks = 50;
    Tick(5);
    ExpectGolden("prim_panel");
}

}  // namespace
