// Projectiles: the arrow's wait, flight time by distance, its frames, its
// destination, and the attack sprite played once at the target.
#include "ActorFixture.h"
#include "actor/CArrowEffect.h"
#include "actor/CMandraAttackEffect.h"
#include "resource/CActRes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using tal::test::ActorTest;

// Shoots arrow effects and the attack effect at a target and checks where they are, which frame
// they show and on which tick they end. An effect is added to the world and then started by a
// message; after that it moves only when a test calls OnProcess. Delays and flight times count in
// units of 24 ms, the step by which the tests advance the clock. The target is shared by the
// fixture, so a test that needs another distance moves it before shooting.
class ProjectileTest : public ActorTest {
protected:
    void SetUp() override {
        ActorTest::SetUp();
        const std::vector<uint8_t> fourFrames = tal::test::MakeAct({4}, {4.0f});
        for (const char* stem : {"skel_archer_arrow", "mandragora_atk", "hydra_atk", "CANON_BULLET_2"})
            dir.Write(std::string("data/sprite/\xeb\xaa\xac\xec\x8a\xa4\xed\x84\xb0/") + stem + ".act", fourFrames);
        target = Spawn(42);
        target->pos[0] = 20.0f;
    }
    CArrowEffect* Shoot(uint32_t targetGid, float delay, int job = 0) {
        auto* arrow = new CArrowEffect;
        world.AddObject(arrow);
        const float start[3] = {0.0f, 0.0f, 0.0f};
        // Start and delay go as pointers to locals that are gone once Shoot returns, so the arrow
        // has to take their values during this call.
        arrow->SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(start), targetGid, reinterpret_cast<intptr_t>(&delay),
                       job);
        return arrow;
    }
    // Ticks of 24 ms until the object ends (it ends on the tick returned).
    int TicksToEnd(CRenderObject& object, int limit = 100) {
        for (int t = 1; t <= limit; ++t) {
            clock.Advance(24);
            if (!object.OnProcess()) return t;
        }
        // Still alive after the limit: -1 matches no expected tick count, so the test fails
        // instead of looping on.
        return -1;
    }
    tal::test::TestActor* target = nullptr;
};

TEST_F(ProjectileTest, MissileSpritesByTheShootersJob) {
    const std::string folder = "\xb8\xf3\xbd\xba\xc5\xcd\\";
    struct Case {
        uint64_t job;
        const char* stem;
    } cases[] = {{1410, "PEACH_TREE_BULLET"}, {1666, "CANON_BULLET_2"}, {4219, "su_soulattack"},
                 {20575, "mg_corruption_root_bullet"}, {1409, "skel_archer_arrow"}, {0, "skel_archer_arrow"}};
    // Job 1409, one below the first special job here, gets the same arrow as job 0.
    for (const Case& c : cases) EXPECT_EQ(CArrowEffect::MissileStem(c.job), folder + c.stem) << c.job;
    EXPECT_EQ(CMandraAttackEffect::AttackStem(1959), folder + "ENTWEIHEN_BULLET");
    EXPECT_EQ(CMandraAttackEffect::AttackStem(7), folder + "mandragora_atk");
    CArrowEffect* arrow = Shoot(42, 0.0f, 1666);
    EXPECT_NE(arrow->GetActRes(), nullptr) << "the job's own files";
}

TEST_F(ProjectileTest, TheFlightLastsEightUnitsOrLessForShortDistances) {
    // 20 units away: twice the speed, 4 units (96 ms), and exactly there.
    CArrowEffect* close = Shoot(42, 0.0f);
    EXPECT_EQ(close->visible, 0);
    EXPECT_FLOAT_EQ(close->pos[1], -10.0f) << "10 above the given point";
    clock.Advance(24);
    ASSERT_TRUE(close->OnProcess());
    EXPECT_EQ(close->visible, 1);
    EXPECT_FLOAT_EQ(close->flightSpeedFactor, 2.0f);
    // The tick above was u = 1, so these are u = 2, 3, 4 and 5. The arrow lives through u = 4 and
    // ends at 5, where 5 / 4 of the 20 units gives x = 25.
    EXPECT_EQ(TicksToEnd(*close), 4);
    EXPECT_NEAR(close->pos[0], 20.0f + 5.0f, 1e-4f) << "the last tick lies one unit past (u = 5 > 4)";

    // 200 units away: 8 units at 25 units each.
    target->pos[0] = 200.0f;
    CArrowEffect* far = Shoot(42, 0.0f);
    clock.Advance(24);
    far->OnProcess();
    EXPECT_FLOAT_EQ(far->flightSpeedFactor, 1.0f);
    EXPECT_NEAR(far->pos[0], 25.0f, 1e-4f);
    EXPECT_EQ(TicksToEnd(*far), 8);

    // A start delay of 10 units hides it for 240 ms.
    CArrowEffect* late = Shoot(42, 10.0f);
    for (int t = 0; t < 10; ++t) {
        clock.Advance(24);
        EXPECT_TRUE(late->OnProcess());
        // The tenth tick (t = 9) completes the 240 ms: the arrow shows but has not moved yet.
        EXPECT_EQ(late->visible, t < 9 ? 0 : 1) << t;
    }
    EXPECT_EQ(TicksToEnd(*late), 9) << "flying from u = 0 to 8, ended at 9";
}

TEST_F(ProjectileTest, ArrowFramesHoldThenAdvanceToTheLast) {
    target->pos[0] = 400.0f;
    CArrowEffect* arrow = Shoot(42, 0.0f);
    std::vector<int> motions;
    for (int t = 0; t < 12; ++t) {
        // The clock stands still here, so the flight cannot end and the frames can only be
        // counting ticks: eight on frame 0, then one each until the last.
        arrow->OnProcess();
        motions.push_back(arrow->curMotion);
    }
    EXPECT_EQ(motions, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 3}));
}

TEST_F(ProjectileTest, PointFlightsAndTargetsThatAreGone) {
    auto* arrow = new CArrowEffect;
    world.AddObject(arrow);
    const float start[3] = {0.0f, 0.0f, 0.0f}, to[3] = {100.0f, 50.0f, 0.0f};
    arrow->SendMsg(nullptr, 64, reinterpret_cast<intptr_t>(start), reinterpret_cast<intptr_t>(to), 0);
    EXPECT_EQ(arrow->flightTargetGid, 0u);
    for (int t = 0; t < 8; ++t) {
        clock.Advance(24);
        arrow->OnProcess();
    }
    EXPECT_NEAR(arrow->pos[1], 30.0f, 1e-4f) << "ends 20 above the given height";
    EXPECT_FLOAT_EQ(arrow->pos[0], 100.0f);

    // A target that is not found: the point mirrored away from the player.
    auto* player = Spawn();
    world.player = player;
    player->pos[0] = -10.0f;
    CArrowEffect* lost = Shoot(999, 0.0f);
    // Mirrored through the start: the player at x = -10 and a shot from x = 0 give x = 10.
    EXPECT_FLOAT_EQ(lost->flightTarget[0], 10.0f);

    // Start and destination in one place: it arrives at once.
    target->pos[0] = 0.0f;
    CArrowEffect* still = Shoot(42, 0.0f);
    clock.Advance(24);
    // With no distance to cover, a speed or fraction divided by it would leave infinities or NaN
    // in the position, which the loop below rules out.
    EXPECT_FALSE(still->OnProcess());
    for (float v : still->pos) EXPECT_TRUE(std::isfinite(v));
}

TEST_F(ProjectileTest, TheAttackSpritePlaysOnceAtTheTarget) {
    auto* attack = new CMandraAttackEffect;
    world.AddObject(attack);
    const float delay = 2.0f;
    // Here message 14 carries the target first and no start point, unlike the arrow's.
    attack->SendMsg(nullptr, 14, 42, reinterpret_cast<intptr_t>(&delay), 1068);
    EXPECT_FLOAT_EQ(attack->pos[0], 20.0f);
    EXPECT_FLOAT_EQ(attack->motionSpeed, 2.0f) << "job 1068 whatever its file says";
    clock.Advance(24);
    EXPECT_TRUE(attack->OnProcess());
    EXPECT_EQ(attack->visible, 0) << "waiting";
    // 4 frames of 48 ms after 48 ms of delay; ends on the tick that completes them.
    std::vector<int> motions;
    bool alive = true;
    while (alive && motions.size() < 20) {
        clock.Advance(24);
        alive = attack->OnProcess();
        motions.push_back(attack->curMotion);
    }
    // The first entry is 48 ms after the start, when the delay ends. At 48 ms a frame the fourth
    // is complete 192 ms later, on the ninth entry, which still shows frame 3.
    EXPECT_EQ(motions, (std::vector<int>{0, 0, 1, 1, 2, 2, 3, 3, 3}));
    EXPECT_FALSE(alive);
}

TEST_F(ProjectileTest, TheGameModeLaunchesNothingWithoutATarget) {
    const float start[3] = {};
    const size_t before = world.objects.size();
    host.LaunchArrowEffect(start, 0, 0.0f, 0);
    EXPECT_EQ(world.objects.size(), before);
}

}  // namespace
