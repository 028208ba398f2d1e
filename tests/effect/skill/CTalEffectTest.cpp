// The skill-effect object: its start on an owner, its lifetime by id, its
// step with and without a logic tick, its messages and its end.
#include "SkillEffectStage.h"
#include "effect/skill/TalEffectLifeTimes.h"
#include "foundation/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace talfx_test {

using tal::test::SkillEffectStage;

// An owner that stays in the world and keeps the messages it gets.
class NotedOwner : public CGameActor {
public:
    bool OnProcess() override { return true; }
    // The message is noted before the base class handles it, so it counts whatever the handling
    // does, and the owner still reacts as a plain actor would.
    int64_t SendMsg(CGameObject* sender, int64_t msg, int64_t p1, int64_t p2, int64_t p3, int64_t p4) override {
        got.push_back(msg);
        return CGameActor::SendMsg(sender, msg, p1, p2, p3, p4);
    }
    // The count runs over the owner's whole life and is never reset, so an unchanged count later
    // in a test means no new message arrived.
    int Count(int64_t msg) const { return static_cast<int>(std::count(got.begin(), got.end(), msg)); }
    std::vector<int64_t> got;
};

// At namespace scope because the log sink is a lambda without captures. It outlives each test, so
// SetUp empties it.
std::vector<std::string> g_logged;

class CTalEffectTest : public SkillEffectStage {
protected:
    // The base stage must be set up first, since its owner is swapped here for one that notes
    // messages. The place (10, 0, 20) is what the Init test expects back. Ids already reported are
    // remembered outside the fixture, so they are forgotten here; otherwise the once-per-id test
    // would depend on what ran earlier.
    void SetUp() override {
        SkillEffectStage::SetUp();
        world.RemoveObject(owner);
        owner = AddActor<NotedOwner>(kOwner, 10.0f, 0.0f, 20.0f);
        g_logged.clear();
        tal::SetLogSink([](const std::string& line) { g_logged.push_back(line); });
        CTalEffect::ForgetReportedInvalidIds();
    }
    // The sink goes first, so nothing logged while the stage is torn down lands in g_logged.
    void TearDown() override {
        tal::SetLogSink(nullptr);
        SkillEffectStage::TearDown();
    }
    // Calls of OnProcess until it ends the effect, at most `cap`.
    static int CallsLived(CTalEffect& effect, int cap) {
        // Calls are counted from 1 and the ending call is included: an effect that returns false
        // on its 30th call gives 30. A result of cap + 1 means it was still alive after the last
        // call.
        for (int call = 1; call <= cap; ++call)
            if (!effect.OnProcess()) return call;
        return cap + 1;
    }
    int Logged(const std::string& line) const {
        return static_cast<int>(std::count(g_logged.begin(), g_logged.end(), line));
    }
};

// The cases sit on both sides of the table's end: 1933 still gives 9999, while 1934 gives 1934. A
// negative id gives 0, not its own number.
TEST_F(CTalEffectTest, LifetimesComeFromTheTableAndAnIdPastItLivesItsOwnNumber) {
    const struct {
        int id, frames;
    } cases[] = {{0, 50},    {7, 50},     {161, 0},     {164, 999999999}, {605, 2},      {1064, 9},
                 {1500, 1500}, {1700, 1700}, {1933, 9999}, {1934, 1934},     {60000, 60000}, {-4, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(tal::TalEffectLifeTime(c.id), c.frames);
        EXPECT_EQ(Start(c.id)->GetLifeTime(), c.frames) << "Init sets it";
    }
}

TEST_F(CTalEffectTest, InitTakesTheOwnersPlaceFacingAndIdAndKeepsTheLaunchPoint) {
    owner->angle = 135.0f;
    // The launch point differs from the owner's place on purpose: pos must come from the owner (10
    // and 20), and 3, -4, 5 must end up in targetPoint alone.
    CTalEffect* effect = Start(12, 3.0f, -4.0f, 5.0f);
    EXPECT_EQ(effect->owner, owner);
    EXPECT_EQ(effect->effectId, 12);
    EXPECT_EQ(effect->masterGid, kOwner) << "the primitives' filter asks whose effect it is";
    EXPECT_FLOAT_EQ(effect->pos[0], 10.0f);
    EXPECT_FLOAT_EQ(effect->pos[2], 20.0f);
    EXPECT_FLOAT_EQ(effect->ownerAngle, 135.0f);
    EXPECT_FLOAT_EQ(effect->targetPoint.x, 3.0f);
    EXPECT_FLOAT_EQ(effect->targetPoint.y, -4.0f);
    EXPECT_FLOAT_EQ(effect->targetPoint.z, 5.0f);
    EXPECT_EQ(effect->GetLifeTime(), 40);
    EXPECT_EQ(effect->strRes, nullptr) << "id 12 has no keyframe file";
    EXPECT_EQ(effect->frameCounter, 0);
}

TEST_F(CTalEffectTest, AnEffectLivesItsLifetimeInProcessedFrames) {
    // Ids without a handler of their own only count; a lifetime of 0 still runs one frame.
    const struct {
        int id, calls;
    } cases[] = {{105, 250}, {443, 30}, {161, 1}, {198, 1}, {1700, 1700}};
    // The step that reaches the lifetime is the one that returns false, so 443 with 30 frames ends
    // on call 30. The cap of 5000 lies above the longest case, 1700, so it cannot hide a wrong
    // count.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        CTalEffect* effect = Start(c.id);
        EXPECT_EQ(CallsLived(*effect, 5000), c.calls);
    }
}

TEST_F(CTalEffectTest, AFrameWithoutATickStepsNoSkillEffect) {
    // 37 once counted drawn frames, and so played faster on faster displays.
    CTalEffect* once = Start(37);
    CTalEffect* ticked = Start(105);
    // Both draw fields are set to non-zero values by hand, so a clear in the frame without a tick
    // would show. The normal frame afterwards proves that the two effects were able to step.
    owner->fxFlags = 0x40;
    owner->drawnThisFrame = 1;
    world.OnProcessWithoutTicks();
    EXPECT_EQ(once->frameCounter, 0);
    EXPECT_EQ(ticked->frameCounter, 0);
    EXPECT_EQ(owner->fxFlags, 0x40u) << "nothing is cleared without a tick";
    EXPECT_EQ(owner->drawnThisFrame, 1);
    world.OnProcess();
    EXPECT_EQ(once->frameCounter, 1);
    EXPECT_EQ(ticked->frameCounter, 1);
}

TEST_F(CTalEffectTest, TheOwnersDrawRequestsAreClearedOnlyInTheFirstOfTwoTicks) {
    CTalEffect* effect = Start(105);
    owner->fxFlags = 0x1000;
    owner->drawnThisFrame = 1;
    // OnProcess is called directly, so the world does not move on between the two calls and both
    // count as ticks of one frame. The first wipes 0x1000; the second must leave 0x40 alone, and
    // 0x4000 then joins it to make 0x4040.
    ASSERT_TRUE(effect->OnProcess());
    EXPECT_EQ(owner->fxFlags, 0u);
    EXPECT_EQ(owner->drawnThisFrame, 0);
    // What handlers ask in both ticks of one frame is drawn together.
    owner->fxFlags |= 0x40;
    ASSERT_TRUE(effect->OnProcess());
    owner->fxFlags |= 0x4000;
    EXPECT_EQ(owner->fxFlags, 0x4040u);
}

TEST_F(CTalEffectTest, InvalidIdsEndAtOnceAndAreReportedOncePerId) {
    for (int id : {19, 243, -7}) {
        SCOPED_TRACE(id);
        const std::string line = "Invalid Effect Id " + std::to_string(id);
        // The second launch of the same id must end just like the first but add no line. The
        // counter stays at 0 because the effect ends before its frame is counted.
        for (int launch = 0; launch < 2; ++launch) {
            CTalEffect* effect = Start(id);
            EXPECT_FALSE(effect->OnProcess());
            EXPECT_EQ(effect->frameCounter, 0);
        }
        EXPECT_EQ(Logged(line), 1);
    }
}

// A plain p1 is the level. With 0xFFFF or 0xFFFE, p2 picks a preset instead and the level stays 0;
// an unknown preset such as 999 changes nothing.
TEST_F(CTalEffectTest, MessageFortyFourSetsTheLevelOrAPreset) {
    const float point[3] = {7.0f, 8.0f, 9.0f};
    // Messages carry only integers, so a point travels as the address of its three floats, and the
    // array must outlive the SendMsg call.
    const auto pointAt = reinterpret_cast<intptr_t>(point);
    const struct {
        int64_t p1, p2, p3;
        int level, lifeTime;
        float x, y, z;
    } cases[] = {
        {70, 0, 0, 50, 100, 1, 2, 3},
        {7, 0, 0, 7, 100, 1, 2, 3},
        {-3, 0, 0, -3, 100, 1, 2, 3},
        {0xFFFF, 128, 0, 0, 100, 250, 150, 150},
        {0xFFFF, 250, 0, 0, 100, 200, 200, 0},
        {0xFFFF, 243, 444, 0, 444, 250, 250, 250},
        {0xFFFF, 925, 0, 0, 100, 250, 250, 250},
        {0xFFFF, 999, 0, 0, 100, 1, 2, 3},
        {0xFFFE, 130, 0, 0, 100, -2, -2, -2},
        {0xFFFE, 131, 0, 0, 100, 1, 2, 3},
        // The level travels in the low 32 bits.
        {(int64_t{5} << 32) | 9, 0, 0, 9, 100, 1, 2, 3},
    };
    for (const auto& c : cases) {
        // Every p2 here is below 1000, so both values can be read from the trace: 65535128 is p1
        // 0xFFFF with p2 128.
        SCOPED_TRACE(c.p1 * 1000 + c.p2);
        CTalEffect* effect = Make(105);
        // Known starting values, so a case that expects 100 or 1, 2, 3 shows that the message left
        // that field untouched.
        effect->lifeTime = 100;
        effect->pos[0] = 1, effect->pos[1] = 2, effect->pos[2] = 3;
        effect->SendMsg(nullptr, 44, c.p1, c.p2, c.p3);
        EXPECT_EQ(effect->level, c.level);
        EXPECT_EQ(effect->lifeTime, c.lifeTime);
        EXPECT_FLOAT_EQ(effect->pos[0], c.x);
        EXPECT_FLOAT_EQ(effect->pos[1], c.y);
        EXPECT_FLOAT_EQ(effect->pos[2], c.z);
    }
    CTalEffect* aimed = Make(1058);
    aimed->SendMsg(nullptr, 44, 0xFFFF, 1058, pointAt);
    EXPECT_FLOAT_EQ(aimed->targetPoint.y, 8.0f);
    EXPECT_EQ(aimed->lifeTime, 20);
    aimed->SendMsg(nullptr, 44, 0xFFFF, 1058, 0);
    EXPECT_EQ(aimed->lifeTime, 20) << "no point, no change";
}

TEST_F(CTalEffectTest, MessagesOutsideTheirRangeOrWithNullPointersChangeNothing) {
    CTalEffect* effect = Make(105);
    const float target[3] = {1.0f, 2.0f, 3.0f}, second[3] = {4.0f, 5.0f, 6.0f};
    const int32_t params[4] = {11, 12, 13, 14};
    // The first four messages fill the fields with known values, which the second half then tries
    // to disturb.
    effect->SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(target), reinterpret_cast<intptr_t>(second));
    effect->SendMsg(nullptr, 46, reinterpret_cast<intptr_t>(params));
    effect->SendMsg(nullptr, 80, 321);
    effect->SendMsg(nullptr, 127, 10, 20, 30);
    EXPECT_FLOAT_EQ(effect->targetPoint.z, 3.0f);
    EXPECT_FLOAT_EQ(effect->vec2.x, 4.0f);
    EXPECT_EQ(effect->param[3], 14);
    EXPECT_EQ(effect->GetLifeTime(), 321);
    EXPECT_EQ(effect->primGreenOverride, 20);
    EXPECT_EQ(effect->primDestBlendOverride, -1);

    effect->SendMsg(nullptr, 14, 0, 0);
    effect->SendMsg(nullptr, 46, 0);
    effect->SendMsg(nullptr, 143, 735, 1);
    // The low 32 bits of this message number are 80, so cutting it to 32 bits would set the
    // lifetime to 5. Unlike the level, the number must be compared in full. 13 and 144 lie just
    // outside the numbers 14 and 143 used above.
    effect->SendMsg(nullptr, (int64_t{1} << 32) | 80, 5);
    effect->SendMsg(nullptr, 13, 5);
    effect->SendMsg(nullptr, 144, 5);
    EXPECT_FLOAT_EQ(effect->targetPoint.z, 3.0f);
    EXPECT_FLOAT_EQ(effect->vec2.x, 4.0f);
    EXPECT_EQ(effect->param[0], 11);
    EXPECT_EQ(effect->GetLifeTime(), 321);
}

TEST_F(CTalEffectTest, AStoppedEffectEndsAtItsNextStepAndASecondStopChangesNothing) {
    CTalEffect* effect = Start(105);
    // Message 24 cuts the owner at once, but the effect leaves the world only at its next step. A
    // second stop therefore meets an effect whose owner is already null.
    effect->SendMsg(owner, 24);
    EXPECT_EQ(effect->owner, nullptr);
    effect->SendMsg(owner, 24);
    EXPECT_EQ(effect->owner, nullptr);
    Tick();
    EXPECT_FALSE(IsLive(effect));
}

TEST_F(CTalEffectTest, ChildrenLeaveTheListWhenTheyGoOrWhenAllAreStopped) {
    CTalEffect* effect = Make(105);
    // Another id: a second endless copy of one id on one owner would end.
    CTalEffect* stranger = Make(443);
    CEffectPrim* first = effect->LaunchPrim(32);
    CEffectPrim* second = effect->LaunchPrim(32);
    CEffectPrim* foreign = stranger->LaunchPrim(32);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(effect->lastPrim, second);

    // A child leaves by being named as sender; one launched by another effect, or a null sender,
    // removes nothing.
    effect->SendMsg(foreign, 25, 0);
    effect->SendMsg(nullptr, 25, 0);
    EXPECT_EQ(effect->Children().size(), 2u) << "only its own children leave";

    // Message 143 acts on the child launched last, so the stage is checked on second.
    effect->SendMsg(nullptr, 143, 736, 1);
    EXPECT_EQ(second->stage, 1);
    effect->SendMsg(nullptr, 143, 739, 0);
    EXPECT_EQ(second->stage, 1);

    // With 100 the whole list is emptied and each child loses its owner at once, though the
    // children stay in the world until the tick. The stranger's child must survive it.
    effect->SendMsg(nullptr, 25, 100);
    EXPECT_TRUE(effect->Children().empty());
    EXPECT_EQ(first->owner, nullptr) << "told to stop";
    EXPECT_EQ(second->owner, nullptr);
    EXPECT_EQ(effect->lastPrim, nullptr);
    Tick();
    EXPECT_FALSE(IsLive(first));
    EXPECT_TRUE(IsLive(foreign));
}

TEST_F(CTalEffectTest, MessageOneFortyThreeAfterTheLastChildDiedWritesNothing) {
    CTalEffect* effect = Make(735);
    CEffectPrim* prim = effect->LaunchPrim(32);
    ASSERT_NE(prim, nullptr);
    // The child has to be really gone before message 143 is sent, hence the tick and the assert.
    // Its going must also have reset lastPrim.
    prim->SendMsg(nullptr, 24);
    Tick();
    ASSERT_FALSE(IsLive(prim));
    EXPECT_EQ(effect->lastPrim, nullptr);
    effect->SendMsg(nullptr, 143, 735, 1);  // a freed primitive would be written here
    EXPECT_TRUE(effect->Children().empty());
}

TEST_F(CTalEffectTest, DestructionStopsTheLiveChildrenAndTellsAStillSetOwner) {
    auto* noted = AddActor<NotedOwner>(8202, 1.0f, 0.0f, 1.0f);
    auto* effect = new CTalEffect;
    effect->Init(noted, 105, 0, 0, 0);
    // Must follow Init, which sets the lifetime from the id and would give 250 here.
    effect->SetLifeTime(3);
    world.AddObject(effect);
    CEffectPrim* early = effect->LaunchPrim(32);
    CEffectPrim* late = effect->LaunchPrim(32);
    // Long enough that this child cannot end by age within three ticks; only the effect's end can
    // stop it.
    late->lifeTime = 1000;
    early->SendMsg(nullptr, 24);
    Tick(3);
    ASSERT_FALSE(IsLive(effect));
    // The child that went first is not told again (a freed one would be);
    // the live one, with 1000 frames to go, stopped in the same pass.
    EXPECT_FALSE(IsLive(early));
    EXPECT_FALSE(IsLive(late));
    EXPECT_EQ(noted->Count(23), 1);

    // Cut from its owner first: the owner hears nothing more.
    auto* cut = new CTalEffect;
    cut->Init(noted, 105, 0, 0, 0);
    world.AddObject(cut);
    cut->SendMsg(noted, 24);
    Tick();
    EXPECT_FALSE(IsLive(cut));
    EXPECT_EQ(noted->Count(23), 1);
}

TEST_F(CTalEffectTest, ClearingTheWorldDeletesOwnersBeforeTheirEffectsSafely) {
    // The world forgets every serial before it deletes: the owner cannot
    // reach its effects, and an ending effect must not reach its freed owner.
    CTalEffect* effect = Start(105);
    effect->LaunchPrim(32);
    // The world's player pointer is dropped before the clear and the fixture's own after it, so
    // TearDown finds neither still set.
    world.player = nullptr;
    world.ClearObjects();
    EXPECT_TRUE(world.objects.empty());
    player = nullptr;
}

}  // namespace talfx_test
