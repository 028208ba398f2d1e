// Ring-wall sets: which frame of which effect id launches which primitive
// kind with which texture, the ring values the style picks, and who follows
// the owner.
#include "3dlib/CTexture.h"
#include "SkillEffectStage.h"
#include "SkillFrameFixture.h"
#include "support/GoldenImage.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace ring_wall_set_test {

using tal::test::SkillEffectStage;

std::string WallSetTexture(const CEffectPrim* prim) {
    return prim->textures && prim->textureCount > 0 && prim->textures[0] ? prim->textures[0]->name : "";
}

class RingWallSetKindsTest : public SkillEffectStage {};

struct WallSetIdCase {
    int id;
    int kind;
    const char* texture;
    int16_t style;  // the layers' style word
};

// Every id of the family run by its dispatcher: one primitive on the first
// frame, nothing after. (The dispatcher runs here without the world's tick,
// so an id whose case ends the effect early still shows its launch.)
TEST_F(RingWallSetKindsTest, EachIdLaunchesOneSetOnItsFirstFrame) {
    const WallSetIdCase cases[] = {
        {225, 31, "effect\\ring_red.tga", 0},      {236, 31, "effect\\ring_blue.tga", 0},
        {237, 31, "effect\\magic_green.tga", 0},   {238, 31, "effect\\ring_white.tga", 0},
        {223, 31, "effect\\ring_white.tga", 2},    {263, 31, "effect\\ring_yellow.tga", 1},
        {773, 31, "effect\\ring_purple.tga", 1},   {886, 31, "effect\\ring_blue.tga", 3},
        {934, 31, "effect\\ring_white.tga", 4},    {936, 31, "effect\\ring_red.tga", 4},
        {937, 31, "effect\\ring_yellow.tga", 4},   {938, 31, "effect\\ring_brown.tga", 4},
        {261, 31, "effect\\ring_yellow.tga", 0},   {231, 41, "effect\\ring_blue.tga", 0},
        {247, 41, "effect\\ring_blue.tga", 0},     {259, 41, "effect\\magic_green.tga", 0},
        {260, 41, "effect\\ring_red.tga", 0},      {248, 41, "effect\\ring_yellow.tga", 1},
    };
    for (const WallSetIdCase& c : cases) {
        SCOPED_TRACE(c.id);
        CTalEffect* e = Make(c.id);
        e->lifeTime = 100;
        e->OnProcess();
        auto sets = Prims(e, c.kind);
        ASSERT_EQ(sets.size(), 1u);
        const CEffectPrim* set = sets[0];
        EXPECT_EQ(WallSetTexture(set), c.texture);
        EXPECT_EQ(set->renderFlags, 5);
        EXPECT_EQ(set->lifeTime, 100);
        EXPECT_EQ(set->bands[3].tag, c.style);
        EXPECT_EQ(set->bands[2].startAngle, 180);
        for (int f = 1; f <= 5; ++f) {
            e->frameCounter = f;
            e->OnProcess();
        }
        EXPECT_EQ(Prims(e, c.kind).size(), 1u) << "later frames launch nothing";
    }
}

struct WallSetStyleCase {
    const char* label;
    std::function<void(CTalEffect&)> run;
    float scale;
    float height;        // layer 0
    int16_t tilt;        // layer 0
    float outerRadius;   // layer 3
    int16_t alpha;       // layer 3
};

// The values the style picks; a style without a size keeps the primitive's 1.0.
TEST_F(RingWallSetKindsTest, TheStyleSetsSizeWallsAndRadii) {
    const WallSetStyleCase cases[] = {
        {"set 0", [](CTalEffect& e) { e.ProcessRingWallSet("t", 0); }, 0.0f, 25.0f, 80, 4.0f, 0},
        {"set 2 lower walls", [](CTalEffect& e) { e.ProcessRingWallSet("t", 2); }, 0.0f, 15.0f, 70, 4.0f, 0},
        {"set 3 wide", [](CTalEffect& e) { e.ProcessRingWallSet("t", 3); }, 17.0f, 25.0f, 80, 4.0f, 0},
        {"yellow 2 keeps walls", [](CTalEffect& e) { e.ProcessYellowRingWall("t", 2); }, 0.0f, 25.0f, 80, 4.0f, 0},
        {"tall 0", [](CTalEffect& e) { e.ProcessTallRingSet("t", 0); }, 4.0f, 120.0f, 89, 3.5f, 50},
        {"tall 1 wide", [](CTalEffect& e) { e.ProcessTallRingSet("t", 1); }, 4.0f, 120.0f, 89, 12.5f, 70},
        {"tall 2", [](CTalEffect& e) { e.ProcessTallRingSet("t", 2); }, 7.0f, 120.0f, 89, 3.5f, 50},
        {"tall 3", [](CTalEffect& e) { e.ProcessTallRingSet("t", 3); }, 6.0f, 120.0f, 89, 3.5f, 50},
        {"tall 9 default size", [](CTalEffect& e) { e.ProcessTallRingSet("t", 9); }, 1.0f, 120.0f, 89, 3.5f, 50},
        {"rising 0", [](CTalEffect& e) { e.ProcessRisingRingSet("t", 0); }, 5.0f, 120.0f, 83, 7.5f, 40},
    };
    for (const WallSetStyleCase& c : cases) {
        SCOPED_TRACE(c.label);
        CTalEffect* e = Make(225);
        c.run(*e);
        ASSERT_EQ(e->Children().size(), 1u);
        const CEffectPrim* p = e->lastPrim;
        EXPECT_FLOAT_EQ(p->scale, c.scale);
        EXPECT_FLOAT_EQ(p->bands[0].amplitude, c.height);
        EXPECT_EQ(p->bands[0].tilt, c.tilt);
        EXPECT_FLOAT_EQ(p->bands[3].size, c.outerRadius);
        EXPECT_EQ(p->bands[3].alpha, c.alpha);
        for (const RingBand& band : p->bands) {
            EXPECT_EQ(band.enabled, 1);
            EXPECT_EQ(band.arc, 360);
        }
    }
}

TEST_F(RingWallSetKindsTest, YellowWallAndRisingSetCarryTheirOwnMarks) {
    CTalEffect* yellow = Make(261);
    yellow->ProcessYellowRingWall("t", 0);
    EXPECT_FLOAT_EQ(yellow->lastPrim->speedAccel, 99.0f);

    CTalEffect* rising = Make(248);
    rising->ProcessRisingRingSet("t", 0);
    const CEffectPrim* p = rising->lastPrim;
    EXPECT_EQ(p->bands[0].ticks, 200) << "the walls rise at once";
    EXPECT_EQ(p->bands[3].tilt, 80);
    EXPECT_EQ(p->bands[1].tag, 1);

    // Any other style leaves the launched set's layers as the kind starts them.
    CTalEffect* plain = Make(248);
    plain->ProcessRisingRingSet("t", 1);
    ASSERT_EQ(plain->Children().size(), 1u);
    EXPECT_FLOAT_EQ(plain->lastPrim->scale, 5.0f);
    for (const RingBand& band : plain->lastPrim->bands) {
        EXPECT_EQ(band.enabled, 0);
        EXPECT_EQ(band.arc, 0);
    }
}

// After frame 0 the sets follow the owner without launching again; the tall
// set stays where it was put down.
TEST_F(RingWallSetKindsTest, LaterFramesOnlyFollowTheOwner) {
    const std::function<void(CTalEffect&)> following[] = {
        [](CTalEffect& e) { e.ProcessRingWallSet("t", 0); },
        [](CTalEffect& e) { e.ProcessYellowRingWall("t", 0); },
        [](CTalEffect& e) { e.ProcessRisingRingSet("t", 0); },
    };
    for (const auto& run : following) {
        CTalEffect* e = Make(225, 7);
        owner->pos[0] = 44.0f;
        run(*e);
        EXPECT_FLOAT_EQ(e->pos[0], 44.0f);
        EXPECT_TRUE(e->Children().empty());
        owner->pos[0] = 10.0f;
    }
    CTalEffect* tall = Make(231, 7);
    owner->pos[0] = 44.0f;
    tall->ProcessTallRingSet("t", 0);
    EXPECT_FLOAT_EQ(tall->pos[0], 10.0f);
    EXPECT_TRUE(tall->Children().empty());
    tall->frameCounter = 0;
    tall->ProcessTallRingSet("t", 0);
    EXPECT_FLOAT_EQ(tall->pos[0], 44.0f) << "frame 0 takes the owner's place";
}

// Without a world, an owner or a texture name nothing breaks.
TEST_F(RingWallSetKindsTest, NoWorldNoOwnerAndNoTextureAreHarmless) {
    auto runAll = [](CTalEffect& e, const char* texture) {
        for (int8_t style = -1; style <= 5; ++style) {
            e.ProcessRingWallSet(texture, style);
            e.ProcessYellowRingWall(texture, style);
            e.ProcessTallRingSet(texture, style);
            e.ProcessRisingRingSet(texture, style);
        }
    };
    CTalEffect* e = Make(225);
    host.world = nullptr;
    runAll(*e, "t");
    host.world = &world;
    EXPECT_TRUE(e->Children().empty());

    CTalEffect* orphan = Make(225);
    orphan->owner = nullptr;
    runAll(*orphan, nullptr);
    EXPECT_EQ(orphan->Children().size(), 28u);
    EXPECT_EQ(WallSetTexture(orphan->lastPrim), "");
}

using RingWallSetFrame = tal::test::SkillFrameTest;

// A red ring-wall set around the owner, a moment after it went up.
TEST_F(RingWallSetFrame, RedRingWallSetStandsAroundTheOwner) {
    WritePicture("effect\\ring_red.tga", 32, [](float, float v) {
        const float band = std::max(0.0f, 1.0f - std::fabs(v) * 1.1f);
        return static_cast<uint32_t>(255.0f * band) << 24 | 0xFF4030u;
    });
    CTalEffect* effect = Make(225);
    effect->ProcessRingWallSet("effect\\ring_red.tga", 0);
    for (int i = 0; i < 30; ++i) StepPieces(effect);
    EXPECT_TRUE(tal::test::MatchesGolden(DrawWorld(), "skill_ring_wall_sets", 3, 24));
}

}  // namespace ring_wall_set_test
