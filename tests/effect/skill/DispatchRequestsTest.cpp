/*
 * Checks the small requests an effect makes on its owner and surroundings: drawing flags, tints,
 * spin, motion, sounds, launches and the looping frame counter. Each test makes an effect from a
 * table id, sometimes with a starting frame, calls one helper directly and reads the outcome from
 * the owner or a fake host. No dispatcher runs, so the frame matters only to helpers that look at
 * frameCounter themselves.
 */
#include "SkillEffectStage.h"

#include "support/FakeWorldHost.h"

#include <cmath>

namespace requests_test {

using tal::test::SkillEffectStage;

class DispatchRequestsTest : public SkillEffectStage {};

TEST_F(DispatchRequestsTest, FirstRequestOfATickWinsItsParameter) {
    CTalEffect* first = Make(1003);
    CTalEffect* second = Make(449);
    EXPECT_TRUE(first->SetFx(0x4000));
    EXPECT_FALSE(second->SetFx(0x4000));
    EXPECT_EQ(owner->fxFlags, 0x4000u);
    // OrFx adds bits without the contest SetFx holds: 0x4000 is already on and stays, then 0x2
    // makes 0x4002.
    second->OrFx(0x4000);
    second->OrFx(0x2);
    EXPECT_EQ(owner->fxFlags, 0x4002u);
}

TEST_F(DispatchRequestsTest, FlashTintsEvenFramesAndWhitensOddOnes) {
    CTalEffect* effect = Make(493, 4);
    effect->FlashOwner(255, 0, 255);
    EXPECT_EQ(owner->fxFlags & 0x1u, 0x1u);
    EXPECT_EQ(owner->colorR, 255);
    EXPECT_EQ(owner->colorG, 0);
    EXPECT_EQ(owner->colorB, 255);
    // Cleared by hand, so the zero expected after frame 5 proves that an odd frame raises no flag.
    // Green going from 0 back to 255 shows the white being written.
    owner->fxFlags = 0;
    effect->frameCounter = 5;
    effect->FlashOwner(255, 0, 255);
    EXPECT_EQ(owner->fxFlags, 0u);
    EXPECT_EQ(owner->colorG, 255);
}

TEST_F(DispatchRequestsTest, RandomTintStaysBelowItsModulusAndKeepsAlpha) {
    CTalEffect* effect = Make(380);
    owner->colorA = 77;
    for (int i = 0; i < 50; ++i) {
        effect->RandomTintOwner(255);
        EXPECT_LT(owner->colorR, 255);
        EXPECT_LT(owner->colorG, 255);
        EXPECT_LT(owner->colorB, 255);
    }
    EXPECT_EQ(owner->colorA, 77);
    effect->RandomTintOwner(0);  // no modulus: nothing, no division
}

TEST_F(DispatchRequestsTest, SpinWrapsOnceAboveFullTurn) {
    struct Case {
        float from, by, to;
    };
    // The wrap needs strictly more than 360: 355 + 12 = 367 becomes 7, while 348 + 12 = 360 stays
    // 360 instead of turning to 0.
    const Case cases[] = {{355.0f, 12.0f, 7.0f}, {348.0f, 12.0f, 360.0f}, {10.0f, 30.0f, 40.0f}};
    CTalEffect* effect = Make(387);
    for (const Case& c : cases) {
        owner->angle = c.from;
        effect->SpinOwner(c.by);
        EXPECT_FLOAT_EQ(owner->angle, c.to) << c.from << " + " << c.by;
    }
}

TEST_F(DispatchRequestsTest, MotionSetsTheStateFirst) {
    CTalEffect* effect = Make(457);
    effect->OwnerMotion(27, 96, 5, 5, 96, 5, 1, 25, 0);
    EXPECT_EQ(owner->state, 27);
    EXPECT_EQ(owner->timedMotionOn, 1);
}

TEST_F(DispatchRequestsTest, CuesPlayWhereTheirKindSays) {
    CTalEffect* effect = Make(769);
    // Moves the listener off the origin, so the expected offsets are differences: 100 - 4 = 96 and
    // 200 - 5 = 195.
    player->pos[0] = 4.0f;
    player->pos[2] = 5.0f;
    effect->pos[0] = 100.0f;
    effect->pos[2] = 200.0f;
    effect->EffectCue("effect\\a.wav", -15.0f);
    // Must follow EffectCue, whose 96 and 195 rest on the position this call overwrites.
    effect->OwnerCue("effect\\b.wav", -50.0f);
    effect->ListenerCue("effect\\c.wav");
    ASSERT_EQ(host.played.size(), 3u);
    EXPECT_FLOAT_EQ(host.played[0].dx, 96.0f);
    EXPECT_FLOAT_EQ(host.played[0].dy, -15.0f);
    EXPECT_FLOAT_EQ(host.played[0].dz, 195.0f);
    // The owner cue moves the effect to its owner first.
    EXPECT_FLOAT_EQ(effect->pos[0], owner->pos[0]);
    EXPECT_FLOAT_EQ(host.played[1].dx, owner->pos[0] - 4.0f);
    EXPECT_FLOAT_EQ(host.played[1].dy, -50.0f);
    EXPECT_FLOAT_EQ(host.played[1].dz, owner->pos[2] - 5.0f);
    EXPECT_FLOAT_EQ(host.played[2].dx, 0.0f);
    EXPECT_FLOAT_EQ(host.played[2].dz, 0.0f);
    for (const tal::test::PlayedWave& wave : host.played) {
        EXPECT_FLOAT_EQ(wave.maxDistance, 250.0f);
        EXPECT_FLOAT_EQ(wave.minDistance, 40.0f);
        EXPECT_FLOAT_EQ(wave.volume, 1.0f);
    }
}

TEST_F(DispatchRequestsTest, SceneRequestsReachTheGameModeTheOwnerAndTheManager) {
    tal::test::FakeEffectHost effects;
    CTalEffect* effect = Make(1448);
    effect->ShakeCamera();
    EXPECT_EQ(host.MessagesOf(122), std::vector<int64_t>{0});
    effect->LaunchManagerEffect(1447, {1.0f, 2.0f, 3.0f});
    ASSERT_EQ(effects.managerCalls.size(), 1u);
    EXPECT_EQ(effects.managerCalls[0].owner, 0u);
    EXPECT_EQ(effects.managerCalls[0].id, 1447);
    EXPECT_FLOAT_EQ(effects.managerCalls[0].at[2], 3.0f);
    EXPECT_EQ(effects.managerCalls[0].parameter, -1);
    EXPECT_FALSE(effects.managerCalls[0].reuse);
}

TEST_F(DispatchRequestsTest, RequestsWithoutAnOwnerDoNothing) {
    CTalEffect* effect = Make(368);
    // Only the effect's pointer is cut. The fixture still holds the actor, so its flags can be
    // read at the end.
    effect->owner = nullptr;
    EXPECT_FALSE(effect->SetFx(0x1));
    effect->OrFx(0x1);
    effect->TintOwner(1, 2, 3);
    effect->SpinOwner(30.0f);
    effect->OwnerMotion(37, 96, 2, 2, 96, 2, 1, 25, 0);
    effect->SendOwnerMsg(109, 604);
    EXPECT_EQ(effect->OwnerActor(), nullptr);
    EXPECT_EQ(owner->fxFlags, 0u);
}

TEST_F(DispatchRequestsTest, LoopingCounterRestartsOneFrameBeforeTheTableLifetime) {
    // Id 1131 lives 99 frames by the table.
    CTalEffect* effect = Make(1131, 97);
    // The lifetime of 99 puts the restart at 99 - 1 = 98. At 97 the counter is left alone, as this
    // call does no counting of its own.
    effect->LoopFrameCounter();
    EXPECT_EQ(effect->frameCounter, 97);
    effect->frameCounter = 98;
    effect->LoopFrameCounter();
    EXPECT_EQ(effect->frameCounter, 0);
}

}  // namespace requests_test
