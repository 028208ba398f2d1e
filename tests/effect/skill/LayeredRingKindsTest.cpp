// Layered ring sets: the portal's ring sets, glow and sparks over its
// frames, the one-shot ring layers, the scattered bursts and the white-ring
// sets that repeat every hundred frames.
#include "3dlib/CTexture.h"
#include "SkillEffectStage.h"
#include "SkillFrameFixture.h"
#include "kinds/ShapeSprite.h"
#include "resource/CResMgr.h"
#include "support/GoldenImage.h"
#include "support/TempDir.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace layered_ring_test {

using tal::test::SkillEffectStage;

// Falls back to an empty string when the piece has no texture list, a zero count or a null first
// entry, so a missing texture shows up as a failed name comparison instead of a crash. The piece
// itself must not be null.
std::string TextureName(const CEffectPrim* prim) {
    return prim->textures && prim->textureCount > 0 && prim->textures[0] ? prim->textures[0]->name : "";
}

// A filled disc with a radius of about 0.84, the square root of 0.7. The fixture and the golden
// frame both draw their spark from it, so a new threshold can also change the rendered picture.
bool LayeredRingSparkShape(float u, float v) { return u * u + v * v <= 0.7f; }

class LayeredRingKindsTest : public SkillEffectStage {
protected:
    // The spark sprite, so that the sparks keep its name.
    void SetUp() override {
        SkillEffectStage::SetUp();
        // The resource manager is a singleton that outlives a single test, so it is emptied before
        // this test's own sprite file is written and looked up.
        CResMgr::GetInstance().UnloadAll();
        tal::test::WriteShapeSprite(dir, "data/sprite/이팩트/particle1", 1, 20, LayeredRingSparkShape, 0, 8);
    }
    void TearDown() override {
        // The base teardown runs before the resources are unloaded. The temporary folder is a
        // member, so it outlasts both steps and goes only with the fixture object.
        SkillEffectStage::TearDown();
        CResMgr::GetInstance().UnloadAll();
    }

    tal::test::TempDir dir{true};
};

// The counts expected after one call on the given frame: rings are pieces of kind 65, glows kind
// 12 and sparks kind 7.
struct PortalFrameCase {
    int frame;
    size_t rings, glows, sparks;
};

TEST_F(LayeredRingKindsTest, PortalLaysRingSetsOnFramesOneAndTwoAGlowOnZeroAndASparkEveryTenth) {
    // Frame 0 counts as a tenth frame, so it gives a spark along with the glow. Frame 15 shows
    // that the step is ten and not five, and frame 10 that the glow does not come back with the
    // sparks.
    const PortalFrameCase cases[] = {
        {0, 0, 1, 1}, {1, 1, 0, 0}, {2, 1, 0, 0}, {3, 0, 0, 0}, {10, 0, 0, 1}, {15, 0, 0, 0}, {90, 0, 0, 1},
    };
    for (const PortalFrameCase& c : cases) {
        SCOPED_TRACE(c.frame);
        // A fresh effect for each row keeps the counts down to what that single call launched.
        CTalEffect* e = Make(321, c.frame);
        e->ProcessParticleRing("effect\\ring_blue.tga", 0);
        EXPECT_EQ(Prims(e, 65).size(), c.rings);
        EXPECT_EQ(Prims(e, 12).size(), c.glows);
        EXPECT_EQ(Prims(e, 7).size(), c.sparks);
    }
}

TEST_F(LayeredRingKindsTest, PortalRingSetSizesFollowTheStyleAndEachRingIsAsTallAsItIsWide) {
    // The scales of the sets launched on frame 1 and on frame 2, in that order.
    struct SizeCase {
        int style;
        float first, second;
    };
    for (const SizeCase& c : {SizeCase{0, 11.0f, 4.0f}, SizeCase{1, 18.0f, 18.0f}}) {
        SCOPED_TRACE(c.style);
        CTalEffect* e = Make(321);
        // Starting at 1 leaves out the glow and spark of frame 0. Each pass adds one set, so
        // sets[0] belongs to frame 1 and sets[1] to frame 2.
        for (int f = 1; f <= 2; ++f) {
            e->frameCounter = f;
            e->ProcessParticleRing("effect\\ring_blue.tga", c.style);
        }
        const auto sets = Prims(e, 65);
        ASSERT_EQ(sets.size(), 2u);
        EXPECT_FLOAT_EQ(sets[0]->scale, c.first);
        EXPECT_FLOAT_EQ(sets[1]->scale, c.second);
        EXPECT_EQ(TextureName(sets[0]), "effect\\ring_blue.tga");
        EXPECT_FLOAT_EQ(sets[0]->bands[3].size, 10.0f);
        EXPECT_EQ(sets[0]->bands[0].startAngle, 270);
        EXPECT_FLOAT_EQ(sets[1]->bands[3].size, 10.2f);
        EXPECT_EQ(sets[1]->bands[2].tilt, 54);
        // Height equals width in all bands of both sets, so the 10.0 and 10.2 checked above must
        // turn up again as amplitudes.
        for (const CEffectPrim* set : sets)
            for (const RingBand& band : set->bands) EXPECT_FLOAT_EQ(band.amplitude, band.size);
    }
}

TEST_F(LayeredRingKindsTest, PortalGlowOutlivesAnyFrameAndSparksCircleTheOwnerAndFade) {
    CTalEffect* e = Make(321);
    // This call on frame 0 launches the glow and also the first of the sparks counted below.
    e->ProcessParticleRing("effect\\ring_blue.tga", 0);
    ASSERT_EQ(Prims(e, 12).size(), 1u);
    const CEffectPrim* glow = Prims(e, 12)[0];
    EXPECT_EQ(glow->lifeTime, CTalEffect::kEndless);
    EXPECT_FLOAT_EQ(glow->alphaSpeed, 12.8f);
    EXPECT_EQ(TextureName(glow), "effect\\alpha_down.tga");
    // Twenty calls, on frames 10 to 200, and the one on frame 0 make 21 sparks. The counter is set
    // by hand and the pieces are not ticked, so even the oldest spark is still there despite its
    // life of 70.
    for (int f = 10; f <= 200; f += 10) {
        e->frameCounter = f;
        e->ProcessParticleRing("effect\\ring_blue.tga", 0);
    }
    const auto sparks = Prims(e, 7);
    ASSERT_EQ(sparks.size(), 21u);
    for (const CEffectPrim* s : sparks) {
        // Both radii are exact in binary floating point, so comparing with == is sound here.
        EXPECT_TRUE(s->paramFloat14 == 4.5f || s->paramFloat14 == 5.25f) << s->paramFloat14;
        // The base is an offset from the centre of the circle, not a world position: x and z
        // together must give the radius picked for that spark.
        EXPECT_NEAR(std::hypot(s->base.x, s->base.z), s->paramFloat14, 1e-3f) << "placed on its radius";
        // Either sign is accepted; only the magnitude is bounded, with a little slack for rounding
        // at 1.5 and 2.5.
        EXPECT_GE(std::fabs(s->paramFloat12), 1.5f - 1e-5f);
        EXPECT_LE(std::fabs(s->paramFloat12), 2.5f + 1e-5f);
        EXPECT_EQ(s->lifeTime, 70);
        EXPECT_EQ(s->fadeOutFrame, 47);
        EXPECT_STREQ(s->GetSprName(), "sprite\\\xC0\xCC\xC6\xD1\xC6\xAE\\particle1.spr");  // sprite\이팩트\particle1.spr
    }
}

TEST_F(LayeredRingKindsTest, PortalRestartsItsSequenceFromTheRestartFrame) {
    // The counter has to be reset before the launch checks within the same call: one call both
    // leaves it at 0 and yields the glow and spark of frame 0.
    CTalEffect* e = Make(321, 99999998);
    e->ProcessParticleRing("effect\\ring_blue.tga", 0);
    EXPECT_EQ(e->frameCounter, 0);
    EXPECT_EQ(Prims(e, 12).size(), 1u);
    EXPECT_EQ(Prims(e, 7).size(), 1u);
}

TEST_F(LayeredRingKindsTest, PortalIdsReachTheRingSetThroughTheDispatcher) {
    struct IdCase {
        int id;
        const char* texture;
        float firstSize;
    };
    for (const IdCase& c : {IdCase{321, "effect\\ring_blue.tga", 11.0f}, IdCase{1185, "effect\\ring_red.tga", 18.0f}}) {
        SCOPED_TRACE(c.id);
        CTalEffect* e = Start(c.id);
        // Twenty-one ticks cover frames 0 to 20, enough for the glow, both ring sets and three
        // sparks. The sparks live 70 frames, so none has expired yet. The first sizes, 11 and 18,
        // are those of styles 0 and 1 in the size test above.
        Tick(21);
        ASSERT_TRUE(IsLive(e));
        const auto sets = Prims(e, 65);
        ASSERT_EQ(sets.size(), 2u);
        EXPECT_EQ(TextureName(sets[0]), c.texture);
        EXPECT_FLOAT_EQ(sets[0]->scale, c.firstSize);
        EXPECT_EQ(Prims(e, 12).size(), 1u);
        EXPECT_EQ(Prims(e, 7).size(), 3u) << "frames 0, 10 and 20";
    }
}

// One row for each ring method: the kind and scale of its single piece, the enabled flag of each
// band, and the sounds expected. The flag list needs four entries, because the test indexes it
// from 0 to 3 without a bounds check.
struct OneShotCase {
    int id;
    std::function<void(CTalEffect&)> run;
    int kind;
    float size;
    std::vector<uint8_t> active;
    std::vector<std::string> waves;
};

TEST_F(LayeredRingKindsTest, OneShotRingLayersComeOnFrameZeroOnly) {
    const OneShotCase cases[] = {
        {224, [](CTalEffect& e) { e.ProcessHealCloud(); }, 62, 4.0f, {1, 1, 1, 1}, {"_heal_effect.wav"}},
        {884, [](CTalEffect& e) { e.ProcessWhiteRings("effect\\white02.bmp"); }, 60, 16.0f, {1, 1, 1, 0}, {}},
        {831, [](CTalEffect& e) { e.ProcessCircleDisc("effect\\cir0002.bmp", 3); }, 161, 18.0f, {1, 1, 0, 0}, {}},
    };
    for (const OneShotCase& c : cases) {
        SCOPED_TRACE(c.id);
        // The host is shared by all rows, so sounds left from the row before would otherwise be
        // counted again.
        host.played.clear();
        CTalEffect* e = Make(c.id);
        // Thirty calls must leave one piece and at most one sound, which proves that frames 1 to
        // 29 add nothing.
        for (int f = 0; f < 30; ++f) {
            e->frameCounter = f;
            c.run(*e);
        }
        const auto prims = Prims(e, c.kind);
        ASSERT_EQ(prims.size(), 1u);
        EXPECT_FLOAT_EQ(prims[0]->scale, c.size);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(prims[0]->bands[i].enabled, c.active[i]) << "layer " << i;
        EXPECT_EQ(Waves(), c.waves);
    }
}

TEST_F(LayeredRingKindsTest, HealCloudLayersShortenAndLowerTheirPoints) {
    CTalEffect* e = Make(224);
    e->ProcessHealCloud();
    ASSERT_EQ(Prims(e, 62).size(), 1u);
    const CEffectPrim* cloud = Prims(e, 62)[0];
    EXPECT_EQ(cloud->bands[0].arc, 90);
    EXPECT_EQ(cloud->bands[3].arc, 30);
    EXPECT_FLOAT_EQ(cloud->bands[1].heights[20], 2.5f);
    EXPECT_FLOAT_EQ(cloud->bands[3].heights[0], 1.5f);
    ASSERT_EQ(host.played.size(), 1u);
    // The sound is placed relative to the player. With the player at the origin, the offset equals
    // the owner's own x and z, 10 and 20.
    EXPECT_FLOAT_EQ(host.played[0].dx, 10.0f) << "the owner's place, the player at the origin";
    EXPECT_FLOAT_EQ(host.played[0].dz, 20.0f);
}

struct BurstIdCase {
    int id;
    size_t bursts;
};

TEST_F(LayeredRingKindsTest, BurstIdsLaunchTheirCountOfRingBurstsOnTheFirstTick) {
    const BurstIdCase cases[] = {{718, 3}, {800, 3}, {899, 6}, {804, 7}, {970, 7}, {971, 7}, {972, 7}, {973, 7}};
    for (const BurstIdCase& c : cases) {
        SCOPED_TRACE(c.id);
        CTalEffect* e = Start(c.id);
        // The two extra ticks would expose a launch that repeats: an id with 3 bursts would then
        // show more than 3.
        Tick(3);
        EXPECT_EQ(Prims(e, 137).size(), c.bursts);
    }
}

TEST_F(LayeredRingKindsTest, WideBurstsTakeOneOfThreeSizesAndAimedOnesCarryTheWayToTheTarget) {
    CTalEffect* wide = Make(899);
    // The counter stays on frame 0, so each call can launch again; the repeats sample the random
    // sizes and start points.
    for (int i = 0; i < 30; ++i) wide->ProcessRingBurst("effect\\ring_blue.tga", 12);
    for (const CEffectPrim* p : Prims(wide, 137)) {
        EXPECT_TRUE(p->scale == 4.0f || p->scale == 40.0f || p->scale == 41.0f) << p->scale;
        for (const RingBand& band : p->bands) {
            EXPECT_LE(std::hypot(band.points[0].x, band.points[0].z), 16.0f + 1e-3f);
            EXPECT_GE(band.ticks, 50);
            EXPECT_EQ(band.points[3].x, 0.0f);
        }
    }

    CTalEffect* aimed = Make(804);
    // The target has to be set before the call, since the band points are worked out at launch.
    aimed->targetPoint = {40.0f, -5.0f, 60.0f};
    aimed->ProcessRingBurstToTarget("effect\\ring_red.tga", 10);
    ASSERT_EQ(Prims(aimed, 137).size(), 1u);
    const CEffectPrim* p = Prims(aimed, 137)[0];
    EXPECT_GE(p->scale, 4.0f);
    EXPECT_LE(p->scale, 8.0f);
    for (const RingBand& band : p->bands) {
        // The last point is the target minus the owner's place at (10, 0, 20): 40 - 10 = 30, -5 -
        // 0 = -5 and 60 - 20 = 40.
        EXPECT_FLOAT_EQ(band.points[3].x, 30.0f);
        EXPECT_FLOAT_EQ(band.points[3].y, -5.0f);
        EXPECT_FLOAT_EQ(band.points[3].z, 40.0f);
        EXPECT_LT(band.ticks, 100);
    }
}

// The size is compared with the scale of the set, and lastStyle with the tag of its fourth band.
struct WhiteSetCase {
    const char* label;
    std::function<void(CTalEffect&)> run;
    float size;
    int16_t lastStyle;
};

TEST_F(LayeredRingKindsTest, WhiteRingSetsRepeatEveryHundredFramesWithTheirSizeAndLastLayerStyle) {
    // The first method maps a style to a size, and not in rising order: 0, 1 and 2 give 4, 8 and
    // 6. The sized one takes the scale directly, and its last tag differs between 28 and 29.
    const WhiteSetCase cases[] = {
        {"style 0", [](CTalEffect& e) { e.ProcessRingWhiteSet(0); }, 4.0f, 4},
        {"style 1", [](CTalEffect& e) { e.ProcessRingWhiteSet(1); }, 8.0f, 4},
        {"style 2", [](CTalEffect& e) { e.ProcessRingWhiteSet(2); }, 6.0f, 4},
        {"sized 28", [](CTalEffect& e) { e.ProcessRingWhiteSetSized(28); }, 28.0f, 1},
        {"sized 29", [](CTalEffect& e) { e.ProcessRingWhiteSetSized(29); }, 29.0f, 5},
    };
    for (const WhiteSetCase& c : cases) {
        SCOPED_TRACE(c.label);
        CTalEffect* e = Make(822);
        // Stopping at 250 takes in the launches on 0, 100 and 200 but not the one due on 300.
        // Nothing is ticked, so the band values below are those set at launch.
        for (int f = 0; f <= 250; ++f) {
            e->frameCounter = f;
            c.run(*e);
        }
        const auto sets = Prims(e, 63);
        ASSERT_EQ(sets.size(), 3u) << "frames 0, 100 and 200";
        EXPECT_FLOAT_EQ(sets[0]->scale, c.size);
        EXPECT_EQ(sets[0]->bands[3].tag, c.lastStyle);
        // The fourth band is switched off, yet it still carries its style tag.
        EXPECT_EQ(sets[0]->bands[3].enabled, 0);
        EXPECT_EQ(sets[0]->bands[2].ticks, -20) << "the third ring starts twenty frames late";
        EXPECT_EQ(sets[0]->bands[1].reached[20], 1);
    }
}

TEST_F(LayeredRingKindsTest, WithoutAnOwnerTheSetsStayWhereTheEffectIs) {
    CTalEffect* e = Make(321);
    // With no owner to copy a position from, the effect must keep the x of -7 set here through all
    // the calls.
    e->owner = nullptr;
    e->pos[0] = -7.0f;
    for (int f = 0; f <= 20; ++f) {
        e->frameCounter = f;
        e->ProcessParticleRing("effect\\ring_blue.tga", 0);
        e->ProcessHealCloud();
        e->ProcessRingBurst("effect\\ring_blue.tga", 12);
    }
    EXPECT_FLOAT_EQ(e->pos[0], -7.0f);
    EXPECT_EQ(Prims(e, 65).size(), 2u);
    // Twenty-one calls leave one burst, because the burst launches only while the counter is 0.
    EXPECT_EQ(Prims(e, 137).size(), 1u);
}

// ---- Golden frame -------------------------------------------------------------------

class LayeredRingFrameTest : public tal::test::SkillFrameTest {};

// The portal's ring sets with their glow and rising sparks, a second in.
TEST_F(LayeredRingFrameTest, PortalRingSetGlowsAroundTheOwner) {
    WritePicture("effect\\ring_blue.tga", 32, [](float u, float v) {
        // The ring is brightest at radius 0.7 and fades to nothing 0.25 to either side. At radius
        // 0.8, d is 0.1, k is 0.6 and the alpha is 153; the colour stays the same and only the
        // alpha varies.
        const float d = std::fabs(std::hypot(u, v) - 0.7f);
        const float k = std::max(0.0f, 1.0f - d * 4.0f);
        return static_cast<uint32_t>(255.0f * k) << 24 | 0x60A0FFu;
    });
    WritePicture("effect\\alpha_down.tga", 16, [](float u, float v) { return Glow(0x80C0FF, u, v, true); });
    // This fixture does not derive from the one above, so it has to write the spark sprite itself
    // before the effect starts.
    tal::test::WriteShapeSprite(dir, "data/sprite/이팩트/particle1", 1, 20, LayeredRingSparkShape, 0, 8);
    AimCamera(0.0f, -30.0f, 90.0f, {0.0f, -5.0f, 0.0f});
    Start(321);
    // Forty ticks run frames 0 to 39: both ring sets, the glow and the four sparks of frames 0,
    // 10, 20 and 30 are in the picture. Another tick count, camera or texture would no longer fit
    // the stored image.
    Tick(40);
    const tal::test::RgbImage frame = DrawWorld(0xFF101820);
    EXPECT_TRUE(tal::test::MatchesGolden(frame, "skill_layeredring", 3, 24));
}

}  // namespace layered_ring_test
