/*
 * Pins how primitive kinds 152, 153, 167 and 168 move, fade, end and draw the frames of a sprite.
 * The fixture writes a small sprite to disk, a launched primitive is tied to it, and each test
 * then sets the fields and bands that steer the kind. Ticking the world steps the primitives,
 * while collecting quads only renders them, so state and picture can be checked apart. Expected
 * positions are computed from the projected anchor instead of fixed pixel values. The last test
 * draws all four kinds in one frame and compares it with a stored image.
 */
#include "3dlib/TrigTables.h"
#include "3dlib/renderer/CRenderer.h"
#include "actor/CGameActor.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/prim/CTalEffectBase.h"
#include "effect/prim/PrimKindTable.h"
#include "PrimFixtureFiles.h"
#include "PrimFrameFixture.h"
#include "PrimTestFixture.h"
#include "world/CView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>
#include <vector>

namespace {

using tal::test::OneClipSprite;
using tal::test::PrimClip;
using tal::test::UsePrimSprite;
using tal::test::WritePrimSprite;

// Both fixtures write a sprite of their own under this name, three small frames in one and a
// single large one in the other.
constexpr const char* kGhost = "fx\\ghost_figure";

class AfterimageKindsTest : public tal::test::PrimTest {
protected:
    // A ghost: action 0 of three frames of the 8 x 8 checker, 4 pixels left
    // of and 8 above the anchor, in this colour.
    static constexpr PrimClip kGhostClip{.colour = {200, 120, 40, 180}};

    void SetUp() override {
        PrimTest::SetUp();
        WritePrimSprite(dir, kGhost, OneClipSprite(1, 3, kGhostClip));
        // An owner that outlives its primitives starts no fade of theirs.
        owner->lifeTime = 100000;
    }

    // The lifetime of 1000 is longer than any run of ticks here, so a primitive that ends or fades
    // does so for the reason under test. Tests of the fade shorten it afterwards.
    CEffectPrim* Sprite(int kind, const char* pair = kGhost) {
        CEffectPrim* prim = Launch(kind);
        UsePrimSprite(*prim, pair);
        prim->lifeTime = 1000;
        return prim;
    }

    // The sprite quads queued this frame (four vertices each), in no particular order.
    std::vector<const RPFace*> SpriteQuads() {
        // Without clearing, a second call in the same test would count the earlier quads again.
        // Rendering does not step anything, so a test can change a field and collect once more.
        // The result points at the renderer's own faces, so tests read one result before asking
        // for the next.
        renderer.ClearRenderLists();
        for (CGameObject* object : world.objects) object->Render(view);
        std::vector<const RPFace*> quads;
        for (int list = 0; list < CRenderer::kListCount; ++list) {
            // A quad may be queued in a plain list or in a keyed one, depending on how it is
            // drawn, so both are searched. Faces with another vertex count are not sprite quads
            // and are passed over.
            for (const RPFace* rp : renderer.FaceList(list))
                if (rp->vertexCount == 4) quads.push_back(rp);
            for (const KeyedRP& keyed : renderer.KeyedList(list))
                if (keyed.rp->vertexCount == 4) quads.push_back(keyed.rp);
        }
        return quads;
    }

    // Sorting makes the result independent of the order of queuing, so it can be compared with a
    // sorted list of expected colours. Duplicates are kept, so the number of quads is compared
    // too. Only the first vertex is read.
    static std::vector<uint32_t> Colours(const std::vector<const RPFace*>& quads) {
        std::vector<uint32_t> colours;
        for (const RPFace* q : quads) colours.push_back(q->vertices[0].diffuse);
        std::sort(colours.begin(), colours.end());
        return colours;
    }

    // Vertex 0 is the top left corner and vertex 1 the top right, so this holds for unrotated
    // quads only.
    static float Width(const RPFace* q) { return q->vertices[1].x - q->vertices[0].x; }

    // The anchor pixel and size of a world point.
    void Anchor(const Vector3& p, float& sx, float& sy, float& size) const {
        const float at[3] = {p.x, p.y, p.z};
        float rhw = 0.0f;
        renderer.ProjectPoint(at, view, &sx, &sy, &rhw);
        // The size is the number of screen pixels one sprite pixel covers at this depth. The clip
        // reaches 4 pixels left and 8 up, so its top left corner lies at sx - 4 * size and sy - 8
        // * size.
        size = renderer.ProjectSize(rhw);
    }
};

// ---- Kind 167: spreading ghosts ----------------------------------------------------------

TEST_F(AfterimageKindsTest, SpreadingGhostsEndWhenTheirSpriteRunsOut) {
    struct Case {
        uint8_t loop;
        uint32_t flags;
        bool alive;
    };
    // Looping or flag 0x800 keeps the primitive alive past its last frame; with neither it ends
    // there.
    const Case cases[] = {{1, 0, true}, {0, 0, false}, {0, 0x800, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags + c.loop);
        CEffectPrim* prim = Sprite(167);
        prim->loopAnim = c.loop;
        prim->motionFlags = c.flags;
        prim->animDelay = 2;
        // Frames 1 and 2 come on ticks 1 and 3; on tick 5 the three frames have run out.
        Tick(4);
        EXPECT_TRUE(Alive(prim));
        Tick(1);
        EXPECT_EQ(Alive(prim), c.alive);
        if (c.alive) {
            // On tick 5 a looping animation wraps round to frame 0, while flag 0x800 holds the
            // last one, frame 2.
            EXPECT_EQ(prim->curMotion, c.loop ? 0 : 2);
        }
        world.ClearObjects();
    }
}

// The primitive moves by its velocity of 2 per tick: x is 6 after three ticks, 16 after eight and
// 18 after nine. The target lies at 20, so it is still 4 units away on the eighth tick and alive,
// and 2 units away on the ninth, which is within the limit and ends it.
TEST_F(AfterimageKindsTest, SpreadingGhostsEndAtTheTargetPointAndMoveOnTheirCourse) {
    CEffectPrim* prim = Sprite(167);
    prim->motionFlags = 0x400 | 0x100;
    prim->velocity = {2.0f, 0.0f, 0.0f};
    owner->targetPoint = {20.0f, 0.0f, 0.0f};
    RingBand& band = prim->bands[1];
    band.enabled = 1;
    // The start angle gives the direction of the ghost and heights[0] its step per tick. At 90
    // degrees the whole step goes into z: three ticks of 1.5 make 4.5, and x stays at 0 but for
    // rounding.
    band.startAngle = 90;
    band.heights[0] = 1.5f;
    prim->bands[2].heights[0] = 9.0f;  // not enabled: stays
    Tick(3);
    EXPECT_FLOAT_EQ(prim->pos[0], 6.0f);
    EXPECT_NEAR(band.points[0].z, 4.5f, 1e-5f);
    EXPECT_NEAR(band.points[0].x, 0.0f, 1e-5f);
    EXPECT_EQ(prim->bands[2].points[0].z, 0.0f);
    Tick(5);
    EXPECT_TRUE(Alive(prim));
    Tick(1);
    EXPECT_FALSE(Alive(prim)) << "3 units from the target";
}

TEST_F(AfterimageKindsTest, SpreadingGhostsDrawFourGhostsPerSegmentEvenWhenInactive) {
    CEffectPrim* prim = Sprite(167);
    prim->segmentCount = 2;
    prim->CopyToSegments();
    // The bands are given places but are not enabled. That flag governs whether a ghost moves, as
    // the test above shows, and not whether it is drawn.
    for (int b = 0; b < 4; ++b) prim->bands[b].points[0] = {10.0f * static_cast<float>(b), 0.0f, 0.0f};
    Tick(1);
    const std::vector<const RPFace*> quads = SpriteQuads();
    ASSERT_EQ(quads.size(), 16u) << "4 ghosts x 2 segments x (core + glow)";
    for (const RPFace* q : quads) EXPECT_EQ(q->destBlend, kPrimBlendOne) << "render flags 5";
}

TEST_F(AfterimageKindsTest, RecordedQuadsOfASpreadingGhost) {
    CEffectPrim* prim = Sprite(167);
    prim->scale = 2.0f;
    prim->bands[0].points[0] = {-20.0f, 0.0f, 0.0f};
    for (int b = 1; b < 4; ++b) prim->bands[b].points[0] = {9000.0f, 0.0f, 0.0f};  // off the screen
    Tick(1);
    const std::vector<const RPFace*> quads = SpriteQuads();
    ASSERT_EQ(quads.size(), 2u);
    // The glow reaches 4 pixels beyond the core on each side, so it is 8 pixels wider, and the
    // width tells the two apart whatever their order in the lists.
    const RPFace* core = Width(quads[0]) < Width(quads[1]) ? quads[0] : quads[1];
    const RPFace* glow = core == quads[0] ? quads[1] : quads[0];
    float sx = 0.0f, sy = 0.0f, size = 0.0f;
    Anchor({-20.0f, 0.0f, 0.0f}, sx, sy, size);
    // The primitive's scale of 2 multiplies the projected size, so the 8-pixel clip is 8 * k wide.
    // The glow's border of 4 pixels is added after scaling and does not grow with it.
    const float k = 2.0f * size;
    // Corners top left, top right, bottom left, bottom right (+0.5 pixel centres).
    EXPECT_NEAR(core->vertices[0].x, sx - 4.0f * k + 0.5f, 1e-3f);
    EXPECT_NEAR(core->vertices[0].y, sy - 8.0f * k + 0.5f, 1e-3f);
    EXPECT_NEAR(core->vertices[3].x, sx + 4.0f * k + 0.5f, 1e-3f);
    EXPECT_NEAR(core->vertices[3].y, sy + 0.5f, 1e-3f);
    EXPECT_NEAR(glow->vertices[0].x, sx - 4.0f * k - 4.0f + 0.5f, 1e-3f);
    EXPECT_NEAR(glow->vertices[0].y, sy - 8.0f * k - 4.0f + 0.5f, 1e-3f);
    EXPECT_NEAR(glow->vertices[3].x, sx + 4.0f * k + 4.0f + 0.5f, 1e-3f);
    EXPECT_NEAR(glow->vertices[3].y, sy + 4.0f + 0.5f, 1e-3f);
    // Depth follows the height of a corner above or below the anchor: -8 * k at the top of the
    // core, 0 at its foot, and 4 at the foot of the glow. A constant is then added, 0.0001 for the
    // core and 0.0002 for the glow.
    EXPECT_NEAR(core->vertices[0].rhw, 1.0f / (-8.0f * k * SpriteDepthSlope + kViewDistance) + 0.0001f, 1e-7f);
    EXPECT_NEAR(core->vertices[3].rhw, 1.0f / kViewDistance + 0.0001f, 1e-7f);
    EXPECT_NEAR(glow->vertices[3].rhw, 1.0f / (4.0f * SpriteDepthSlope + kViewDistance) + 0.0002f, 1e-7f);
    EXPECT_EQ(core->vertices[0].diffuse, prim->segments[0].packed);
    EXPECT_EQ(glow->vertices[0].diffuse, prim->segments[0].packed);
    EXPECT_EQ(core->texture, tal::test::SpriteImageTexture(*prim));
}

// Flag 0x200 turns on the colours chosen by reached[0]. C87828 is the clip's own 200, 120, 40, so
// mode 0 keeps the sprite's colour in the core and uses another for the glow, while mode 1 gives
// both the same one. Alpha comes from the clip in either case.
TEST_F(AfterimageKindsTest, SpreadingGhostColoursByMode) {
    struct Case {
        uint32_t flags;
        uint8_t mode;
        uint32_t core, glow;  // 0: the segment's colour
    };
    // Clip alpha 180: 0.85 x 180 = 153 (0x99), 0.5 x 180 = 90 (0x5A).
    const Case cases[] = {
        {0, 0, 0, 0},
        {0x200, 0, 0x99C87828u, 0x5AC83737u},
        {0x200, 1, 0x993737FFu, 0x5A3737FFu},
        // A mode without a colour of its own takes the segment's.
        {0x200, 4, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.mode} + static_cast<int>(c.flags));
        CEffectPrim* prim = Sprite(167);
        prim->motionFlags = c.flags;
        for (RingBand& band : prim->bands) band.reached[0] = c.mode;
        Tick(1);
        // A zero in the table is replaced by the packed colour, read after the tick so that it is
        // the one the segment has when drawn.
        const uint32_t core = c.core ? c.core : prim->segments[0].packed;
        const uint32_t glow = c.glow ? c.glow : prim->segments[0].packed;
        std::vector<uint32_t> expected;
        // Each of the four bands adds one core and one glow, and all four were given the same
        // mode, so the pair is expected four times.
        for (int b = 0; b < 4; ++b) expected.insert(expected.end(), {core, glow});
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Colours(SpriteQuads()), expected);
        world.ClearObjects();
    }
}

// ---- Kind 168: ground sprite ------------------------------------------------------------

TEST_F(AfterimageKindsTest, GroundSpriteStandsOnTheGroundAtItsOwner) {
    owner->pos[0] = 12.0f;
    owner->pos[1] = -50.0f;
    CEffectPrim* prim = Sprite(168);
    // This offset is in screen pixels and is not scaled by the projected size: both the left and
    // the right corner below move by exactly 3.
    prim->offsetX = 3;
    Tick(1);
    EXPECT_FLOAT_EQ(prim->pos[0], 12.0f);
    const std::vector<const RPFace*> quads = SpriteQuads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(prim->pos[1], 0.0f) << "the ground height, not the owner's";
    float sx = 0.0f, sy = 0.0f, size = 0.0f;
    Anchor({12.0f, 0.0f, 0.0f}, sx, sy, size);
    const TLVertex* v = quads[0]->vertices;
    EXPECT_NEAR(v[0].x, sx - 4.0f * size + 3.0f + 0.5f, 1e-3f);
    EXPECT_NEAR(v[0].y, sy - 8.0f * size + 0.5f, 1e-3f);
    EXPECT_NEAR(v[3].x, sx + 4.0f * size + 1.0f + 3.0f + 0.5f, 1e-3f) << "one pixel wider";
    EXPECT_NEAR(v[3].y, sy + 1.0f + 0.5f, 1e-3f) << "one pixel taller";
    // The top of the quad lies 8 * size above the anchor and its depth is shifted to match. The
    // added constant is 0.00001, a tenth of the one for the core of a spreading ghost.
    EXPECT_NEAR(v[0].rhw, 1.0f / (kViewDistance + 8.0f * size * SpriteDepthSlopeInv) + 0.00001f, 1e-7f);
    // B4 is the clip's alpha of 180 and C87828 its colour, so the sprite is drawn with neither
    // changed.
    EXPECT_EQ(v[0].diffuse, 0xB4C87828u);
    EXPECT_EQ(quads[0]->destBlend, kPrimBlendInvSrcAlpha) << "the primitive's render flags";
}

TEST_F(AfterimageKindsTest, GroundSpriteStopsAtItsFirstClipOffTheScreen) {
    PrimClip far = kGhostClip;
    far.left = 100000;  // far right of the screen
    PrimClip none = kGhostClip;
    none.image = -1;
    struct Case {
        const char* pair;
        tal::test::PrimMotion clips;
        size_t quads;
        const char* label;
    };
    // Drawing stops at the first clip that cannot be shown instead of skipping it. The same two
    // clips therefore give no quad when the bad one comes first and one quad when it comes last.
    const Case cases[] = {{"fx\\ghost_far_first", {far, kGhostClip}, 0, "the clip after it is lost as well"},
                          {"fx\\ghost_far_last", {kGhostClip, far}, 1, "the clip before it is drawn"},
                          {"fx\\ghost_blank_first", {none, kGhostClip}, 0, "a clip without an image ends it too"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        tal::test::PrimSpritePair pair = OneClipSprite(1, 3, kGhostClip);
        // Every frame gets both clips, so the count does not depend on which frame the tick has
        // reached.
        for (tal::test::PrimMotion& motion : pair.actions[0]) motion = c.clips;
        WritePrimSprite(dir, c.pair, pair);
        Sprite(168, c.pair);
        Tick(1);
        EXPECT_EQ(SpriteQuads().size(), c.quads);
        world.ClearObjects();
    }
}

TEST_F(AfterimageKindsTest, GroundSpriteOfEffect1240TakesItsActorsSize) {
    auto* actor = new CGameActor();
    actor->SetGid(4100021);
    // The size is taken from the actor named by masterGid, so the actor has to be registered in
    // the world under the same id. A sizeKind of 50 stands for a factor of 0.5.
    actor->fxFlags = 0x10;
    actor->sizeKind = 50;  // half size
    world.AddObject(actor);
    world.AddActor(actor);
    owner->masterGid = 4100021;
    // Stepped alone: the world's tick would step the bare actor too.
    ASSERT_TRUE(Sprite(168)->OnProcess());
    struct Case {
        int32_t effectId;
        float factor;
    };
    const Case cases[] = {{1240, 0.5f}, {1239, 1.0f}};
    float sx = 0.0f, sy = 0.0f, size = 0.0f;
    Anchor({}, sx, sy, size);
    for (const Case& c : cases) {
        // Only the effect id changes between the two renders and no step runs, so the factor is
        // worked out while drawing. Effect 1239 has the same actor and must ignore its size.
        owner->effectId = c.effectId;
        const std::vector<const RPFace*> quads = SpriteQuads();
        ASSERT_EQ(quads.size(), 1u) << c.effectId;
        // The extra pixel is added after the factor: at half size the quad is 4 * size + 1 wide,
        // not half of 8 * size + 1.
        EXPECT_NEAR(Width(quads[0]), 8.0f * size * c.factor + 1.0f, 1e-3f) << c.effectId;
    }
}

TEST_F(AfterimageKindsTest, GroundSpriteRunsOnPastItsLastFrame) {
    CEffectPrim* prim = Sprite(168);
    prim->loopAnim = 0;
    prim->animDelay = 1;
    Tick(5);
    EXPECT_TRUE(Alive(prim)) << "only its lifetime ends it";
    // The sprite has frames 0 to 2, so the counter is now outside them. Drawing must not use it as
    // an index unchecked; it falls back to the first frame.
    EXPECT_GE(prim->curMotion, 3);
    EXPECT_EQ(SpriteQuads().size(), 1u) << "the first frame stands in";
}

// ---- Kind 152: green-glowing triple trail -----------------------------------------------

TEST_F(AfterimageKindsTest, TripleTrailDrawsThreeCopiesTheSecondAtHalfAlphaWithFullGlows) {
    CEffectPrim* prim = Sprite(152);
    prim->alpha = 100.0f;
    prim->alphaSpeed = 0.0f;
    RingBand& band = prim->bands[0];
    band.enabled = 1;
    band.reached[0] = 2;
    band.points[2] = {-30.0f, 0.0f, 0.0f};
    band.points[0] = {0.0f, 20.0f, 0.0f};
    band.points[3] = {30.0f, -20.0f, 0.0f};
    // The test draws without a tick, so the fields set above have to be copied to the segments by
    // hand.
    prim->CopyToSegments();
    const std::vector<const RPFace*> quads = SpriteQuads();
    ASSERT_EQ(quads.size(), 6u);
    // 0x64 is the primitive's alpha of 100, which replaces the clip's 180, and 0x32 is half of it.
    // All three glows keep 0x64, that of the half-alpha copy included.
    std::vector<uint32_t> expected = {0x64C87828u, 0x32C87828u, 0x64C87828u, 0x640AFF0Au, 0x640AFF0Au, 0x640AFF0Au};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Colours(quads), expected);
    float sx = 0.0f, sy = 0.0f, size = 0.0f;
    Anchor(prim->segments[0].pos, sx, sy, size);
    // Each copy and its glow moved on the screen by its own offset; the
    // half-alpha copy by points[0].
    struct Moved {
        int dx, dy;
        uint32_t alpha;
        bool glow;
        bool operator<(const Moved& o) const {
            // The order covers all four members because equality below is derived from it: a
            // member left out would make different moves compare as equal.
            return std::tie(dx, dy, alpha, glow) < std::tie(o.dx, o.dy, o.alpha, o.glow);
        }
        bool operator==(const Moved& o) const { return !(*this < o) && !(o < *this); }
    };
    std::vector<Moved> moved;
    for (const RPFace* q : quads) {
        const bool glow = q->destBlend == kPrimBlendOne;
        // The glow is 2 pixels larger on each side, so its corner is moved back by 2 before
        // comparing. A glow drawn 30 pixels to the left starts 32 pixels left of the resting core
        // and gives -30, just as its core does.
        const float grown = glow ? 2.0f : 0.0f;
        const float dx = q->vertices[0].x - 0.5f + grown - (sx - 4.0f * size);
        const float dy = q->vertices[0].y - 0.5f + grown - (sy - 8.0f * size);
        moved.push_back({static_cast<int>(std::lround(dx)), static_cast<int>(std::lround(dy)),
                         q->vertices[0].diffuse >> 24, glow});
    }
    std::sort(moved.begin(), moved.end());
    const std::vector<Moved> expectedMoves = {{-30, 0, 0x64, false}, {-30, 0, 0x64, true}, {0, 20, 0x32, false},
                                              {0, 20, 0x64, true},   {30, -20, 0x64, false}, {30, -20, 0x64, true}};
    EXPECT_TRUE(moved == expectedMoves);
    // The alpha is changed on the primitive alone, without another copy to the segments, so
    // drawing must look at the primitive itself to decide that nothing is shown.
    prim->alpha = 0.0f;
    EXPECT_EQ(SpriteQuads().size(), 0u) << "nothing while its alpha is out";
}

TEST_F(AfterimageKindsTest, TripleTrailAlphaRampsByColourMode) {
    struct Case {
        uint8_t mode;
    };
    const Case cases[] = {{2}, {0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.mode});
        CEffectPrim* prim = Sprite(152);
        prim->alpha = 0.0f;
        prim->lifeTime = 60;
        RingBand& band = prim->bands[0];
        band.enabled = 1;
        band.reached[0] = c.mode;
        band.size = 0.5f;
        Tick(29);  // raised on ticks 1..29
        // In mode 2 the alpha gains 3 per tick, and 29 ticks make 87; in mode 0 it has come only
        // to 10. With a lifetime of 60 the fade starts on tick 31 and takes 3 per tick in both
        // modes, which gives 84 and 7.
        EXPECT_FLOAT_EQ(prim->alpha, c.mode == 2 ? 87.0f : 10.0f);
        Tick(1);
        EXPECT_FLOAT_EQ(prim->alpha, c.mode == 2 ? 87.0f : 10.0f) << "held until the last 30 ticks";
        Tick(1);
        EXPECT_FLOAT_EQ(prim->alpha, c.mode == 2 ? 84.0f : 7.0f);
        // The six wandering angles must stay within 0 to 360, with 360 itself excluded.
        for (int i = 0; i < 6; ++i) {
            EXPECT_GE(band.heights[i], 0.0f);
            EXPECT_LT(band.heights[i], 360.0f);
        }
        EXPECT_NE(band.points[2].x, 0.0f) << "the copies wander";
        world.ClearObjects();
    }
}

// heights[0..5] hold the angles and the entry six places further on holds the target of each. The
// first goes 10, 12, 14 and then 15, as the last step is cut short at the target. The second
// climbs from 1 towards 300 although the way down through 0 would be shorter. The third starts
// from NaN with a target far out of range and must still come back to a valid angle.
TEST_F(AfterimageKindsTest, TripleTrailWanderersWalkTwoDegreesAndDrawNewTargets) {
    CEffectPrim* prim = Sprite(152);
    RingBand& band = prim->bands[0];
    band.enabled = 1;
    band.heights[0] = 10.0f;
    band.heights[6] = 15.0f;
    band.heights[1] = 1.0f;
    band.heights[7] = 300.0f;
    band.heights[2] = std::nanf("");
    band.heights[8] = 1e30f;
    Tick(1);
    EXPECT_FLOAT_EQ(band.heights[0], 12.0f);
    EXPECT_FLOAT_EQ(band.heights[1], 3.0f);
    Tick(2);
    EXPECT_FLOAT_EQ(band.heights[0], 15.0f) << "reached on the third tick";
    EXPECT_NE(band.heights[6], 15.0f) << "a new target";
    EXPECT_GE(band.heights[2], 0.0f);
    EXPECT_LT(band.heights[2], 360.0f);
}

// ---- Kind 153: tinted trail -----------------------------------------------------------------

TEST_F(AfterimageKindsTest, TintedTrailTakesOnlyTheOverriddenChannelsOfItsOwner) {
    // Only red is overridden: 10 is 0x0A, while green 0x78 and blue 0x28 remain the clip's. The
    // leading 0x78 in the expected colours is the primitive's alpha of 120.
    owner->primRedOverride = 10;
    CEffectPrim* prim = Sprite(153);
    prim->alpha = 120.0f;
    prim->bands[0].enabled = 1;
    prim->CopyToSegments();
    std::vector<const RPFace*> quads = SpriteQuads();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(Colours(quads), (std::vector<uint32_t>{0x780A7828u, 0x780A7828u}));
    const RPFace* core = Width(quads[0]) < Width(quads[1]) ? quads[0] : quads[1];
    const RPFace* glow = core == quads[0] ? quads[1] : quads[0];
    EXPECT_NEAR(Width(glow) - Width(core), 2.0f, 1e-3f) << "one pixel on each side";
    EXPECT_EQ(core->destBlend, kPrimBlendInvSrcAlpha) << "render flags 0x101";
    EXPECT_EQ(glow->destBlend, kPrimBlendOne);
    // The switch takes effect without another copy to the segments, so it is read from the band
    // while drawing. It makes the core additive like the glow.
    prim->bands[0].reached[2] = 1;
    quads = SpriteQuads();
    ASSERT_EQ(quads.size(), 2u);
    for (const RPFace* q : quads) EXPECT_EQ(q->destBlend, kPrimBlendOne) << "render flags 5";
}

// The alpha has reached its ceiling of 150 by tick 40 and holds it up to tick 70, where 50 of the
// 120 ticks are left. It then loses 5 per tick: 145 on tick 71 and 0 on tick 100. The last tick of
// the test is one more and shows that it does not go below zero.
TEST_F(AfterimageKindsTest, TintedTrailRisesTo150AndFadesOverItsLast50Ticks) {
    CEffectPrim* prim = Sprite(153);
    prim->alpha = 0.0f;
    prim->lifeTime = 120;
    prim->bands[0].enabled = 1;
    Tick(40);
    EXPECT_FLOAT_EQ(prim->alpha, 150.0f);
    Tick(30);
    EXPECT_FLOAT_EQ(prim->alpha, 150.0f);
    Tick(1);
    EXPECT_FLOAT_EQ(prim->alpha, 145.0f);
    Tick(30);
    EXPECT_FLOAT_EQ(prim->alpha, 0.0f);
}

TEST_F(AfterimageKindsTest, SpriteKindsWithoutTheirSpriteDrawNothing) {
    for (int kind : {152, 153, 167, 168}) {
        SCOPED_TRACE(kind);
        CEffectPrim* prim = Sprite(kind);
        // Enabling band 0 rules out an unlit band as the reason for an empty result.
        prim->bands[0].enabled = 1;
        prim->SetSprName("");
        Tick(2);
        EXPECT_TRUE(Alive(prim));
        EXPECT_EQ(SpriteQuads().size(), 0u);
        world.ClearObjects();
    }
}

// ---- A whole frame -------------------------------------------------------------------------

class AfterimageFrameTest : public tal::test::PrimFrameTest {
protected:
    // The stored image depends on the size, the background, the texture and the camera set here,
    // so changing any of them calls for a new image.
    AfterimageFrameTest()
        : PrimFrameTest({.width = 256,
                         .height = 192,
                         .background = 0xFF203040,
                         .texture = tal::test::PrimFrameSetup::Texture::FramedTiles,
                         .camera = true,
                         .eye = {0.0f, -100.0f, -520.0f},
                         .target = {0.0f, -20.0f, 0.0f}}) {}

    void SetUp() override {
        PrimFrameTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so without this check
        // the sprite would be written into a fixture that is not ready.
        if (HasFatalFailure()) return;
        // One frame of the framed tiles in white, ten times the size to be seen from the camera.
        WritePrimSprite(dir, kGhost, OneClipSprite(1, 1, PrimClip{.scale = 10.0f}, "fx_framed_tiles.tga"));
    }
    CEffectPrim* Sprite(int kind, const Vector3& at) {
        CEffectPrim* prim = LaunchAt(kind, at);
        UsePrimSprite(*prim, kGhost);
        prim->lifeTime = 1000;
        return prim;
    }
};

// The four primitives stand side by side along x. The ghosts leave at 0, 90, 180 and 270 degrees
// by 1 unit per tick, so ten ticks put each 10 units from the start, and their modes alternate to
// show both colours.
TEST_F(AfterimageFrameTest, GhostsTrailsAndAGroundSpriteDrawAsTheGolden) {
    CEffectPrim* ghosts = Sprite(167, {-60.0f, -10.0f, 0.0f});
    ghosts->motionFlags = 0x200;
    for (int b = 0; b < 4; ++b) {
        ghosts->bands[b].enabled = 1;
        ghosts->bands[b].startAngle = static_cast<int16_t>(90 * b);
        ghosts->bands[b].heights[0] = 1.0f;
        ghosts->bands[b].reached[0] = static_cast<uint8_t>(b % 2);
    }

    CEffectPrim* triple = Sprite(152, {-15.0f, -20.0f, 0.0f});
    triple->alpha = 60.0f;
    triple->bands[0].enabled = 1;
    triple->bands[0].reached[0] = 2;
    triple->bands[0].size = 2.0f;

    CEffectPrim* tinted = Sprite(153, {25.0f, -20.0f, 0.0f});
    tinted->alpha = 110.0f;
    tinted->bands[0].enabled = 1;
    // Only blue is overridden, so the white sprite keeps its full red and green.
    tinted->owner->primBlueOverride = 40;

    Sprite(168, {65.0f, -40.0f, 0.0f});
    Tick(10);
    ExpectGolden("prim_afterimage");
}

}  // namespace
