// The invisible launchers of the map: the ground scope of a cast, the map's
// effect sources and the dummy launcher that owns one effect for a while.
#include "ActorFixture.h"
#include "actor/CDummyEffectLauncher.h"
#include "actor/CEffectMaker.h"
#include "actor/CGroundScope.h"
#include "resource/C3dWorldRes.h"
#include "world/C3dGround.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using tal::test::ActorTest;

// Where a launcher is involved, the tests send it messages and call OnProcess by hand, so each
// launch or end can be pinned to an exact tick or millisecond.
class EffectLaunchersTest : public ActorTest {
protected:
    template <typename T>
    T* Add() {
        auto* object = new T;
        world.AddObject(object);
        return object;
    }
};

TEST_F(EffectLaunchersTest, AScopeMarksItsSkillsSquareUntilTheCastEnds) {
    struct Case {
        // Side 0 for skill 736 is a listed result and not the fallback, which is 2 as for skill
        // 12345.
        int skill, side;
    } cases[] = {{85, 13}, {11, 5}, {21, 7}, {79, 9}, {83, 11}, {2213, 20}, {736, 0}, {12345, 2}};
    for (const Case& c : cases) {
        auto* scope = Add<CGroundScope>();
        // Message 22 carries the caster's id, 14 the target cell, 115 the end time and 117 the
        // skill. The skill is sent last, and the side and spin step are checked after it.
        scope->SendMsg(nullptr, 22, 8);
        scope->SendMsg(nullptr, 14, 30, 40);
        scope->SendMsg(nullptr, 115, clock.Now() + 1000);
        scope->SendMsg(nullptr, 117, c.skill);
        EXPECT_EQ(scope->sideCells, c.side) << c.skill;
        // With side 0 the expected step would be a division by zero.
        if (c.side > 0) {
            EXPECT_FLOAT_EQ(scope->spinStep, 0.5f / static_cast<float>(c.side));
        }
        EXPECT_EQ(scope->casterGid, 8u);
    }
    // 13 x 13 around the target for skill 85; 2 x 2 up to the target for an unlisted skill.
    EXPECT_EQ(CGroundScope::FirstCell(30, 13), 24);
    // The first cell lies side / 2 cells before the target, rounded down: 30 - 6 = 24, and twelve
    // more cells reach 36. Side 2 starts at 30 - 1 = 29 and so ends on the target.
    EXPECT_EQ(CGroundScope::FirstCell(30, 13) + 12, 36);
    EXPECT_EQ(CGroundScope::FirstCell(30, 2), 29);

    auto* scope = Add<CGroundScope>();
    scope->SendMsg(nullptr, 115, clock.Now() + 500);
    scope->SendMsg(nullptr, 117, 736);
    EXPECT_TRUE(scope->OnProcess());
    clock.Advance(500);
    EXPECT_TRUE(scope->OnProcess()) << "the end time itself still counts";
    clock.Advance(1);
    EXPECT_FALSE(scope->OnProcess());
}

TEST_F(EffectLaunchersTest, TheScopeTextureTurnsAndPulses) {
    // The last two arguments are the sine and cosine of the turn. Unturned, cell (1, 2) of 4 spans
    // (1/4, 2/4) at corner 0 to (2/4, 3/4) at corner 3.
    const DecalUV still = CGroundScope::CellUV(1, 2, 4, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(still.uv[0][0], 0.25f);
    EXPECT_FLOAT_EQ(still.uv[0][1], 0.5f);
    EXPECT_FLOAT_EQ(still.uv[3][0], 0.5f);
    EXPECT_FLOAT_EQ(still.uv[3][1], 0.75f);
    // A quarter turn: the square's top left corner shows the texture's bottom left.
    const DecalUV turned = CGroundScope::CellUV(0, 0, 4, 1.0f, 0.0f);
    EXPECT_FLOAT_EQ(turned.uv[0][0], 0.0f);
    EXPECT_FLOAT_EQ(turned.uv[0][1], 1.0f);
    // The alpha swings with the sine by 40 around 128: 168 is 0xA8 and 88 is 0x58. The colour
    // stays white.
    EXPECT_EQ(CGroundScope::PulseColour(0.0f), 0x80FFFFFFu);
    EXPECT_EQ(CGroundScope::PulseColour(1.5707963f), 0xA8FFFFFFu);
    EXPECT_EQ(CGroundScope::PulseColour(-1.5707963f), 0x58FFFFFFu);
}

TEST_F(EffectLaunchersTest, AnEffectSourceLaunchesAtItsPeriodWhileThePlayerIsNear) {
    auto* player = Spawn();
    world.player = player;
    RswEffect source;
    source.effectId = 12;
    source.emitSpeed = 100.0f;
    source.params[2] = 7.0f;
    std::srand(3);
    const int r = std::rand() % 24;
    // Seeding again makes the maker draw the same r from message 14. Another rand call in between
    // would break the match.
    std::srand(3);
    auto* maker = Add<CEffectMaker>();
    maker->SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(&source));
    EXPECT_EQ(maker->emitPeriod, 100u);
    EXPECT_EQ(maker->emitCounter, static_cast<uint32_t>(100 - r));
    std::vector<int> ticks;
    // r is at most 23, so the third launch comes by tick 23 + 201 = 224, and a fourth, at 301 or
    // later, cannot.
    for (int t = 1; t <= 224; ++t) {
        const size_t before = effects.made.size();
        maker->OnProcess();
        if (effects.made.size() > before) ticks.push_back(t);
    }
    // The first launch after r ticks, then every 100 ticks.
    EXPECT_EQ(ticks, (std::vector<int>{r + 1, r + 101, r + 201}));
    ASSERT_FALSE(effects.made.empty());
    EXPECT_EQ(effects.made[0]->Count(46), 1) << "the source's four words";

    // Far away it only counts, and launches at once on coming near.
    effects.made.clear();
    player->pos[0] = 500.0f;
    // 150 ticks are more than the period of 100, so a launch is due whatever the count was before.
    for (int t = 0; t < 150; ++t) maker->OnProcess();
    EXPECT_TRUE(effects.made.empty());
    player->pos[0] = 0.0f;
    maker->OnProcess();
    EXPECT_EQ(effects.made.size(), 1u);

    // Damaged intervals in the file never make a negative or endless count.
    RswEffect broken = source;
    broken.emitSpeed = -5.0f;
    maker->SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(&broken));
    EXPECT_EQ(maker->emitPeriod, 0u);
    EXPECT_EQ(maker->emitCounter, 0u);
    broken.effectId = 45;
    // NaN fails every ordered comparison and has no defined conversion to an integer, so a plain
    // "below zero" test would not catch it.
    broken.emitSpeed = std::numeric_limits<float>::quiet_NaN();
    maker->SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(&broken));
    EXPECT_EQ(maker->emitPeriod, 0u);
}

TEST_F(EffectLaunchersTest, ADummyLauncherOwnsItsEffectForItsDuration) {
    const float at[3] = {10.0f, -2.0f, 4.0f};
    auto* own = Add<CDummyEffectLauncher>();
    // The message carries the place, the effect, a duration and a value. Duration 0 becomes 300
    // here, while the 40 given further down is kept.
    own->SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(at), 333, 0, 5);
    EXPECT_EQ(own->duration, 300);
    EXPECT_FLOAT_EQ(own->pos[0], 10.0f);
    ASSERT_TRUE(own->HasEffect(333));
    ASSERT_EQ(effects.made.back()->Count(14), 1) << "effect 333 gets its value";
    // A duration unit is 24 ms, so 300 units are 7200 ms, and the launcher is still alive at
    // exactly that time.
    clock.Advance(300 * 24);
    EXPECT_TRUE(own->OnProcess());
    clock.Advance(24);
    EXPECT_FALSE(own->OnProcess()) << "7.2 s and one unit later it goes";

    effects.managerMakes.insert(900);
    auto* managed = Add<CDummyEffectLauncher>();
    managed->SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(at), 900, 40, 0);
    EXPECT_FALSE(managed->HasEffect(900)) << "the effect manager took it";
    EXPECT_EQ(managed->duration, 40);
    EXPECT_FLOAT_EQ(effects.managerCalls.back().at[2], 4.0f);
}

}  // namespace
