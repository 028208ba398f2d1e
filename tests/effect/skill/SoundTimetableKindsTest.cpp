// The keyframe kinds that play their skill's waves by a timetable: which
// waves on which frames in which order, the camera shakes, the chance of the
// quagmire, the animation drawn at the target, and the rising ring.
#include "SkillEffectStage.h"
#include "SkillFrameFixture.h"
#include "support/GoldenImage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace timetable_test {

using tal::test::SkillEffectStage;

using Handler = bool (CTalEffect::*)();

// A wave heard on a frame.
struct Heard {
    // Frame number the stage put into frameCounter before the call that played the wave, not a
    // number read back from the effect.
    int frame;
    std::string wave;
    // Vertical offset the host was given with the wave. It takes part in the defaulted comparison,
    // so it must match exactly, without a float tolerance.
    float dy;
    bool operator==(const Heard&) const = default;
};

// One row of the table: the member under test and every wave it may play, in playing order. The
// name becomes the suffix of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct TimetableCase {
    const char* name;
    Handler handler;
    // Waves sharing a frame are listed in the order the member plays them. An empty list demands
    // silence for the whole run.
    std::vector<Heard> heard;
};

// GoogleTest finds this through the namespace of its argument, so it must stay beside
// TimetableCase. With it a failing case is reported by name.
void PrintTo(const TimetableCase& c, std::ostream* out) { *out << c.name; }

// Runs one member over a range of frames, one call a frame.
class TimetableStage : public SkillEffectStage {
protected:
    // The waves of frames 0..last.
    std::vector<Heard> Run(Handler handler, int last = 320) {
        // One effect serves the whole run, so whatever the member keeps between frames carries
        // over as it would in play. The member is called directly, not chosen by the effect's id.
        CTalEffect* effect = Make(90);
        std::vector<Heard> heard;
        for (int frame = 0; frame <= last; ++frame) {
            effect->frameCounter = frame;
            // The host's list only grows during the run, so its length before the call marks where
            // this frame's waves begin. If it was 1 and the call leaves 3, entries 1 and 2 belong
            // to this frame.
            const size_t before = host.played.size();
            (effect->*handler)();
            for (size_t i = before; i < host.played.size(); ++i)
                heard.push_back({frame, host.played[i].name, host.played[i].dy});
        }
        // The result is ordered by frame first and by playing order within a frame, which is what
        // lets the expected lists be compared element by element.
        return heard;
    }
    // The camera shakes of frames 0..last: (frame, argument).
    std::vector<std::pair<int, int64_t>> Shakes(Handler handler, int last) {
        // Works like Run on a fresh effect, but watches the messages sent to the host. Only
        // message 122 counts, so other messages from the same member don't disturb the result.
        CTalEffect* effect = Make(90);
        std::vector<std::pair<int, int64_t>> shakes;
        for (int frame = 0; frame <= last; ++frame) {
            effect->frameCounter = frame;
            const size_t before = host.messages.size();
            (effect->*handler)();
            for (size_t i = before; i < host.messages.size(); ++i)
                if (host.messages[i].msg == 122) shakes.emplace_back(frame, host.messages[i].a);
        }
        return shakes;
    }
};

// Takes Run from the stage and the table row from GoogleTest's parameter interface.
class SoundTimetableTest : public TimetableStage, public ::testing::WithParamInterface<TimetableCase> {};

// The whole list is compared, so a wave that is missing, doubled, late, or played out of order
// fails the case. So does an extra wave anywhere up to frame 320, long after the last listed one.
TEST_P(SoundTimetableTest, PlaysItsWavesOnItsFramesInOrder) {
    EXPECT_EQ(Run(GetParam().handler), GetParam().heard);
}

// Named here because their rows repeat them many times; the other rows spell the path out.
const char* const kLexDivina = "effect\\priest_lexdivina.wav";
const char* const kMeteo = "effect\\wizard_meteo.wav";
const char* const kBlastMine = "effect\\hunter_blastmine.wav";

// A row lists only the frames with a wave, and the run checks the silence between them. Two waves
// on one frame need two entries, as in the meteo row, where both fall on frame 0 with the wizard's
// wave first. The lambda at the end turns the row's name into the test's suffix.
INSTANTIATE_TEST_SUITE_P(
    Members, SoundTimetableTest,
    ::testing::Values(
        TimetableCase{"thunderstorm", &CTalEffect::ProcessMagicianThunderStorm,
                      {{0, "effect\\magician_thunderstorm.wav", 0}}},
        TimetableCase{"invenom", &CTalEffect::ProcessInvenom, {{0, "effect\\thief_invenom.wav", 0}}},
        TimetableCase{"provoke",
                      &CTalEffect::ProcessProvoke,
                      {{5, "effect\\bladesman_provoke.wav", 0}, {30, "effect\\bladesman_provoke.wav", 0}}},
        TimetableCase{"stmvp", &CTalEffect::ProcessStMvp, {{0, "effect\\st_mvp.wav", 0}}},
        TimetableCase{"skidtrap", &CTalEffect::ProcessSkidTrap, {{0, "effect\\hunter_skidtrap.wav", 0}}},
        TimetableCase{"magnificat", &CTalEffect::ProcessMagnificat, {{0, "effect\\priest_magnificat.wav", 0}}},
        TimetableCase{"resurrection", &CTalEffect::ProcessResurrection, {{0, "effect\\priest_resurrection.wav", 0}}},
        TimetableCase{"recovery", &CTalEffect::ProcessRecovery, {{0, "effect\\priest_recovery.wav", 0}}},
        TimetableCase{"sanctuary", &CTalEffect::ProcessSanctuary, {{0, "effect\\priest_sanctuary.wav", 0}}},
        TimetableCase{"impositio", &CTalEffect::ProcessImpositio, {{60, "effect\\priest_impositio.wav", 0}}},
        TimetableCase{"lexaeterna", &CTalEffect::ProcessLexAeterna, {{15, "effect\\priest_lexaeterna.wav", 0}}},
        TimetableCase{"lexdivina",
                      &CTalEffect::ProcessLexDivina,
                      {{0, kLexDivina, 0}, {20, kLexDivina, 0}, {35, kLexDivina, 0}, {60, kLexDivina, 0},
                       {70, kLexDivina, 0}}},
        TimetableCase{"suffragium", &CTalEffect::ProcessSuffragium, {{0, "effect\\priest_suffragium.wav", 0}}},
        TimetableCase{"meteo",
                      &CTalEffect::ProcessMeteo,
                      {{0, kMeteo, 0},
                       {0, kBlastMine, 0},
                       {10, kBlastMine, 0},
                       {20, kMeteo, 0},
                       {50, kMeteo, 0},
                       {80, kMeteo, 0},
                       {100, kMeteo, 0},
                       {130, kMeteo, 0},
                       {140, kMeteo, 0},
                       {180, kMeteo, 0},
                       {200, kMeteo, 0}}},
        TimetableCase{"meteor", &CTalEffect::ProcessMeteor, {{0, "effect\\wizard_meteor.wav", 0}}},
        TimetableCase{"weaponrepair",
                      &CTalEffect::ProcessWeaponRepair,
                      {{20, "effect\\black_weapon_repair_a.wav", 0}, {55, "effect\\black_weapon_repair_a.wav", 0}}},
        TimetableCase{"weaponperfection",
                      &CTalEffect::ProcessWeaponPerfection,
                      {{0, "effect\\black_weapon_perfection.wav", 0}}},
        TimetableCase{"maximizepower",
                      &CTalEffect::ProcessMaximizePower,
                      {{0, "effect\\black_maximize_power_circle.wav", 0},
                       {40, "effect\\black_maximize_power_sword.wav", 0},
                       {47, "effect\\black_maximize_power_sword.wav", 0},
                       {65, "effect\\black_maximize_power_sword_bic.wav", 0}}},
        TimetableCase{"springtrap", &CTalEffect::ProcessSpringTrap, {{0, "effect\\hunter_springtrap.wav", 0}}},
        TimetableCase{"kyrie",
                      &CTalEffect::ProcessKyrieEleison,
                      {{0, "effect\\priest_kyrie_eleison_b.wav", 0}, {15, "effect\\priest_kyrie_eleison_a.wav", 0}}},
        TimetableCase{"magnus", &CTalEffect::ProcessMagnus, {{0, "effect\\priest_magnus.wav", 1.0f}}},
        TimetableCase{"poisonreact", &CTalEffect::ProcessPoisonReact, {{0, "effect\\assasin_poisonreact.wav", 0}}},
        TimetableCase{"venomsplasher",
                      &CTalEffect::ProcessVenomSplasher,
                      {{10, "effect\\assasin_venomsplasher.wav", 0}}},
        TimetableCase{"twohandquicken",
                      &CTalEffect::ProcessTwoHandQuicken,
                      {{0, "effect\\knight_twohandquicken.wav", 0}}},
        TimetableCase{"refinesuccess", &CTalEffect::ProcessRefineSuccess, {{15, "effect\\bs_refinesuccess.wav", 0}}},
        TimetableCase{"refinefailed", &CTalEffect::ProcessRefineFailed, {{5, "effect\\bs_refinefailed.wav", 0}}},
        TimetableCase{"concentration",
                      &CTalEffect::ProcessConcentration,
                      {{0, "effect\\ac_concentration.wav", 0}}},
        TimetableCase{"concentrationlate",
                      &CTalEffect::ProcessConcentrationLate,
                      {{30, "effect\\ac_concentration.wav", 0}}},
        TimetableCase{"flashcombo", &CTalEffect::ProcessFlashCombo, {{0, "effect\\sr_flashcombo.wav", 0}}},
        TimetableCase{"luxanima", &CTalEffect::ProcessLuxAnima, {{0, "effect\\rk_luxanima.wav", 0}}},
        TimetableCase{"elementalshield",
                      &CTalEffect::ProcessElementalShield,
                      {{0, "effect\\so_elemental_shield.wav", 0}}},
        TimetableCase{"strattarget", &CTalEffect::ProcessStrAtTarget, {}}),
    [](const ::testing::TestParamInfo<TimetableCase>& info) { return std::string(info.param.name); });

using TimetableKindTest = TimetableStage;

// Running to frame 400 also shows that the shaking stops: 300, 350 and 400 are multiples of fifty
// too, yet must stay still, as must frame 0.
TEST_F(TimetableKindTest, MeteoShakesTheCameraLongOnEveryFiftiethFrameFrom50To250) {
    const std::vector<std::pair<int, int64_t>> expected = {{50, 0}, {100, 0}, {150, 0}, {200, 0}, {250, 0}};
    EXPECT_EQ(Shakes(&CTalEffect::ProcessMeteo, 400), expected);
}

// Frame and argument of the shakes of each shaking member.
TEST_F(TimetableKindTest, MeteorAndHitQuakeShakeOnTheirFrames) {
    // Each pair in the list is a frame and the argument sent with the shake, in the order sent.
    struct Case {
        Handler handler;
        std::vector<std::pair<int, int64_t>> shakes;
    };
    // The two members differ in the argument as well as in the frames: 0 for the single shake on
    // frame 40, 1 for the three short-spaced ones.
    const Case cases[] = {{&CTalEffect::ProcessMeteor, {{40, 0}}},
                          {&CTalEffect::ProcessHitQuake, {{3, 1}, {7, 1}, {9, 1}}}};
    // Shakes makes a new effect for each case, so no state passes from one member to the next.
    for (const Case& c : cases) EXPECT_EQ(Shakes(c.handler, 60), c.shakes);
}

// The two passes agree only if an effect takes exactly one value from the generator. A second
// draw, in making the effect or in the call on frame 1, would shift every later effect to another
// value.
TEST_F(TimetableKindTest, QuagmireSoundsInTheEffectsWhoseDrawIsAMultipleOfTwelve) {
    // The same generator, seeded alike, tells which of the effects play.
    tal::SeedPrimRand(77);
    // Dry run over the sequence: counts how many of the 240 draws divide evenly by twelve, about
    // 20 on average.
    int expected = 0;
    for (int i = 0; i < 240; ++i) expected += CTalEffect::Rand() % 12 == 0 ? 1 : 0;
    // Seeding again rewinds the generator, so effect number i meets the same value as draw number
    // i above.
    tal::SeedPrimRand(77);
    for (int i = 0; i < 240; ++i) {
        CTalEffect* effect = Make(95);
        effect->ProcessQuagmire();
        // The second call is on a later frame and must add no wave; otherwise the total would
        // exceed the count.
        effect->frameCounter = 1;
        effect->ProcessQuagmire();
    }
    // Guards the test itself: with a count near 0 or near 240, the comparison below would say
    // little about the one-in-twelve chance.
    ASSERT_GT(expected, 5);
    ASSERT_LT(expected, 40);
    ASSERT_EQ(static_cast<int>(host.played.size()), expected);
    for (const auto& wave : host.played) {
        EXPECT_EQ(wave.name, "effect\\wizard_quagmire.wav");
        // The wave is placed 100 units off in y, unlike those of the table, which use 0 or 1.
        EXPECT_FLOAT_EQ(wave.dy, -100.0f);
    }
}

TEST_F(TimetableKindTest, SoundsAreHeardFromTheEffectRelativeToThePlayer) {
    // The player is moved off the origin so that a wave given in world coordinates would not pass
    // for a relative one.
    player->pos[0] = 4.0f;
    player->pos[2] = -6.0f;
    CTalEffect* effect = Make(83);
    effect->ProcessSanctuary();
    ASSERT_EQ(host.played.size(), 1u);
    // The owner stands at x 10 and z 20, so the offsets come to 6 and 26: effect minus player on
    // each axis.
    EXPECT_FLOAT_EQ(host.played[0].dx, 10.0f - 4.0f);
    EXPECT_FLOAT_EQ(host.played[0].dz, 20.0f + 6.0f);
    EXPECT_FLOAT_EQ(host.played[0].maxDistance, 250.0f);
    EXPECT_FLOAT_EQ(host.played[0].minDistance, 40.0f);
}

// Both members share one course of events and differ in frame, ring speed and ring life, so one
// loop covers them.
TEST_F(TimetableKindTest, ConcentrationIsHeardAtTheListenerAndRaisesItsRingOnItsFrame) {
    struct Case {
        Handler handler;
        int frame;
        float heightSpeed;
        int ringLife;
    };
    const Case cases[] = {{&CTalEffect::ProcessConcentration, 0, 2.0f, 50},
                          {&CTalEffect::ProcessConcentrationLate, 30, 1.9f, 30}};
    for (const Case& c : cases) {
        // The host outlives each case, so the list is emptied to let the count of one wave below
        // hold for the second case too.
        host.played.clear();
        // Player and owner are put 700 units apart, so a wave placed at the effect would show a
        // large dx. Zero offsets can only mean that it is played at the listener.
        player->pos[0] = 400.0f;
        owner->pos[0] = -300.0f;
        // Starts one frame early, at -1 or 29, to show that the ring waits for its exact frame.
        CTalEffect* effect = Make(218, c.frame - 1);
        (effect->*c.handler)();
        EXPECT_TRUE(Prims(effect).empty());
        effect->frameCounter = c.frame;
        (effect->*c.handler)();
        EXPECT_FLOAT_EQ(effect->pos[0], -300.0f) << "follows the owner";
        ASSERT_EQ(host.played.size(), 1u);
        EXPECT_EQ(host.played[0].dx, 0.0f);
        EXPECT_EQ(host.played[0].dy, 0.0f);
        EXPECT_EQ(host.played[0].dz, 0.0f);
        const auto rings = Prims(effect);
        ASSERT_EQ(rings.size(), 1u);
        EXPECT_EQ(rings[0]->kind, 13);
        EXPECT_EQ(rings[0]->lifeTime, c.ringLife);
        EXPECT_FLOAT_EQ(rings[0]->heightSpeed, c.heightSpeed);
        // Fading starts ten frames before the end of life: frame 40 for a life of 50, frame 20 for
        // a life of 30.
        EXPECT_EQ(rings[0]->fadeOutFrame, c.ringLife - 10);
    }
}

TEST_F(TimetableKindTest, AlphaDownRingFadesInToNinetyOverTwentyFrames) {
    CTalEffect* effect = Make(221);
    effect->LaunchAlphaDownRing(1.0f, 50);
    const auto rings = Prims(effect, 13);
    ASSERT_EQ(rings.size(), 1u);
    CEffectPrim* ring = rings[0];
    EXPECT_EQ(ring, effect->lastPrim);
    EXPECT_FLOAT_EQ(ring->alpha, 0.0f);
    EXPECT_FLOAT_EQ(ring->alphaMax, 90.0f);
    // The speed is the peak divided by the fade-in time: 90 / 20 = 4.5 a frame, starting from
    // alpha 0.
    EXPECT_FLOAT_EQ(ring->alphaSpeed, 4.5f);
    EXPECT_FLOAT_EQ(ring->paramFloat4, 4.5f);
    EXPECT_FLOAT_EQ(ring->paramFloat5, 4.5f);
    EXPECT_EQ(ring->textureCount, 1);
    ASSERT_NE(ring->textures, nullptr);
    EXPECT_NE(ring->textures[0], nullptr);
}

TEST_F(TimetableKindTest, LaunchesNothingWithoutAWorld) {
    // Without a host both the direct launch and the member that launches on frame 0 must return
    // with lastPrim still null.
    tal::SetWorldHost(nullptr);
    CTalEffect* effect = Make(218);
    effect->LaunchAlphaDownRing(1.0f, 50);
    effect->ProcessConcentration();
    EXPECT_EQ(effect->lastPrim, nullptr);
    // The fixture's host goes back before the test ends. The check above is an EXPECT, which
    // doesn't leave the test early, so this line is reached even when it fails.
    tal::SetWorldHost(&host);
}

TEST_F(TimetableKindTest, TwoHandQuickenKeepsItsEffectForNineThousandFrames) {
    CTalEffect* effect = Make(130);
    // A short life is set first so that the value below can only come from the member.
    effect->lifeTime = 40;
    effect->ProcessTwoHandQuicken();
    EXPECT_EQ(effect->lifeTime, 9999);
}

TEST_F(TimetableKindTest, StrAtTargetLeavesTheOwnerWhereItStood) {
    CTalEffect* effect = Make(185);
    effect->targetPoint = {-50.0f, -3.0f, 70.0f};
    for (int frame = 0; frame < 3; ++frame) {
        effect->frameCounter = frame;
        effect->ProcessStrAtTarget();
        // Checked after every call and compared exactly: the member may draw at the target, but
        // the owner's position must come out untouched.
        EXPECT_EQ(owner->pos[0], 10.0f);
        EXPECT_EQ(owner->pos[1], 0.0f);
        EXPECT_EQ(owner->pos[2], 20.0f);
    }
    // With no owner the member must give up and report false instead of reading a position.
    effect->owner = nullptr;
    EXPECT_FALSE(effect->ProcessStrAtTarget());
}

}  // namespace timetable_test

namespace timetable_test {

// Runs a handler together with its primitives, so the result can be compared as a picture and not
// only as settings.
class TimetableFrameTest : public tal::test::SkillFrameTest {
protected:
    // The handler on frames 0..last, each followed by one step of the
    // effect's primitives (the effect itself stays out of the world's tick).
    void Drive(CTalEffect* effect, Handler handler, int last) {
        // The handler comes before the step, so a primitive launched on a frame already gets its
        // first step on that frame. With last = 14, a ring launched on frame 0 has been stepped 15
        // times.
        for (int frame = 0; frame <= last; ++frame) {
            effect->frameCounter = frame;
            (effect->*handler)();
            // Walks a copy of the object list, since a step may add or remove objects and would
            // then invalidate iterators into the world's own list.
            for (CGameObject* object : std::vector<CGameObject*>(world.objects.begin(), world.objects.end())) {
                auto* prim = dynamic_cast<CEffectPrim*>(object);
                // Only primitives owned by the driven effect are stepped; anything else in the
                // world stays as it is.
                if (prim && prim->owner == effect) prim->OnProcess();
            }
        }
    }
};

TEST_F(TimetableFrameTest, ConcentrationRingRisesAroundTheOwner) {
    // Paints a horizontal band in one colour whose alpha is full at v = 0 and falls evenly to
    // nothing at v = 1 and -1; halfway, k = 0.5 gives alpha 127. The shift binds tighter than the
    // bitwise or, so alpha lands in the top byte above the colour. The picture is written before
    // the handler runs and needs it.
    WritePicture("effect\\alpha_down.tga", 32, [](float, float v) {
        const float k = std::max(0.0f, 1.0f - std::fabs(v));
        return static_cast<uint32_t>(255.0f * k) << 24 | 0xFFC060u;
    });
    CTalEffect* effect = Make(218);
    Drive(effect, &CTalEffect::ProcessConcentration, 14);
    EXPECT_TRUE(tal::test::MatchesGolden(DrawWorld(), "skill_sound_timetable", 3, 24));
}

}  // namespace timetable_test
