// Screen-anchored sparks and the small hooks: the anchor kept on the owner's
// screen point, the spark colours, the begin-spell rings, the dark cloak,
// the animation that ends its effect, and the actor launches of 164 and 911.
#include "SkillEffectStage.h"
#include "SkillFrameFixture.h"
#include "effect/object/CEffectMgr.h"
#include "effect/skill/TalEffectHost.h"
#include "support/GoldenImage.h"
#include "world/EffectHost.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace screen_spark_test {

using tal::test::SkillEffectStage;

// Checks sparks pinned to the owner's screen point, along with several small effect members and
// the actor calls that launch effects. The first group of tests calls the members directly on an
// effect and reads its primitives, colours and sounds. The second group, built on ActorHookTest,
// starts from the actor: its launch call goes through an installed effect host into the world, and
// the tests look the result up by effect id or by the serial the actor keeps. The last test draws
// the sparks and compares the picture with a stored one.
class ScreenSparkKindsTest : public SkillEffectStage {};

// The lift is the expected base.y of a spark, which differs between the two members.
struct AnchorCase {
    const char* label;
    int id;
    std::function<void(CTalEffect&)> run;
    float lift;
};

TEST_F(ScreenSparkKindsTest, ScreenAnchoredKindsMoveTheirAnchorOnOddFramesToo) {
    const AnchorCase cases[] = {
        {"sparks", 813, [](CTalEffect& e) { e.ProcessAcCenterSparks(0); }, -20.0f},
        {"tinted", 847, [](CTalEffect& e) { e.ProcessAcCenterSparksTinted(1); }, -5.0f},
    };
    for (const AnchorCase& c : cases) {
        SCOPED_TRACE(c.label);
        CTalEffect* e = Make(c.id, 1);
        // The owner moves after the effect is made, so an anchor or position taken at creation
        // would be stale. Frame 1 must bring both up to date although it launches nothing.
        owner->pos[0] = 30.0f;
        owner->pos[1] = -12.0f;
        c.run(*e);
        Vector3 expected;
        ASSERT_TRUE(CTalEffect::ProjectToScreen({30.0f, -12.0f, 20.0f}, expected));
        EXPECT_FLOAT_EQ(e->screenPointX, expected.x);
        EXPECT_FLOAT_EQ(e->screenPointY, expected.y);
        EXPECT_FLOAT_EQ(e->pos[0], 30.0f) << "the effect follows its owner";
        EXPECT_TRUE(Prims(e).empty()) << "no spark on an odd frame";

        // The even frame launches exactly one spark, which lives 50 frames and starts to fade at
        // 30.
        e->frameCounter = 2;
        c.run(*e);
        const auto sparks = Prims(e, 16);
        ASSERT_EQ(sparks.size(), 1u);
        EXPECT_FLOAT_EQ(sparks[0]->base.y, c.lift);
        EXPECT_EQ(sparks[0]->lifeTime, 50);
        EXPECT_EQ(sparks[0]->fadeOutFrame, 30);
        EXPECT_EQ(sparks[0]->bands[0].enabled, 0);
        // Putting the owner back makes the next case start from another place; otherwise its move
        // would change nothing and a stale position could pass.
        owner->pos[0] = 10.0f;
        owner->pos[1] = 0.0f;
    }
}

// Three calls on each of 30 even frames give 90 sparks in a fixed order: untinted, then style 2,
// then style 1. The loop below steps by three and relies on that order, so sparks 0, 1 and 2 are
// the mixed, the blue and the red one of frame 0.
TEST_F(ScreenSparkKindsTest, SparkColoursFollowTheirStyle) {
    CTalEffect* e = Make(813);
    for (int i = 0; i < 30; ++i) {
        e->frameCounter = 2 * i;
        e->ProcessAcCenterSparks(0);
        e->ProcessAcCenterSparksTinted(2);
        e->ProcessAcCenterSparksTinted(1);
    }
    const auto sparks = Prims(e, 16);
    ASSERT_EQ(sparks.size(), 90u);
    bool pale = false, full = false;
    for (size_t i = 0; i < sparks.size(); i += 3) {
        // Each channel of an untinted spark is either 140 or 255, with no value in between.
        for (int channel : {sparks[i]->red, sparks[i]->green, sparks[i]->blue}) {
            EXPECT_TRUE(channel == 140 || channel == 255) << channel;
            pale |= channel == 140;
            full |= channel == 255;
        }
        const CEffectPrim* blue = sparks[i + 1];
        EXPECT_EQ(blue->blue, 255);
        EXPECT_EQ(blue->red, blue->green);
        const CEffectPrim* red = sparks[i + 2];
        EXPECT_EQ(red->red, 255);
        EXPECT_EQ(red->green, red->blue);
    }
    // Over 90 channel values both levels have to turn up, so a member that always chose the same
    // level would fail.
    EXPECT_TRUE(pale && full);
}

TEST_F(ScreenSparkKindsTest, BeginSpellRingsSoundHighAndLayTwoRingsOnFrameZero) {
    CTalEffect* e = Make(911);
    // Five frames run, but the two primitives and the one sound must not repeat after the first.
    for (int f = 0; f < 5; ++f) {
        e->frameCounter = f;
        e->ProcessBeginSpellRings();
    }
    EXPECT_EQ(Prims(e).size(), 2u);
    ASSERT_EQ(host.played.size(), 1u);
    EXPECT_EQ(host.played[0].name, "effect\\EF_BeginSpell.wav");
    EXPECT_FLOAT_EQ(host.played[0].dy, -100.0f);
}

TEST_F(ScreenSparkKindsTest, DarkCloakingBlackensTheOwnerOnEveryFrameAndSoundsOnce) {
    CTalEffect* e = Make(809);
    e->drawShadow = 1;
    for (int f = 0; f < 4; ++f) {
        // The owner is painted opaque white before each frame, so the dark colour has to be
        // applied again every time and cannot be left over from the frame before. In the expected
        // word the top byte is 0x32, which is 50, and the other three are zero.
        owner->SetColor(255, 255, 255, 255);
        e->frameCounter = f;
        e->ProcessDarkCloaking();
        EXPECT_EQ(owner->GetColorWord(), 0x32000000u) << f;
    }
    EXPECT_EQ(e->drawShadow, 0);
    EXPECT_EQ(Waves(), std::vector<std::string>{"effect\\assasin_cloaking.wav"});
}

TEST_F(ScreenSparkKindsTest, AnAnimationThatCannotStepEndsItsEffect) {
    CTalEffect* e = Start(920);
    // With an endless lifetime, the effect cannot leave the world by running out, so its removal
    // on the next tick has to come from the failed step.
    e->lifeTime = CTalEffect::kEndless;
    ASSERT_TRUE(IsLive(e));
    EXPECT_FALSE(e->ProcessStrUntilDone()) << "no animation to step";
    Tick();
    // Only the pointer is looked up here; the effect may no longer exist after the tick and must
    // not be dereferenced.
    EXPECT_FALSE(IsLive(e));
}

// ---- The actor launches ----------------------------------------------------------------

// An actor that stays in the world (a bare actor leaves it at its first step).
class StayingActor : public CGameActor {
public:
    bool OnProcess() override { return true; }
};

// Replaces the fixture's owner with an actor that survives ticks and connects actor launches to
// the test world for the length of one test.
class ActorHookTest : public SkillEffectStage {
protected:
    void SetUp() override {
        SkillEffectStage::SetUp();
        // The bare owner has to go before its successor is added under the same id, and the owner
        // pointer must then name the new actor, since the tests launch through it.
        world.RemoveObject(owner);
        owner = AddActor<StayingActor>(kOwner, 10.0f, 0.0f, 20.0f);
        tal::SetEffectHost(&effects);
    }
    void TearDown() override {
        // The installed pointer refers to a member of this fixture, so it is cleared before the
        // fixture goes away.
        tal::SetEffectHost(nullptr);
        SkillEffectStage::TearDown();
    }
    // Walks the world's objects and keeps those that are effects with the given id. The pointers
    // are borrowed, so they are good only while the world keeps the effects.
    std::vector<CTalEffect*> LiveOfId(int effectId) const {
        std::vector<CTalEffect*> out;
        for (CGameObject* object : world.objects)
            if (auto* e = dynamic_cast<CTalEffect*>(object); e && e->effectId == effectId) out.push_back(e);
        return out;
    }

    // The manager must stay declared above the host, which holds a reference to it: members are
    // built in this order and destroyed in reverse.
    std::unique_ptr<CEffectMgr> manager = std::make_unique<CEffectMgr>();
    TalEffectHost effects{*manager};
};

// The actor keeps a serial and not a pointer, so looking up a row that is gone gives null instead
// of a dangling address. The second launch must replace the first row: one effect of id 164
// remains, and the kept serial is its own.
TEST_F(ActorHookTest, StatusRowLaunchedTwiceLeavesOneRowHeldBySerial) {
    owner->LaunchEffect164();
    const uint64_t first = owner->keptEffect;
    ASSERT_NE(first, 0u);
    Tick();
    owner->LaunchEffect164();
    Tick();
    const auto rows = LiveOfId(164);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NE(owner->keptEffect, first);
    EXPECT_EQ(owner->keptEffect, rows[0]->serial);
    EXPECT_FALSE(owner->IsAttached(world.FindBySerial(first)));
    EXPECT_EQ(world.FindBySerial(first), nullptr);
}

TEST_F(ActorHookTest, StatusRowRelaunchesAfterItsRowWentAway) {
    owner->LaunchEffect164();
    CGameObject* row = world.FindBySerial(owner->keptEffect);
    ASSERT_NE(row, nullptr);
    // The message carries the effect id 164. Whatever serial the actor still holds after it, the
    // next launch must leave one row that this serial finds.
    owner->SendMsg(nullptr, 109, 164);
    Tick();
    owner->LaunchEffect164();
    Tick();
    EXPECT_EQ(LiveOfId(164).size(), 1u);
    EXPECT_NE(world.FindBySerial(owner->keptEffect), nullptr);
}

TEST_F(ActorHookTest, Effect911LaunchesTheBeginSpellRingsOnTheObject) {
    owner->LaunchEffect911();
    const auto made = LiveOfId(911);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->owner, owner);
    // The launch alone only creates the effect; the rings and the sound are checked after a tick
    // has run its first frame.
    Tick();
    EXPECT_EQ(Prims(made[0]).size(), 2u);
    ASSERT_FALSE(host.played.empty());
    EXPECT_EQ(host.played[0].name, "effect\\EF_BeginSpell.wav");
}

// ---- Golden frame -------------------------------------------------------------------

class ScreenSparkFrameTest : public tal::test::SkillFrameTest {};

// Pale sparks sprayed upward from the owner over a dozen frames.
TEST_F(ScreenSparkFrameTest, SparksSprayFromTheOwner) {
    WritePicture("effect\\ac_center2.tga", 16, [](float u, float v) { return Glow(0xFFFFFF, u, v, true); });
    AimCamera(0.0f, -20.0f, 80.0f, {0.0f, -20.0f, 0.0f});
    CTalEffect* e = Make(813);
    // The frame is set, both members are called and then the pieces are stepped, once per frame.
    // The 13 even frames from 0 to 24 give 26 sparks, the oldest stepped 25 times and the newest
    // once.
    for (int f = 0; f <= 24; ++f) {
        e->frameCounter = f;
        e->ProcessAcCenterSparks(0);
        e->ProcessAcCenterSparksTinted(2);
        StepPieces(e);
    }
    const tal::test::RgbImage frame = DrawWorld(0xFF101820);
    EXPECT_TRUE(tal::test::MatchesGolden(frame, "skill_screenspark", 3, 24));
}

}  // namespace screen_spark_test
