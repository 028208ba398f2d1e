/*
 * Checks how the effect manager owns effects: who lists them, when they are queued for deletion,
 * and when they are released and deleted. The first group of tests uses a bare manager and effects
 * that write their end to a global list. The second puts the manager in a small world with two
 * actors and launches probes, which write each call they get to a shared log. Most checks compare
 * a log with the exact sequence expected, so the order of calls inside a pass, a flush or a clear
 * is part of what is tested. Stopping or dying moves an effect from its owner's list to the queue,
 * and the next flush frees it.
 */
#include "effect/object/CEffectMgr.h"

#include "EffectTestWorld.h"
#include "effect/object/CAllocator.h"
#include "script/CLuaMgr.h"
#include "script/MainLuaMgr.h"
#include "world/EffectHost.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Global, because an effect writes here from its destructor, when nothing else of it is left to
// ask. It carries over between tests, so SetUp clears it.
std::vector<std::string> g_events;

// Writes release and deletion as two entries, so a test can see their order. An effect given as
// queueOnRelease is queued from inside ReleaseParticles, which puts a new entry in the queue in
// the middle of a flush.
class RecordingEffect : public CEffect {
public:
    explicit RecordingEffect(std::string name, CEffect* queueOnRelease = nullptr)
        : CEffect(-1), name_(std::move(name)), queueOnRelease_(queueOnRelease) {}
    ~RecordingEffect() override { g_events.push_back("delete " + name_); }
    void ReleaseParticles() override {
        g_events.push_back("release " + name_);
        if (queueOnRelease_) CEffectMgr::GetInstance()->QueueDelete(queueOnRelease_, false);
    }

private:
    std::string name_;
    CEffect* queueOnRelease_;
};

// Gives each test a manager of its own. TearDown destroys it again even where the test has already
// done so, so DestroyInstance has to accept that there is no instance.
class EffectMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_events.clear();
        ASSERT_TRUE(CEffectMgr::CreateInstance());
    }
    void TearDown() override { CEffectMgr::DestroyInstance(); }
};

// While an instance lives a second creation is refused and the first stays; once it is destroyed,
// creation works again. The last instance made here is left to TearDown.
TEST_F(EffectMgrTest, SingleInstance) {
    EXPECT_FALSE(CEffectMgr::CreateInstance());
    EXPECT_NE(CEffectMgr::GetInstance(), nullptr);
    CEffectMgr::DestroyInstance();
    EXPECT_EQ(CEffectMgr::GetInstance(), nullptr);
    EXPECT_TRUE(CEffectMgr::CreateInstance());
}

// QueueDelete and DeleteEffect feed the same queue, and a null is not counted: three calls leave
// two entries. Each effect is released and deleted before the next one is touched; the releases
// are not gathered in front of the deletions.
TEST_F(EffectMgrTest, FlushReleasesThenDeletesInQueueOrder) {
    CEffectMgr& mgr = *CEffectMgr::GetInstance();
    mgr.QueueDelete(new RecordingEffect("a"), true);
    mgr.DeleteEffect(new RecordingEffect("b"), false);
    mgr.QueueDelete(nullptr, true);
    EXPECT_EQ(mgr.QueuedCount(), 2u);
    EXPECT_TRUE(g_events.empty());  // nothing goes before the flush
    mgr.FlushDeleted();
    EXPECT_EQ(g_events, (std::vector<std::string>{"release a", "delete a", "release b", "delete b"}));
    EXPECT_EQ(mgr.QueuedCount(), 0u);
    g_events.clear();
    // A second flush must find nothing, or the effects just deleted would be deleted twice.
    mgr.FlushDeleted();
    EXPECT_TRUE(g_events.empty());
}

// The parent queues the child while its own release runs. The flush handles what was queued when
// it began, so the child is neither lost nor handled in the same round: the count is 1 afterwards,
// and the second flush deletes it.
TEST_F(EffectMgrTest, EffectsQueuedDuringAFlushWaitForTheNext) {
    CEffectMgr& mgr = *CEffectMgr::GetInstance();
    mgr.QueueDelete(new RecordingEffect("parent", new RecordingEffect("child")), true);
    mgr.FlushDeleted();
    EXPECT_EQ(g_events, (std::vector<std::string>{"release parent", "delete parent"}));
    EXPECT_EQ(mgr.QueuedCount(), 1u);
    mgr.FlushDeleted();
    EXPECT_EQ(g_events.back(), "delete child");
}

// Effects still queued go through the same release and delete as in a flush when the manager is
// destroyed, so none is left behind.
TEST_F(EffectMgrTest, DestroyingTheManagerDeletesWhatIsQueued) {
    CEffectMgr::GetInstance()->QueueDelete(new RecordingEffect("left"), true);
    CEffectMgr::DestroyInstance();
    EXPECT_EQ(g_events, (std::vector<std::string>{"release left", "delete left"}));
}

}  // namespace

// ---- Launching, stepping, drawing and stopping, on a world with a player ---------

namespace {

using tal::test::ProbeEffect;

// Both ids are within the range that CanLaunch accepts. The second, 5002, is also written as a
// number in the Lua function of a later test, so the two must change together.
constexpr int32_t kMgrProbeId = 5001;
constexpr int32_t kMgrOtherProbeId = 5002;
constexpr int32_t kMgrOwnerA = 9001;
constexpr int32_t kMgrOwnerB = 9002;

// Adds a manager, probes and two actors to the test world. Ids 200, 978 and 1412 get probes
// because the manager has rules of its own for them, which the tests below exercise.
class EffectMgrWorld : public tal::test::EffectWorldTest {
protected:
    void SetUp() override {
        EffectWorldTest::SetUp();
        ProbeEffect::sharedLog = &log;
        ProbeEffect::nextName = "e";
        ASSERT_TRUE(CEffectMgr::CreateInstance());
        mgr = CEffectMgr::GetInstance();
        for (int32_t id : {kMgrProbeId, kMgrOtherProbeId, 200, 978, 1412}) UseProbe(id);
        AddActor(static_cast<uint32_t>(kMgrOwnerA), 1.0f, 0.0f, 2.0f);
        AddActor(static_cast<uint32_t>(kMgrOwnerB), 3.0f, 0.0f, 4.0f);
    }
    // The manager goes first, while the log and the world still stand, because the effects it
    // destroys write their release and deletion to the log. Only then is the log pointer taken
    // away.
    void TearDown() override {
        CEffectMgr::DestroyInstance();
        SetMainLuaMgr(nullptr);
        ProbeEffect::sharedLog = nullptr;
        EffectWorldTest::TearDown();
    }
    // The id makes probes from now on.
    void UseProbe(int32_t id) {
        // Taken by reference, so the old allocator is deleted and the new one lands in the same
        // slot. Deleting a null slot does nothing.
        CAllocator*& slot = mgr->registry[id];
        delete slot;
        slot = new CEffectAllocator<ProbeEffect>;
    }
    // The name is set before the launch, because the probe already logs under it during its Init.
    // The cast holds only for ids given to UseProbe; a refused launch stays null through it.
    ProbeEffect* Launch(const std::string& name, int32_t owner, int32_t id = kMgrProbeId, bool reuse = false) {
        ProbeEffect::nextName = name;
        return static_cast<ProbeEffect*>(mgr->LaunchEffect(owner, id, 0.0f, 0.0f, 0.0f, 0, -1, reuse));
    }

    CEffectMgr* mgr = nullptr;
};

TEST_F(EffectMgrWorld, ALaunchSetsTheEffectUpBeforeItsInitAndListsItUnderItsOwner) {
    auto* e = static_cast<ProbeEffect*>(mgr->LaunchEffect(kMgrOwnerA, kMgrProbeId, 5.0f, 6.0f, 7.0f, kMgrOwnerB, 42, false));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"e init", "e sound"}));
    EXPECT_EQ(e->effectId, kMgrProbeId);
    EXPECT_EQ(e->ownerId, kMgrOwnerA);
    EXPECT_EQ(e->targetId, kMgrOwnerB);
    // The 4 is the z of owner B, the target, who was placed at (3, 0, 4). The effect's own
    // position comes from the arguments, not from owner A at (1, 0, 2).
    EXPECT_EQ(e->targetPosition[2], 4.0f);
    EXPECT_EQ(e->position[1], 6.0f);
    EXPECT_EQ(e->param, 42);
    EXPECT_EQ(e->forceRender, 0) << "no Lua state";
    EXPECT_EQ(mgr->FindOwnerEffect(kMgrOwnerA, kMgrProbeId), e);
    EXPECT_TRUE(mgr->HasOwnerEffect(kMgrOwnerA, kMgrProbeId));
    EXPECT_FALSE(mgr->HasOwnerEffect(kMgrOwnerB, kMgrProbeId));

    CEffect* bare = mgr->LaunchEffect(kMgrOwnerB, kMgrProbeId, 0.0f, 0.0f, 0.0f, 9999, -1, false);
    EXPECT_EQ(bare->param, -1);
    EXPECT_EQ(bare->targetId, 0) << "a target that is not found";
}

// A relaunch returns the first effect if it has an owner and either the listed effect is marked or
// the caller asks for reuse. With owner 0 neither helps: the last two rows get a new effect.
TEST_F(EffectMgrWorld, OnlyAnOwnedEffectIsHandedOutAgainAndOnlyWhenAskedOrMarked) {
    const struct {
        int32_t owner;
        bool marked;  // the first effect's reuseExisting
        bool reuse;
        bool same;
    } cases[] = {
        {kMgrOwnerA, false, false, false}, {kMgrOwnerA, true, false, true}, {kMgrOwnerA, false, true, true},
        {0, true, true, false},         {0, false, true, false},
    };
    for (const auto& c : cases) {
        // Three rows use the same owner and id, so without this an effect of an earlier row could
        // be the one handed out.
        mgr->ClearAll();
        ProbeEffect* first = Launch("first", c.owner);
        first->reuseExisting = c.marked ? 1 : 0;
        log.clear();
        CEffect* second = mgr->LaunchEffect(c.owner, kMgrProbeId, 50.0f, 0.0f, 0.0f, 0, 3, c.reuse);
        EXPECT_EQ(second == first, c.same) << c.owner << c.marked << c.reuse;
        if (c.same) {
            EXPECT_TRUE(log.empty()) << "no second Init";
            // The second launch asked for x 50 and param 3. The effect keeps 0 and -1, so reuse
            // hands it back untouched.
            EXPECT_EQ(first->position[0], 0.0f);
            EXPECT_EQ(first->param, -1);
        }
    }
}

TEST_F(EffectMgrWorld, RefusedLaunchesYieldNull) {
    // -1 and 60001 lie outside the range of ids; 43 lies inside it and is refused all the same.
    for (int32_t id : {-1, 60001, 43}) {
        EXPECT_EQ(mgr->LaunchEffect(kMgrOwnerA, id, 0.0f, 0.0f, 0.0f, 0, -1, false), nullptr) << id;
    }
    // Asked with count, since operator[] would itself add an empty entry for the owner.
    EXPECT_EQ(mgr->ownerEffects.count(kMgrOwnerA), 0u) << "nothing listed";
    EXPECT_FALSE(mgr->CanLaunch(kMgrOwnerA, 60001));
    EXPECT_TRUE(mgr->CanLaunch(kMgrOwnerA, 60000));

    // The owner's level aura keeps out its two companions, for that owner only.
    ProbeEffect* aura = Launch("aura", kMgrOwnerA, 200);
    // The fixture sets up only 978. With a probe here too, a null for 979 comes from the aura and
    // not from the id's allocator.
    UseProbe(979);
    EXPECT_EQ(Launch("x", kMgrOwnerA, 978), nullptr);
    EXPECT_EQ(Launch("x", kMgrOwnerA, 979), nullptr);
    EXPECT_FALSE(mgr->CanLaunch(kMgrOwnerA, 978));
    EXPECT_NE(Launch("x", kMgrOwnerB, 978), nullptr);
    aura->alive = false;
    // One pass takes the dead aura off the list, and that is enough to let 978 in: no flush has
    // run, so the aura is still queued.
    mgr->ProcessAll();
    EXPECT_NE(Launch("later", kMgrOwnerA, 978), nullptr);
}

// A server repeating one id on one owner: past a few the oldest goes, and
// free-standing launches and other owners are apart; past the world's
// bound no more effects start.
TEST_F(EffectMgrWorld, RepeatsOfAnIdReplaceTheOldestAndTheWorldHoldsABoundedNumber) {
    std::vector<ProbeEffect*> launched;
    for (int i = 0; i < 10; ++i) launched.push_back(Launch("a" + std::to_string(i), kMgrOwnerA));
    ProbeEffect* other = Launch("b", kMgrOwnerB);
    std::vector<CEffect*> listed(mgr->ownerEffects[kMgrOwnerA].begin(), mgr->ownerEffects[kMgrOwnerA].end());
    // With a limit of n, the last n of the ten launches stay and 10 - n wait in the queue. If n
    // were 4, a6 to a9 would stay and six would wait. The limit must not exceed 10, or the start
    // of this range would fall before the vector's beginning.
    EXPECT_EQ(listed, std::vector<CEffect*>(launched.end() - static_cast<long>(tal::kMaxSameIdLaunches), launched.end()))
        << "the newest stay, in launch order";
    EXPECT_EQ(mgr->QueuedCount(), launched.size() - tal::kMaxSameIdLaunches);
    EXPECT_EQ(mgr->FindOwnerEffect(kMgrOwnerB, kMgrProbeId), other);
    ASSERT_NE(Launch("a other id", kMgrOwnerA, kMgrOtherProbeId), nullptr);
    // The limit counts per id: another id under the same owner replaces nothing and adds one to
    // the list.
    EXPECT_EQ(mgr->ownerEffects[kMgrOwnerA].size(), tal::kMaxSameIdLaunches + 1);
    mgr->FlushDeleted();

    // Free-standing effects are many; the world's bound stops them.
    mgr->ClearAll();
    size_t made = 0;
    // Tries ten more than the bound and counts what is not null, so the last ten must fail. Owner
    // 0 is used because under an owner the limit per id would replace the oldest instead.
    for (size_t i = 0; i < CEffectMgr::kMaxLiveEffects + 10; ++i) made += Launch("s", 0) != nullptr;
    EXPECT_EQ(made, CEffectMgr::kMaxLiveEffects);
    EXPECT_EQ(Launch("owned", kMgrOwnerA), nullptr);
    mgr->ClearAll();
    EXPECT_EQ(CEffect::LiveCount(), 0u);
    EXPECT_NE(Launch("again", kMgrOwnerA), nullptr) << "room once they went";
}

// B's effect is launched first but handled last, since 9001 comes before 9002. Three effects of
// one id under A need the limit per id to be at least 3.
TEST_F(EffectMgrWorld, AnEffectThatDiesIsQueuedUnlistedAndUndrawnAndGoesAtTheFrameEnd) {
    Launch("b1", kMgrOwnerB);
    Launch("a1", kMgrOwnerA);
    ProbeEffect* dying = Launch("a2", kMgrOwnerA);
    Launch("a3", kMgrOwnerA);
    dying->alive = false;
    log.clear();
    mgr->ProcessAll();
    // Owners in ascending id; all alive tests of an owner before its updates.
    EXPECT_EQ(log, (std::vector<std::string>{"a1 alive?", "a2 alive?", "a3 alive?", "a1 process", "a3 process",
                                             "b1 alive?", "b1 process"}));
    EXPECT_EQ(mgr->QueuedCount(), 1u);
    EXPECT_EQ(mgr->ownerEffects[kMgrOwnerA].size(), 2u);
    log.clear();
    mgr->RenderAll();
    EXPECT_EQ(log, (std::vector<std::string>{"a1 render", "a3 render", "b1 render"}));
    log.clear();
    mgr->FlushDeleted();
    EXPECT_EQ(log, (std::vector<std::string>{"a2 release", "a2 delete"}));
}

// Both alive tests have run when the spawner updates. The victim, stopped then, gets no update
// although it was just found alive; the child, added to the list, gets its update in the same pass
// without an alive test. The pass must therefore bear its list growing and shrinking under it.
TEST_F(EffectMgrWorld, EffectsLaunchedOrStoppedFromInsideAnUpdateAreHandledInThatPass) {
    ProbeEffect* spawner = Launch("spawner", kMgrOwnerA);
    ProbeEffect* victim = Launch("victim", kMgrOwnerA, kMgrOtherProbeId);
    spawner->onProcess = [](ProbeEffect& self) {
        CEffectMgr* m = CEffectMgr::GetInstance();
        ProbeEffect::nextName = "child";
        m->LaunchEffect(self.ownerId, kMgrProbeId, 0.0f, 0.0f, 0.0f, 0, -1, false);
        m->StopOwnerEffect(self.ownerId, kMgrOtherProbeId);
        self.onProcess = nullptr;
    };
    log.clear();
    mgr->ProcessAll();
    EXPECT_EQ(log, (std::vector<std::string>{"spawner alive?", "victim alive?", "spawner process", "child init",
                                             "child sound", "child process"}));
    EXPECT_EQ(mgr->FindOwnerEffect(kMgrOwnerA, kMgrOtherProbeId), nullptr);
    // The spawner and the child; the victim is the one in the queue.
    EXPECT_EQ(mgr->ownerEffects[kMgrOwnerA].size(), 2u);
    EXPECT_EQ(mgr->QueuedCount(), 1u);
    (void)victim;
}

TEST_F(EffectMgrWorld, StopsQueueAnEffectOnceAndNeverHandItOutAgain) {
    ProbeEffect* e = Launch("e", kMgrOwnerA);
    e->reuseExisting = 1;
    EXPECT_EQ(mgr->StopOwnerEffect(kMgrOwnerB, kMgrProbeId), nullptr);
    EXPECT_EQ(mgr->QueuedCount(), 0u);

    // Queued by a caller that leaves it listed: no longer anyone's.
    mgr->DeleteEffect(e, false);
    EXPECT_EQ(mgr->FindOwnerEffect(kMgrOwnerA, kMgrProbeId), nullptr);
    // The effect is marked for reuse and the launch asks for it, yet a new one is made, because
    // the old one is already queued.
    EXPECT_NE(Launch("fresh", kMgrOwnerA, kMgrProbeId, true), e);
    mgr->DeleteEffect(e, true);
    mgr->QueueDelete(e, true);
    // Three calls have queued this effect, but it has one entry; a second would delete it twice.
    EXPECT_EQ(mgr->QueuedCount(), 1u);
    log.clear();
    mgr->ProcessAll();
    EXPECT_EQ(std::count(log.begin(), log.end(), "e process"), 0);
    mgr->FlushDeleted();
    EXPECT_EQ(std::count(log.begin(), log.end(), "e delete"), 1);

    // An owner without effects leaves the map.
    mgr->StopOwnerEffect(kMgrOwnerA, kMgrProbeId);
    mgr->FlushDeleted();
    EXPECT_EQ(mgr->ownerEffects.count(kMgrOwnerA), 0u);
}

TEST_F(EffectMgrWorld, AnEffectFinishedFromOutsideAPassIsUnlistedBeforeTheFlushFreesIt) {
    // The flush of a frame without a tick comes before the next pass: the
    // pass must find no node of the freed effect (the sanitizer build sees
    // any touch of it).
    ProbeEffect* e = Launch("e", kMgrOwnerA);
    Launch("other", kMgrOwnerA, kMgrOtherProbeId);
    e->alive = false;
    ASSERT_TRUE(e->DeleteIfFinished());
    // The list falls from two to one at once, before any pass or flush.
    EXPECT_EQ(mgr->ownerEffects[kMgrOwnerA].size(), 1u);
    mgr->FlushDeleted();
    log.clear();
    mgr->ProcessAll();
    mgr->RenderAll();
    EXPECT_EQ(log, (std::vector<std::string>{"other alive?", "other process", "other render"}));
    EXPECT_EQ(mgr->QueuedCount(), 0u);
}

TEST_F(EffectMgrWorld, OwnersWhoseEffectsEndedLeaveTheMapAfterAPass) {
    constexpr int kOwners = 10000;
    // The fixture adds actors for just two owners, so being listed does not need an actor. The
    // bound on live effects must be at least 10000 for the next check to hold.
    for (int32_t owner = 1; owner <= kOwners; ++owner) Launch("m", owner);
    ASSERT_EQ(mgr->ownerEffects.size(), static_cast<size_t>(kOwners));
    for (auto& [owner, effects] : mgr->ownerEffects)
        for (CEffect* effect : effects) static_cast<ProbeEffect*>(effect)->alive = false;
    // Logging is off from here on, as the rest of this test looks only at the map and the queue.
    ProbeEffect::sharedLog = nullptr;
    mgr->ProcessAll();
    EXPECT_EQ(mgr->ownerEffects.size(), 0u) << "ended effects leave no entry behind";
    mgr->FlushDeleted();
    // Stopped from outside a pass, and by itself inside one.
    ProbeEffect* a = Launch("a", kMgrOwnerA);
    Launch("b", kMgrOwnerB);
    mgr->StopOwnerEffect(kMgrOwnerB, kMgrProbeId);
    EXPECT_EQ(mgr->ownerEffects.count(kMgrOwnerB), 0u);
    // The effect stops itself during its own update, so its owner's list becomes empty while the
    // pass is still walking it. The entry must be gone once the pass returns.
    a->onProcess = [](ProbeEffect& self) { CEffectMgr::GetInstance()->StopOwnerEffect(self.ownerId, kMgrProbeId); };
    mgr->ProcessAll();
    EXPECT_TRUE(mgr->ownerEffects.empty());
    mgr->FlushDeleted();
}

// The index counts the launches of a kept id across owners, free-standing ones included. Stopping
// k2 closes the gap at once: k3 moves from index 2 to 1, though k2 is still waiting in the queue.
TEST_F(EffectMgrWorld, KeptEffectsInLaunchOrderWithoutThoseThatAreGoing) {
    ProbeEffect* first = Launch("k1", 0, 1412);
    ProbeEffect* second = Launch("k2", kMgrOwnerA, 1412);
    ProbeEffect* third = Launch("k3", 0, 1412);
    Launch("p", 0, kMgrProbeId);
    EXPECT_EQ(mgr->find(1412, 0), first);
    EXPECT_EQ(mgr->find(1412, 2), third);
    EXPECT_EQ(mgr->find(1412, 3), nullptr) << "the index at the length";
    EXPECT_EQ(mgr->find(974, 0), nullptr);
    EXPECT_EQ(mgr->find(kMgrProbeId, 0), nullptr) << "not a kept id";
    mgr->StopOwnerEffect(kMgrOwnerA, 1412);
    EXPECT_EQ(mgr->find(1412, 0), first);
    EXPECT_EQ(mgr->find(1412, 1), third);
    EXPECT_EQ(mgr->find(1412, 2), nullptr);
    (void)second;
}

TEST_F(EffectMgrWorld, ClearAllDestroysEverythingAtOnceQueuedEffectsFirst) {
    Launch("a", kMgrOwnerA);
    Launch("free", 0);
    Launch("kept", 0, 1412);
    mgr->StopOwnerEffect(kMgrOwnerA, kMgrProbeId);
    log.clear();
    mgr->ClearAll();
    // The queued effect goes first, then the free-standing one, and the kept id last, although all
    // three were launched in another relation to their owners.
    EXPECT_EQ(log, (std::vector<std::string>{"a release", "a delete", "free release", "free delete",
                                             "kept release", "kept delete"}));
    EXPECT_EQ(mgr->QueuedCount(), 0u);
    EXPECT_TRUE(mgr->ownerEffects.empty());
    EXPECT_EQ(mgr->find(1412, 0), nullptr);
    EXPECT_TRUE(mgr->IsRegistered(974)) << "the registry stays";
    log.clear();
    mgr->FlushDeleted();
    EXPECT_TRUE(log.empty());
}

// A null actor is passed over, and a nonzero last argument leaves the actor as it was. Otherwise
// the shown aura level falls to 0 and, if the second argument is true, effect 200 starts at the
// actor and gets its texture and colour after its Init.
TEST_F(EffectMgrWorld, LightningClearsTheAurasAndLaunchesTheTintedAura) {
    auto* actor = world.GetActorByAID(kMgrOwnerA);
    mgr->LaunchLightningOnActor(nullptr, true, 0);
    actor->auraLevelShown = 3;
    mgr->LaunchLightningOnActor(actor, true, 1);
    EXPECT_EQ(actor->auraLevelShown, 3) << "suppressed";
    EXPECT_TRUE(log.empty());
    ProbeEffect::nextName = "bolt";
    mgr->LaunchLightningOnActor(actor, true, 0);
    EXPECT_EQ(actor->auraLevelShown, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"bolt init", "bolt sound", "bolt texture effect\\번개3.bmp",
                                             "bolt colour 80 80 255"}));
    EXPECT_EQ(mgr->FindOwnerEffect(kMgrOwnerA, 200)->position[2], 2.0f);
    log.clear();
    mgr->LaunchLightningOnActor(actor, false, 0);
    // The next name is still "bolt", so a launch here would show up under it.
    EXPECT_EQ(std::count(log.begin(), log.end(), "bolt init"), 0) << "switched off: nothing launched";
}

TEST_F(EffectMgrWorld, TheLuaDataChoosesWhichEffectsAreDrawnWithEffectsOff) {
    CLuaMgr lua;
    lua.Init();
    SetMainLuaMgr(&lua);
    ASSERT_EQ(luaL_dostring(lua.GetState(), "function IsForceRenderEffect(id) return id == 5002 end"), 0);
    // The Lua function is asked at launch with the effect's id, and the answer is kept in
    // forceRender. The Lua manager must therefore be set before the launch.
    EXPECT_EQ(Launch("forced", 0, kMgrOtherProbeId)->forceRender, 1);
    EXPECT_EQ(Launch("plain", 0, kMgrProbeId)->forceRender, 0);
    effectSwitch.on = false;
    log.clear();
    mgr->RenderAll();
    EXPECT_EQ(log, (std::vector<std::string>{"forced render"}));
    SetMainLuaMgr(nullptr);  // before the state goes
}

// Calls through the interface the world uses must reach the same manager, so the results are
// compared with the manager's own lists and the probe's log.
TEST_F(EffectMgrWorld, TheWorldReachesTheManagerThroughTheSeamWhileItLives) {
    tal::EffectHost& seam = tal::GetEffectHost();
    EXPECT_TRUE(seam.IsRegistered(974));
    const float at[3] = {1.0f, 2.0f, 3.0f};
    auto* e = static_cast<ProbeEffect*>(seam.LaunchEffect(kMgrOwnerA, kMgrProbeId, at, 0, -1, false));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(seam.FindOwnerEffect(kMgrOwnerA, kMgrProbeId), e);
    ProbeEffect::nextName = "free";
    EXPECT_EQ(seam.LaunchEffect(0, kMgrProbeId, nullptr, 0, -1, false)->position[0], 0.0f);

    log.clear();
    world.OnProcess();  // the tick opens with the manager's step
    EXPECT_EQ(std::count(log.begin(), log.end(), "e process"), 1);
    seam.RenderAll();
    EXPECT_EQ(std::count(log.begin(), log.end(), "e render"), 1);

    log.clear();
    // Seven setter numbers give five log entries, so two of them do nothing on a probe. The value
    // 2.0 arrives as a float for skip, stop and rotation, and as a whole number for repeat and
    // delay.
    for (int setter = 0; setter <= 6; ++setter) seam.SetEffectFloat(e, setter, 2.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"e skip 2.000000", "e stop 2.000000", "e repeat 2", "e delay 2",
                                             "e rotation 2.000000"}));
    auto collect = [](RPQuad*, int32_t) {};
    seam.SetPrimitiveCallback(e, collect);
    EXPECT_EQ(e->submit, static_cast<SubmitFunction>(collect));
    seam.SetEffectVariant(e, 4);
    EXPECT_EQ(e->variant, 4);
    seam.SetEffectPosition(e, at);
    EXPECT_EQ(e->position[2], 3.0f);
    seam.ConfigureEmitter(e, {});  // not an emitter: nothing
    // A living effect is left alone; the same call queues it once alive is false.
    seam.DeleteIfFinished(e);
    EXPECT_EQ(mgr->QueuedCount(), 0u);
    e->alive = false;
    seam.DeleteIfFinished(e);
    EXPECT_EQ(mgr->QueuedCount(), 1u);

    // Empties both the lists and the queue, so the effect held in e is gone after this and must
    // not be used.
    world.ClearObjects();  // leaving the map
    EXPECT_TRUE(mgr->ownerEffects.empty());
    EXPECT_EQ(mgr->QueuedCount(), 0u);
    world.player = nullptr;

    CEffectMgr::DestroyInstance();
    // The host is asked for anew, because the reference above was taken while the manager lived.
    EXPECT_FALSE(tal::GetEffectHost().IsRegistered(974)) << "the base is back";
}

}  // namespace
