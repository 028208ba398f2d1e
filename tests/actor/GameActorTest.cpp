// Actors: their jobs, their states, walking server paths by server time, and
// the appear, move, stop and die messages.
#include "ActorFixture.h"
#include "actor/CPc.h"
#include "gamestate/AccountLists.h"
#include "network/CReplayMgr.h"
#include "world/CPathFinder.h"

#include <array>
#include <cmath>
#include <functional>
#include <string>

namespace {

using tal::test::ActorTest;
using tal::test::TestActor;

// Two clocks meet in these tests: poses, fades and queued hits are timed by clock.Now(), paths by
// the server tick. Messages carry the address of a record on the test's stack, cast to an integer.
class GameActorTest : public ActorTest {
protected:
    uint32_t Server() { return GetGameState().GetServerTick(); }

    // One logic tick of the world.
    void Tick(uint32_t ms = 16) {
        // The clock moves first, so the actors are processed at the new time. Tick(0) processes
        // them without any time passing.
        clock.Advance(ms);
        world.OnProcess();
    }

    // Fills only the words that the tests share; a test that needs others, such as 13 or 16, sets
    // them afterwards.
    StandRecord Stand(uint32_t gid, int job, int x, int y, int dir, int speed) {
        StandRecord r;
        r.words[0] = static_cast<int32_t>(gid);
        r.words[1] = job;
        r.words[3] = x;
        r.words[4] = y;
        r.words[5] = dir;
        r.words[6] = speed;
        return r;
    }

    // Asks for row 0 and drops the z, since the callers compare only x, whatever row their actor
    // is on.
    float CentreX(int x) {
        float wx = 0, wz = 0;
        host.CellToWorld(x, 0, wx, wz);
        return wx;
    }
};

// ---- Jobs ------------------------------------------------------------------------

TEST_F(GameActorTest, RenderJobsAndTheirFolding) {
    // Each row gives the stored job, the option bits and the job to be shown. A job without a
    // mounted form, such as 1002, ignores the mount bit, and 4058 without bits stays as it is.
    struct Case {
        int job;
        uint32_t bits;
        int render;
    } cases[] = {
        {7, 1u << 5, 13},
        {7, 1u << 5 | 1u << 12, 22},  // bit 12 wins over every mount bit
        {4239, 1u << 15, 4243},
        {4054, 1u << 23 | 1u << 24, 4088},  // bits tried 19, 23, 24, ...
        {4047, 1u << 15, 4048},
        {1, 1u << 16, 26},
        {1, 1u << 16 | 1u << 15, 1},  // bit 15 cancels the costume rows
        {4058, 0, 4058},
        {1002, 1u << 5, 1002},
    };
    // One actor serves all rows, so the shown job must follow the current job and bits and keep
    // nothing from the row before.
    TestActor actor;
    for (const Case& c : cases) {
        actor.job = c.job;
        actor.optionBits = c.bits;
        EXPECT_EQ(actor.GetRenderJob(), c.render) << c.job << " " << c.bits;
    }
    // The costume and a mount change the look without any option bit.
    actor.job = 1;
    actor.optionBits = 0;
    // Clearing the flag brings job 1 back, so the costume is looked up at each call and never
    // written into the job.
    actor.costume30 = 1;
    EXPECT_EQ(actor.GetRenderJob(), 30);
    actor.costume30 = 0;
    EXPECT_EQ(actor.GetRenderJob(), 1);
    auto* rider = Spawn<CPc>(31);
    rider->job = 4058;
    // The same job 4058 showed itself in the table above; here the variant alone turns it into
    // 4086.
    rider->mountVariant = 1;
    EXPECT_EQ(rider->GetRenderJob(), 4086);
    // SetJob folds a mounted job back to its plain one, 13 to 7 and 4244 to 4241, so that the
    // mount is left to the look. 4243 is the exception, although GetRenderJob can also produce it.
    actor.SetJob(13);
    EXPECT_EQ(actor.job, 7);
    actor.SetJob(4243);
    EXPECT_EQ(actor.job, 4243) << "4243 is stored as it comes";
    actor.SetJob(4244);
    EXPECT_EQ(actor.job, 4241);
    // The job-only rule is narrower than GetRenderJob: for 4239 with bit 15 it changes nothing,
    // whereas the actor's own look becomes 4243.
    EXPECT_EQ(GetMountedJob(4100, 1u << 22), 4112);
    EXPECT_EQ(GetMountedJob(4239, 1u << 15), 4239) << "not part of the job-only rule";
}

TEST_F(GameActorTest, DirectionsRoundOnlyForTheJobsAndActionsThatRound) {
    // 30 degrees right of the camera: truncated 0, rounded 1; 10 degrees: 0 both ways.
    struct Case {
        int job;
        uint32_t bits;
        int baseAction;
        // The direction is -(angle + camera), brought into 0 to 360 and divided by 45. For -340
        // this is 340 / 45 = 7.56: truncated 7, but rounded 8, which wraps to 0.
        float angle;
        int direction;
    } cases[] = {
        {1, 0, 0, -30.0f, 1},       {1, 0, 8, -30.0f, 1},     {1, 0, 16, -30.0f, 1},  {1, 0, 24, -30.0f, 0},
        {1, 0, 0, -10.0f, 0},       {1, 0, 0, -350.0f, 0},    {1, 0, 0, -340.0f, 0},  {1, 0, 24, -340.0f, 7},
        {46, 0, 0, -30.0f, 1},      {46, 0, 8, -30.0f, 0},    {999, 0, 0, -30.0f, 1}, {1002, 0, 0, -30.0f, 0},
        {6018, 0, 16, -30.0f, 1},   {6053, 0, 16, -30.0f, 0}, {4008, 0, 8, -30.0f, 1},
        {1002, 1u << 12, 0, -30.0f, 1},  // shown as job 22, which rounds
        {1, 1u << 16, 0, -30.0f, 1},     // shown as job 26
    };
    TestActor actor;
    for (const Case& c : cases) {
        actor.job = c.job;
        actor.optionBits = c.bits;
        actor.baseAction = c.baseAction;
        EXPECT_EQ(actor.GetDirection(c.angle), c.direction) << c.job << " " << c.bits << " " << c.baseAction << " " << c.angle;
    }
    // Everywhere on the circle, under any camera, as the job rules say.
    for (const float camera : {0.0f, 90.0f, -45.5f, 355.0f}) {
        host.cameraRotation = camera;
        for (const int job : {1, 4008, 46, 1002, 6018}) {
            for (const int base : {0, 8, 24}) {
                actor.job = job;
                actor.optionBits = 0;
                actor.baseAction = base;
                // The rule is written out again here on its own: jobs 1, 4008 and 6018 round for
                // base actions 0 and 8 but not 24, job 46 rounds for 0 only, and job 1002 never
                // does.
                const bool rounds = ((job == 1 || job == 4008 || job == 6018) && base != 24) || (job == 46 && base == 0);
                for (int i = -800; i <= 800; ++i) {
                    // Steps of 0.5625 degrees cover -450 to 450, more than a full turn each way.
                    // They hit the borders exactly, 80 steps being 45 degrees and 40 steps 22.5;
                    // the added 0.001 on two of three angles tests just beside them.
                    const float angle = static_cast<float>(i) * 0.5625f + (i % 3 == 0 ? 0.0f : 1e-3f);
                    ASSERT_EQ(actor.GetDirection(angle), GetDirectionOf(angle, rounds)) << job << " " << base << " " << angle;
                }
            }
        }
    }
}

// An actor facing one way while the camera turns (and turns back) gets the
// direction of each camera, tick after tick.
TEST_F(GameActorTest, DirectionsFollowACameraTurnAtTheSameAngle) {
    struct Case {
        // With camera 90 and angle -30 the sum is 60, so the direction comes from 300 / 45 = 6.67:
        // 6 truncated for base action 24, 7 rounded for base action 0.
        float camera;
        float angle;
        int baseAction;
        int direction;
    } cases[] = {
        {0.0f, -30.0f, 24, 0}, {90.0f, -30.0f, 24, 6}, {90.0f, -30.0f, 24, 6}, {180.0f, -30.0f, 24, 4},
        {0.0f, -30.0f, 24, 0}, {0.0f, -30.0f, 0, 1},   {90.0f, -30.0f, 0, 7},  {90.0f, -80.0f, 0, 0},
        {90.0f, -30.0f, 0, 7}, {-0.0f, -30.0f, 0, 1},
    };
    // The same actor goes through all rows in order. A direction remembered for an angle must not
    // survive a change of the camera or of the base action, and -0.0 must count as 0.0.
    TestActor actor;
    actor.job = 1;
    for (const Case& c : cases) {
        host.cameraRotation = c.camera;
        actor.baseAction = c.baseAction;
        EXPECT_EQ(actor.GetDirection(c.angle), c.direction) << c.camera << " " << c.angle << " " << c.baseAction;
    }
}

TEST_F(GameActorTest, ActionGroupsSizesAndAttackFrames) {
    TestActor actor;
    actor.job = 1;
    // State 4 uses group 48 for job 1. Once disguiseJob[1] is set, the same state starts at 24,
    // though the actor's own job is unchanged.
    EXPECT_EQ(actor.GetActionGroup(4), 48);
    actor.disguiseJob[1] = 1002;
    EXPECT_EQ(actor.GetDisguiseJob(), 1002);
    actor.SetState(4, 1);
    EXPECT_EQ(actor.baseAction, 24) << "a disguised actor takes the monster groups";
    // The override wins over the disguise job that is still set.
    actor.disguiseJobOverride = 5;
    EXPECT_EQ(actor.GetDisguiseJob(), 5);

    float scale = 2.0f;
    actor.ApplySizeScale(scale);
    EXPECT_EQ(scale, 2.0f) << "without the size effect bit";
    // Bit 0x10 switches the size effect on. Even then kind 0 leaves the scale at 2, while kinds 45
    // and 46 halve it.
    actor.fxFlags = 0x10;
    for (const auto& [kind, want] : {std::pair{0, 2.0f}, {45, 1.0f}, {46, 1.0f}}) {
        actor.sizeKind = kind;
        // ApplySizeScale changes its argument in place, so each kind must start from 2 again.
        scale = 2.0f;
        actor.ApplySizeScale(scale);
        EXPECT_NEAR(scale, want, 1e-4f) << kind;
    }

    dir.Write("data/sprite/probe.act", tal::test::MakeAct({5, 1, 6}, {1, 1, 1}, {"x.wav", "atk"}, {{1, 0}}));
    actor.SetActName("probe.act");
    actor.curAction = 0;
    // Action 0 has five frames, so the fallback gives 5 - 2 = 3. Action 1 has a single frame,
    // where count - 2 would be -1, yet the answer has to be a real frame, 0.
    EXPECT_EQ(actor.FindAttackFrame(), 3) << "no \"atk\": count - 2";
    actor.curAction = 1;
    EXPECT_EQ(actor.FindAttackFrame(), 0);
}

// ---- States ------------------------------------------------------------------------

TEST_F(GameActorTest, StateRules) {
    auto* actor = Spawn(9);
    actor->job = 1;
    actor->seqStepTicks = 1;
    // A timed motion is running from here on, and that is what makes the actor refuse state 4.
    actor->SetTimedMotion(0, 0, 1, 0, 0, 1, 1000, 0);
    actor->SetState(4, 1);
    EXPECT_EQ(actor->state, 0) << "no flinch during a timed motion";

    // State 49 is let through during the timed motion and replaces it. The actor then reports
    // state 7, not 49, with the last frame and end time of the new pose.
    actor->SetState(49, 1);
    EXPECT_EQ(actor->state, 7);
    EXPECT_EQ(actor->timedMotionOn, 1);
    EXPECT_EQ(actor->seqLast, 7);
    EXPECT_EQ(actor->seqEndTime, clock.Now() + 1000);

    actor->SetState(6, 1);
    actor->SetState(7, 1);
    EXPECT_EQ(actor->state, 6) << "no attack while seated";
    actor->SetState(99, 1);
    EXPECT_EQ(actor->state, 6) << "unknown states are ignored";

    // State 46 does not advance its staged pose in the base processing.
    actor->SetState(46, 1);
    const uint8_t stage = actor->seqFirst;
    // Thirty ticks are 480 ms, well inside the 3000 ms of this pose, so the state has no reason to
    // end either.
    for (int i = 0; i < 30; ++i) Tick();
    EXPECT_EQ(actor->seqFirst, stage);
    EXPECT_EQ(actor->state, 46);
}

TEST_F(GameActorTest, AnAttackTurnsTowardItsTargetOnly) {
    auto* attacker = Spawn(9);
    // Its id and the attacker's empty target are both 0. A plain lookup by id could match the two,
    // so the angle must stay at 10.
    auto* unnamed = Spawn();  // not given its id yet
    unnamed->pos[0] = 50.0f;
    auto* target = Spawn(12);
    target->pos[0] = -50.0f;
    attacker->angle = 10.0f;
    attacker->SetState(2, 1);
    EXPECT_EQ(attacker->angle, 10.0f) << "no target: no turn, not even toward an actor without an id";
    attacker->targetGid = 12;
    // Only now is there a target to find. It stands on the negative x side, opposite the unnamed
    // actor, so turning to the wrong one would show.
    attacker->SetState(2, 1);
    EXPECT_FLOAT_EQ(attacker->angle, AngleBetween(0.0f, 0.0f, -50.0f, 0.0f));
}

// Every timed pose with a fixed outcome: its tick count, frames, hold,
// duration and loop. T: one frame range held at the end; S: five stages.
TEST_F(GameActorTest, TimedPoseTable) {
    // G is -1, which is no action number, and the check replaces it with the actor's own
    // seqAction.
    constexpr int G = -1;  // the state's own group as the hold action
    const struct {
        int state, ticks;
        char kind;
        std::array<int, 5> frames;  // T: first, last, holdAction, holdFrame; S: the five frames
        uint32_t ms;
        // Loop is separate from the duration: states 47 and 50 both last 9999999 ms, but only 47
        // has it set.
        int loop;
    } cases[] = {
        {16, 10, 'T', {1, 3, 0, 0}, 99999999, 1}, {17, 10, 'T', {1, 3, G, 1}, 99999999, 1},
        {18, 10, 'T', {0, 0, G, 0}, 3000, 0},     {19, 10, 'S', {0, 0, 0, 1, 1}, 3000, 0},
        {20, 10, 'S', {1, 1, 1, 1, 5}, 3000, 0},  {21, 10, 'T', {0, 0, G, 0}, 2000, 0},
        {22, 10, 'T', {2, 2, G, 2}, 2000, 0},     {23, 10, 'T', {3, 3, G, 3}, 2000, 0},
        {24, 10, 'T', {4, 4, G, 4}, 2000, 0},     {25, 10, 'T', {1, 1, G, 1}, 2000, 0},
        {26, 4, 'S', {2, 3, 4, 4, 4}, 500, 0},    {27, 10, 'T', {5, 5, G, 5}, 3000, 0},
        {28, 10, 'S', {0, 1, 2, 3, 4}, 1000, 0},  {30, 10, 'T', {1, 1, G, 1}, 2000, 0},
        {31, 5, 'S', {3, 5, 7, 8, 2}, 500, 0},    {32, 5, 'S', {4, 5, 6, 7, 2}, 500, 0},
        {33, 10, 'T', {2, 2, G, 2}, 1000, 0},     {34, 10, 'T', {3, 3, G, 3}, 1000, 0},
        {35, 6, 'T', {0, 1, G, 1}, 500, 0},       {36, 6, 'T', {2, 5, G, 5}, 1000, 0},
        {39, 6, 'T', {4, 5, G, 5}, 500, 0},       {48, 6, 'T', {4, 5, G, 5}, 500, 0},
        {40, 6, 'T', {0, 2, G, 2}, 500, 0},       {42, 10, 'T', {0, 0, G, 0}, 500, 0},
        {43, 10, 'T', {5, 5, G, 5}, 500, 0},      {44, 10, 'T', {4, 4, G, 4}, 500, 0},
        {46, 20, 'S', {0, 0, 0, 1, 1}, 3000, 0},  {47, 6, 'T', {0, 3, G, 3}, 9999999, 1},
        {49, 6, 'T', {0, 7, G, 7}, 1000, 0},      {50, 10, 'T', {0, 0, G, 0}, 9999999, 0},
        {51, 4, 'S', {2, 3, 4, 4, 4}, 500, 0},
    };
    uint32_t gid = 6000;
    for (const auto& c : cases) {
        // Each row gets a fresh actor with its own id, because a timed motion left from the row
        // before could make SetState refuse the next state.
        auto* actor = Spawn(++gid);
        actor->job = 1;
        actor->SetState(c.state, 1);
        const std::string row = "state " + std::to_string(c.state);
        EXPECT_EQ(actor->seqStepTicks, c.ticks) << row;
        EXPECT_EQ(actor->seqEndTime, clock.Now() + c.ms) << row;
        EXPECT_EQ(actor->seqLoopOrTarget, c.loop) << row;
        if (c.kind == 'T') {
            ASSERT_EQ(actor->timedMotionOn, 1) << row;
            EXPECT_EQ(actor->seqFirst, c.frames[0]) << row;
            EXPECT_EQ(actor->seqLast, c.frames[1]) << row;
            // State 16 is the one row that holds on a fixed action, 0, instead of its own group.
            EXPECT_EQ(actor->seqHoldAction, c.frames[2] == G ? actor->seqAction : c.frames[2]) << row;
            EXPECT_EQ(actor->seqHoldMotion, c.frames[3]) << row;
        } else {
            ASSERT_EQ(actor->stagedMotionOn, 1) << row;
            for (size_t i = 0; i < 5; ++i) EXPECT_EQ(actor->stageMotion[i], c.frames[i]) << row << " stage " << i;
            // The stages normally share one action, so the first stage serves as the measure for
            // the rest. State 31 must use action 80, and state 20 changes to action 8 for its
            // fifth stage.
            const int action = c.state == 31 ? 80 : actor->stageAction[0];
            for (size_t i = 0; i < 5; ++i)
                EXPECT_EQ(actor->stageAction[i], c.state == 20 && i == 4 ? 8 : action) << row << " stage " << i;
        }
    }
}

TEST_F(GameActorTest, StandingEndsTheMotionExceptForBuiltInOperators) {
    tal::OperatorAccountLists& lists = tal::GetOperatorAccountLists();
    // The lists are shared by the whole program, so they are copied here and put back at the end;
    // otherwise id 77 would stay an operator in later tests.
    const tal::OperatorAccountLists kept = lists;
    lists.builtInOperators = {77};
    for (const uint32_t id : {76u, 77u}) {
        auto* actor = Spawn(id);
        // The flag starts at 0, so a 1 afterwards can only come from standing. Id 76 gets it, and
        // id 77, which is on the list, keeps 0.
        actor->motionDone = 0;
        actor->SetState(CGameActor::kStand, 1);
        EXPECT_EQ(actor->motionDone, id == 77 ? 0 : 1) << id;
    }
    lists = kept;
}

TEST_F(GameActorTest, VanishingFadesOverTheLast510Ms) {
    auto* actor = Spawn(9);
    // The alpha is half the milliseconds left, capped at 255: 600 ms left is still full, 200 ms
    // give 100, and 510 ms is where the fade starts. One millisecond past the time the actor is
    // gone.
    actor->vanishTime = clock.Now() + 600;
    Tick(0);
    EXPECT_EQ(actor->colorA, 255);
    clock.Set(actor->vanishTime - 200);
    Tick(0);
    EXPECT_EQ(actor->colorA, 100);
    clock.Set(actor->vanishTime + 1);
    Tick(0);
    EXPECT_EQ(world.GetActorByAID(9), nullptr);
}

TEST_F(GameActorTest, DeadMonstersBecomeCorpsesAndDeadCharactersStay) {
    // Eighty actions of two short frames let the dying motion run out within the 200 ms processed
    // below.
    dir.Write("data/sprite/probe.act", tal::test::MakeAct(std::vector<int>(80, 2), std::vector<float>(80, 1.0f)));
    auto* monster = Spawn(10);
    monster->job = 1002;
    monster->SetActName("probe.act");
    auto* pc = Spawn<tal::test::TestActor>(11);
    pc->job = 4001;
    pc->SetActName("probe.act");
    monster->SendMsg(nullptr, 12);
    pc->SendMsg(nullptr, 12);
    EXPECT_EQ(monster->state, 3);
    monster->SendMsg(nullptr, 12);  // already dead: nothing
    for (int i = 0; i < 10; ++i) Tick(20);
    // The monster has left the world, so it is looked up by id and its old pointer is not used
    // again. The character with job 4001 is still found, lying in state 3.
    EXPECT_EQ(world.GetActorByAID(10), nullptr);
    EXPECT_EQ(host.corpses, 1);
    EXPECT_EQ(world.GetActorByAID(11), pc);
    EXPECT_EQ(pc->state, 3);
    ASSERT_FALSE(host.MessagesOf(13).empty());
    EXPECT_EQ(host.MessagesOf(13).front(), 10) << "the game mode forgets the dead monster's cell";
}

TEST_F(GameActorTest, AHurtSlideEndsOnItsEndPoint) {
    dir.Write("data/sprite/probe.act", tal::test::MakeAct(std::vector<int>(80, 3), std::vector<float>(80, 4.0f)));
    auto* actor = Spawn(9);
    actor->job = 1002;
    actor->SetActName("probe.act");
    // The slide runs from x = 0 to this point while the hurt motion plays.
    actor->slideToX = 20.0f;
    actor->slideToZ = 0.0f;
    actor->SetState(4, 1);
    Tick(100);
    EXPECT_GT(actor->pos[0], 0.0f);
    EXPECT_LE(actor->pos[0], 20.0f);
    // Another 600 ms let the motion finish. The end is compared exactly, so the slide has to set
    // its end point and not merely come close by adding steps.
    for (int i = 0; i < 30; ++i) Tick(20);
    EXPECT_EQ(actor->state, 0);
    EXPECT_EQ(actor->pos[0], 20.0f);
}

// ---- Walking ---------------------------------------------------------------------

// An actor made by its appear message and moved by a move message is on the
// expected cell at every tick: the path's cells are reached at t, t + 150, ...
TEST_F(GameActorTest, AnAppearedActorWalksAServerPathByServerTime) {
    // The actor has no id yet; the appear message gives it one and makes the world find it under
    // 900.
    auto* actor = Spawn();
    StandRecord stand = Stand(900, 1002, 5, 5, 0, 150);
    actor->SendMsg(nullptr, 4, reinterpret_cast<intptr_t>(&stand));
    EXPECT_EQ(actor->gid, 900u);
    EXPECT_EQ(world.GetActorByAID(900), actor);
    EXPECT_EQ(CellOf(*actor), (std::pair<int, int>{5, 5}));
    EXPECT_EQ(actor->angle, 180.0f) << "direction 0 faces 180 degrees";

    const uint32_t start = Server();
    MoveRecord move;
    // The words are the start time, the source cell, the place inside that cell in sixteenths (8,
    // 8 is the centre) and the target cell. The path holds the source cell too, so three steps
    // make four cells, the last at 3 x 150 = 450 ms.
    move.words = {static_cast<int32_t>(start), 5, 5, 8, 8, 8, 5};
    actor->SendMsg(nullptr, 0, reinterpret_cast<intptr_t>(&move));
    ASSERT_EQ(actor->state, 1);
    // The actor's cell is the target as soon as the move arrives, while its position is still on
    // the way.
    EXPECT_EQ(actor->cellX, 8);
    ASSERT_EQ(actor->path.cells.size(), 4u);
    EXPECT_EQ(actor->path.cells[3].time, start + 450);

    for (int tick = 1; tick <= 40; ++tick) {
        Tick(16);
        // The 40 ticks last 640 ms, so the elapsed time is capped at 450, where the walk ends.
        const uint32_t elapsed = std::min<uint32_t>(Server() - start, 450);
        const float expectedX = CentreX(5) + 5.0f * static_cast<float>(elapsed) / 150.0f;
        EXPECT_NEAR(actor->pos[0], expectedX, 0.01f) << "tick " << tick;
        // The position crosses into the next cell halfway through a step: after 64 ms it is still
        // on cell 5, after 80 ms, past the half at 75, on cell 6.
        const int expectedCell = 5 + static_cast<int>(std::floor(static_cast<float>(elapsed) / 150.0f + 0.5f));
        EXPECT_EQ(CellOf(*actor).first, expectedCell) << "tick " << tick;
    }
    EXPECT_EQ(actor->state, 0);
    EXPECT_EQ(CellOf(*actor), (std::pair<int, int>{8, 5}));
    EXPECT_GE(host.followResets, 1);
    EXPECT_FALSE(host.MessagesOf(12).empty()) << "the stand tells the game mode its cell";
}

// The walk's frame is the distance walked in frames, around the action's
// count: on and on, past the frames a 32-bit count would hold.
TEST_F(GameActorTest, WalkFramesCountOnWithTheDistanceWalked) {
    TestActor actor;
    dir.Write("data/sprite/walker.act", tal::test::MakeAct({7}, {1}));
    actor.SetActName("walker.act");
    actor.curAction = 0;
    struct Case {
        float distance, speed;
        int frame;
    };
    // The action has seven frames, so every result lies in 0 to 6. Converting a float beyond an
    // integer's range is undefined in C++, so the huge distances must be wrapped before they
    // become a frame number.
    for (const Case& c : {Case{0.0f, 1.0f, 0}, Case{12.0f, 1.0f, 3}, Case{2.9e9f, 1.0f, 1}, Case{3.0e9f, 1.0f, 2},
                          Case{1.0e10f, 2.0f, 1}, Case{1.0e30f, 1.0f, 6}}) {
        actor.walkDistance = c.distance;
        actor.motionSpeed = c.speed;
        actor.SetWalkFrame();
        EXPECT_EQ(actor.curMotion, c.frame) << c.distance;
    }
}

TEST_F(GameActorTest, APathThatWouldBeOverIsPlannedFromNowAFewTimesFaster) {
    auto* actor = Spawn(3);
    StandRecord stand = Stand(3, 1002, 2, 2, 0, 130);
    actor->SendMsg(nullptr, 4, reinterpret_cast<intptr_t>(&stand));
    MoveRecord move;
    // Three steps of 130 ms would have ended long ago when the start lies 100000 ms back, so the
    // times are counted from the current server tick, at 100 ms a step.
    move.words = {static_cast<int32_t>(Server() - 100000), 2, 2, 8, 8, 5, 2};
    actor->SendMsg(nullptr, 0, reinterpret_cast<intptr_t>(&move));
    ASSERT_EQ(actor->path.cells.size(), 4u);
    EXPECT_EQ(actor->path.cells[0].time, Server());
    EXPECT_EQ(actor->path.cells[2].time - actor->path.cells[1].time, 100u) << "130 x 10 / 13";

    // A walk whose times are all past ends on its last cell within one tick.
    actor->path.cells = {{2, 2, 0, 5}, {3, 2, 6, 6}, {4, 2, 6, 7}};
    // All three cells are due at once, so a single tick has to pass through the whole path and not
    // just one cell of it.
    actor->SetState(1, 1);
    Tick();
    EXPECT_EQ(actor->state, 0);
    EXPECT_EQ(CellOf(*actor), (std::pair<int, int>{4, 2}));
}

// A late path keeps the cells found and is timed from now: the same path as a
// search made now at the quicker pace, with a detour round a wall, diagonal
// steps and a start off its cell's centre.
TEST_F(GameActorTest, ALatePathIsTheSameAsASearchMadeNow) {
    // The wall closes column 6 for rows 0 to 5, so the way from (3, 2) to (9, 4) has to go round
    // below it.
    for (int y = 0; y < 6; ++y) grid.GetCell(6, y)->type = 1;
    auto* actor = Spawn(3);
    StandRecord stand = Stand(3, 1002, 3, 2, 0, 130);
    actor->SendMsg(nullptr, 4, reinterpret_cast<intptr_t>(&stand));
    MoveRecord move;
    move.words = {static_cast<int32_t>(Server() - 100000), 3, 2, 3, 13, 9, 4};
    actor->SendMsg(nullptr, 0, reinterpret_cast<intptr_t>(&move));
    ASSERT_EQ(actor->state, 1);

    CPathFinder fresh;
    fresh.SetAttr(&grid);
    PathRecord want;
    // The clock has not moved since the message, so Server() is the same tick the actor planned
    // from and the cell times can be compared exactly.
    ASSERT_TRUE(fresh.FindPath(Server(), 3, 2, 3, 13, 9, 4, 130 * 10 / 13, want, actor->objectType));
    ASSERT_EQ(actor->path.cells.size(), want.cells.size());
    bool diagonal = false;
    for (size_t i = 0; i < want.cells.size(); ++i) {
        const PathCell& got = actor->path.cells[i];
        EXPECT_EQ(got.x, want.cells[i].x) << "cell " << i;
        EXPECT_EQ(got.y, want.cells[i].y) << "cell " << i;
        EXPECT_EQ(got.dir, want.cells[i].dir) << "cell " << i;
        EXPECT_EQ(got.time, want.cells[i].time) << "cell " << i;
        // Odd directions are the diagonal ones.
        diagonal = diagonal || (got.dir & 1);
    }
    EXPECT_TRUE(diagonal);
    // The straight way would take six steps, thus seven cells with the start.
    EXPECT_GT(want.cells.size(), 7u) << "longer than the straight way: the wall is walked round";
    EXPECT_EQ(actor->path.GetStartX(), want.GetStartX());
    EXPECT_EQ(actor->path.GetStartY(), want.GetStartY());
    // No tick has run yet, so the walk still stands at its first cell.
    EXPECT_EQ(actor->path.GetIndex(), 0);
}

// The walk keeps the centre of its next cell from tick to tick; a grid that
// changes under a walking actor (another size, cell size or map) moves the
// cell, and the walk ends on the cell's new centre.
TEST_F(GameActorTest, AWalkEndsOnItsCellAfterTheGridChanges) {
    C3dAttr otherGrid;
    otherGrid.SetSize(40, 24);
    // The second world and its grid are locals, so the host must point back to the fixture's world
    // before the test returns.
    CWorld otherWorld;
    otherWorld.attr = &otherGrid;
    struct Case {
        const char* change;
        std::function<void()> apply;
    } cases[] = {
        {"a larger grid", [&] { grid.SetSize(30, 30); }},
        {"a coarser cell", [&] { grid.cellSize = 7; }},
        {"another map", [&] { host.world = &otherWorld; }},
    };
    for (const Case& c : cases) {
        // Each case changes the grid or the world, so size, cell size and world are set back
        // before the next actor is made.
        grid.SetSize(20, 20);
        grid.cellSize = 5;
        host.world = &world;
        auto* actor = Spawn();
        StandRecord stand = Stand(700, 1002, 5, 5, 0, 150);
        actor->SendMsg(nullptr, 4, reinterpret_cast<intptr_t>(&stand));
        MoveRecord move;
        move.words = {static_cast<int32_t>(Server()), 5, 5, 8, 8, 6, 5};
        actor->SendMsg(nullptr, 0, reinterpret_cast<intptr_t>(&move));
        ASSERT_EQ(actor->state, 1) << c.change;
        // One tick before the change lets the walk settle on the old centre of its next cell;
        // without it there would be no kept value to go stale.
        Tick();
        ASSERT_EQ(actor->state, 1) << c.change;
        c.apply();
        // Twenty ticks are 320 ms, more than twice the 150 ms of the single step, and the loop
        // stops as soon as the actor stands.
        for (int tick = 0; tick < 20 && actor->state == 1; ++tick) Tick();
        float wx = 0, wz = 0;
        // The expected centre is asked for after the change, so it belongs to the new grid or map.
        ASSERT_TRUE(host.CellToWorld(6, 5, wx, wz));
        EXPECT_EQ(actor->state, 0) << c.change;
        EXPECT_EQ(actor->pos[0], wx) << c.change;
        EXPECT_EQ(actor->pos[2], wz) << c.change;
        host.world = &world;
        // Emptying the world frees id 700 for the next case.
        world.ClearObjects();
    }
}

// ---- Messages ------------------------------------------------------------------

TEST_F(GameActorTest, AppearStyles) {
    auto* faded = Spawn();
    StandRecord stand = Stand(1, 1002, 3, 3, 9, 150);  // a direction beyond 7 is folded
    stand.words[13] = 1;
    // The extra argument picks the appear style: 1 starts the actor at alpha 0x44, and 2 adds
    // effect 344. Direction 9 folds to 1, which is 180 + 45 = 225 degrees.
    faded->SendMsg(nullptr, 4, reinterpret_cast<intptr_t>(&stand), 1);
    EXPECT_EQ(faded->GetColorWord(), 0x44FFFFFFu);
    EXPECT_EQ(faded->state, 0) << "outside a replay the posture word is ignored";
    EXPECT_EQ(faded->angle, 225.0f);

    auto* hidden = Spawn();
    stand.words[0] = 2;
    // With 0x40 in word 16 the style 2 appearance makes no effect 344; with 0 it does. The same
    // record is used again with a new id each time.
    stand.words[16] = 0x40;
    hidden->SendMsg(nullptr, 4, reinterpret_cast<intptr_t>(&stand), 2);
    EXPECT_FALSE(hidden->HasEffect(344));
    auto* shown = Spawn();
    stand.words[0] = 3;
    stand.words[16] = 0;
    shown->SendMsg(nullptr, 4, reinterpret_cast<intptr_t>(&stand), 2);
    EXPECT_TRUE(shown->HasEffect(344));

    // A number whose upper half is set goes to the effect-owner handler.
    const int64_t withUpper = (int64_t{1} << 32) | 81;
    // Its lower 32 bits are 81, so a number cut to 32 bits would set the target. The full number
    // must leave it at 0, and the plain 81 then sets it.
    shown->SendMsg(nullptr, withUpper, 77);
    EXPECT_EQ(shown->targetGid, 0u);
    shown->SendMsg(nullptr, 81, 77);
    EXPECT_EQ(shown->targetGid, 77u);
}

TEST_F(GameActorTest, WalkRecordsWithoutAPath) {
    WalkRecord walk;
    walk.words[0] = 44;
    walk.words[1] = 1002;
    walk.words[3] = static_cast<int32_t>(Server());
    walk.words[4] = walk.words[5] = 6;
    // Words 6 and 7 are the place inside the source cell. 12 sixteenths are 4 past the centre, so
    // in a cell of 5 units the actor stands 5 x 4 / 16 = 1.25 to the side.
    walk.words[6] = 12;
    walk.words[7] = 4;
    walk.words[8] = walk.words[9] = 6;  // the source cell: no path
    walk.words[10] = 150;
    auto* fresh = Spawn();
    fresh->SetState(6, 1);
    // Message 6 introduces a new actor and 5 updates a known one. The latter also keeps its own id
    // 45, although the record says 44.
    fresh->SendMsg(nullptr, 6, reinterpret_cast<intptr_t>(&walk));
    EXPECT_EQ(fresh->state, 0) << "a new actor stands";
    EXPECT_NEAR(fresh->pos[0], CentreX(6) + 5.0f * 0.0625f * 4, 1e-4f) << "at the source sixteenth";
    EXPECT_EQ(fresh->moveSpeed, 150);

    auto* known = Spawn(45);
    known->SetState(6, 1);
    known->SendMsg(nullptr, 5, reinterpret_cast<intptr_t>(&walk));
    EXPECT_EQ(known->state, 6) << "a known actor keeps its state";
    EXPECT_EQ(known->gid, 45u);
}

TEST_F(GameActorTest, WalkingToACell) {
    auto* actor = Spawn(5);
    host.CellToWorld(3, 3, actor->pos[0], actor->pos[2]);
    // The step from (3, 3) to (6, 3) needs four cells with the start. The slide target is set to
    // where the actor stands, so no old slide can pull it away.
    actor->SendMsg(nullptr, 19, 6, 3, 0, 0);
    EXPECT_EQ(actor->state, 1);
    EXPECT_EQ(actor->keepFacing, 1);
    ASSERT_EQ(actor->path.cells.size(), 4u);
    EXPECT_EQ(actor->path.cells[3].time - actor->path.cells[2].time, 2u) << "2 ms a cell without a speed";
    EXPECT_EQ(actor->slideToX, actor->pos[0]);

    auto* sitter = Spawn(6);
    host.CellToWorld(3, 3, sitter->pos[0], sitter->pos[2]);
    // This flag alone changes the pace, from 2 to 55 ms a cell.
    sitter->sitAfterWalk = 1;
    sitter->SendMsg(nullptr, 19, 6, 3, 0, 0);
    EXPECT_EQ(sitter->path.cells[3].time - sitter->path.cells[2].time, 55u);

    auto* blocked = Spawn(7);
    grid.GetCell(9, 9)->type = 1;
    GetGameState().m_companions.homunMoveTarget = {4, 4, 1};
    // No path leads to a blocked cell, so the actor does not walk, but the cell it was sent to is
    // still stored.
    blocked->SendMsg(nullptr, 19, 9, 9, 100, 0);
    EXPECT_EQ(blocked->state, 0);
    EXPECT_EQ(blocked->cellX, 9);
    EXPECT_EQ(GetGameState().m_companions.homunMoveTarget.set, 0) << "the companion's pending move ends";
}

TEST_F(GameActorTest, DyingAfterTheQueuedHits) {
    auto* monster = Spawn(20);
    monster->job = 1002;
    HitRecord hit;
    hit.message = 1001;
    hit.dueTime = clock.Now() + 100;
    // The hit is due 100 ms from now and the clock does not move, so it is still waiting when
    // message 28 arrives. The monster only notes that it must die, and its state is not 3 yet.
    monster->delayedMsgs.push_back(hit);
    monster->SendMsg(nullptr, 28);
    EXPECT_EQ(monster->dieAfterDelayed, 1);
    EXPECT_NE(monster->state, 3);
    auto* pc = Spawn(21);
    pc->job = 1;
    pc->delayedMsgs.push_back(hit);
    pc->SendMsg(nullptr, 28);
    EXPECT_EQ(pc->state, 3) << "characters die at once";

    auto* standing = Spawn(22);
    standing->SetState(6, 1);
    standing->flatDepth = 1;
    standing->pickable = 0;
    // Message 98 brings the actor to its feet: it leaves state 6, can be picked again, and the
    // host clears what was held, once.
    standing->SendMsg(nullptr, 98);
    EXPECT_EQ(standing->state, 0);
    EXPECT_EQ(standing->pickable, 1);
    EXPECT_EQ(host.heldCleared, 1);

    StateWordsRecord words;
    // The four words go, in order, to the body state, the option bits, the health state and
    // spawnWordD. Four different values would show up any swap.
    words.words = {2, 0x44, 7, 99};
    standing->SendMsg(nullptr, 43, reinterpret_cast<intptr_t>(&words));
    EXPECT_EQ(standing->bodyState, 2);
    EXPECT_EQ(standing->optionBits, 0x44u);
    EXPECT_EQ(standing->healthState, 7u);
    EXPECT_EQ(standing->spawnWordD, 99);
    // Message 61 puts the actor straight on a cell; no tick is needed before its position is
    // right.
    standing->SendMsg(nullptr, 61, 4, 7);
    EXPECT_EQ(CellOf(*standing), (std::pair<int, int>{4, 7}));
}

}  // namespace
