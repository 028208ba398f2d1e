// Ground skill units: the kinds' per-tick effects by tick count, the entry
// message's visibility and trap models, kind changes, the hit relay, the
// area shower and the world's deferred removal of a busy unit.
#include "ActorFixture.h"
#include "CharacterFixture.h"
#include "RsmWriter.h"
#include "3dlib/C3dModelRes.h"
#include "actor/CSkill.h"
#include "gamestate/GameStateHost.h"
#include "support/ImageWriters.h"
#include "ui/controls/UIOverActorWindows.h"
#include "world/C3dActor.h"
#include "world/CActorPickNode.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>

namespace {

using tal::test::ActorTest;

// A hidden unit message 45 placed at cell (10, 10).
class SkillUnitTest : public ActorTest {
protected:
    CSkill* Unit(int kind, uint32_t id = 500, uint32_t creator = 77, uint32_t visibility = 1, int range = 0,
                 int level = 1) {
        auto* unit = new CSkill(id);
        world.AddObject(unit);
        world.AddSkill(unit);
        unit->creatorGid = creator;
        SkillUnitEntry entry{id, creator, kind, 10, 10, visibility, range, level};
        unit->SendMsg(nullptr, 45, reinterpret_cast<intptr_t>(&entry));
        return unit;
    }
    // The ticks (1 = the first) on which effect id was made.
    std::vector<int> LaunchTicks(CSkill& unit, int id, int ticks) {
        std::vector<int> at;
        for (int t = 1; t <= ticks; ++t) {
            const int before = effects.MadeCount(id);
            unit.OnProcess();
            if (effects.MadeCount(id) > before) at.push_back(t);
        }
        return at;
    }
    void WriteTrapModel(const char* utf8Name) {
        tal::tools::RsmNode node;
        node.name = "trap";
        node.textureIndices = {0};
        node.vertices = {{-3, 0, -3}, {3, 0, -3}, {0, -4, 3}};
        node.texVertices = {{0xFFFFFFFF, 0, 0}, {0xFFFFFFFF, 1, 0}, {0xFFFFFFFF, 0, 1}};
        node.faces = {tal::tools::MakeRsmFace(0, 1, 2, 0, {1}, 1)};
        tal::tools::RsmFile file;
        file.textures = {"trap.bmp"};
        file.rootNames = {"trap"};
        file.nodes = {node};
        file.frameCount = 10;
        // Files on disk carry their names in UTF-8.
        dir.Write(std::string("data/model/") + utf8Name, tal::tools::BuildRsm(file));
        dir.Write("data/texture/trap.bmp", tal::test::WriteBmp24(2, 2, std::vector<uint32_t>(4, 0xFF808080)));
    }
    void SetUp() override {
        ActorTest::SetUp();
        tal::Register3dResourceTypes();
        std::srand(7);
    }
    void TearDown() override {
        GetGameState().m_partyLists.party.clear();
        ActorTest::TearDown();
    }
};

TEST_F(SkillUnitTest, APeriodicKindLaunchesAtOnceThenEveryLifetimeLessItsLead) {
    effects.lifetimes[317] = 48;  // kind 128: lead 8, so every 40 ticks
    CSkill* unit = Unit(128);
    EXPECT_EQ(LaunchTicks(*unit, 317, 130), (std::vector<int>{1, 41, 81, 121}));
    EXPECT_EQ(unit->repeatCounter, 10u) << "0 at the launch of tick 121, then 9 more ticks counted";

    // The table's sounds come with their launches.
    effects.lifetimes[856] = 10;
    CSkill* song = Unit(218, 501);
    host.waves.clear();
    EXPECT_EQ(LaunchTicks(*song, 856, 5), (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(host.waves, std::vector<std::string>(3, "effect\\REVERBERATION.wav"));

    // A kind change re-arms the counter: the next tick launches at once.
    unit->SendMsg(nullptr, 47, 126);
    EXPECT_EQ(unit->repeatCounter, CSkill::kRearmedCounter);
    EXPECT_EQ(LaunchTicks(*unit, 315, 1), std::vector<int>{1});
}

TEST_F(SkillUnitTest, PeriodicKindsTable) {
    struct Case {
        int kind, effect, lifetime, firstRepeat;
    } cases[] = {{126, 315, 20, 13}, {237, 25, 20, 13}, {189, 634, 5, 4}, {194, 642, 5, 4}, {264, 1120, 2, 1}};
    uint32_t id = 600;
    for (const Case& c : cases) {
        effects.lifetimes[c.effect] = c.lifetime;
        CSkill* unit = Unit(c.kind, id++);
        const std::vector<int> ticks = LaunchTicks(*unit, c.effect, c.firstRepeat + 1);
        EXPECT_EQ(ticks, (std::vector<int>{1, c.firstRepeat + 1})) << c.kind;
    }
    // Kinds 242 to 244 colour their fire.
    effects.lifetimes[916] = 50;
    Unit(243, 700)->OnProcess();
    ASSERT_FALSE(effects.made.empty());
    EXPECT_EQ(effects.made.back()->effectId, 916);
    EXPECT_EQ(effects.made.back()->colour[1], 180);
}

TEST_F(SkillUnitTest, ALoopingKindKeepsOneEffectAliveAndShakesTheCameraForKind203) {
    CSkill* unit = Unit(203);
    for (int t = 0; t < 3; ++t) unit->OnProcess();
    EXPECT_EQ(effects.MadeCount(142), 1);
    EXPECT_EQ(effects.made.back()->lifeTime, 63) << "21 frames more every tick";
    EXPECT_EQ(host.MessagesOf(122).size(), 3u);
    // An effect that went (its lifetime ran out) is launched anew.
    CGameObject* gone = effects.made.back();
    effects.made.pop_back();  // deleted with its removal
    world.RemoveObject(gone);
    unit->OnProcess();
    EXPECT_EQ(effects.MadeCount(142), 1) << "a new one";
    EXPECT_EQ(std::count(effects.deaths.begin(), effects.deaths.end(), 142), 1);
    // Without any effect only the counter moves.
    effects.refuse = true;
    CSkill* quiet = Unit(131, 501);
    quiet->OnProcess();
    EXPECT_EQ(quiet->loopEffect, 0u);
}

TEST_F(SkillUnitTest, OneTimeKindsRetryUntilAnEffectComesBack) {
    CSkill* unit = Unit(199, 500, 77, 1, 3);
    unit->OnProcess();
    unit->OnProcess();
    EXPECT_EQ(effects.ManagerCount(1555), 2) << "refused: tried again";
    effects.managerMakes.insert(1555);
    unit->OnProcess();
    unit->OnProcess();
    EXPECT_EQ(effects.ManagerCount(1555), 3);
    EXPECT_EQ(effects.managerCalls.back().owner, 500u);
    EXPECT_EQ(effects.managerCalls.back().parameter, 6) << "range x 2";

    CSkill* gate = Unit(224, 501);
    effects.managerMakes.insert(1080);
    gate->OnProcess();
    EXPECT_EQ(gate->triggerEffectId, 1080);
}

TEST_F(SkillUnitTest, AreaShowersCoverTheRangeOnceAPeriod) {
    struct Case {
        int kind, range;
        size_t launches;
    } cases[] = {{246, 2, 25}, {246, 0, 1}, {246, -3, 1}, {253, 1, 9}, {246, 1000, 33u * 33u}};
    uint32_t id = 900;
    for (const Case& c : cases) {
        host.dummies.clear();
        CSkill* unit = Unit(c.kind, id++, 77, 1, c.range);
        unit->OnProcess();
        EXPECT_EQ(host.dummies.size(), c.launches) << c.kind << " range " << c.range;
    }
    // Jitter: each point lies within a unit of its 6-unit grid.
    host.dummies.clear();
    CSkill* unit = Unit(246, 950, 77, 1, 1);
    unit->OnProcess();
    ASSERT_EQ(host.dummies.size(), 9u);
    EXPECT_NEAR(host.dummies[0].at[0], unit->pos[0] - 6.0f, 1.01f);
    EXPECT_NEAR(host.dummies[8].at[2], unit->pos[2] + 6.0f, 1.01f);
    EXPECT_EQ(host.dummies[0].duration, 100) << "the effect's lifetime";
    // The next shower waits for the period less 20 ticks.
    for (int t = 0; t < 79; ++t) unit->OnProcess();
    EXPECT_EQ(host.dummies.size(), 9u);
    unit->OnProcess();
    EXPECT_EQ(host.dummies.size(), 18u);

    // Kind 245's own period (3 ticks) is shorter than the lead: no shower,
    // only its registered effect on every tick.
    effects.registered.insert(959);
    host.dummies.clear();
    CSkill* storm = Unit(245, 960, 77, 1, 2);
    for (int t = 0; t < 10; ++t) storm->OnProcess();
    EXPECT_TRUE(host.dummies.empty());
    EXPECT_EQ(effects.ManagerCount(959), 10);
    EXPECT_TRUE(effects.managerCalls.back().reuse);
}

TEST_F(SkillUnitTest, EntryVisibilityAndTrapModels) {
    WriteTrapModel("외부소품/트랩01.rsm");
    GetGameState().m_identity.accountId = 5;
    PartyMemberInfo member;
    member.valid = 1;
    member.accountId = 31;
    GetGameState().m_partyLists.party.push_back(member);

    CSkill* own = Unit(145, 500, 5, 0);
    EXPECT_EQ(own->shown, 1);
    EXPECT_EQ(own->pickable, 1);
    ASSERT_NE(own->model, nullptr) << "a shown trap places its model";
    EXPECT_EQ(own->model->animType, 0);
    CSkill* party = Unit(145, 501, 31, 0);
    EXPECT_EQ(party->shown, 1);
    EXPECT_NE(party->model, nullptr);
    CSkill* stranger = Unit(145, 502, 99, 0);
    EXPECT_EQ(stranger->shown, 0);
    EXPECT_EQ(stranger->model, nullptr);
    stranger->SendMsg(nullptr, 119);
    EXPECT_EQ(stranger->shown, 1);
    EXPECT_NE(stranger->model, nullptr);

    // The unit stands on its cell's centre at the ground height.
    float x = 0, z = 0;
    host.CellToWorld(10, 10, x, z);
    EXPECT_FLOAT_EQ(own->pos[0], x);
    EXPECT_FLOAT_EQ(own->pos[2], z);
    EXPECT_EQ(own->gid, 500u);

    // A trap going off (kind 140) without a trigger effect keeps its model
    // and plays it once.
    own->SendMsg(nullptr, 47, 140);
    ASSERT_NE(own->model, nullptr);
    EXPECT_EQ(own->model->animType, 1);
    EXPECT_TRUE(effects.managerCalls.empty());

    // A missing model file leaves the unit without one.
    CSkill* bare = Unit(144, 503, 5, 1);
    EXPECT_EQ(bare->model, nullptr);
}

TEST_F(SkillUnitTest, EntryKindRules) {
    // Kind 216 launches its effect 145 even while hidden; kind 148 does not.
    CSkill* hidden216 = Unit(216, 500, 99, 0);
    EXPECT_TRUE(hidden216->HasEffect(145));
    EXPECT_EQ(hidden216->triggerEffectId, 107);
    CSkill* hidden148 = Unit(148, 501, 99, 0);
    EXPECT_FALSE(hidden148->HasEffect(145));
    hidden148->SendMsg(nullptr, 119);
    EXPECT_TRUE(hidden148->HasEffect(145));

    // Level 6 of kind 260 launches nothing; level 4 launches 1071.
    Unit(260, 502, 77, 1, 0, 6);
    EXPECT_TRUE(effects.managerCalls.empty());
    Unit(260, 503, 77, 1, 0, 4);
    ASSERT_EQ(effects.managerCalls.size(), 1u);
    EXPECT_EQ(effects.managerCalls[0].id, 1071);

    // A trap's trigger goes off through the manager, else on the unit.
    CSkill* trap = Unit(149, 504);
    EXPECT_EQ(trap->triggerEffectId, 139);
    trap->SendMsg(nullptr, 47, 140);
    EXPECT_EQ(effects.ManagerCount(139), 1);
    ASSERT_TRUE(trap->HasEffect(139));
    EXPECT_EQ(effects.made.back()->Count(14), 1) << "the effect is placed at the unit";

    CSkill* song = Unit(268, 505, 77, 1, 0, 3);
    EXPECT_EQ(song->triggerEffectId, 1604);
    host.waves.clear();
    Unit(127, 506);
    EXPECT_EQ(host.waves, std::vector<std::string>{"effect\\EF_FireWall.wav"});
}

TEST_F(SkillUnitTest, TheHitRelayQueuesEachHitOnTheTarget) {
    auto* target = Spawn(42);
    CSkill* unit = Unit(126);
    unit->targetGid = 42;
    SkillHitRecord r;
    r.words[0] = 18;
    r.words[1] = 100;
    r.words[3] = 42;
    r.words[5] = 7;
    r.words[6] = 3;
    r.words[7] = 4;
    r.words[8] = 5;
    r.words[10] = 576;
    unit->SendMsg(nullptr, 37, reinterpret_cast<intptr_t>(&r));
    ASSERT_EQ(target->delayedMsgs.size(), 3u);
    uint32_t due = clock.Now();
    int running = 33;
    for (const HitRecord& h : target->delayedMsgs) {
        EXPECT_EQ(h.amount, 33);
        EXPECT_EQ(h.amount2, running) << "the running damage";
        EXPECT_EQ(h.dueTime, due);
        EXPECT_EQ(h.effectId, 49);
        EXPECT_EQ(h.sourceGid, 500u);
        EXPECT_EQ(h.targetGid, 42u);
        EXPECT_FLOAT_EQ(h.hurtFactor, 2.0f);
        running += 33;
        due += 200;
    }
    // Skills from 493 up without a row show no effect; a missing target gets nothing.
    r.words[0] = 600;
    r.words[6] = 0;
    unit->SendMsg(nullptr, 37, reinterpret_cast<intptr_t>(&r));
    EXPECT_EQ(target->delayedMsgs.back().effectId, -1);
    EXPECT_EQ(target->delayedMsgs.size(), 4u) << "a hit count of 0 is one hit";
    r.words[3] = 4242;
    unit->SendMsg(nullptr, 37, reinterpret_cast<intptr_t>(&r));
    EXPECT_EQ(target->delayedMsgs.size(), 4u);
}

TEST_F(SkillUnitTest, ABusyUnitIsRemovedOnlyOnceItsDelayedMessagesAreOut) {
    CSkill* unit = Unit(126, 500);
    HitRecord later;
    later.targetGid = 500;
    later.message = 1000;
    later.dueTime = clock.Now() + 100;
    unit->delayedMsgs.push_back(later);
    EXPECT_FALSE(world.RemoveSkillByAID(500));
    world.OnProcess();
    EXPECT_EQ(world.GetSkillByAID(500), unit) << "still busy";
    clock.Advance(150);
    world.OnProcess();  // the message goes out during this tick's step
    world.OnProcess();
    EXPECT_EQ(world.GetSkillByAID(500), nullptr);
    // An idle unit goes at once.
    Unit(126, 501);
    EXPECT_TRUE(world.RemoveSkillByAID(501));
}

TEST_F(SkillUnitTest, BalloonTextAndPicking) {
    CSkill* unit = Unit(141, 500);
    unit->screenX = 200;
    unit->screenY = 300;
    const char text[] = "warm here";
    unit->SendMsg(nullptr, 7, reinterpret_cast<intptr_t>(text));
    auto* balloon = dynamic_cast<UITransBalloonText*>(unit->balloonWnd);
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon->textColour, 0xFF8080u);
    EXPECT_EQ(balloon->x, 200 - balloon->width / 2);
    EXPECT_EQ(balloon->y, 300 - 110);
    unit->SendMsg(nullptr, 7, reinterpret_cast<intptr_t>(""));
    EXPECT_EQ(unit->balloonWnd, balloon);

    GetActorPickRoot().Reset();
    ScreenBox box;
    box.left = 100;
    box.right = 104;
    box.top = 50;
    box.bottom = 52;
    box.depth = 0.5f;
    unit->AddToPickTree(box, 102, 52);
    const PickEntry* entry = GetActorPickRoot().FindAt(102, 51);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->gid, 500u);
    EXPECT_EQ(entry->flags[0], 2);
    EXPECT_FLOAT_EQ(entry->nearDepth, 350.5f);
    EXPECT_FLOAT_EQ(entry->x2 - entry->x1, 34.0f) << "widened to the minimum";
    GetActorPickRoot().Reset();
}

}  // namespace
