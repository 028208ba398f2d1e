// Screen-space flashes around the owner: what each launches and sounds on
// its first frame, the anchor kept on the owner, the minimal-effects rule,
// the periodic pieces, and one drawn frame of the bash flash.
#include "SkillEffectStage.h"
#include "SkillFrameFixture.h"

#include <functional>
#include <map>
#include <string>

namespace screen_flash_test {

using tal::test::SkillEffectStage;

// Checks the members that draw flashes at the owner's place on the screen, by calling them
// directly on effects created at a chosen frame. FlashCases is the shared table: one test uses it
// for what frame 0 launches and sounds, another for the screen anchor. The remaining tests look
// closer at single members, such as their periodic pieces, random ranges, lifetimes and fade keys.
// The option effectSwitch.minEffect is shared state that changes what a call does, so a test sets
// it before the calls it should affect.
class ScreenFlashTest : public SkillEffectStage {};

using ScreenFlashRun = std::function<void(CTalEffect*)>;

// The map goes from primitive kind to the number expected on frame 0. It must be complete, because
// the frame 0 test also compares its sum with all primitives of the effect.
struct FlashCase {
    const char* label;
    ScreenFlashRun run;
    const char* wave;  // "" for none
    std::map<int, size_t> kinds;
};

// The table is built anew on each call and returned by value; the loops over it keep that
// temporary alive until they end.
std::vector<FlashCase> FlashCases() {
    return {
        {"bash", [](CTalEffect* e) { e->ProcessBash(); }, "effect\\EF_Bash.wav", {{4, 1}, {3, 20}}},
        {"frost burst", [](CTalEffect* e) { e->ProcessFrostBurst(); }, "", {{2, 9}, {0, 1}}},
        {"dec agility", [](CTalEffect* e) { e->ProcessDecAgility(); }, "effect\\EF_DecAgility.wav", {{0, 1}, {16, 1}}},
        {"endure", [](CTalEffect* e) { e->ProcessEndure(); }, "effect\\EF_Endure.wav", {{0, 2}}},
        {"fire ring", [](CTalEffect* e) { e->ProcessFireRing(); }, "", {{0, 1}}},
        {"flasher", [](CTalEffect* e) { e->ProcessFlasher(); }, "effect\\hunter_flasher.wav", {{15, 1}, {3, 20}}},
        {"adrenaline", [](CTalEffect* e) { e->ProcessAdrenalineRush(); }, "effect\\black_adrenalinerush_a.wav",
         {{3, 20}, {7, 4}}},
    };
}

// With the minimal-effects option only the bash shows and sounds nothing.
TEST_F(ScreenFlashTest, FrameZeroLaunchesAndSoundsWithAndWithoutMinimalEffects) {
    for (bool minimal : {false, true}) {
        effectSwitch.minEffect = minimal;
        for (const FlashCase& c : FlashCases()) {
            SCOPED_TRACE(std::string(c.label) + (minimal ? " minimal" : ""));
            host.played.clear();
            // Each case gets a fresh effect at frame 0, so primitives of an earlier case cannot
            // enter the counts.
            CTalEffect* e = Make(16, 0);
            c.run(e);
            // Only the bash obeys the option here. The other cases must give the same pieces and
            // sound in both passes.
            const bool hidden = minimal && std::string(c.label) == "bash";
            size_t total = 0;
            for (const auto& [kind, count] : c.kinds) {
                EXPECT_EQ(Prims(e, kind).size(), hidden ? 0u : count) << "kind " << kind;
                total += count;
            }
            // This catches kinds the table does not list: the bash must own 1 + 20 = 21 primitives
            // in all, or none when hidden.
            EXPECT_EQ(Prims(e).size(), hidden ? 0u : total);
            // The first character decides, so an empty string means silence, and the pointer
            // itself must not be null.
            if (*c.wave && !hidden)
                EXPECT_EQ(Waves(), std::vector<std::string>{c.wave});
            else
                EXPECT_TRUE(Waves().empty());
        }
    }
}

// Frame 61 is well past the launch on frame 0, so the anchor has to be written by every call and
// not just by the first one.
TEST_F(ScreenFlashTest, EveryCallKeepsTheAnchorOnTheOwner) {
    Vector3 expected;
    ASSERT_TRUE(CTalEffect::ProjectToScreen({owner->pos[0], owner->pos[1], owner->pos[2]}, expected));
    for (const FlashCase& c : FlashCases()) {
        SCOPED_TRACE(c.label);
        CTalEffect* e = Make(16, 61);
        // A value of -1 marks the anchor as unwritten, so a member that leaves it alone fails the
        // comparison.
        e->screenPointX = e->screenPointY = -1.0f;
        c.run(e);
        EXPECT_FLOAT_EQ(e->screenPointX, expected.x);
        EXPECT_FLOAT_EQ(e->screenPointY, expected.y);
    }
    // Under the minimal option the bash must leave before it touches the anchor, so the marker has
    // to survive the call.
    effectSwitch.minEffect = true;
    CTalEffect* bash = Make(16, 0);
    bash->screenPointX = -1.0f;
    bash->ProcessBash();
    EXPECT_EQ(bash->screenPointX, -1.0f);
}

// Pieces per frame over the first 120 frames of the periodic methods.
TEST_F(ScreenFlashTest, PeriodicPiecesComeOnTheirFrames) {
    struct Periodic {
        const char* label;
        ScreenFlashRun run;
        int kind;
        std::vector<int> frames;
    };
    // Endure sparks are expected on each of the frames 0 to 49 and on none of the 70 after them.
    std::vector<int> endure(50);
    for (int f = 0; f < 50; ++f) endure[f] = f;
    std::vector<int> even;
    for (int f = 0; f < 120; f += 2) even.push_back(f);
    const Periodic cases[] = {
        {"endure sparks", [](CTalEffect* e) { e->ProcessEndure(); }, 0, endure},
        {"dec agility streaks", [](CTalEffect* e) { e->ProcessDecAgility(); }, 16, even},
        {"frost smoke", [](CTalEffect* e) { e->ProcessFrostBurst(); }, 0, {0, 7}},
        {"fire ring", [](CTalEffect* e) { e->ProcessFireRing(); }, 0, {0}},
    };
    for (const Periodic& c : cases) {
        SCOPED_TRACE(c.label);
        CTalEffect* e = Make(11, 0);
        // This outlasts the 120 frames run below, so the end of the lifetime does not cut a series
        // short.
        e->lifeTime = 500;
        std::vector<int> frames;
        size_t seen = 0;
        // Launch frames are found by counting primitives after each call and noting the frames on
        // which the count grew. For the frost smoke it grows on frames 0 and 7 only.
        for (int f = 0; f < 120; ++f) {
            e->frameCounter = f;
            c.run(e);
            size_t now = 0;
            for (const CEffectPrim* p : Prims(e, c.kind))
                if (!(c.kind == 0 && p->width == 150.0f)) ++now;  // the endure ring is not a spark
            if (now > seen) frames.push_back(f);
            // At most one counted piece may come per frame. The counts are unsigned, so a count
            // that fell would wrap to a huge difference and fail here too.
            EXPECT_LE(now - seen, 1u) << f;
            seen = now;
        }
        EXPECT_EQ(frames, c.frames);
    }
}

// The sizes are random, so twenty fixed seeds are tried, and a failure can be repeated. Index i %
// 3 == 0 picks shards 0, 3 and 6, which must be 10 wide and 100 to 109 high; the other six are 4
// wide and 45 to 49 high. Speed has only a lower bound.
TEST_F(ScreenFlashTest, FrostBurstShardsZeroThreeAndSixAreTheLargeOnes) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        tal::SeedPrimRand(seed);
        CTalEffect* e = Make(51, 0);
        e->ProcessFrostBurst();
        const auto shards = Prims(e, 2);
        ASSERT_EQ(shards.size(), 9u);
        for (int i = 0; i < 9; ++i) {
            const bool large = i % 3 == 0;
            EXPECT_EQ(shards[i]->width, large ? 10.0f : 4.0f) << i;
            EXPECT_GE(shards[i]->height, large ? 100.0f : 45.0f) << i;
            EXPECT_LE(shards[i]->height, large ? 109.0f : 49.0f) << i;
            EXPECT_GE(shards[i]->speed, large ? 12.8f : 4.8f) << i;
        }
    }
}

TEST_F(ScreenFlashTest, AdrenalineLastsThreeHundredAndSoundsTwice) {
    CTalEffect* e = Make(98, 0);
    e->ProcessAdrenalineRush();
    EXPECT_EQ(e->lifeTime, 300);
    // Dropping the first wave leaves only what the call on frame 30 plays. That call adds no
    // primitives, and its effect stays endless, so the 300 belongs to the call on frame 0.
    host.played.clear();
    CTalEffect* late = Make(98, 30);
    late->ProcessAdrenalineRush();
    EXPECT_EQ(Waves(), std::vector<std::string>{"effect\\black_adrenalinerush_b.wav"});
    EXPECT_TRUE(Prims(late).empty());
    EXPECT_EQ(late->lifeTime, CTalEffect::kEndless);
}

TEST_F(ScreenFlashTest, FlasherFadesByItsTwoKeys) {
    CTalEffect* e = Make(99, 0);
    e->ProcessFlasher();
    ASSERT_EQ(Prims(e, 15).size(), 1u);
    const CEffectPrim* flash = Prims(e, 15)[0];
    EXPECT_EQ(flash->alphaKeysOn, 1);
    // The three vectors line up by index: the first key is frame 40 with value 120 and alpha
    // maximum 200, the second is frame 100 with 0 and 80.
    EXPECT_EQ(flash->keyFrames, (std::vector<float>{40.0f, 100.0f}));
    EXPECT_EQ(flash->keyValues, (std::vector<float>{120.0f, 0.0f}));
    EXPECT_EQ(flash->keyAlphaMax, (std::vector<float>{200.0f, 80.0f}));
}

// A ring whose lifetime leaves no room for its growth still gets finite speeds.
TEST_F(ScreenFlashTest, ShortLifetimesGiveFiniteSpeeds) {
    // A lifetime of 0 is the extreme case and 35 a short one. Infinity and NaN, which a float
    // division by zero can yield, both fail the isfinite checks.
    for (int life : {0, 35}) {
        CTalEffect* e = Make(11, 0);
        e->lifeTime = life;
        e->ProcessEndure();
        e->ProcessDecAgility();
        for (const CEffectPrim* p : Prims(e)) {
            EXPECT_TRUE(std::isfinite(p->widthAccel));
            EXPECT_TRUE(std::isfinite(p->speedAccel));
        }
    }
}

using ScreenFlashFrame = tal::test::SkillFrameTest;

TEST_F(ScreenFlashFrame, BashFlashWithRays) {
    WritePicture("effect\\alpha_down.tga", 32, [](float u, float v) { return Glow(0xFFF0C0, u, v, true); });
    WritePicture("EFFECT\\alpha_center.tga", 32, [](float u, float v) { return Glow(0xFFFFFF, u, v, true); });
    CTalEffect* e = Make(16);
    e->ProcessBash();
    // The bash is called once and only its pieces are stepped, so the picture shows the launch of
    // frame 0 six steps later.
    for (int i = 0; i < 6; ++i) StepPieces(e);
    EXPECT_TRUE(MatchesGolden(DrawWorld(), "skill_screen_flash", 3, 24));
}

}  // namespace screen_flash_test
