// Scattered particles: the frames each member acts on, its sounds, how many
// particles a primitive carries and where the orbs stand on their circle.
#include "3dlib/CTexture.h"
#include "SkillEffectStage.h"
#include "SkillFrameFixture.h"
#include "support/GoldenImage.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace scattered_test {

using tal::test::SkillEffectStage;

// Checks the scattered-particle members of CTalEffect by running them over chosen frames and
// reading back the primitives and sounds they leave behind. The direct tests create an effect with
// Make, set its frame counter by hand and call one member, so the number of primitives shows how
// many frames launched. The dispatcher test and the golden frame use Start and Tick instead, so
// there the effect id picks the member. Sounds gather in host.played across effects, so the tests
// that check them per case clear it first.
std::vector<std::string> TextureNames(const CEffectPrim* prim) {
    std::vector<std::string> names;
    // A primitive without a texture array gives an empty list, while an empty slot gives an empty
    // name, so the names after it keep their index.
    for (int i = 0; prim->textures && i < prim->textureCount; ++i)
        names.push_back(prim->textures[i] ? prim->textures[i]->name : "");
    return names;
}

class ScatteredParticleKindsTest : public SkillEffectStage {
protected:
    // Both ends count, so 0 to 30 makes 31 calls. The world is not ticked: the counter is written
    // here before each call and stays at the last frame afterwards.
    void RunFrames(CTalEffect* e, int first, int last, const std::function<void(CTalEffect&)>& run) {
        for (int f = first; f <= last; ++f) {
            e->frameCounter = f;
            run(*e);
        }
    }
};

// The places are the angles expected in heights[6], in launch order, so the length of the list is
// also the expected number of orbs.
struct OrbCase {
    float targetX;
    std::vector<float> places;
};

// The asked count travels as a float in targetPoint.x. The step is 360 divided by the unrounded
// value, while the number of orbs is its whole part, capped at five. So 3.7 gives three orbs
// 97.2973 apart, and 8 gives five orbs 45 apart that leave the rest of the circle empty. Zero,
// negative and NaN counts give no orbs, and 1e30 gives five whose step is so small that they all
// stand at 0.
TEST_F(ScatteredParticleKindsTest, ThunderOrbsStandByTheAskedCountButNeverMoreThanFive) {
    const OrbCase cases[] = {
        {3.0f, {0.0f, 120.0f, 240.0f}},
        {3.7f, {0.0f, 97.2973f, 194.5946f}},
        {8.0f, {0.0f, 45.0f, 90.0f, 135.0f, 180.0f}},
        {0.0f, {}},
        {-2.0f, {}},
        {std::numeric_limits<float>::quiet_NaN(), {}},
        {1e30f, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
    };
    for (const OrbCase& c : cases) {
        SCOPED_TRACE(c.targetX);
        CTalEffect* e = Make(833);
        e->targetPoint.x = c.targetX;
        // Four frames run, yet the total below must equal a single set of orbs, so a launch that
        // repeated on later frames would fail here.
        RunFrames(e, 0, 3, [](CTalEffect& x) { x.ProcessThunderOrbs(3); });
        const auto orbs = Prims(e, 145);
        // This has to stop the test on a mismatch, because the loop below indexes c.places by orb
        // number and a surplus orb would read past its end.
        ASSERT_EQ(orbs.size(), c.places.size());
        for (size_t k = 0; k < orbs.size(); ++k) {
            EXPECT_NEAR(orbs[k]->bands[0].heights[6], c.places[k], 1e-3f);
            EXPECT_EQ(orbs[k]->bands[3].ticks, -60);
            EXPECT_EQ(orbs[k]->bands[0].enabled, 1);
            EXPECT_EQ(orbs[k]->bands[1].enabled, 0) << "one orb per primitive";
        }
    }
}

// The angles are held only to the range from 0 up to but not including 360, not to fixed values.
// Both styles share the first texture; style 10 adds a second one.
TEST_F(ScatteredParticleKindsTest, RedOrbsSpreadByFifthsAndTakeTheSphereTextureOnlyForStyleTen) {
    for (int style : {10, 4}) {
        SCOPED_TRACE(style);
        CTalEffect* e = Make(833);
        e->targetPoint.x = 5.0f;
        e->ProcessRedOrbs(style);
        const auto orbs = Prims(e, 138);
        ASSERT_EQ(orbs.size(), 5u);
        for (const CEffectPrim* orb : orbs) {
            EXPECT_GE(orb->bands[0].heights[6], 0.0f);
            EXPECT_LT(orb->bands[0].heights[6], 360.0f);
            EXPECT_EQ(orb->bands[0].reached[0], style);
            EXPECT_FLOAT_EQ(orb->bands[0].size, 1.5f);
        }
        EXPECT_EQ(orbs[0]->textureCount, style == 10 ? 2 : 1);
        EXPECT_EQ(TextureNames(orbs[0])[0], "effect\\EI_\xC8\xAB\xBB\xF6\xB1\xB8\xBD\xBD.bmp");  // effect\EI_홍색구슬.bmp
    }
}

// The particle count is the number of enabled bands in one puff, and dy is compared only when a
// wave is expected.
struct PokCase {
    int style;
    const char* wave;  // null: silent
    float dy;
    int particles;
    std::vector<std::string> textures;
};

// Launches on frames 0, 4, 8, 12, 16 and 20 make the six puffs, and running on to frame 30 must
// add none. The bitmap passed in reaches the textures only for style 2, which puts it in both
// slots and enables two bands; the other styles ignore it for the pok pair and enable four.
TEST_F(ScatteredParticleKindsTest, PokBurstsRiseEveryFourthFrameAndSoundOnFrameZeroOnly) {
    const PokCase cases[] = {
        {0, "_heal_effect.wav", -40.0f, 4, {"effect\\pok1.tga", "effect\\pok3.tga"}},
        {1, "effect\\\xC8\xED\xB1\xE2.wav", -80.0f, 4, {"effect\\pok1.tga", "effect\\pok3.tga"}},  // effect\흡기.wav
        {3, nullptr, 0.0f, 4, {"effect\\pok1.tga", "effect\\pok3.tga"}},
        {2, nullptr, 0.0f, 2, {"effect\\white02.bmp", "effect\\white02.bmp"}},
    };
    for (const PokCase& c : cases) {
        SCOPED_TRACE(c.style);
        host.played.clear();
        CTalEffect* e = Make(331);
        RunFrames(e, 0, 30, [&](CTalEffect& x) { x.ProcessPokBurst("effect\\white02.bmp", c.style); });
        const auto puffs = Prims(e, 59);
        ASSERT_EQ(puffs.size(), 6u) << "frames 0 to 20";
        int on = 0;
        // The flag is 1 for a band in use and 0 otherwise, so the sum is the number of particles.
        for (const RingBand& band : puffs[0]->bands) on += band.enabled;
        EXPECT_EQ(on, c.particles);
        EXPECT_EQ(TextureNames(puffs[0]), c.textures);
        if (c.wave) {
            // One entry after 31 calls means the sound does not repeat with the later puffs.
            ASSERT_EQ(host.played.size(), 1u);
            EXPECT_EQ(host.played[0].name, c.wave);
            EXPECT_FLOAT_EQ(host.played[0].dy, c.dy);
        } else {
            EXPECT_TRUE(host.played.empty());
        }
    }
}

// Every eighth frame from 0 to 96 gives 96 / 8 + 1 = 13 bursts. Running on to 120 shows that
// frames 104, 112 and 120 add none, and snow[12] is the burst of the last launching frame.
TEST_F(ScatteredParticleKindsTest, SnowBurstsComeEveryEighthFrameUpToNinetySix) {
    CTalEffect* e = Make(726);
    RunFrames(e, 0, 120, [](CTalEffect& x) { x.ProcessSnowBurst("", 1); });
    const auto snow = Prims(e, 59);
    ASSERT_EQ(snow.size(), 13u);
    EXPECT_EQ(TextureNames(snow[0]), (std::vector<std::string>{"effect\\E9_snow03.tga", "effect\\E9_snow02.tga"}));
    for (const RingBand& band : snow[12]->bands) {
        // Only the horizontal distance from the owner is bounded, so height is left out, and the
        // small margin absorbs float rounding.
        EXPECT_LE(std::hypot(band.points[0].x - owner->pos[0], band.points[0].z - owner->pos[2]), 40.0f + 1e-3f);
        EXPECT_EQ(band.reached[2], 1);
    }
}

TEST_F(ScatteredParticleKindsTest, CloudHitsBlowTowardTheTargetAndThudOnFramesTenAndTwenty) {
    struct CloudCase {
        const char* label;
        std::function<void(CTalEffect&)> run;
        float minRadius;
    };
    const CloudCase cases[] = {
        {"small", [](CTalEffect& x) { x.ProcessCloudHit(); }, 20.0f},
        {"large", [](CTalEffect& x) { x.ProcessCloudHitLarge(); }, 100.0f},
    };
    // Both sizes must pass the same checks on count, sounds, heading and position; they differ
    // only in the smallest band size allowed.
    for (const CloudCase& c : cases) {
        SCOPED_TRACE(c.label);
        host.played.clear();
        CTalEffect* e = Make(892);
        // The target straight along +x from the owner.
        e->targetPoint = {owner->pos[0] + 50.0f, owner->pos[1], owner->pos[2]};
        RunFrames(e, 0, 30, c.run);
        const auto clouds = Prims(e, 69);
        ASSERT_EQ(clouds.size(), 2u);
        EXPECT_EQ(Waves(), (std::vector<std::string>{"effect\\EF_hit2.wav", "effect\\EF_hit4.wav"}));
        uint16_t heading = 0;
        // The expected heading comes from the offset of 50 along x and 0 along z set up above, in
        // the units the bands use, so startAngle can be compared exactly.
        FloatVectorAngle(50.0f, 0.0f, heading);
        for (const RingBand& band : clouds[0]->bands) {
            EXPECT_EQ(band.startAngle, heading);
            EXPECT_GE(band.size, c.minRadius);
            EXPECT_FLOAT_EQ(band.points[1].x, band.points[0].x);
        }
        EXPECT_FLOAT_EQ(clouds[0]->offset.x, e->targetPoint.x);
    }
}

TEST_F(ScatteredParticleKindsTest, WhiteLightActsOnFrameZeroAndRestartsEndlessly) {
    CTalEffect* e = Make(714);
    // A finite lifetime gives the kEndless check further down something to detect, since that
    // value then has to come from ProcessWhiteLight.
    e->lifeTime = 40;
    RunFrames(e, 0, 5, [](CTalEffect& x) { x.ProcessWhiteLight(1); });
    auto lights = Prims(e, 130);
    ASSERT_EQ(lights.size(), 1u);
    EXPECT_EQ(lights[0]->bands[0].enabled, 1);
    EXPECT_EQ(lights[0]->bands[1].enabled, 0) << "style 1 keeps one light";
    EXPECT_FLOAT_EQ(lights[0]->bands[0].points[2].x, 0.0f);
    EXPECT_FLOAT_EQ(lights[0]->bands[0].points[2].z, 0.0f);
    EXPECT_EQ(lights[0]->bands[0].reached[5], 8);

    // A single call at this counter value must set it back to 0, lift the lifetime limit and add a
    // second light. The new light uses style 2, which is why its fourth band is looked at.
    e->frameCounter = 99999998;
    e->ProcessWhiteLight(2);
    EXPECT_EQ(e->frameCounter, 0);
    EXPECT_EQ(e->lifeTime, CTalEffect::kEndless);
    lights = Prims(e, 130);
    ASSERT_EQ(lights.size(), 2u);
    EXPECT_EQ(lights[1]->bands[3].reached[5], 10);
}

struct RouteCase {
    int id;
    int kind;
    size_t count;
};

// The 25 ticks cover frames 0 to 24. Snow therefore launches on 0, 8, 16 and 24, giving 4, while
// the pok kinds have already stopped after frame 20 with 6.
TEST_F(ScatteredParticleKindsTest, IdsReachTheirMembersThroughTheDispatcher) {
    const RouteCase cases[] = {
        {331, 59, 6}, {332, 59, 6}, {753, 59, 6}, {793, 59, 6}, {785, 59, 6}, {726, 59, 4},
        {713, 130, 1}, {714, 130, 1}, {946, 130, 1}, {892, 69, 2}, {1030, 69, 2}, {833, 145, 3},
    };
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(c.id);
        CTalEffect* e = Start(c.id);
        e->lifeTime = CTalEffect::kEndless;
        // This is the orb count for id 833, whose three primitives come from the 3 set here before
        // the first tick.
        e->targetPoint.x = 3.0f;
        Tick(25);
        EXPECT_EQ(Prims(e, c.kind).size(), c.count);
    }
}

// ---- Golden frame -------------------------------------------------------------------

class ScatteredParticleFrameTest : public tal::test::SkillFrameTest {};

// Rising puffs around the owner, a dozen frames in.
TEST_F(ScatteredParticleFrameTest, PuffsRiseAroundTheOwner) {
    // Two generated glows of different tint stand in for the pair of textures that the puffs
    // carry.
    WritePicture("effect\\pok1.tga", 16, [](float u, float v) { return Glow(0xFFF0A0, u, v, true); });
    WritePicture("effect\\pok3.tga", 16, [](float u, float v) { return Glow(0xA0FFC0, u, v, true); });
    AimCamera(0.0f, -20.0f, 60.0f, {0.0f, -10.0f, 0.0f});
    CTalEffect* e = Start(331);
    e->lifeTime = CTalEffect::kEndless;
    // Frames 0 to 13 have run by now, so the picture holds the puffs of frames 0, 4, 8 and 12,
    // each at a different age.
    Tick(14);
    const tal::test::RgbImage frame = DrawWorld(0xFF101820);
    EXPECT_TRUE(tal::test::MatchesGolden(frame, "skill_scattered", 3, 24));
}

}  // namespace scattered_test
