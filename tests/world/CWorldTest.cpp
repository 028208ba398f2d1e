// The world's object lists and its tick: stepping, deletion, finders,
// removers, deferred removal, marks and handles.
#include "world/CWorld.h"

#include "actor/CGameActor.h"
#include "actor/CItem.h"
#include "actor/CPlayer.h"
#include "actor/CSkill.h"
#include "gamestate/CGameState.h"
#include "platform/Clock.h"
#include "support/FakeWorldHost.h"
#include "support/ManualClock.h"
#include "world/WaitingObjects.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <memory>

namespace {

// An actor whose step does what the test says and that reports its end.
class Probe : public CGameActor {
public:
    Probe(uint32_t id, std::vector<uint32_t>* ended) : ended_(ended) { SetGid(id); }
    ~Probe() override {
        if (ended_) ended_->push_back(gid);
    }
    bool OnProcess() override {
        ++steps;
        if (onStep) onStep();
        return keep;
    }
    int steps = 0;
    bool keep = true;
    std::function<void()> onStep;

private:
    std::vector<uint32_t>* ended_;
};

class WorldTest : public ::testing::Test {
protected:
    Probe* AddActor(uint32_t id) {
        auto* probe = new Probe(id, &ended);
        world.AddObject(probe);
        world.AddActor(probe);
        return probe;
    }
    void TearDown() override {
        world.ClearObjects();
        GetGameState().m_identity.accountId = 0;
        GetGameState().m_worldWords.markActors = 0;
    }

    CWorld world;
    tal::test::FakeWorldHost host{&world};
    tal::test::FakeEffectHost effects;
    std::vector<uint32_t> ended;
};

TEST_F(WorldTest, AnObjectWhoseStepEndsGoesInTheSameTickAndTheOthersAreStillStepped) {
    Probe* a = AddActor(1);
    Probe* b = AddActor(2);
    Probe* c = AddActor(3);
    b->keep = false;
    int managerStepsSeen = -1;
    a->onStep = [&] { managerStepsSeen = effects.processes; };
    world.OnProcess();
    EXPECT_EQ(managerStepsSeen, 1) << "the effect manager steps once, before the objects";
    EXPECT_EQ(ended, std::vector<uint32_t>{2});
    EXPECT_EQ(world.GetActorByAID(2), nullptr);
    EXPECT_EQ(world.objects.size(), 2u);
    EXPECT_EQ(world.actors.size(), 2u);
    EXPECT_EQ(a->steps, 1);
    EXPECT_EQ(c->steps, 1);
    EXPECT_EQ(world.GetActorByAID(3), c);
}

// A step that removes other objects, the next one included, or appends new
// ones, never disturbs the walk; removed objects are out of every list at
// once and deleted when the walk ends.
TEST_F(WorldTest, RemovalsDuringTheWalkWaitForItsEnd) {
    Probe* a = AddActor(1);
    Probe* b = AddActor(2);
    Probe* c = AddActor(3);
    Probe* appended = nullptr;
    a->onStep = [&] {
        EXPECT_TRUE(world.RemoveActorByAID(2));
        EXPECT_EQ(world.GetActorByAID(2), nullptr);
        EXPECT_TRUE(ended.empty()) << "deleted while the walk stands next to it";
        appended = AddActor(4);
    };
    c->onStep = [&] {
        EXPECT_EQ(b->steps, 0) << "gone before its turn";
        world.RemoveObject(a);
        world.RemoveObject(c);  // itself, during its own step
    };
    world.OnProcess();
    EXPECT_EQ(appended->steps, 1) << "objects appended during the walk are reached in it";
    EXPECT_EQ(ended, (std::vector<uint32_t>{2, 1, 3}));
    ASSERT_EQ(world.objects.size(), 1u);
    EXPECT_EQ(world.objects.front(), appended);
    EXPECT_EQ(world.FindBySerial(appended->serial), appended);
}

TEST_F(WorldTest, ABusySkillUnitIsRemovedAtTheFirstIdleTick) {
    auto* skill = new CSkill;
    skill->SetGid(70);
    world.AddObject(skill);
    world.AddSkill(skill);
    skill->delayedMsgs.push_back({});
    skill->delayedMsgs.back().dueTime = ActorNow() + 3600000;  // not due in this test
    EXPECT_EQ(world.GetSkillByAID(70), skill);
    EXPECT_FALSE(world.RemoveSkillByAID(70));
    EXPECT_FALSE(world.RemoveSkillByAID(70));
    EXPECT_EQ(world.pendingSkillIds, std::vector<uint32_t>{70});
    world.OnProcess();
    EXPECT_EQ(world.GetSkillByAID(70), skill) << "still busy";
    skill->delayedMsgs.clear();
    const uint64_t serial = skill->serial;
    world.OnProcess();
    EXPECT_EQ(world.GetSkillByAID(70), nullptr);
    EXPECT_EQ(world.FindBySerial(serial), nullptr);
    // Only the unit's own looping effect is left, told that its owner went.
    for (CGameObject* left : world.objects)
        EXPECT_EQ(static_cast<tal::test::RecordingEffect*>(left)->Count(24), 1);
    EXPECT_TRUE(world.pendingSkillIds.empty());
    EXPECT_FALSE(world.RemoveSkillByAID(70));
}

TEST_F(WorldTest, FindersAndRemovers) {
    GetGameState().m_identity.accountId = 500;
    host.makePlayer = [] { return new CPlayer; };
    world.CreatePlayer();
    ASSERT_NE(world.GetPlayer(), nullptr);
    static_cast<CGameActor*>(world.GetPlayer())->SetGid(500);
    Probe* twin = AddActor(500);
    Probe* first = AddActor(7);
    Probe* second = AddActor(7);
    EXPECT_EQ(world.GetGameActorByAID(500), world.GetPlayer()) << "the own account id finds the player first";
    EXPECT_EQ(world.GetActorByAID(500), twin);
    EXPECT_EQ(world.GetActorByAID(7), first) << "the first match in list order";
    first->SetGid(8);
    EXPECT_EQ(world.GetActorByAID(7), second) << "the index follows an id change";
    EXPECT_EQ(world.GetActorByAID(8), first);
    EXPECT_EQ(world.GetActorByAID(9), nullptr);
    // Written past SetGid: the index heals at the first lookup of the old id.
    first->gid = 9;
    EXPECT_EQ(world.GetActorByAID(8), nullptr);
    EXPECT_EQ(world.GetActorByAID(9), first);
    first->SetGid(8);
    EXPECT_FALSE(world.RemoveActorByAID(9));
    EXPECT_TRUE(world.RemoveActorByAID(8));
    EXPECT_EQ(world.GetActorByAID(8), nullptr);

    // A removal request for an object outside the list leaves it alone.
    Probe outside(99, nullptr);
    world.RemoveObject(&outside);
    EXPECT_TRUE(ended.size() == 1 && ended[0] == 8);

    auto* pc = new CPc;
    pc->characterId = 1234;
    world.AddObject(pc);
    world.AddActor(pc);
    EXPECT_EQ(world.GetActorByCharID(1234), pc);
    pc->objectType = 4;
    EXPECT_EQ(world.GetActorByCharID(1234), nullptr) << "only player characters keep character ids";

    // Removing the player through the object list forgets it.
    world.RemoveObject(world.player);
    EXPECT_EQ(world.GetPlayer(), nullptr);
    EXPECT_EQ(world.GetGameActorByAID(500), twin);
}

TEST_F(WorldTest, MessagesBySerialAndHandles) {
    Probe* a = AddActor(1);
    CWorld::SendMsgBySerial(&world, nullptr, a->serial, 81, 42, 0, 0, 0);
    EXPECT_EQ(a->targetGid, 42u);
    CWorld::SendMsgBySerial(nullptr, nullptr, a->serial, 81, 1, 0, 0, 0);
    CWorld::SendMsgBySerial(&world, nullptr, 0, 81, 1, 0, 0, 0);
    EXPECT_EQ(a->targetGid, 42u);
    const uint64_t serial = a->serial;
    world.RemoveObject(a);
    EXPECT_EQ(world.FindBySerial(serial), nullptr) << "a handle of a deleted object finds nothing";
    Probe* b = AddActor(2);
    EXPECT_GT(b->serial, serial) << "serials are never reused";
}

TEST_F(WorldTest, MarkedActorsFollowTheSetting) {
    AddActor(5);
    world.MarkActor(5);
    EXPECT_TRUE(world.markedActorIds.empty()) << "marking is off";
    GetGameState().m_worldWords.markActors = 1;
    world.MarkActor(5);
    world.MarkActor(5);
    world.MarkActor(6);
    EXPECT_EQ(world.markedActorIds, (std::vector<uint32_t>{5, 6}));
    EXPECT_TRUE(world.IsMarkedActor(6));
    world.PruneMarkedActors();
    EXPECT_EQ(world.markedActorIds, std::vector<uint32_t>{5}) << "6 is no actor of the world";
    world.ClearObjects();
    EXPECT_EQ(world.markedActorIds, std::vector<uint32_t>{5}) << "clearing the objects keeps the marks";
    EXPECT_EQ(effects.clears, 1);
    GetGameState().m_worldWords.markActors = 0;
    world.PruneMarkedActors();
    EXPECT_TRUE(world.markedActorIds.empty());
}

TEST_F(WorldTest, ClearingTheObjectsKeepsTheSceneAndLetsDestructorsRemoveOthers) {
    world.BuildSceneTree();
    Probe* a = AddActor(1);
    Probe* b = AddActor(2);
    (void)b;
    // A destructor that removes another object still finds a consistent world.
    struct Remover : CGameActor {
        CWorld* world;
        uint64_t other;
        ~Remover() override { world->RemoveObject(world->FindBySerial(other)); }
    };
    auto* remover = new Remover;
    remover->world = &world;
    remover->other = a->serial;
    world.AddObject(remover);
    world.ClearObjects();
    EXPECT_TRUE(world.objects.empty());
    EXPECT_TRUE(world.actors.empty());
    EXPECT_EQ(ended.size(), 2u);
    EXPECT_NE(world.sceneRoot.children[0], nullptr);
}

// The id index answers as a walk of the list from the front would, through
// a burst of appearing actors (made with no id, then given theirs), id
// changes, twins, removals by id and by the tick; the host hears when the
// last actor of an id goes.
TEST_F(WorldTest, TheIdIndexAnswersAsTheListWalkThroughABurst) {
    auto walk = [&](uint32_t id) -> CGameObject* {
        for (CGameObject* object : world.actors)
            if (object->GetListId() == id) return object;
        return nullptr;
    };
    constexpr uint32_t kIds = 400;
    auto agree = [&](const char* step) {
        for (uint32_t id = 0; id <= kIds; ++id)
            ASSERT_EQ(world.GetActorByAID(id), walk(id) ? walk(id)->AsActor() : nullptr) << step << " id " << id;
        ASSERT_EQ(world.GetActorByAID(0xFFFFFFFFu), walk(0xFFFFFFFFu) ? walk(0xFFFFFFFFu)->AsActor() : nullptr);
    };
    std::vector<Probe*> made;
    for (uint32_t i = 0; i < 300; ++i) {
        auto* probe = new Probe(0xFFFFFFFFu, &ended);  // as made, before the appear message names it
        world.AddObject(probe);
        world.AddActor(probe);
        ASSERT_EQ(world.GetActorByAID(i % 250 + 1), walk(i % 250 + 1) ? walk(i % 250 + 1)->AsActor() : nullptr);
        probe->SetGid(i % 250 + 1);  // ids 1 to 50 twice, the others once
        made.push_back(probe);
    }
    agree("after the burst");
    for (uint32_t i = 0; i < 300; i += 7) made[i]->SetGid(made[i]->gid + 100);
    agree("after id changes");
    for (uint32_t id = 1; id <= 60; id += 3) world.RemoveActorByAID(id);
    agree("after removals by id");
    for (CGameObject* object : world.actors)
        if (auto* probe = static_cast<Probe*>(object); probe->gid % 5 == 0) probe->keep = false;
    world.OnProcess();
    agree("after the tick's deletions");
    // Every id whose last actor went was told, and no id that still has one.
    ASSERT_FALSE(ended.empty());
    std::set<uint32_t> expected;
    for (uint32_t id : ended)
        if (!walk(id)) expected.insert(id);
    EXPECT_EQ(std::set<uint32_t>(host.forgotten.begin(), host.forgotten.end()), expected);
}

// A world deleted without being cleared first: an object whose destructor
// reaches one deleted before it finds nothing.
TEST_F(WorldTest, DeletingAnUnclearedWorldLetsDestructorsReachOthers) {
    struct Toucher : CGameActor {
        CWorld* world = nullptr;
        uint64_t other = 0;
        ~Toucher() override { CWorld::SendMsgBySerial(world, nullptr, other, 81, 1, 0, 0, 0); }
    };
    auto doomed = std::make_unique<CWorld>();
    auto* first = new Probe(1, &ended);
    doomed->AddObject(first);
    doomed->AddActor(first);
    auto* toucher = new Toucher;
    toucher->world = doomed.get();
    toucher->other = first->serial;
    doomed->AddObject(toucher);
    doomed.reset();
    EXPECT_EQ(ended, std::vector<uint32_t>{1});
}

TEST(WorldCoordinates, CellsAndWorldUnits) {
    C3dAttr grid;
    grid.SetSize(11, 20);
    CWorld world;
    world.attr = &grid;
    float x = 0, z = 0;
    world.CellToWorld(0, 0, x, z);
    EXPECT_EQ(x, -25.0f);  // 11 / 2 = 5 cells of 5
    EXPECT_EQ(z, -50.0f);
    world.CellToWorld(0.0f, 0.0f, x, z);
    EXPECT_EQ(x, -27.5f);  // 11 x 0.5
    int cx = 0, cy = 0;
    world.WorldToCell(12.0f, -7.0f, cx, cy);
    EXPECT_EQ(cx, 12 / 5 + 5);
    EXPECT_EQ(cy, -7 / 5 + 10);
    world.attr = nullptr;
}

// An object that only waits for its end time once its first step is done.
class Waiter : public CGameObject {
public:
    Waiter(uint32_t due, int* steps, int* deleted) : due_(due), steps_(steps), deleted_(deleted) {}
    ~Waiter() override { ++*deleted_; }
    bool OnProcess() override {
        ++*steps_;
        if (ended || static_cast<int32_t>(tal::platform::TimeGetTime() - due_) >= 0) return false;
        tal::WaitUntil(this, due_);
        return true;
    }
    bool ended = false;

private:
    uint32_t due_;
    int* steps_;
    int* deleted_;
};

TEST_F(WorldTest, WaitingObjectsAreSteppedOnlyWhenDueAndStayFound) {
    // Near the clock's wrap, so that the due times straddle it.
    tal::test::ManualMillisecondClock clock(0xFFFFFF00u);
    int steps[4] = {}, deleted = 0;
    std::vector<Waiter*> w;
    for (uint32_t i = 0; i < 4; ++i) {
        w.push_back(new Waiter(0xFFFFFF00u + 100 + 200 * i, &steps[i], &deleted));
        world.AddObject(w.back());
    }
    Probe* stepped = AddActor(7);
    world.OnProcess();
    EXPECT_EQ(steps[0] + steps[1] + steps[2] + steps[3], 4) << "each is stepped once before it waits";
    EXPECT_EQ(world.objects.size(), 1u);
    EXPECT_EQ(tal::WaitingObjects(world).size(), 4u);
    EXPECT_EQ(world.FindBySerial(w[2]->serial), w[2]);
    for (int i = 0; i < 10; ++i) world.OnProcess();
    EXPECT_EQ(stepped->steps, 11);
    EXPECT_EQ(steps[0] + steps[1] + steps[2] + steps[3], 4) << "not stepped before their time";

    clock.Advance(100);
    world.OnProcess();
    EXPECT_EQ(steps[0], 2);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(world.FindBySerial(w[1]->serial), w[1]);

    // One removed while waiting is never stepped again; one told its end
    // came early is stepped at the next tick.
    world.RemoveObject(w[1]);
    EXPECT_EQ(deleted, 2);
    w[2]->ended = true;
    tal::StepNextTick(w[2]);
    world.OnProcess();
    EXPECT_EQ(steps[2], 2);
    EXPECT_EQ(deleted, 3);
    EXPECT_EQ(tal::WaitingObjects(world).size(), 1u);

    clock.Advance(600);  // past the wrap
    world.OnProcess();
    EXPECT_EQ(steps[3], 2);
    EXPECT_EQ(deleted, 4);
    EXPECT_TRUE(tal::WaitingObjects(world).empty());

    // A world cleared with objects waiting deletes them.
    auto* left = new Waiter(clock.Now() + 1000, &steps[0], &deleted);
    world.AddObject(left);
    world.OnProcess();
    ASSERT_EQ(tal::WaitingObjects(world).size(), 1u);
    world.ClearObjects();
    EXPECT_EQ(deleted, 5);
    EXPECT_TRUE(tal::WaitingObjects(world).empty());
}

}  // namespace

// Objects that end, wait or are removed during the walk leave the others in
// their order; appended ones, and those back from waiting, follow at the end.
TEST_F(WorldTest, TheStepOrderSurvivesEndsWaitsRemovalsAndAppends) {
    tal::test::ManualMillisecondClock clock(1000);
    std::vector<uint32_t> order;
    std::vector<Probe*> p;
    const auto add = [&](uint32_t id) {
        Probe* probe = AddActor(id);
        probe->onStep = [&order, id] { order.push_back(id); };
        return probe;
    };
    for (uint32_t id = 1; id <= 6; ++id) p.push_back(add(id));
    p[1]->onStep = [&] {
        order.push_back(2);
        if (p[1]->steps == 1) tal::WaitUntil(p[1], 1050);
    };
    p[2]->keep = false;
    Probe* appended = nullptr;
    p[4]->onStep = [&] {
        order.push_back(5);
        if (p[4]->steps != 1) return;
        world.RemoveObject(p[5]);
        world.RemoveObject(p[0]);
        appended = add(7);
    };
    const auto tick = [&] {
        order.clear();
        world.OnProcess();
        return order;
    };
    EXPECT_EQ(tick(), (std::vector<uint32_t>{1, 2, 3, 4, 5, 7}));
    EXPECT_EQ(ended, (std::vector<uint32_t>{3, 6, 1}));
    EXPECT_EQ(world.objects, (std::vector<CGameObject*>{p[3], p[4], appended}));
    EXPECT_EQ(tick(), (std::vector<uint32_t>{4, 5, 7})) << "2 waits";
    clock.Advance(50);
    EXPECT_EQ(tick(), (std::vector<uint32_t>{4, 5, 7, 2})) << "back from waiting, at the end";
    EXPECT_EQ(tick(), (std::vector<uint32_t>{4, 5, 7, 2}));
    for (uint32_t id : {2u, 4u, 5u, 7u}) EXPECT_NE(world.GetActorByAID(id), nullptr) << id;
    EXPECT_EQ(world.FindBySerial(p[1]->serial), p[1]);
    EXPECT_TRUE(tal::WaitingObjects(world).empty());
}

TEST_F(WorldTest, WaitersWhoseTimesComeOutOfOrderAreSteppedWhenEachIsDue) {
    tal::test::ManualMillisecondClock clock(5000);
    // Asked in list order; later ones may wait less, some share a time.
    const uint32_t waits[] = {300, 100, 200, 100, 500, 50, 300, 250};
    constexpr size_t kCount = std::size(waits);
    int steps[kCount] = {}, deleted = 0;
    for (size_t i = 0; i < kCount; ++i) world.AddObject(new Waiter(5000 + waits[i], &steps[i], &deleted));
    world.OnProcess();
    // One more joins after the first have started waiting, earlier than all.
    int lateSteps = 0;
    world.AddObject(new Waiter(clock.Now() + 20, &lateSteps, &deleted));
    world.OnProcess();
    for (uint32_t t = 0; t <= 550; t += 10) {
        for (size_t i = 0; i < kCount; ++i)
            ASSERT_EQ(steps[i], waits[i] <= t ? 2 : 1) << "waiter " << i << " at +" << t;
        ASSERT_EQ(lateSteps, t >= 20 ? 2 : 1) << "at +" << t;
        clock.Advance(10);
        world.OnProcess();
    }
    EXPECT_EQ(deleted, static_cast<int>(kCount) + 1);
    EXPECT_TRUE(tal::WaitingObjects(world).empty());
}

// A ground item and a skill unit whose step can be made to end.
template <typename Base>
class Ending : public Base {
public:
    using Base::Base;
    bool OnProcess() override { return !ends && Base::OnProcess(); }
    bool ends = false;
};

TEST_F(WorldTest, ItemsAndSkillUnitsLeaveTheirListsHoweverTheyGo) {
    enum class Way { EndsItsStep, RemovedOutsideTheWalk, RemovedDuringTheWalk, Cleared };
    for (Way way : {Way::EndsItsStep, Way::RemovedOutsideTheWalk, Way::RemovedDuringTheWalk, Way::Cleared}) {
        SCOPED_TRACE(static_cast<int>(way));
        auto* item = new Ending<CItem>;
        item->itemGid = 31;
        auto* unit = new Ending<CSkill>;
        unit->SetGid(32);
        for (CGameObject* object : {static_cast<CGameObject*>(item), static_cast<CGameObject*>(unit)})
            world.AddObject(object);
        world.AddItem(item);
        world.AddSkill(unit);
        // Anything else offered to those lists stays off them.
        Probe* other = AddActor(33);
        world.AddItem(other);
        world.AddSkill(other);
        ASSERT_EQ(world.items.size(), 1u);
        ASSERT_EQ(world.skills.size(), 1u);
        ASSERT_EQ(world.GetItemByAID(31), item);
        ASSERT_EQ(world.GetSkillByAID(32), unit);
        switch (way) {
            case Way::EndsItsStep:
                item->ends = unit->ends = true;
                world.OnProcess();
                break;
            case Way::RemovedOutsideTheWalk:
                world.RemoveObject(unit);
                world.RemoveObject(item);
                break;
            case Way::RemovedDuringTheWalk:
                other->onStep = [&] {
                    world.RemoveObject(item);
                    world.RemoveObject(unit);
                };
                world.OnProcess();
                break;
            case Way::Cleared: world.ClearObjects(); break;
        }
        EXPECT_TRUE(world.items.empty());
        EXPECT_TRUE(world.skills.empty());
        EXPECT_EQ(world.GetItemByAID(31), nullptr);
        EXPECT_EQ(world.GetSkillByAID(32), nullptr);
        world.ClearObjects();
    }
}
