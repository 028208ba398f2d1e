// Stones and ice out of the ground: what each burst raises on its first
// frame, the lines of shards that run to the target, the spike fan's yaws,
// and one drawn frame of the grid.
#include "SkillEffectStage.h"
#include "SkillFrameFixture.h"
#include "3dlib/CTexture.h"

#include <cmath>
#include <functional>
#include <set>
#include <string>

namespace stone_ice_test {

using tal::test::SkillEffectStage;

// Checks the stone and ice bursts and the lines of shards through the kind 9 primitives they
// launch. Bursts are called once on a chosen frame, while lines are called frame after frame until
// they reach a target point set by the test. Random choices are handled either by bounds or by
// reseeding the generator and looking at the results of many seeds together. Sounds and messages
// pile up in the shared host, so tests clear them between the parts they compare. TextureOf gives
// an empty string when a primitive has no first texture, which lets a comparison fail without a
// crash.
std::string TextureOf(const CEffectPrim* prim) {
    return prim->textures && prim->textureCount > 0 && prim->textures[0] ? prim->textures[0]->name : "";
}

class StoneIceTest : public SkillEffectStage {};

struct BurstCase {
    const char* label;
    std::function<void(CTalEffect*)> run;
    // The count of kind 9 pieces and also of all primitives, so a burst that launched another kind
    // beside its stones would fail.
    size_t stones;
    const char* texture;
    const char* wave;  // "" for none
};

TEST_F(StoneIceTest, BurstsRaiseTheirPiecesOnFrameZeroOnly) {
    const BurstCase cases[] = {
        {"grid", [](CTalEffect* e) { e->ProcessEarthSpikeGrid(); }, 25, "effect\\stone.bmp",
         "effect\\wizard_earthspike.wav"},
        {"spike", [](CTalEffect* e) { e->ProcessEarthSpike(0); }, 7, "effect\\stone.bmp",
         "effect\\wizard_earthspike.wav"},
        {"wall", [](CTalEffect* e) { e->ProcessIceWall(); }, 3, "effect\\stone.bmp", "effect\\wizard_icewall.wav"},
        {"diver2", [](CTalEffect* e) { e->ProcessFrostDiver2(); }, 8, "effect\\ice.tga", "effect\\EF_FrostDiver2.wav"},
        {"triad", [](CTalEffect* e) { e->ProcessStoneTriad(); }, 3, "effect\\stone.bmp", ""},
    };
    for (const BurstCase& c : cases) {
        SCOPED_TRACE(c.label);
        host.played.clear();
        CTalEffect* e = Make(142, 0);
        c.run(e);
        const auto stones = Prims(e, 9);
        ASSERT_EQ(stones.size(), c.stones);
        EXPECT_EQ(Prims(e).size(), c.stones);
        for (const CEffectPrim* p : stones) EXPECT_EQ(TextureOf(p), c.texture);
        // Looks at the first character: an empty string means the burst has to be silent, as the
        // triad is.
        if (*c.wave)
            EXPECT_EQ(Waves(), std::vector<std::string>{c.wave});
        else
            EXPECT_TRUE(Waves().empty());

        host.played.clear();
        // The same burst on frame 1 must neither launch nor play anything. The list of sounds was
        // cleared just before, so the wave of frame 0 can't be mistaken for a new one.
        CTalEffect* later = Make(142, 1);
        c.run(later);
        EXPECT_TRUE(Prims(later).empty());
        EXPECT_TRUE(Waves().empty());
    }
}

TEST_F(StoneIceTest, BurstsSetTheEffectsLifetime) {
    CTalEffect* grid = Make(142, 0);
    // A known start value, since the burst is expected to change the lifetime to 150.
    grid->lifeTime = 100;
    grid->ProcessEarthSpikeGrid();
    EXPECT_EQ(grid->lifeTime, 150);
    // The stones draw their own lifetimes, from 140 to 169, so a stone may end before the effect's
    // 150 or outlast it.
    for (const CEffectPrim* p : Prims(grid, 9)) {
        EXPECT_GE(p->lifeTime, 140);
        EXPECT_LE(p->lifeTime, 169);
    }
    CTalEffect* wall = Make(732, 0);
    wall->ProcessIceWall();
    EXPECT_EQ(wall->lifeTime, 9999);
    for (const CEffectPrim* p : Prims(wall, 9)) EXPECT_EQ(p->lifeTime, 9999);
    CTalEffect* triad = Make(132, 0);
    triad->ProcessStoneTriad();
    EXPECT_EQ(triad->lifeTime, 1000);
}

TEST_F(StoneIceTest, GridShakesLongAndSpikeShortWithItsAmplitudes) {
    Make(142, 0)->ProcessEarthSpikeGrid();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].msg, 122);
    EXPECT_EQ(host.messages[0].a, 0);
    // Messages add up in the host; without the clear the spike's pair would follow the grid's
    // message and the indexes below would be off by one.
    host.messages.clear();
    Make(79, 0)->ProcessEarthSpike(0);
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[0].msg, 122);
    EXPECT_EQ(host.messages[0].a, 1);
    EXPECT_EQ(host.messages[1].msg, 135);
}

TEST_F(StoneIceTest, IceSpikePlaysEachOfItsThreeWavesAndDrawsIce) {
    std::set<std::string> heard;
    // The wave is drawn at random, so one run can't show all three. Fixed seeds make the 60 draws
    // the same on every run.
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        tal::SeedPrimRand(seed);
        host.played.clear();
        CTalEffect* e = Make(619, 0);
        e->ProcessEarthSpike(2);
        ASSERT_EQ(Waves().size(), 1u);
        heard.insert(Waves()[0]);
        for (const CEffectPrim* p : Prims(e, 9)) EXPECT_EQ(TextureOf(p), "effect\\ice.tga");
    }
    // Comparing whole sets demands that each of the three was heard and that no other name turned
    // up.
    EXPECT_EQ(heard, (std::set<std::string>{"effect\\EF_IceArrow1.wav", "effect\\EF_IceArrow2.wav",
                                             "effect\\EF_IceArrow3.wav"}));
}

TEST_F(StoneIceTest, OuterSpikesLeanIntoTheirSectorsCappedAt360) {
    const float low[6] = {0, 60, 120, 180, 240, 300};
    // Before the cap the upper bounds are 120 * k + 59: 59, 179 and 299. The next would be 419, so
    // from the fourth spike on the bound is 360.
    const float high[6] = {59, 179, 299, 360, 360, 360};
    bool capped = false;
    for (uint32_t seed = 1; seed <= 100; ++seed) {
        tal::SeedPrimRand(seed);
        CTalEffect* e = Make(79, 0);
        e->ProcessEarthSpike(0);
        const auto spikes = Prims(e, 9);
        ASSERT_EQ(spikes.size(), 7u);
        for (int k = 0; k < 6; ++k) {
            // The first primitive is left out; the six outer spikes follow it at indexes 1 to 6.
            const float yaw = spikes[1 + k]->direction;
            EXPECT_GE(yaw, low[k]) << "spike " << k;
            EXPECT_LE(yaw, high[k]) << "spike " << k;
            EXPECT_EQ(spikes[1 + k]->pitch, 100.0f);
            capped = capped || yaw == 360.0f;
        }
    }
    // Shows that some seed really reached the cap. Without it the bounds above could hold although
    // the cap was never exercised.
    EXPECT_TRUE(capped);
}

struct LineCase {
    const char* label;
    std::function<void(CTalEffect*)> run;
    size_t pieces;
    float first;    // travel of the first piece from the effect
    float spacing;  // travel between pieces
    float slack;    // the random spread around the travel point
};

// A line toward a target 40 units ahead in +z: the diver's stones stand 6
// apart (it moves each frame, launches every third), the ice line's shards 2.
TEST_F(StoneIceTest, LinesRunToTheTargetAndStopThere) {
    // With the target at 40, the diver's seven stones stand at 2, 8 and so on to 38, and the ice
    // line's eighteen shards at 5, 7 and so on to 39.
    const LineCase cases[] = {
        {"frost diver", [](CTalEffect* e) { e->ProcessFrostDiver(); }, 7, 2.0f, 6.0f, 0.001f},
        {"ice line", [](CTalEffect* e) { e->ProcessIceLine(0); }, 18, 5.0f, 2.0f, 1.41f},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.label);
        CTalEffect* e = Make(123, 0);
        e->targetPoint = {e->pos[0], 0.0f, e->pos[2] + 40.0f};
        // Sixty frames are more than either line needs; the diver, at 2 units a frame, launches
        // its last stone on frame 18. The rest of the run would reveal pieces launched past the
        // target.
        for (int f = 0; f < 60; ++f) {
            e->frameCounter = f;
            c.run(e);
        }
        EXPECT_EQ(e->landed, 1);
        const auto pieces = Prims(e, 9);
        ASSERT_EQ(pieces.size(), c.pieces);
        for (size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_NEAR(pieces[i]->base.z, c.first + c.spacing * static_cast<float>(i), c.slack) << i;
            EXPECT_NEAR(pieces[i]->base.x, 0.0f, c.slack) << i;
        }
        // Without the spread the last pieces stop 2 and 1 units short of the target, both inside
        // the 2.5 allowed.
        EXPECT_LE(std::fabs(pieces.back()->base.z - 40.0f), 2.5f + c.slack);
    }
}

TEST_F(StoneIceTest, MinimalEffectsHideTheIceLineOnly) {
    effectSwitch.minEffect = true;
    for (int variant : {0, 3}) {
        CTalEffect* e = Make(27, 0);
        e->targetPoint = {e->pos[0] + 30.0f, 0.0f, e->pos[2]};
        for (int f = 0; f < 10; ++f) {
            e->frameCounter = f;
            e->ProcessIceLine(static_cast<uint8_t>(variant));
        }
        EXPECT_TRUE(Prims(e).empty());
    }
    CTalEffect* diver = Make(123, 0);
    diver->targetPoint = {diver->pos[0] + 30.0f, 0.0f, diver->pos[2]};
    diver->ProcessFrostDiver();
    EXPECT_EQ(Prims(diver, 9).size(), 1u);
    // Nothing was cleared after the ice lines above, so a list with just the diver's wave also
    // proves that the hidden lines made no sound.
    EXPECT_EQ(Waves(), std::vector<std::string>{"effect\\EF_FrostDiver.wav"});
}

TEST_F(StoneIceTest, IceLineVariantThreeMarksItsShards) {
    for (int variant : {0, 3}) {
        CTalEffect* e = Make(801, 0);
        e->targetPoint = {e->pos[0] + 30.0f, 0.0f, e->pos[2]};
        e->ProcessIceLine(static_cast<uint8_t>(variant));
        ASSERT_EQ(Prims(e, 9).size(), 1u);
        // The variant travels to the shard in this byte: 3 for variant 3, and 0 for the plain
        // line.
        EXPECT_EQ(Prims(e, 9)[0]->bands[0].reached[0], variant == 3 ? 3 : 0);
    }
}

using StoneIceFrame = tal::test::SkillFrameTest;

TEST_F(StoneIceFrame, EarthSpikeGridRaisesAFieldOfStones) {
    WritePicture("effect\\stone.bmp", 32, [](float u, float v) {
        // The larger of the two distances gives square shading: grey 200 in the middle, 128 just
        // inside 0.9, and black beyond as a border.
        const float d = std::max(std::fabs(u), std::fabs(v));
        const uint32_t grey = d < 0.9f ? static_cast<uint32_t>(200 - 80 * d) : 0;
        return 0xFF000000u | grey << 16 | (grey * 9 / 10) << 8 | (grey * 7 / 10);
    });
    CTalEffect* e = Make(142);
    e->ProcessEarthSpikeGrid();
    // The stones are launched by the single call above; these eight steps move them on before the
    // frame is drawn.
    for (int i = 0; i < 8; ++i) StepPieces(e);
    EXPECT_TRUE(MatchesGolden(DrawWorld(), "skill_stone_ice", 3, 24));
}

}  // namespace stone_ice_test
