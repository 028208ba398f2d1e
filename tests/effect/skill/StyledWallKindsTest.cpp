// Styled ring walls, glass walls and heals: the launch and sound schedules,
// the glass wall's result ending its effect, the sparkles' seeds and the
// second-texture walls.
#include "3dlib/CTexture.h"
#include "SkillEffectStage.h"
#include "SkillFrameFixture.h"
#include "support/GoldenImage.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace styled_wall_test {

using tal::test::SkillEffectStage;

using StyledFrameKind = std::pair<int, int>;  // frame, primitive kind
using StyledFrameWave = std::pair<int, std::string>;

// Checks the styled ring walls, glass walls and heals in two ways: by calling a handler directly
// on chosen frames, and by letting OnProcess reach it through the effect's id. Direct calls give
// the schedules of launches and sounds, the result that ends a glass wall, and the values written
// into the bands. Calls through the id show which texture and style word each id passes on.
// Effects are read back through their primitives, and sounds through the list kept by the shared
// host. StyledTexture gives an empty string for a texture slot that is absent or null, so slots
// can be compared without checking them first.
std::string StyledTexture(const CEffectPrim* prim, int i) {
    return prim->textures && prim->textureCount > i && prim->textures[i] ? prim->textures[i]->name : "";
}

class StyledWallKindsTest : public SkillEffectStage {
protected:
    // Runs the handler on frames 0..last and lists what it launched and
    // played on which frame.
    void RunSchedule(CTalEffect* e, int last, const std::function<void(CTalEffect&)>& run,
                     std::vector<StyledFrameKind>& launches, std::vector<StyledFrameWave>& waves) {
        // Carries over from frame to frame, so a primitive is listed once, on the frame that
        // launched it. It relies on Prims keeping launch order and on no primitive leaving during
        // the run.
        size_t seen = 0;
        for (int f = 0; f <= last; ++f) {
            // Taken before the handler runs, so sounds left from earlier work are not credited to
            // this frame.
            const size_t played = host.played.size();
            e->frameCounter = f;
            run(*e);
            const auto prims = Prims(e);
            for (; seen < prims.size(); ++seen) launches.emplace_back(f, prims[seen]->kind);
            for (size_t w = played; w < host.played.size(); ++w) waves.emplace_back(f, host.played[w].name);
        }
    }
};

struct ScheduleCase {
    const char* label;
    std::function<void(CTalEffect&)> run;
    std::vector<StyledFrameKind> launches;
    std::vector<StyledFrameWave> waves;
};

std::vector<StyledFrameKind> StyledWithSparkles(std::vector<StyledFrameKind> walls, std::vector<int> sparkleFrames) {
    for (int f : sparkleFrames) walls.emplace_back(f, 59);
    // The sort has to be stable: a wall and a sparkle on the same frame then keep the wall first.
    // The walls were in the list before the sparkles were appended.
    std::stable_sort(walls.begin(), walls.end(),
                     [](const StyledFrameKind& a, const StyledFrameKind& b) { return a.first < b.first; });
    return walls;
}

TEST_F(StyledWallKindsTest, EachMemberLaunchesAndSoundsOnItsFrames) {
    const std::string glass = "effect\\EF_GlassWall.wav";
    const std::string heal = "_heal_effect.wav";
    // Heal 1 mixes two sparkle rhythms: every sixth frame from 6 to 48, and every ninth from 2 to
    // 47. That makes 8 + 6 = 14 sparkles, none on a shared frame. The glass rise sounds with its
    // second wall on frame 30, not with its first.
    const ScheduleCase cases[] = {
        {"glass rise 0", [](CTalEffect& e) { e.ProcessGlassWallRise("t", 0); }, {{0, 60}, {30, 60}, {60, 60}},
         {{30, glass}}},
        {"glass rise 1", [](CTalEffect& e) { e.ProcessGlassWallRise("t", 1); }, {{0, 60}, {30, 60}}, {{30, glass}}},
        {"glass rings", [](CTalEffect& e) { e.ProcessGlassWallRings("t"); }, {{0, 60}}, {{0, glass}}},
        {"portal", [](CTalEffect& e) { e.ProcessPortal(); }, {{0, 60}}, {{0, "effect\\EF_Portal.wav"}}},
        {"teleportation", [](CTalEffect& e) { e.ProcessTeleportation("t"); }, {{0, 60}},
         {{0, "effect\\EF_Teleportation.wav"}}},
        {"heal 0", [](CTalEffect& e) { e.ProcessStyledHealRings("t", 0); },
         StyledWithSparkles({{0, 60}}, {6, 12, 18, 24, 30, 36, 42, 48}), {{0, heal}}},
        {"heal 1", [](CTalEffect& e) { e.ProcessStyledHealRings("t", 1); },
         StyledWithSparkles({{0, 60}, {1, 60}}, {2, 6, 11, 12, 18, 20, 24, 29, 30, 36, 38, 42, 47, 48}), {{0, heal}}},
        {"heal 2", [](CTalEffect& e) { e.ProcessStyledHealRings("t", 2); }, {{0, 60}}, {}},
        {"heal sparkle", [](CTalEffect& e) { e.ProcessHealSparkle(); }, {{0, 58}}, {{0, heal}}},
        {"sword", [](CTalEffect& e) { e.ProcessMaximizePowerSword("t"); }, {{0, 61}},
         {{0, "effect\\black_maximize_power_sword_bic.wav"}}},
        {"guard", [](CTalEffect& e) { e.ProcessKyrieGuard("t", 2); }, {{0, 61}}, {{0, "effect\\kyrie_guard.wav"}}},
    };
    for (const ScheduleCase& c : cases) {
        SCOPED_TRACE(c.label);
        host.played.clear();
        CTalEffect* e = Make(313);
        std::vector<StyledFrameKind> launches;
        std::vector<StyledFrameWave> waves;
        // The run must go past 60, where glass rise 0 puts up its third wall and variant 1 must
        // not. Stopping earlier would make the two look alike.
        RunSchedule(e, 90, c.run, launches, waves);
        EXPECT_EQ(launches, c.launches);
        EXPECT_EQ(waves, c.waves);
    }
}

// The ids reach their members with the table's arguments.
TEST_F(StyledWallKindsTest, IdsReachTheirMembers) {
    struct IdCase {
        int id;
        int kind;
        const char* texture;
        int16_t style;  // layer 0's style word
    };
    const IdCase cases[] = {
        {344, 60, "effect\\ring_blue.tga", 1400},  {314, 60, "effect\\ring_purple.tga", 58},
        {315, 60, "effect\\alpha_down.tga", 5500}, {754, 60, "effect\\alpha_down.tga", 3080},
        {883, 60, "effect\\alpha_down.tga", 3080}, {313, 60, "effect\\ring_white.tga", 60},
        {325, 60, "effect\\ring_white.tga", 40},   {253, 60, "effect\\ring_blue.tga", 40},
        {309, 58, "effect\\pikapika2.bmp", 0},     {496, 61, "effect\\a01.bmp", 0},
        {336, 61, "effect\\guardK.tga", 0},        {675, 61, "effect\\guardK.tga", 0},
        {1032, 61, "effect\\guardK.tga", 0},       {1149, 61, "effect\\guardK.tga", 0},
        {1600, 61, "effect\\guardK.tga", 0},
    };
    for (const IdCase& c : cases) {
        SCOPED_TRACE(c.id);
        CTalEffect* e = Make(c.id);
        // Set before the first step so that the check at the end can prove the primitive takes its
        // lifetime from the effect.
        e->lifeTime = 100;
        // Goes through the effect's own dispatch, unlike the schedule test, so a wrong id entry,
        // texture or variant shows up here.
        e->OnProcess();
        // Some ids launch pieces of other families beside; only this one's count.
        std::vector<CEffectPrim*> prims;
        for (CEffectPrim* p : Prims(e, c.kind))
            if (StyledTexture(p, 0) == c.texture) prims.push_back(p);
        // Exactly one match is required; it also guards the reads of prims[0] below.
        ASSERT_EQ(prims.size(), 1u);
        EXPECT_EQ(prims[0]->bands[0].tag, c.style);
        EXPECT_EQ(prims[0]->lifeTime, 100);
    }
}

// The glass wall's result is false exactly on the frame that equals the
// lifetime; ids 315 and 754 end on it without a frame step, 883 ignores it.
TEST_F(StyledWallKindsTest, GlassWallResultEndsItsEffect) {
    CTalEffect* e = Make(315);
    e->lifeTime = 40;
    // Frame 41 gives true again, so the end is a test for equality. A caller that skips the frame
    // equal to the lifetime would miss the signal.
    for (const auto& [frame, alive] : std::vector<std::pair<int, bool>>{{0, true}, {39, true}, {40, false}, {41, true}}) {
        e->frameCounter = frame;
        EXPECT_EQ(e->ProcessGlassWallRings("t"), alive) << frame;
        EXPECT_EQ(e->ProcessGlassWallRise("t", 0), alive) << frame;
    }
    for (const auto& [id, stepped] : std::vector<std::pair<int, bool>>{{315, false}, {754, false}, {883, true}}) {
        SCOPED_TRACE(id);
        // The counter starts equal to the lifetime, so the very first step is the one on which the
        // wall reports its end.
        CTalEffect* wall = Make(id, 25);
        wall->lifeTime = 25;
        EXPECT_FALSE(wall->OnProcess());
        // All three ids return false, so the counter is what tells them apart: 315 and 754 leave
        // at 25, while 883 still takes its step to 26.
        EXPECT_EQ(wall->frameCounter, stepped ? 26 : 25);
    }
}

// Sparkles start around the effect within their drawn spreads, with the two
// twinkle pictures.
TEST_F(StyledWallKindsTest, SparklesStartAroundTheEffect) {
    // On frame 2 variant 1 launches one sparkle and no wall, so the list holds a single primitive
    // of kind 59.
    CTalEffect* e = Make(325, 2);
    // A height other than zero shows that the sparkle and its points take theirs from the owner.
    owner->pos[1] = -7.0f;
    e->ProcessStyledHealRings("t", 1);
    const auto sparkles = Prims(e, 59);
    ASSERT_EQ(sparkles.size(), 1u);
    const CEffectPrim* s = sparkles[0];
    EXPECT_EQ(StyledTexture(s, 0), "effect\\pok1.tga");
    EXPECT_EQ(StyledTexture(s, 1), "effect\\pok3.tga");
    EXPECT_FLOAT_EQ(s->pos[1], -7.0f);
    // Each band has its own random start, so the bounds are checked band by band: up to 6 to
    // either side of the owner in x and z, with the height left exact.
    for (const RingBand& band : s->bands) {
        EXPECT_GE(band.points[0].x, owner->pos[0] - 6.0f);
        EXPECT_LE(band.points[0].x, owner->pos[0] + 6.0f);
        EXPECT_GE(band.points[0].z, owner->pos[2] - 6.0f);
        EXPECT_LE(band.points[0].z, owner->pos[2] + 6.0f);
        EXPECT_FLOAT_EQ(band.points[0].y, -7.0f);
        // The small margin allows for float rounding at the ends of the drawn range.
        EXPECT_GE(band.size, 2.4f - 1e-5f);
        EXPECT_LE(band.size, 3.3f + 1e-5f);
        EXPECT_GE(band.heights[2], 0.4f - 1e-5f);
        EXPECT_LE(band.heights[2], 0.79f + 1e-5f);
        EXPECT_EQ(band.reached[2], 11);
    }
}

// The guard's look byte comes from its variant; the sword has its own.
TEST_F(StyledWallKindsTest, SecondTextureWallsTakeTheirLook) {
    // Variants 2, 3 and 5 are stored unchanged; 0, 1, 6 and -3 all fall back to 0, so values on
    // both sides of the accepted ones are covered.
    const std::pair<int, uint8_t> guards[] = {{0, 0}, {1, 0}, {2, 2}, {3, 3}, {5, 5}, {6, 0}, {-3, 0}};
    for (const auto& [variant, look] : guards) {
        CTalEffect* e = Make(336);
        e->ProcessKyrieGuard("effect\\guardK.tga", variant);
        // With exactly one child, lastPrim is the guard just launched. A failed launch stops the
        // test here, before the pointer is used.
        ASSERT_EQ(e->Children().size(), 1u);
        EXPECT_EQ(e->lastPrim->bands[0].reached[0], look) << variant;
        EXPECT_EQ(StyledTexture(e->lastPrim, 1), "effect\\guardK2.tga");
        EXPECT_FLOAT_EQ(e->lastPrim->bands[0].amplitude, 7.8f);
        EXPECT_EQ(e->lastPrim->bands[1].enabled, 0);
    }
    CTalEffect* sword = Make(496);
    sword->ProcessMaximizePowerSword("effect\\a01.bmp");
    // The sword stores 1, a value that none of the guard cases above produces. It also uses its
    // given picture for the second texture, where the guard takes a separate one.
    EXPECT_EQ(sword->lastPrim->bands[0].reached[0], 1);
    EXPECT_EQ(StyledTexture(sword->lastPrim, 1), "effect\\a01.bmp");
    EXPECT_FLOAT_EQ(sword->lastPrim->scale, 11.0f);
}

// The portal's sound rises 150 above the effect; its points are marked.
TEST_F(StyledWallKindsTest, PortalSoundsAboveAndMarksItsPoints) {
    CTalEffect* e = Make(344);
    e->ProcessPortal();
    ASSERT_EQ(host.played.size(), 1u);
    EXPECT_FLOAT_EQ(host.played[0].dx, owner->pos[0]);
    // Up is negative y here, so 150 above is -150. The x and z of the sound stay those of the
    // owner.
    EXPECT_FLOAT_EQ(host.played[0].dy, -150.0f);
    EXPECT_FLOAT_EQ(host.played[0].dz, owner->pos[2]);
    for (const RingBand& band : e->lastPrim->bands)
        for (uint8_t mark : band.reached) EXPECT_EQ(mark, 2);
}

TEST_F(StyledWallKindsTest, NoWorldOrNoOwnerIsHarmless) {
    auto runAll = [](CTalEffect& e, const char* texture) {
        // Running to 61 passes the glass rise's launches at 0, 30 and 60 as well as the heals'
        // sparkle frames, so the later branches are entered too.
        for (int f = 0; f <= 61; ++f) {
            e.frameCounter = f;
            e.ProcessPortal();
            e.ProcessTeleportation(texture);
            e.ProcessGlassWallRings(texture);
            e.ProcessGlassWallRise(texture, 0);
            for (int v = 0; v <= 2; ++v) e.ProcessStyledHealRings(texture, v);
            e.ProcessHealSparkle();
            e.ProcessMaximizePowerSword(texture);
            e.ProcessKyrieGuard(texture, 4);
        }
    };
    CTalEffect* e = Make(313);
    // Taken away after Make, which leaves an effect with an owner but no world to launch into. The
    // pointer is put back before the second half uses the host again.
    host.world = nullptr;
    runAll(*e, "t");
    host.world = &world;
    EXPECT_TRUE(e->Children().empty());
    CTalEffect* orphan = Make(313);
    orphan->owner = nullptr;
    runAll(*orphan, nullptr);
    // A missing owner, unlike a missing world, doesn't stop the launches: children must exist,
    // even though the texture name was null.
    EXPECT_FALSE(orphan->Children().empty());
}

using StyledWallFrame = tal::test::SkillFrameTest;

// A glass wall a moment after its second stage went up.
TEST_F(StyledWallFrame, GlassWallRisesAroundTheOwner) {
    WritePicture("effect\\alpha_down.tga", 32, [](float, float v) {
        // Opaque toward v = -1 and clear at v = 1: alpha is 220 at one end, 110 in the middle and
        // 0 at the other. The clamp keeps the product inside a byte.
        const float fade = std::clamp(0.5f - 0.5f * v, 0.0f, 1.0f);
        return static_cast<uint32_t>(220.0f * fade) << 24 | 0x90E0FFu;
    });
    CTalEffect* effect = Make(754);
    // Frame 45 lies between the second wall at 30 and the third at 60, so two walls are in the
    // picture, one stepped 46 times and the other 16.
    for (int f = 0; f <= 45; ++f) {
        effect->frameCounter = f;
        effect->ProcessGlassWallRise("effect\\alpha_down.tga", 0);
        StepPieces(effect);
    }
    EXPECT_TRUE(tal::test::MatchesGolden(DrawWorld(), "skill_styled_walls", 3, 24));
}

}  // namespace styled_wall_test
