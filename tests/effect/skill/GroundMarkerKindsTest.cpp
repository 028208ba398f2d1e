// The ground marker and ring kinds: what each launches on which frame, the
// lock-on colour by level, the endless markers' restart, the marks lying on
// the ground, the crown's four emblems and the magic circle's switches.
#include "SkillEffectStage.h"
#include "SkillFrameFixture.h"
#include "support/GoldenImage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace ground_marker_test {

using tal::test::SkillEffectStage;
using Handler = void (CTalEffect::*)();

// One handler on one frame. The kinds are listed in launch order, and an empty list means that the
// frame must launch nothing.
struct MarkerCase {
    const char* name;
    Handler handler;
    int frame;
    std::vector<int> kinds;
    std::vector<std::string> waves;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// MarkerCase. Failures then show a name and frame instead of raw bytes.
void PrintTo(const MarkerCase& c, std::ostream* out) { *out << c.name << " frame " << c.frame; }

// The stage is already a test fixture, so only the parameter interface is added. Deriving from
// TestWithParam as well would bring in a second Test base.
class MarkerLaunchTest : public SkillEffectStage, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(MarkerLaunchTest, LaunchesItsPiecesOnItsFrames) {
    const MarkerCase& c = GetParam();
    // The id is the same for every case, since the handler is called through its pointer and not
    // chosen by id.
    CTalEffect* effect = Make(36, c.frame);
    effect->lifeTime = 120;
    (effect->*c.handler)();
    std::vector<int> kinds;
    for (const CEffectPrim* prim : Prims(effect)) kinds.push_back(prim->kind);
    // Comparing the whole list checks number, kind and order at once.
    EXPECT_EQ(kinds, c.kinds);
    EXPECT_EQ(Waves(), c.waves);
}

const char* const kWaterWave = "effect\\wizard_waterball_chulung.wav";

// Many launch frames are paired with a neighbour that must stay quiet, such as 28 with 29 or 9998
// with 9997. The pillar shows three states: columns and a ring on 0, a ring alone on 14, nothing
// on 15.
INSTANTIATE_TEST_SUITE_P(
    Members, MarkerLaunchTest,
    ::testing::Values(
        MarkerCase{"teleport", &CTalEffect::ProcessTeleportRing, 0, {13}, {"effect\\EF_Teleportation.wav"}},
        MarkerCase{"teleport", &CTalEffect::ProcessTeleportRing, 1, {}, {}},
        MarkerCase{"readyportal", &CTalEffect::ProcessReadyPortalRings, 28, {12}, {"effect\\EF_ReadyPortal.wav"}},
        MarkerCase{"readyportal", &CTalEffect::ProcessReadyPortalRings, 29, {}, {}},
        MarkerCase{"pillar", &CTalEffect::ProcessBlueRingPillar, 0, {13, 13, 12}, {}},
        MarkerCase{"pillar", &CTalEffect::ProcessBlueRingPillar, 14, {12}, {}},
        MarkerCase{"pillar", &CTalEffect::ProcessBlueRingPillar, 15, {}, {}},
        MarkerCase{"lockon", &CTalEffect::ProcessLockOn, 0, {15, 15}, {}},
        MarkerCase{"lockon", &CTalEffect::ProcessLockOn, 1, {}, {}},
        MarkerCase{"waterout", &CTalEffect::ProcessWaterOut, 0, {15}, {kWaterWave}},
        MarkerCase{"pulse", &CTalEffect::ProcessYellowRingPulse, 0, {13}, {}},
        MarkerCase{"pulse", &CTalEffect::ProcessYellowRingPulse, 50, {13}, {}},
        MarkerCase{"pulse", &CTalEffect::ProcessYellowRingPulse, 51, {}, {}},
        MarkerCase{"lockonlevel", &CTalEffect::ProcessLockOnLevel, 0, {15}, {}},
        MarkerCase{"lockonlevel", &CTalEffect::ProcessLockOnLevel, 9998, {15}, {}},
        MarkerCase{"lockonlevel", &CTalEffect::ProcessLockOnLevel, 9997, {}, {}},
        MarkerCase{"party", &CTalEffect::ProcessPartyMark, 9998, {15}, {}},
        MarkerCase{"waterballrings", &CTalEffect::ProcessWaterBallRings, 0, {12, 14, 12}, {kWaterWave}},
        MarkerCase{"kingsgrace", &CTalEffect::ProcessKingsGrace, 0, {171, 171, 171, 171}, {}},
        MarkerCase{"kingsgrace", &CTalEffect::ProcessKingsGrace, 1, {}, {}},
        MarkerCase{"blastbreak", &CTalEffect::ProcessBlastBreakRings, 0, {12, 14, 12}, {"effect\\EF_BlastBreak.wav"}},
        MarkerCase{"blastbreak", &CTalEffect::ProcessBlastBreakRings, 1, {}, {}},
        MarkerCase{"magiccircle", &CTalEffect::ProcessMagicCircle, 0, {15}, {}}));

using MarkerKindTest = SkillEffectStage;

TEST_F(MarkerKindTest, LockOnColourFollowsTheLevel) {
    struct Case {
        int level;
        int red, green, blue;
    };
    // Levels 0, 4 and 11 have colours of their own. Levels 12 and 50, above the others, give the
    // same red as level 10.
    const Case cases[] = {{10, 250, 0, 0},     {0, 250, 250, 250}, {11, 0, 250, 0},
                          {4, 250, 150, 150},  {12, 250, 0, 0},    {50, 250, 0, 0}};
    for (const Case& c : cases) {
        CTalEffect* effect = Make(159);
        effect->level = c.level;
        effect->ProcessLockOnLevel();
        // Fatal, because the checks below go through this pointer.
        ASSERT_NE(effect->lastPrim, nullptr);
        EXPECT_EQ(effect->lastPrim->red, c.red) << c.level;
        EXPECT_EQ(effect->lastPrim->green, c.green) << c.level;
        EXPECT_EQ(effect->lastPrim->blue, c.blue) << c.level;
        EXPECT_FLOAT_EQ(effect->lastPrim->paramFloat12, 4.5f);
    }
}

TEST_F(MarkerKindTest, EndlessMarkersCountTo9998AndStartAgainWithAFreshMark) {
    for (Handler handler : {&CTalEffect::ProcessLockOnLevel, &CTalEffect::ProcessPartyMark}) {
        // Starts right on the last count instead of running there. The one call must both set the
        // counter back to 0 and launch the new mark.
        CTalEffect* effect = Make(160, 9998);
        (effect->*handler)();
        EXPECT_EQ(effect->frameCounter, 0);
        ASSERT_EQ(Prims(effect, 15).size(), 1u);
        // Counting from 0 to 9998 takes 9999 frames, so a mark lives just long enough for the next
        // one to replace it.
        EXPECT_EQ(effect->lastPrim->lifeTime, 9999);
    }
}

TEST_F(MarkerKindTest, MarksLieJustAboveTheGroundUnderTheOwner) {
    // Lifts the owner well off the ground, so a mark that took its height from the owner would
    // land near -30 and not at -2.
    owner->pos[1] = -30.0f;
    const Handler handlers[] = {&CTalEffect::ProcessLockOn, &CTalEffect::ProcessLockOnLevel,
                                &CTalEffect::ProcessPartyMark, &CTalEffect::ProcessMagicCircle};
    for (Handler handler : handlers) {
        // Frame 5 shows that the height is also set on a frame after the launch. Negative y is up,
        // so -2 lies just above ground height 0.
        for (int frame : {0, 5}) {
            CTalEffect* effect = Make(160, frame);
            (effect->*handler)();
            // Off the map the ground is at height 0.
            EXPECT_FLOAT_EQ(effect->pos[1], -2.0f);
            EXPECT_FLOAT_EQ(effect->pos[0], 10.0f);
        }
    }
}

TEST_F(MarkerKindTest, BlueRingPillarTurnsTwoRingsAndSpreadsOne) {
    CTalEffect* effect = Make(36);
    // The two columns follow this lifetime and start to fade six frames before its end, at 84. The
    // spreading ring keeps its own 30 frames.
    effect->lifeTime = 90;
    effect->ProcessBlueRingPillar();
    const auto columns = Prims(effect, 13);
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_FLOAT_EQ(columns[0]->paramFloat12, 4.0f);
    EXPECT_FLOAT_EQ(columns[1]->paramFloat12, 5.0f);
    EXPECT_FLOAT_EQ(columns[1]->paramFloat4, 4.0f);
    EXPECT_EQ(columns[0]->lifeTime, 90);
    EXPECT_EQ(columns[0]->fadeOutFrame, 84);
    ASSERT_EQ(Prims(effect, 12).size(), 1u);
    EXPECT_EQ(Prims(effect, 12)[0]->lifeTime, 30);
}

TEST_F(MarkerKindTest, WaterBallRingsAreHeardAtTheListenerAndFadeFromFrameTen) {
    // Moves the listener far from the effect. A sound placed at the effect would then have an
    // offset, so zero offsets prove that it is played at the listener.
    player->pos[0] = 300.0f;
    CTalEffect* effect = Make(942);
    effect->ProcessWaterBallRings();
    ASSERT_EQ(host.played.size(), 1u);
    EXPECT_EQ(host.played[0].dx, 0.0f);
    EXPECT_EQ(host.played[0].dz, 0.0f);
    const auto prims = Prims(effect);
    ASSERT_EQ(prims.size(), 3u);
    // In launch order. The lives differ, but all three pieces begin to fade on frame 10.
    const int lives[] = {30, 30, 20};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(prims[i]->lifeTime, lives[i]);
        EXPECT_EQ(prims[i]->fadeOutFrame, 10);
    }
}

TEST_F(MarkerKindTest, KingsGraceCrownsTheOwnerWithFourEmblems) {
    CTalEffect* effect = Make(1051);
    effect->ProcessKingsGrace();
    const auto emblems = Prims(effect, 171);
    ASSERT_EQ(emblems.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        const RingBand& band = emblems[i]->bands[0];
        EXPECT_EQ(band.enabled, 1);
        // The emblems stand a quarter turn apart, at 0, 90, 180 and 270 degrees in launch order.
        EXPECT_FLOAT_EQ(band.heights[6], 90.0f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(band.heights[7], -8.0f);
        EXPECT_FLOAT_EQ(band.size, 8.0f);
        EXPECT_EQ(band.reached[0], 1);
        EXPECT_EQ(emblems[i]->renderFlags, 5);
    }
}

TEST_F(MarkerKindTest, YellowRingPulseFirstRingLastsTheWholeEffect) {
    CTalEffect* effect = Make(140);
    // The ring of frame 0 takes this lifetime and fades over its last 20 frames, from 180.
    effect->lifeTime = 200;
    effect->ProcessYellowRingPulse();
    EXPECT_EQ(effect->lastPrim->lifeTime, 200);
    EXPECT_EQ(effect->lastPrim->fadeOutFrame, 180);
    EXPECT_FLOAT_EQ(effect->lastPrim->paramFloat5, 11.0f);
    EXPECT_EQ(effect->lastPrim->paramFloat6, 0.0f);
    // A later ring on the same effect ignores the effect's lifetime: it lives 60 frames and has a
    // negative paramFloat6, where the first ring has 0.
    effect->frameCounter = 25;
    effect->ProcessYellowRingPulse();
    EXPECT_EQ(effect->lastPrim->lifeTime, 60);
    EXPECT_FLOAT_EQ(effect->lastPrim->paramFloat6, -0.12f);
}

// The handler and its mark work in turns. The mark raises switched when it has made its switch;
// the handler answers by writing the next switch frame and turn, chosen by the effect's frame, and
// lowers the flag again.
TEST_F(MarkerKindTest, MagicCircleSetsTheNextSwitchOnceTheMarkSwitched) {
    struct Case {
        int frame;
        int switchFrame;
        float turn;
    };
    // The turn changes sign from each span to the next: at frame 300 the next switch is 498 with
    // 4.5, at 700 it is 998 with -4.5. At 2500 the switch frame goes back to 1.
    const Case cases[] = {{300, 498, 4.5f}, {700, 998, -4.5f}, {1000, 1498, 4.5f}, {1600, 1998, -4.5f},
                          {2500, 1, 4.5f}};
    for (const Case& c : cases) {
        CTalEffect* effect = Make(0);
        effect->ProcessMagicCircle();
        // Kept from the launch, because the later calls must alter this same mark and not make a
        // new one.
        CEffectPrim* mark = effect->lastPrim;
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->switchFrame, 22);
        effect->frameCounter = c.frame;
        effect->ProcessMagicCircle();
        EXPECT_EQ(mark->switchFrame, 22) << "no switch made yet";
        // Set by hand in place of the mark's own step, so the handler's answer is tested alone.
        mark->switched = 1;
        effect->ProcessMagicCircle();
        EXPECT_EQ(mark->switchFrame, c.switchFrame);
        EXPECT_FLOAT_EQ(mark->paramFloat12, c.turn);
        EXPECT_EQ(mark->switched, 0);
    }
    CTalEffect* early = Make(0);
    early->ProcessMagicCircle();
    early->lastPrim->switched = 1;
    // One frame below the first span: even with the flag raised, the switch frame stays at its
    // starting 22.
    early->frameCounter = 299;
    early->ProcessMagicCircle();
    EXPECT_EQ(early->lastPrim->switchFrame, 22);
}

TEST_F(MarkerKindTest, AnEffectWithoutLifetimeGivesFiniteRates) {
    for (Handler handler : {&CTalEffect::ProcessBlastBreakRings, &CTalEffect::ProcessWaterOut}) {
        CTalEffect* effect = Make(17);
        // A rate worked out by dividing by this lifetime would come out infinite or NaN.
        effect->lifeTime = 0;
        (effect->*handler)();
        // Without this, a handler that launched nothing would pass the loop below unchecked.
        ASSERT_FALSE(Prims(effect).empty());
        for (CEffectPrim* prim : Prims(effect)) {
            EXPECT_TRUE(std::isfinite(prim->paramFloat16));
            EXPECT_TRUE(std::isfinite(prim->velocity.y));
        }
    }
}

TEST_F(MarkerKindTest, NothingIsLaunchedWithoutAWorld) {
    // The host is global, so it must be put back at the end or later tests would run without a
    // world. The checks in between are non-fatal, so a failure still reaches that line.
    tal::SetWorldHost(nullptr);
    const Handler handlers[] = {&CTalEffect::ProcessTeleportRing, &CTalEffect::ProcessBlueRingPillar,
                                &CTalEffect::ProcessLockOn,       &CTalEffect::ProcessWaterOut,
                                &CTalEffect::ProcessLockOnLevel,  &CTalEffect::ProcessWaterBallRings,
                                &CTalEffect::ProcessKingsGrace,   &CTalEffect::ProcessBlastBreakRings,
                                &CTalEffect::ProcessMagicCircle,  &CTalEffect::ProcessYellowRingPulse};
    for (Handler handler : handlers) {
        CTalEffect* effect = Make(36);
        (effect->*handler)();
        // The second call is past the launch, where a handler may want to adjust its mark. Frame
        // 400 lies in the magic circle's first switching span, with lastPrim still null.
        effect->frameCounter = 400;
        (effect->*handler)();
        EXPECT_EQ(effect->lastPrim, nullptr);
    }
    tal::SetWorldHost(&host);
}

class MarkerFrameTest : public tal::test::SkillFrameTest {};

TEST_F(MarkerFrameTest, LockOnMarksShrinkAndTurnOnTheGround) {
    WritePicture("effect\\LockOn128.tga", 64, [](float u, float v) {
        const float d = std::hypot(u, v);
        // A ring between 0.65 and 0.85 of the half width, crossed by two thin bars reaching out to
        // 0.95. The bars make the turning visible, which a plain ring would hide.
        const bool ring = std::fabs(d - 0.75f) < 0.1f;
        const bool cross = (std::fabs(u) < 0.06f || std::fabs(v) < 0.06f) && d < 0.95f;
        return ring || cross ? 0xFFFFFFFFu : 0x00000000u;
    });
    AimCamera(0.0f, -35.0f, 110.0f, {0.0f, 0.0f, 0.0f});
    CTalEffect* effect = Make(60);
    effect->lifeTime = 200;
    for (int frame = 0; frame <= 12; ++frame) {
        effect->frameCounter = frame;
        effect->ProcessLockOn();
        // Walks over a copy of the object list, so a piece that adds or removes objects while it
        // steps cannot invalidate the loop.
        for (CGameObject* object : std::vector<CGameObject*>(world.objects.begin(), world.objects.end())) {
            auto* prim = dynamic_cast<CEffectPrim*>(object);
            // Steps only this effect's pieces, once per frame. The effect itself is driven by the
            // call above, so a world tick is not used here.
            if (prim && prim->owner == effect) prim->OnProcess();
        }
    }
    EXPECT_TRUE(tal::test::MatchesGolden(DrawWorld(), "skill_ground_marker", 3, 24));
}

}  // namespace ground_marker_test
