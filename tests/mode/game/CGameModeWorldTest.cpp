// What the game mode does for the world and its objects: map set-up and exit,
// cell conversions, the table of actor cells, the ground cursor.
#include "3dlib/C3dModelRes.h"
#include "ActorAppear.h"
#include "GltfWriter.h"
#include "SampleMap.h"
#include "actor/C3dGrannyGameActor.h"
#include "actor/CArrowEffect.h"
#include "actor/CCharacterNpc.h"
#include "actor/CPc.h"
#include "actor/CBlowEffect.h"
#include "actor/CDummyEffectLauncher.h"
#include "actor/CEffectMaker.h"
#include "actor/CMandraAttackEffect.h"
#include "actor/CMousePointer.h"
#include "actor/CNpc.h"
#include "actor/CPlayer.h"
#include "actor/CSoundMaker.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "network/CConnection.h"
#include "network/GamePackets.h"
#include "resource/C3dAttr.h"
#include "resource/CResMgr.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/framework/UIWindowMgr.h"
#include "support/FakeWorldHost.h"
#include "support/ManualClock.h"
#include "support/TempDir.h"
#include "world/CActorPickNode.h"
#include "world/CPathFinder.h"
#include "world/CWorld.h"
#include "world/MapWeather.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// The mode is a member, so it exists from before the test body until after TearDown. Tests that
// hand it a local world or grid have to take those pointers back before they return.
class GameModeWorldTest : public ::testing::Test {
protected:
    // Resources read from one test's temporary folder must not be served from the cache to the
    // next test.
    void TearDown() override { CResMgr::GetInstance().UnloadAll(); }

    // The sample map's files in dir's data folder, entered at its far corner.
    void EnterSampleMap(tal::test::TempDir& dir) {
        for (const auto& [name, bytes] : tal::tools::BuildSampleMap()) dir.Write("data/" + name, bytes);
        tal::Register3dResourceTypes();
        GetGameState().SetStartPos(tal::tools::kSampleGroundCells, tal::tools::kSampleGroundCells, 0);
        mode.mapName = "sample.rsw";
        // The files, the resource types, the start position and the map name all have to be in
        // place before this call, which loads the map and sets the player up.
        mode.EnterWorld();
    }

    CTalConnection connection;
    CGameMode mode{connection};
};

// A mode registers itself as world host when it is constructed, and the newest one wins.
// Destroying the newest leaves null; the registration does not fall back to the older mode.
TEST_F(GameModeWorldTest, TheGameModeServesTheWorldWhileItExists) {
    EXPECT_EQ(tal::GetWorldHost(), &mode);
    EXPECT_EQ(tal::GetGameModeWindowFlags(), &mode.windowFlags);
    {
        CTalConnection other;
        auto second = std::make_unique<CGameMode>(other);
        EXPECT_EQ(tal::GetWorldHost(), second.get());
        second.reset();
    }
    EXPECT_EQ(tal::GetWorldHost(), nullptr) << "a game mode that goes takes its service along";
    EXPECT_EQ(tal::GetGameModeWindowFlags(), nullptr) << "and its window flags";
    // The fixture's own mode is still alive but no longer registered, so it is put back by hand.
    tal::SetWorldHost(&mode);
}

// A cell is 5 units wide and the grid is centred on the origin. With 11 by 20 cells the halves are
// 5 and 10, the odd width rounding down, so cell (0, 0) has its centre at -5 * 5 + 2.5 = -22.5 and
// -10 * 5 + 2.5 = -47.5.
TEST_F(GameModeWorldTest, CellConversionsOnTheCurrentGrid) {
    float x = 0, z = 0;
    EXPECT_FALSE(mode.CellToWorld(1, 1, x, z)) << "no world";
    C3dAttr grid;
    grid.SetSize(11, 20);
    CWorld world;
    world.attr = &grid;
    mode.world = &world;
    ASSERT_TRUE(mode.CellToWorld(0, 0, x, z));
    EXPECT_EQ(x, -22.5f) << "the centre: half a cell on top of the world's own";
    EXPECT_EQ(z, -47.5f);
    // A cell is divided into sixteen steps: step 8 adds 8 / 16 * 5 = 2.5 and step 4 adds 1.25. The
    // way back below must give the same four numbers.
    ASSERT_TRUE(mode.CellSubToWorld(3, 4, 8, 4, x, z));
    EXPECT_EQ(x, (3 - 5) * 5.0f + 2.5f);
    EXPECT_EQ(z, (4 - 10) * 5.0f + 1.25f);
    int cx = 0, cy = 0, sx = 0, sy = 0;
    ASSERT_TRUE(mode.WorldToCellSub(x, z, cx, cy, sx, sy));
    EXPECT_EQ(cx, 3);
    EXPECT_EQ(cy, 4);
    EXPECT_EQ(sx, 8);
    EXPECT_EQ(sy, 4);
    // Converting 1e30 straight to an int is undefined in C++, so the value has to be bounded
    // first. A NaN has no nearest cell and answers false.
    EXPECT_TRUE(mode.WorldToCellSub(1e30f, -1e30f, cx, cy, sx, sy)) << "absurd points stay in range";
    EXPECT_FALSE(mode.WorldToCellSub(std::nanf(""), 0, cx, cy, sx, sy));
    // The world and the grid are locals while the mode lives on, so it must not keep a pointer to
    // them.
    mode.world = nullptr;
    world.attr = nullptr;
}

// The windows' messages whose arguments are addresses reach the mode whole:
// a caption on the stack lies far above 4 GB, where a narrowed address
// would point elsewhere.
TEST_F(GameModeWorldTest, AnExchangeScreenshotKeepsItsCaptionWhole) {
    CMode& asMode = mode;
    char caption[] = "trade/";
    asMode.SendMsg(68, reinterpret_cast<intptr_t>(caption), 0, 0, 0);
    EXPECT_EQ(mode.m_screenshotPrefix, "trade/");
    EXPECT_EQ(mode.m_screenshotRequested, 1);
}

TEST_F(GameModeWorldTest, MessagesOfTheActors) {
    tal::WorldHost& host = mode;
    // Message 12 notes the cell of an actor under its id and message 13 drops the entry again.
    host.SendMsg(12, 900, 4, 5, 0);
    ASSERT_TRUE(mode.actorCells.Contains(900));
    EXPECT_EQ(mode.actorCells[900], (std::pair<int32_t, int32_t>{4, 5}));
    host.SendMsg(13, 900, 0, 0, 0);
    EXPECT_FALSE(mode.actorCells.Contains(900));
    // Cut to 32 bits this number would be 0, a different message, so it has to be judged at its
    // full width.
    EXPECT_EQ(host.SendMsg(int64_t{1} << 40, 0, 0, 0, 0), 0) << "numbers beyond 32 bits answer 0";
    mode.SetGroundExtents(1, 2, 3, 4);
    // The second pair of arguments is stored first: 1, 2, 3, 4 is kept as 3, 4, 1, 2.
    EXPECT_EQ(std::vector<int32_t>(mode.groundExtents, mode.groundExtents + 4), (std::vector<int32_t>{3, 4, 1, 2}));
    mode.followTimers[0] = mode.followTimers[1] = 9;
    // A negative argument leaves its timer alone, so the first stays at 9 while the second takes
    // the 0.
    mode.ResetFollowTimers(-1, 0);
    EXPECT_EQ(mode.followTimers[0], 9);
    EXPECT_EQ(mode.followTimers[1], 0);
    mode.AddPickupRequest(5);
    // Asking twice for the same item keeps one entry, so a single removal is enough to forget it.
    mode.AddPickupRequest(5);
    EXPECT_TRUE(mode.IsPickupRequested(5));
    EXPECT_EQ(mode.pickupRequests.size(), 1u);
    mode.AddPickupRequest(6);
    mode.RemoveIdFromList(5);
    EXPECT_FALSE(mode.IsPickupRequested(5)) << "an item that left the ground is no longer asked for";
    EXPECT_TRUE(mode.IsPickupRequested(6));
    mode.RemoveIdFromList(77);  // never asked for: no effect
    EXPECT_EQ(mode.pickupRequests, std::vector<uint32_t>{6});
}

// Entering loads the map, hands its grid to the path finder, builds the pick tree and creates the
// player and the ground cursor. Leaving drops the world and with it the path finder's pointer to
// its grid.
TEST_F(GameModeWorldTest, EnteringAndLeavingTheSampleMap) {
    tal::test::TempDir dir(true);
    EnterSampleMap(dir);
    ASSERT_NE(mode.world, nullptr);
    EXPECT_TRUE(mode.world->IsLoaded());
    EXPECT_EQ(GetPathFinder().attr, mode.world->attr);
    EXPECT_NE(GetActorPickRoot().children[0], nullptr) << "the pick tree is built one level deep";
    ASSERT_NE(mode.world->GetPlayer(), nullptr);

    // The mode remembers the cursor by serial number and not by pointer, so it is looked up in the
    // world before use.
    auto* cursor = dynamic_cast<CMousePointer*>(mode.world->FindBySerial(mode.groundCursor));
    ASSERT_NE(cursor, nullptr);
    // The last argument asks for the red cursor, opaque red in ARGB order.
    mode.ShowGroundCursor(10.0f, 12.0f, true);
    EXPECT_EQ(cursor->visible, 1);
    EXPECT_EQ(cursor->GetColorWord(), 0xFFFF0000u);
    mode.HideGroundCursor(0);
    EXPECT_EQ(cursor->visible, 0);

    mode.LeaveWorld();
    EXPECT_EQ(mode.world, nullptr);
    EXPECT_EQ(GetPathFinder().attr, nullptr);
    mode.ShowGroundCursor(0, 0, false);  // nothing to show on: no effect
}

TEST_F(GameModeWorldTest, EachLogicTickStepsTheMapLight) {
    tal::test::TempDir dir(true);
    EnterSampleMap(dir);
    ASSERT_NE(mode.world, nullptr);
    MapWeather& weather = GetMapWeather();
    // The weather is global, so it is copied here and written back at the end.
    const MapWeather saved = weather;
    weather.lightFactor[0] = weather.lightFactor[1] = weather.lightFactor[2] = 1.0f;
    weather.SetDarken();
    // The first run finds its last tick at 0: three ticks are due.
    mode.RunLogicTicks(3 * CGameMode::kTickMs);
    // Each tick takes 0.005 off the red factor, so three ticks bring 1.0 down to 0.985.
    EXPECT_NEAR(weather.lightFactor[0], 1.0f - 3 * 0.005f, 1e-5f);
    EXPECT_NEAR(weather.lightFactor[2], 1.0f, 1e-6f) << "darkening leaves blue alone";
    mode.RunLogicTicks(3 * CGameMode::kTickMs);
    EXPECT_NEAR(weather.lightFactor[0], 1.0f - 3 * 0.005f, 1e-5f) << "no tick due, no step";
    weather = saved;
    mode.LeaveWorld();
}

// Counts its steps and whether the world called it in a frame without ticks.
class TicklessProbe : public CGameObject {
public:
    explicit TicklessProbe(bool everyFrame) : everyFrame_(everyFrame) {}
    // The world asks this to decide whether the object takes part in a frame in which no tick is
    // due.
    bool StepsWithoutTicks() const override { return everyFrame_; }
    bool OnProcess() override {
        ++steps;
        // Counted during the step itself, because the world's mark is only up while such a frame
        // is being processed.
        ticklessSteps += CWorld::InTicklessStep() ? 1 : 0;
        return true;
    }
    int steps = 0, ticklessSteps = 0;

private:
    bool everyFrame_;
};

TEST_F(GameModeWorldTest, AFrameWithoutATickStepsOnlyWhatStepsEveryFrame) {
    tal::test::TempDir dir(true);
    EnterSampleMap(dir);
    ASSERT_NE(mode.world, nullptr);
    // Both probes are handed to the world and not deleted here, so neither pointer is used after
    // LeaveWorld.
    auto* everyFrame = new TicklessProbe(true);
    auto* perTick = new TicklessProbe(false);
    mode.world->AddObject(everyFrame);
    mode.world->AddObject(perTick);
    mode.RunLogicTicks(3 * CGameMode::kTickMs);
    EXPECT_EQ(everyFrame->steps, 3);
    EXPECT_EQ(perTick->steps, 3);
    EXPECT_EQ(everyFrame->ticklessSteps, 0);
    // The time has not moved, so no tick is due: the first probe gets a fourth step, marked as
    // tickless, and the second stays at 3.
    mode.RunLogicTicks(3 * CGameMode::kTickMs);
    EXPECT_EQ(everyFrame->steps, 4);
    EXPECT_EQ(everyFrame->ticklessSteps, 1);
    EXPECT_EQ(perTick->steps, 3);
    EXPECT_FALSE(CWorld::InTicklessStep());
    mode.LeaveWorld();
}

// The kind alone does not settle the class. An NPC with job 4 or 4008 becomes a character NPC,
// while one with job 120 is a plain NPC, the same class as a monster here.
TEST_F(GameModeWorldTest, AppearingActorsOfEachKind) {
    C3dAttr grid;
    grid.SetSize(20, 20);
    CWorld world;
    world.attr = &grid;
    mode.world = &world;
    struct Case {
        uint8_t kind;
        int16_t job;
        const char* made;
    };
    const Case cases[] = {
        {tal::net::kKindPlayer, 4, "pc"},
        {tal::net::kKindNpc, 4, "character npc"},
        {tal::net::kKindNpc, 4008, "character npc"},
        {tal::net::kKindNpc, 120, "npc"},
        {tal::net::kKindMonster, 1002, "npc"},
    };
    uint32_t gid = 7000;
    for (const Case& c : cases) {
        // The id is raised before each use, so every row makes a new actor instead of updating the
        // one before.
        ASSERT_TRUE(tal::test::AppearOnMap(mode, ++gid, c.kind, c.job, 5, 5));
        CGameActor* actor = world.GetActorByAID(gid);
        ASSERT_NE(actor, nullptr) << c.job;
        // The first cast that succeeds names the actor; one that is neither a CPc nor a
        // CCharacterNpc counts as a plain NPC.
        const char* made = dynamic_cast<CPc*>(actor)             ? "pc"
                           : dynamic_cast<CCharacterNpc*>(actor) ? "character npc"
                                                                 : "npc";
        EXPECT_STREQ(made, c.made) << int{c.kind} << " job " << c.job;
    }
    world.ClearObjects();
    mode.world = nullptr;
}

// The looks and the posture the appear packets carry reach the character.
TEST_F(GameModeWorldTest, AppearingCharactersWearTheirLooksAndPosture) {
    C3dAttr grid;
    grid.SetSize(20, 20);
    CWorld world;
    world.attr = &grid;
    mode.world = &world;
    tal::net::ActorInfo info;
    info.kind = tal::net::kKindPlayer;
    info.job = 4;
    info.hairStyle = 5;
    info.hairColour = 2;
    info.clothesColour = 3;
    info.x = info.y = 5;
    // The walking row needs a path, so the path finder is given the same grid the world uses.
    GetPathFinder().SetAttr(&grid);
    // In a standing packet posture 2 means sitting, 1 lying dead and 0 standing. The last row
    // sends a walk packet, which puts the character in state 1.
    const struct {
        bool walking;
        uint8_t posture;
        int state;
    } cases[] = {{false, 2, CGameActor::kSit}, {false, 1, CGameActor::kDead}, {false, 0, CGameActor::kStand},
                 {true, 0, 1}};
    for (const auto& c : cases) {
        ++info.gid;
        info.state = c.posture;
        info.move = {5, 5, 9, 5};
        // The walk starts at the current server tick, so the character has only just set out when
        // its state is read.
        info.moveStartTick = GetGameState().GetServerTick();
        const std::vector<uint8_t> packet = c.walking ? tal::net::BuildActorWalk(info) : tal::net::BuildActorStand(info);
        ASSERT_TRUE(mode.DispatchPacket(packet.data(), static_cast<int>(packet.size())));
        auto* pc = dynamic_cast<CPc*>(world.GetActorByAID(info.gid));
        ASSERT_NE(pc, nullptr);
        EXPECT_EQ(pc->headStyle, 5) << c.walking;
        EXPECT_EQ(pc->headPalette, 2) << c.walking;
        EXPECT_EQ(pc->paletteId, 3) << c.walking;
        EXPECT_EQ(pc->state, c.state) << "posture " << int{c.posture} << " walking " << c.walking;
    }
    world.ClearObjects();
    GetPathFinder().SetAttr(nullptr);
    mode.world = nullptr;
}

// The server stops a walker: it walks to the stop cell and stays there
// instead of going on along its old path; the own id stops the player.
TEST_F(GameModeWorldTest, AStoppedWalkerEndsOnTheStopCell) {
    tal::test::ManualMillisecondClock clock{50000};
    GetGameState().SetServerTick(100000);
    tal::test::FakeEffectHost effects;
    C3dAttr grid;
    grid.SetSize(20, 20);
    CWorld world;
    world.attr = &grid;
    mode.world = &world;
    GetPathFinder().SetAttr(&grid);
    // The ground plane is x and z, so the height in pos[1] plays no part in the cell.
    auto cellOf = [&](const CGameActor& actor) {
        int x = 0, y = 0, sx = 0, sy = 0;
        mode.WorldToCellSub(actor.pos[0], actor.pos[2], x, y, sx, sy);
        return std::pair<int, int>{x, y};
    };
    // The clock moves before each world step, 16 ms at a time: 10 steps make 160 ms and 120 steps
    // make 1920 ms.
    auto ticks = [&](int n) {
        for (int i = 0; i < n; ++i) {
            clock.Advance(16);
            world.OnProcess();
        }
    };
    auto send = [&](const std::vector<uint8_t>& packet) {
        // Inside a lambda a failed ASSERT returns from the lambda alone, so the test goes on and
        // the checks after it still run.
        ASSERT_TRUE(mode.DispatchPacket(packet.data(), static_cast<int>(packet.size())));
    };
    tal::net::ActorInfo info;
    info.kind = tal::net::kKindMonster;
    info.gid = 7301;
    info.job = 1002;
    info.speed = 150;
    info.move = {2, 5, 12, 5};
    info.moveStartTick = GetGameState().GetServerTick();
    send(tal::net::BuildActorWalk(info));
    CGameActor* walker = world.GetActorByAID(7301);
    ASSERT_NE(walker, nullptr);
    ticks(10);
    // The stop arrives early on the way from x = 2 to x = 12 and names cell (3, 5). Had the old
    // path been kept, the walker would stand at 12 after the wait below.
    send(tal::net::BuildActorStop(7301, 3, 5));
    ticks(120);  // time for the whole old path
    EXPECT_EQ(cellOf(*walker), (std::pair<int, int>{3, 5}));
    EXPECT_EQ(walker->state, CGameActor::kStand);

    // A stop packet with this id is meant for the player, who is checked separately from the
    // actors the packets created.
    GetGameState().m_identity.accountId = 500;
    world.CreatePlayer();
    auto* player = static_cast<CGameActor*>(world.GetPlayer());
    ASSERT_NE(player, nullptr);
    // The player is put on (8, 8) and stands, so ending on (10, 8) takes two cells of walking
    // started by the stop packet alone.
    player->SendMsg(nullptr, 61, 8, 8);
    player->SetState(CGameActor::kStand, 1);
    send(tal::net::BuildActorStop(500, 10, 8));
    ticks(120);
    EXPECT_EQ(cellOf(*player), (std::pair<int, int>{10, 8})) << "the player is stopped too";
    GetGameState().m_identity.accountId = 0;
    world.ClearObjects();
    GetPathFinder().SetAttr(nullptr);
    mode.world = nullptr;
}

// The player's blow on a monster: the player swings, the monster's hit waits
// for the blow's moment, and a fall told meanwhile waits for that hit.
TEST_F(GameModeWorldTest, AnActionQueuesItsBlowAndAFallWaitsForIt) {
    C3dAttr grid;
    grid.SetSize(20, 20);
    CWorld world;
    world.attr = &grid;
    GetGameState().m_identity.accountId = 7300;
    world.CreatePlayer();
    mode.world = &world;
    ASSERT_TRUE(tal::test::AppearOnMap(mode, 20001, tal::net::kKindMonster, 1002, 5, 5));
    CGameActor* monster = world.GetActorByAID(20001);
    ASSERT_NE(monster, nullptr);
    auto send = [&](const std::vector<uint8_t>& packet) {
        return mode.DispatchPacket(packet.data(), static_cast<int>(packet.size()));
    };

    // Source 7300 is the own account id, so the player swings. The 7 is the damage, which turns up
    // as the amount of the queued hit.
    ASSERT_TRUE(send(tal::net::BuildActorAction({7300, 20001, 900, 480, 288, 7, 1, 0, 0})));
    EXPECT_EQ(world.GetPlayer()->state, CGameActor::kAttack);
    // The hit is queued on the monster and not applied at once. The record read below is a
    // reference into that queue, so nothing may change the queue while it is in use.
    ASSERT_EQ(monster->delayedMsgs.size(), 1u);
    const HitRecord& hit = monster->delayedMsgs.front();
    EXPECT_EQ(hit.message, 26);
    EXPECT_EQ(hit.amount, 7);
    EXPECT_EQ(hit.sourceGid, 7300u);
    EXPECT_EQ(std::make_pair(hit.cellX, hit.cellY), std::make_pair(-1, -1)) << "no slide to a cell";
    EXPECT_FLOAT_EQ(hit.hurtFactor, 1.0f);

    // A vanish of type 1 tells of a death. With a hit still queued the monster is only marked with
    // dieAfterDelayed and keeps its present state.
    ASSERT_TRUE(send(tal::net::BuildActorVanish(20001, 1)));
    EXPECT_NE(monster->state, CGameActor::kDead) << "still to take the blow";
    EXPECT_EQ(monster->dieAfterDelayed, 1);

    // An action of someone not in sight changes nothing.
    ASSERT_TRUE(send(tal::net::BuildActorAction({7399, 20001, 901, 480, 288, 9, 1, 0, 0})));
    EXPECT_EQ(monster->delayedMsgs.size(), 1u);
    world.ClearObjects();
    world.player = nullptr;
    world.attr = nullptr;
    mode.world = nullptr;
    GetGameState().m_identity.accountId = 0;
}

// More actors than sight holds are refused; the names of actors the world
// deleted (a corpse gone, a vanish) go with them.
TEST_F(GameModeWorldTest, ActorsAndTheirNamesStayBounded) {
    C3dAttr grid;
    grid.SetSize(20, 20);
    CWorld world;
    world.attr = &grid;
    mode.world = &world;
    uint32_t gid = 20000;
    // Five more than the limit are sent. The refused packets still count as handled, so the
    // dispatch result is true for them as well, and the last id used is one of those refused.
    for (size_t i = 0; i < CGameMode::kMaxActors + 5; ++i)
        ASSERT_TRUE(tal::test::AppearOnMap(mode, ++gid, tal::net::kKindMonster, 1002, 5, 5));
    EXPECT_EQ(world.actors.size(), CGameMode::kMaxActors);
    EXPECT_EQ(mode.actorNames.size(), CGameMode::kMaxActors);
    EXPECT_EQ(world.GetActorByAID(gid), nullptr) << "the surplus is not shown";
    // A known actor still updates at the limit.
    ASSERT_TRUE(tal::test::AppearOnMap(mode, 20001, tal::net::kKindMonster, 1002, 7, 7));
    EXPECT_EQ(world.GetActorByAID(20001)->cellX, 7);

    const std::vector<uint8_t> gone = tal::net::BuildActorVanish(20002, 0);
    ASSERT_TRUE(mode.DispatchPacket(gone.data(), static_cast<int>(gone.size())));
    // No packet announces this removal, so the world's own deletion has to reach the mode's name
    // table. Together with the vanish of 20002 two names go, leaving kMaxActors - 2.
    world.RemoveObject(world.GetActorByAID(20003));  // as the tick deletes a corpse
    EXPECT_EQ(mode.actorNames.count(20002), 0u);
    EXPECT_EQ(mode.actorNames.count(20003), 0u);
    EXPECT_EQ(mode.actorNames.size(), CGameMode::kMaxActors - 2);
    world.ClearObjects();
    mode.world = nullptr;
}

// A monster whose sprite name is a model file appears as a skinned actor
// with that model loaded; its neighbours keep their sprites.
TEST_F(GameModeWorldTest, AppearingMonstersOfAModelJobAreSkinned) {
    tal::test::TempDir dir(true);
    tal::Register3dResourceTypes();
    // The file holds GLB data under a .gr2 name, so loading it cannot depend on the extension
    // matching the contents.
    dir.Write("data/model/3dmob/marsh_lurker.gr2", tal::tools::WriteSampleGlb(tal::tools::GltfSample{}));
    std::vector<std::string>& names = GetGameState().m_lookNames.jobNames.names;
    const std::vector<std::string> kept = names;
    // Index 1600 needs at least 1601 entries. The table belongs to the global game state, so the
    // copy taken above is written back at the end.
    if (names.size() < 1601) names.resize(1601);
    // The name in the job table makes the difference: 1600 names a model file and becomes a
    // skinned actor, while 1599 has a plain sprite name and does not.
    names[1600] = "marsh_lurker.gr2";
    names[1599] = "MARSH_CRAWLER";
    C3dAttr grid;
    grid.SetSize(20, 20);
    CWorld world;
    world.attr = &grid;
    mode.world = &world;
    uint32_t gid = 7100;
    for (const int16_t job : {1600, 1599}) {
        ASSERT_TRUE(tal::test::AppearOnMap(mode, ++gid, tal::net::kKindMonster, job, 5, 5));
    }
    auto* skinned = dynamic_cast<C3dGrannyGameActor*>(world.GetActorByAID(7101));
    ASSERT_NE(skinned, nullptr);
    EXPECT_EQ(skinned->modelName, "marsh_lurker.gr2");
    EXPECT_EQ(skinned->job, 1600);
    EXPECT_NE(skinned->modelRes, nullptr) << "the appear message loads the model";
    EXPECT_NE(skinned->modelInstance, nullptr);
    CGameActor* sprite = world.GetActorByAID(7102);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(dynamic_cast<C3dGrannyGameActor*>(sprite), nullptr);
    world.ClearObjects();
    mode.world = nullptr;
    names = kept;
}

TEST_F(GameModeWorldTest, TheSmallObjectsItMakesForTheWorld) {
    // Without a world nothing is made.
    const float at[3] = {1.0f, 2.0f, 3.0f};
    mode.AddNumberEffect(5, at, 0xFFFFFFFF);
    mode.LaunchArrowEffect(at, 9, 0.0f, 0);
    EXPECT_EQ(mode.AddCorpse(0, 0, 0, "", "", 0, 0, 0), nullptr);

    C3dAttr grid;
    grid.SetSize(10, 10);
    CWorld world;
    world.attr = &grid;
    mode.world = &world;
    // Values are held to 9999, so 12345 gives four digits, one object each.
    mode.AddNumberEffect(12345, at, 0xFF00FF00);
    ASSERT_EQ(world.objects.size(), 4u) << "shown as 9999";
    std::vector<int> digits, offsets;
    for (CGameObject* object : world.objects) {
        auto* digit = dynamic_cast<CNumEffect*>(object);
        ASSERT_NE(digit, nullptr);
        digits.push_back(digit->curMotion);
        offsets.push_back(digit->offsetX);
        EXPECT_EQ(digit->GetColorWord(), 0xFF00FF00u);
    }
    EXPECT_EQ(digits, (std::vector<int>{9, 9, 9, 9}));
    // The digits stand 8 apart and are centred on the actor: four of them span 3 * 8 = 24, from 12
    // to -12.
    EXPECT_EQ(offsets, (std::vector<int>{12, 4, -4, -12}));
    world.ClearObjects();
    // Zero still gets one digit. A negative value is raised to 0 and adds one more, which makes
    // two objects.
    mode.AddNumberEffect(0, at, 0);
    EXPECT_EQ(world.objects.size(), 1u);
    mode.AddNumberEffect(-40, at, 0);
    EXPECT_EQ(world.objects.size(), 2u) << "negative values show 0";
    world.ClearObjects();

    mode.LaunchArrowEffect(at, 0, 0.0f, 0);
    EXPECT_TRUE(world.objects.empty()) << "no target, no arrow";
    // The objects are read back below in the order of these five calls, so calls and checks have
    // to stay in step.
    mode.LaunchArrowEffect(at, 9, 2.0f, 1664);
    mode.LaunchArrowEffect2(at, at, 0.0f);
    mode.LaunchMandraAttackEffect(9, 1068, 0.0f);
    mode.LaunchDummyEffect(at, 30, 0, 0);
    mode.AddBlowEffect(at, true);
    ASSERT_EQ(world.objects.size(), 5u);
    auto it = world.objects.begin();
    EXPECT_FLOAT_EQ(dynamic_cast<CArrowEffect*>(*it)->startDelay, 2.0f);
    EXPECT_NE(dynamic_cast<CArrowEffect*>(*++it), nullptr);
    EXPECT_NE(dynamic_cast<CMandraAttackEffect*>(*++it), nullptr);
    // The launcher was given 30 and holds ten times that, 300.
    EXPECT_EQ(dynamic_cast<CDummyEffectLauncher*>(*++it)->duration, 300);
    EXPECT_EQ(dynamic_cast<CBlowEffect*>(*++it)->GetColorWord(), 0xFFFF0000u);

    CGameObject* corpse = mode.AddCorpse(4, 5, 6, "", "", 16, 2, 90.0f);
    ASSERT_NE(dynamic_cast<CCorpse*>(corpse), nullptr);
    EXPECT_EQ(dynamic_cast<CCorpse*>(corpse)->baseAction, 16);
    // The two makers are returned without being added to the world, so the caller owns them and
    // has to delete them.
    std::unique_ptr<CGameObject> maker(mode.MakeEffectMaker()), sound(mode.MakeSoundMaker());
    EXPECT_NE(dynamic_cast<CEffectMaker*>(maker.get()), nullptr);
    EXPECT_NE(dynamic_cast<CSoundMaker*>(sound.get()), nullptr);
    world.ClearObjects();
    mode.world = nullptr;
    world.attr = nullptr;
}

}  // namespace

namespace {

// The fake host notes what the effect manager is asked for. Both ids are registered, but only 539
// is marked as one the manager makes, and launching it asks for 980 too. The calls carry the ids
// of both actors and the source's position, and the variant 2 is noted once.
TEST_F(GameModeWorldTest, AnActorEffectGoesThroughTheEffectManagerWhenItKnowsTheId) {
    tal::test::FakeEffectHost effects;
    effects.registered = {539, 980};
    effects.managerMakes = {539};
    CNpc source, target;
    source.gid = 31, target.gid = 32;
    source.pos[0] = 5.0f;
    mode.LaunchActorEffect(539, &source, &target, 2);
    ASSERT_EQ(effects.managerCalls.size(), 2u) << "539 brings 980 along";
    EXPECT_EQ(effects.managerCalls[0].owner, 31u);
    EXPECT_EQ(effects.managerCalls[0].target, 32u);
    EXPECT_FLOAT_EQ(effects.managerCalls[0].at[0], 5.0f);
    EXPECT_EQ(effects.managerCalls[1].id, 980);
    ASSERT_EQ(effects.variants.size(), 1u);
    EXPECT_EQ(effects.variants[0].second, 2);
    // Without a target nothing is asked for, so the count stays at the two calls made before.
    mode.LaunchActorEffect(539, &source, nullptr, 2);
    EXPECT_EQ(effects.managerCalls.size(), 2u) << "both actors or nothing";
}

}  // namespace

namespace {

// An object that keeps the messages it was sent.
class NotedObject : public CGameObject {
public:
    // Keeps only the message number and its first argument, which is all the test below compares.
    int64_t SendMsg(CGameObject*, int64_t msg, int64_t p1, int64_t, int64_t, int64_t) override {
        notes.emplace_back(msg, p1);
        return 0;
    }
    std::vector<std::pair<int64_t, int64_t>> notes;
};

TEST_F(GameModeWorldTest, ThePlayersKeptEffectAndDeath) {
    mode.RefreshPlayerStatusEffect(GetGameState().m_identity.accountId);  // no world: no effect
    EXPECT_FALSE(mode.IsPlayerDead());
    C3dAttr grid;
    grid.SetSize(10, 10);
    CWorld world;
    world.attr = &grid;
    mode.world = &world;
    world.CreatePlayer();
    CPlayer* player = world.GetPlayer();
    ASSERT_NE(player, nullptr);
    auto* kept = new NotedObject;
    world.AddObject(kept);
    // The player refers to its effect by serial number, so the object has to be in the world for
    // the mode to find it.
    player->keptEffect = kept->serial;
    const uint32_t own = GetGameState().m_identity.accountId = 4100;

    mode.RefreshPlayerStatusEffect(own + 1);
    EXPECT_TRUE(kept->notes.empty()) << "another actor's status";
    mode.RefreshPlayerStatusEffect(own);
    // A refresh for the own account sends the kept effect message 44 with 1; the earlier call with
    // another id sent none.
    EXPECT_EQ(kept->notes, (std::vector<std::pair<int64_t, int64_t>>{{44, 1}}));
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    const int hideState = windows.m_hideUiState;
    // The value 2 stands for the hidden interface. The window manager is shared, so the old state
    // is put back afterwards.
    windows.m_hideUiState = 2;
    mode.RefreshPlayerStatusEffect(own);
    EXPECT_EQ(kept->notes.size(), 1u) << "nothing while the interface is hidden";
    windows.m_hideUiState = hideState;

    EXPECT_FALSE(mode.IsPlayerDead());
    player->state = CGameActor::kDead;
    EXPECT_TRUE(mode.IsPlayerDead());
    player->state = CGameActor::kStand;
    EXPECT_FALSE(mode.IsPlayerDead()) << "true only while the player lies dead";
    world.ClearObjects();
    world.player = nullptr;
    mode.world = nullptr;
    world.attr = nullptr;
}

// Message 86 takes the skill's number and the caster's address as plain numbers. Skills 318, 326
// and 492 are left out on purpose, and 28 stands for those that do get a balloon with the name.
TEST_F(GameModeWorldTest, ASkillIsAnnouncedOverItsActor) {
    CNpc caster;
    tal::WorldHost& host = mode;  // as the skill packets' handlers reach it
    for (int quiet : {318, 326, 492}) {
        host.SendMsg(86, quiet, reinterpret_cast<intptr_t>(&caster), 0, 0);
        EXPECT_EQ(caster.balloonWnd, nullptr) << quiet << " shows nothing";
    }
    host.SendMsg(86, 28, 0, 0, 0);  // no caster: nothing to show it over
    host.SendMsg(86, 28, reinterpret_cast<intptr_t>(&caster), 0, 0);
    auto* balloon = dynamic_cast<UITransBalloonText*>(caster.balloonWnd);
    ASSERT_NE(balloon, nullptr) << "the skill's name goes over the caster";
    // The balloon is known both to the window manager and to the caster, which is a local. It is
    // removed from the first and forgotten by the second, so no pointer to it is left when the
    // caster goes.
    UIWindowMgr::GetInstance().RemoveWindow(balloon);
    caster.balloonWnd = nullptr;
}

}  // namespace
