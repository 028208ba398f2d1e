// The state step both kinds of player character take each tick: which states
// end in a stand once their motion has played, which only play, and which of
// them the 3D-model player leaves to the actor's own step.
#include "ActorFixture.h"
#include "actor/PcStateStep.h"

#include <vector>

namespace {

using tal::PcKind;
using tal::test::ActorTest;
using tal::test::TestActor;

// Plays no frames: the motion ends when the row says so, and each SetState is kept.
class ScriptedPc : public TestActor {
public:
    void ProcessMotion() override {
        ++motions;
        motionDone = endsNow;
    }
    void SetState(int s, int motion) override {
        asked.push_back(s);
        CGameActor::SetState(s, motion);
    }
    uint8_t endsNow = 0;
    int motions = 0;
    std::vector<int> asked;
};

class PcStateStepTest : public ActorTest {};

TEST_F(PcStateStepTest, EachStateGoesWhereItsKindSays) {
    constexpr int kNone = -1;
    struct Case {
        int state;
        uint8_t ends;
        PcKind kind;
        int after;
        int asked;  // the state SetState was asked for, kNone when it was not called
    } cases[] = {
        {CGameActor::kAttack, 1, PcKind::kSprite, CGameActor::kStand, CGameActor::kStand},
        {CGameActor::kAttack, 1, PcKind::kModel, CGameActor::kStand, CGameActor::kStand},
        {CGameActor::kAttack, 0, PcKind::kSprite, CGameActor::kAttack, kNone},
        {CGameActor::kAttack3, 1, PcKind::kSprite, CGameActor::kStand, CGameActor::kStand},
        {CGameActor::kAttack3, 1, PcKind::kModel, CGameActor::kStand, CGameActor::kStand},
        {CGameActor::kPose45, 1, PcKind::kSprite, CGameActor::kStand, CGameActor::kStand},
        {CGameActor::kPose45, 0, PcKind::kSprite, CGameActor::kPose45, kNone},
        {CGameActor::kAttackChain, 1, PcKind::kSprite, CGameActor::kAttack, kNone},
        {CGameActor::kAttackChain, 0, PcKind::kSprite, CGameActor::kAttackChain, kNone},
        {CGameActor::kAttackChain, 1, PcKind::kModel, CGameActor::kAttackChain, kNone},
        {CGameActor::kSit, 1, PcKind::kSprite, CGameActor::kSit, kNone},
        {CGameActor::kSit, 1, PcKind::kModel, CGameActor::kSit, kNone},
        {CGameActor::kFaceTarget, 1, PcKind::kSprite, CGameActor::kFaceTarget, kNone},
        {CGameActor::kFaceTarget, 1, PcKind::kModel, CGameActor::kFaceTarget, kNone},
    };
    for (const Case& c : cases) {
        const auto row = ::testing::Message() << "state " << c.state << " ends " << int(c.ends) << " model "
                                              << (c.kind == PcKind::kModel);
        auto* pc = Spawn<ScriptedPc>(1);
        pc->state = c.state;
        pc->endsNow = c.ends;
        EXPECT_TRUE(tal::StepPcState(*pc, clock.Now(), c.kind)) << row;
        EXPECT_EQ(pc->state, c.after) << row;
        EXPECT_EQ(pc->asked.empty() ? kNone : pc->asked.front(), c.asked) << row;
        EXPECT_EQ(pc->motions, 1) << row;
    }
}

TEST_F(PcStateStepTest, TheDeadStopTheirTimedMotionsAndAFreezeThawsOnTime) {
    for (const PcKind kind : {PcKind::kSprite, PcKind::kModel}) {
        auto* pc = Spawn<ScriptedPc>(2);
        pc->state = CGameActor::kDead;
        pc->timedMotionOn = pc->stagedMotionOn = 1;
        pc->motionFrozen = 1;
        pc->frozenUntil = clock.Now() + 100;
        EXPECT_TRUE(tal::StepPcState(*pc, clock.Now(), kind));
        EXPECT_EQ(pc->timedMotionOn, 0);
        EXPECT_EQ(pc->stagedMotionOn, 0);
        EXPECT_EQ(pc->frozenUntil, clock.Now() + 100) << "not yet thawed";

        pc->state = CGameActor::kSit;
        pc->motionFrozen = 1;
        EXPECT_TRUE(tal::StepPcState(*pc, clock.Now() + 101, kind));
        EXPECT_EQ(pc->motionFrozen, 0);
        EXPECT_EQ(pc->frozenUntil, 0u);
    }
}

}  // namespace
