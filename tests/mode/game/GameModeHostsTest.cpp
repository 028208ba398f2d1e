// The game state's host while a game mode runs: what the game state asks of
// the map, its actors, their effects and the windows is answered from them;
// and after a real login and map entry the program's installed hosts are
// these, not the bases that answer nothing.
#include "GameModeSessionFixture.h"
#include "actor/CPc.h"
#include "actor/CPlayer.h"
#include "app/CModeMgr.h"
#include "app/ShellHosts.h"
#include "contents/emblem/CGuildMgr.h"
#include "foundation/ScheduleServices.h"
#include "gamestate/CGameState.h"
#include "gamestate/GuildRoster.h"
#include "mode/game/CGameMode.h"
#include "mode/game/GameModeHosts.h"
#include "mode/game/GameModeServices.h"
#include "ActorAppear.h"
#include "mode/game/QueuedConnection.h"
#include "network/GamePackets.h"
#include "resource/C3dAttr.h"
#include "script/CompanionAIHost.h"
#include "script/LuaHost.h"
#include "support/FakeWorldHost.h"
#include "support/TempDir.h"
#include "ui/controls/text/MannerFilter.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using tal::test::QueuedConnection;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t kPlayer = 2200001;
constexpr uint32_t kMonster = 5200001;
constexpr uint32_t kRival = 2200002;
constexpr uint32_t kRivalCharacter = 150002;

// A map of 40 x 40 cells with the player, a monster and another player
// character; the game state reaches them through the game mode's host. The
// effects are recorded, so that the player's kept effect and the marks are
// objects of the map.
class MapHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedIdentity = game.m_identity;
        tal::SetGameStateHost(&host);
        grid.SetSize(40, 40);
        world.attr = &grid;
        mode.world = &world;
        SetGameMode(&mode);
        game.m_identity.accountId = kPlayer;
        world.CreatePlayer();
        Appear(kMonster, tal::net::kKindMonster, 1002, 14, 7);
        Appear(kRival, tal::net::kKindPlayer, 7, 12, 9);
        rival = dynamic_cast<CPc*>(world.GetActorByAID(kRival));
        ASSERT_NE(rival, nullptr);
        rival->characterId = kRivalCharacter;
        monster = world.GetActorByAID(kMonster);
        ASSERT_NE(monster, nullptr);
        (void)queued.Sent();
    }
    void TearDown() override {
        world.ClearObjects();
        mode.world = nullptr;
        SetGameMode(nullptr);
        tal::SetGameStateHost(nullptr);
        game.m_identity = savedIdentity;
    }

    void Appear(uint32_t gid, uint8_t kind, int16_t job, int x, int y) {
        ASSERT_TRUE(tal::test::AppearOnMap(mode, gid, kind, job, x, y));
    }

    CGameState& game = GetGameState();
    IdentityState savedIdentity;
    tal::GameModeStateHost host;
    tal::test::FakeEffectHost effects;
    QueuedConnection queued;
    CGameMode mode{queued.connection};
    C3dAttr grid;
    CWorld world;
    CPc* rival = nullptr;
    CGameActor* monster = nullptr;
};

TEST_F(MapHostTest, ThePlayerAndTheActorsAreTheMaps) {
    ASSERT_NE(world.GetPlayer(), nullptr);
    EXPECT_EQ(host.GetPlayerActorId(), kPlayer);
    EXPECT_EQ(game.IsPlayerId(kPlayer), 1);
    EXPECT_EQ(game.IsPlayerId(kRival), 0);
    EXPECT_EQ(game.FindActor(kMonster), monster);
    EXPECT_EQ(game.FindActor(kPlayer), nullptr) << "the player is not among the actors";
    EXPECT_EQ(game.FindActor(999), nullptr);

    // The chat-ban log tells characters apart by the second id they keep.
    EXPECT_EQ(game.CountProhibitionsOfActor(999), -1) << "not on the map";
    EXPECT_EQ(game.CountProhibitionsOfActor(kRival), 0);
    EXPECT_EQ(game.m_chatBanAskedSecondId, kRivalCharacter);
    uint32_t second = 7;
    ASSERT_TRUE(host.FindActorSecondId(kMonster, second));
    EXPECT_EQ(second, 0u) << "a monster keeps no character id";

    monster->level = 57;
    monster->objectType = 6;
    EXPECT_EQ(host.GetActorBaseLevel(monster), 57);
    EXPECT_EQ(host.GetActorJob(monster), monster->job);
    EXPECT_TRUE(game.CanTargetActor(kMonster, 1002)) << "kind 6 may be targeted";
    monster->objectType = 5;
    EXPECT_FALSE(game.CanTargetActor(kMonster, 1002));

    // Without a game mode nothing is found.
    SetGameMode(nullptr);
    EXPECT_EQ(host.GetPlayerActorId(), 0u);
    EXPECT_EQ(game.IsPlayerId(kPlayer), 0);
    EXPECT_EQ(host.GetActorByAID(kMonster), nullptr);
    EXPECT_FALSE(host.FindActorSecondId(kRival, second));
}

TEST_F(MapHostTest, TheMapKindFlagsAreTheWorlds) {
    world.mapKindFlags[1] = 1;
    world.mapKindFlags[2] = 1;
    EXPECT_EQ(game.GetWorldMapFlag2(), 1);
    EXPECT_EQ(game.GetWorldMapFlag3(), 1);
    struct Case {
        int which;
        int32_t flag;
    };
    world.mapKindFlags[0] = 4;
    world.mapKindFlags[3] = 9;
    for (const Case& c : {Case{0, 4}, Case{1, 1}, Case{2, 1}, Case{3, 9}, Case{-1, 0}, Case{4, 0}})
        EXPECT_EQ(host.GetMapKindFlag(c.which), c.flag) << c.which;
    // The companion scripts count them from 1.
    EXPECT_TRUE(tal::GetCompanionAIHost().GetMapKindFlag(4));
    mode.world = nullptr;
    EXPECT_EQ(game.GetWorldMapFlag2(), 0) << "between maps";
    mode.world = &world;
}

TEST_F(MapHostTest, GuildIdsReachTheActorsOfTheMembers) {
    GuildRoster& roster = GetGuildRoster();
    const GuildRoster saved = roster;
    roster.guildId = 77;
    GuildMemberInfo member;
    member.characterId = static_cast<int32_t>(kRivalCharacter);
    roster.AddMember(member);
    EXPECT_EQ(rival->GetEmblemId(), 77);
    roster.RemoveMember(static_cast<int32_t>(kRivalCharacter));
    EXPECT_EQ(rival->GetEmblemId(), 0);

    world.GetPlayer()->SetEmblemId(77);
    roster.Reset();
    EXPECT_EQ(world.GetPlayer()->GetEmblemId(), 0);
    roster = saved;

    // The guild manager keeps each guild's emblem version for the actors.
    host.SetEmblemVersion(77, 3);
    host.SetEmblemVersion(77, 4);
    EXPECT_EQ(host.GetEmblemVersion(77), 4);
    EXPECT_EQ(host.GetEmblemVersion(78), 0);
}

TEST_F(MapHostTest, PartyMarksComeAndGoOnTheMembersActors) {
    PartyMemberInfo member;
    member.accountId = kRival;
    member.name = "Vessa Thorn";
    game.AddPartyMember(member);
    EXPECT_TRUE(rival->HasEffect(160));
    EXPECT_EQ(effects.MadeCount(160), 1);
    game.AddPartyMember(member);  // listed again: no second mark
    host.LaunchPartyMark(kRival);
    EXPECT_EQ(effects.MadeCount(160), 1) << "a marked actor is not marked again";
    game.RemovePartyMember("Vessa Thorn");
    EXPECT_FALSE(rival->HasEffect(160));
    host.DropPartyMark(999);  // nobody: nothing
    game.ClearParty();
}

TEST_F(MapHostTest, ThePlayersObjectsTakeTheMountAndTheAmmunition) {
    CPlayer* player = world.GetPlayer();
    host.ApplyPlayerMount(2);
    EXPECT_EQ(player->GetMountVariant(), 2);
    host.ApplyPlayerMount(0);
    EXPECT_EQ(player->GetMountVariant(), 0);

    // The status effect the player keeps is its display object.
    auto* display = dynamic_cast<tal::test::RecordingEffect*>(world.FindBySerial(player->keptEffect));
    ASSERT_NE(display, nullptr);
    display->received.clear();
    game.SetAmmoIndex(0);
    ASSERT_EQ(display->Count(44), 1);
    EXPECT_EQ(display->received.back().p1, 1);
}

// The skill effects of the game state: a registered id goes to the effect
// manager for the source; any other is made on the source and may be sent
// to the target's place.
TEST_F(MapHostTest, SkillEffectsLaunchFromTheSource) {
    effects.registered.insert(500);
    EXPECT_TRUE(host.IsEffectObjectId(500));
    EXPECT_FALSE(host.IsEffectObjectId(600));
    host.LaunchEffectObject(500, rival, monster);
    host.LaunchEffectObject(500, rival, nullptr);
    ASSERT_EQ(effects.managerCalls.size(), 2u);
    EXPECT_EQ(effects.managerCalls[0].owner, kRival);
    EXPECT_EQ(effects.managerCalls[0].target, kMonster);
    EXPECT_EQ(effects.managerCalls[0].at[0], rival->pos[0]);
    EXPECT_EQ(effects.managerCalls[1].target, 0u);

    CGameObject* made = host.LaunchActorEffect(rival, 600);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(rival->HasEffect(600));
    host.MoveEffectToActor(made, monster);
    const auto& received = static_cast<tal::test::RecordingEffect*>(made)->received;
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].msg, 14);
    EXPECT_EQ(received[0].p1, reinterpret_cast<intptr_t>(monster->pos));
}

// A window the game state notifies, recording what it is sent.
struct NoticeLog {
    std::vector<std::vector<intptr_t>> messages;
    std::string text;
    std::vector<int32_t> record;
};
NoticeLog g_notices;

class NoticeWindow : public UIWindow {
public:
    int SendMsg(UIWindow*, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) override {
        g_notices.messages.push_back({id, msg, a});
        if (msg == 99) g_notices.text = reinterpret_cast<const char*>(a);
        if (msg == 68) {
            const auto* record = reinterpret_cast<const int32_t*>(a);
            g_notices.record.assign(record, record + 4);
        }
        return 0;
    }
    int id = 0;
};

TEST(GameModeStateHostWindows, TheGameStatesWindowsAreTheManagersWindows) {
    tal::GameModeStateHost host;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    UIWindowMgr::RegisterWindowClass(37, [] {
        auto* window = new NoticeWindow;
        window->id = 37;
        return window;
    });
    g_notices = {};
    EXPECT_FALSE(host.IsWindowOpen(37));
    host.SendWindowMsg(37, 23);  // not open: nothing
    EXPECT_TRUE(g_notices.messages.empty());

    host.MakeWindow(37);
    ASSERT_TRUE(host.IsWindowOpen(37));
    g_notices = {};  // what the making itself sent
    host.SendWindowMsg(37, 60);
    host.SendWindowMsgWithArg(37, 23, 5);
    host.SendWindowText(37, 99, "Brindle Moss");
    ASSERT_EQ(g_notices.messages.size(), 3u);
    EXPECT_EQ(g_notices.messages[0], (std::vector<intptr_t>{37, 60, 0}));
    EXPECT_EQ(g_notices.messages[1], (std::vector<intptr_t>{37, 23, 5}));
    EXPECT_EQ(g_notices.text, "Brindle Moss");

    // The skill redraw reaches the skill list and the quick slots, each when
    // open (the quick slots are not).
    g_notices = {};
    host.RedrawSkillWindows();
    EXPECT_EQ(g_notices.messages, (std::vector<std::vector<intptr_t>>{{37, 23, 0}}));

    UIWindow* skills = windows.GetWindow(37);
    skills->dirty = 0;
    host.InvalidateWindow(37);
    EXPECT_EQ(skills->dirty, 1);

    host.DeleteWindow(37);
    windows.DeleteRemovedWindows();
    EXPECT_FALSE(host.IsWindowOpen(37));
    UIWindowMgr::RegisterWindowClass(37, nullptr);

    // Chat lines wait for the chat window in the manager's queue.
    const size_t before = windows.PendingChatLines().size();
    host.PrintChatLine("Your arrows are spent.", 0x00FFFF, 6);
    const auto lines = windows.PendingChatLines();
    ASSERT_EQ(lines.size(), before + 1);
    EXPECT_EQ(lines.back().text, "Your arrows are spent.");
    EXPECT_EQ(lines.back().colour, 0x00FFFFu);

    const uint8_t saved = windows.m_bCanSetChatMode;
    host.SetCanSetChatMode(false);
    EXPECT_FALSE(host.GetCanSetChatMode());
    host.SetCanSetChatMode(true);
    EXPECT_TRUE(host.GetCanSetChatMode());
    windows.m_bCanSetChatMode = saved;
}

// Each table load reads the word file again: the words replace the list, so
// a return to the login screen does not pile them up; a missing file leaves
// the list as it was.
TEST(GameModeStateHostWords, TheWordFileReplacesTheFiltersWords) {
    tal::test::TempDir dir(true);
    dir.Write("data/manner.txt", "grub\r\nmire\r\n");
    tal::GameModeStateHost host;
    CMannerFilter& filter = CMannerFilter::GetInstance();
    const CMannerFilter saved = filter;
    filter.ClearWords();
    host.LoadMannerWords("manner.txt");
    host.LoadMannerWords("manner.txt");
    EXPECT_EQ(filter.WordCount(), 2u);
    EXPECT_FALSE(filter.IsClean("a grub"));
    host.LoadMannerWords("absent.txt");
    EXPECT_EQ(filter.WordCount(), 2u);
    filter = saved;
}

// A ground skill with a selection window: the window is made and handed the
// skill's record, and sends the request itself.
TEST_F(MapHostTest, AGroundSkillsSelectionWindowTakesItsRecord) {
    UIWindowMgr::RegisterWindowClass(84, [] {
        auto* window = new NoticeWindow;
        window->id = 84;
        return window;
    });
    g_notices = {};
    const int32_t record[4] = {125, 17, 21, 3};
    tal::GetWorldHost()->OpenSkillCellWindow(84, record);
    ASSERT_EQ(g_notices.messages.size(), 1u);
    EXPECT_EQ(g_notices.messages[0][1], 68);
    EXPECT_EQ(g_notices.record, (std::vector<int32_t>{125, 17, 21, 3}));
    EXPECT_TRUE(queued.Sent().empty()) << "the window sends, not the game mode";
    UIWindowMgr::GetInstance().DeleteWindow(84);
    UIWindowMgr::GetInstance().DeleteRemovedWindows();
    UIWindowMgr::RegisterWindowClass(84, nullptr);
}

// The companion scripts' homunculus targets are the actors the player marked.
TEST_F(MapHostTest, TheHomunculusTargetsAreTheMarkedActors) {
    tal::CompanionAIHost& companions = tal::GetCompanionAIHost();
    EXPECT_FALSE(companions.HasHomunTargets());
    const auto saved = game.m_worldWords.markActors;
    game.m_worldWords.markActors = 1;
    world.MarkActor(kMonster);
    EXPECT_TRUE(companions.HasHomunTargets());
    world.ClearMarkedActors();
    game.m_worldWords.markActors = saved;
}

// The program's hosts, installed as the program installs them, answer from
// the map a real login entered.
using GameModeHostsSession = tal::test::GameModeSession;

TEST_F(GameModeHostsSession, TheInstalledHostsAnswerFromTheEnteredMap) {
    tal::InstallGameModeServices();
    tal::InstallShellHosts();
    EXPECT_NE(dynamic_cast<tal::GameModeStateHost*>(&tal::GetGameStateHost()), nullptr);
    EXPECT_NE(dynamic_cast<tal::GameModeLuaHost*>(&tal::GetLuaHost()), nullptr);

    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->world, nullptr);
    CPlayer* player = game->world->GetPlayer();
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(RunUntil(*game, [&] { return game->world->GetActorByAID(20001) != nullptr; }));

    CGameState& state = GetGameState();
    tal::GameStateHost& host = tal::GetGameStateHost();
    EXPECT_TRUE(host.IsGameModeRunning());
    EXPECT_NE(host.GetPlayerActorId(), 0u);
    EXPECT_EQ(host.GetPlayerActorId(), player->gid);
    EXPECT_EQ(state.IsPlayerId(player->gid), 1);
    EXPECT_EQ(state.FindActor(20001), game->world->GetActorByAID(20001));
    EXPECT_EQ(host.GetActorJob(state.FindActor(20001)), game->world->GetActorByAID(20001)->job);
    game->world->mapKindFlags[1] = 1;
    EXPECT_EQ(state.GetWorldMapFlag2(), 1);
    game->world->mapKindFlags[1] = 0;

    EXPECT_TRUE(tal::GetScheduleServices().IsGameModeCurrent());
    EXPECT_FALSE(tal::GetCompanionAIHost().HasHomunTargets());
    const auto marking = state.m_worldWords.markActors;
    state.m_worldWords.markActors = 1;
    game->world->MarkActor(20001);
    EXPECT_TRUE(tal::GetCompanionAIHost().HasHomunTargets());
    state.m_worldWords.markActors = marking;

    // The scripts' command toggles are the game mode's.
    tal::LuaHost& lua = tal::GetLuaHost();
    const int before = lua.GetCmdOnOffValue("/mineffect");
    ASSERT_GE(before, 0);
    lua.SetCmdOnOff("/mineffect", before ? 0 : 1);
    EXPECT_EQ(CGameMode::IsMinEffectOn(), before == 0);
    EXPECT_EQ(host.IsMinEffectOn(), before == 0);
    // "/effect" is the switch the effects' drawing reads: only 1 is on.
    // Its word is found through the command table the client tables fill.
    GetGameState().BuildChatCommandTable();
    EXPECT_TRUE(host.IsEffectOn());
    const std::pair<int, bool> switches[] = {{0, false}, {2, false}, {1, true}};
    for (const auto& [value, on] : switches) {
        lua.SetCmdOnOff("/effect", value);
        EXPECT_EQ(host.IsEffectOn(), on) << value;
    }
    CGameMode::ResetCmdOnOff();

    game->Exit();
    game.reset();
    EXPECT_EQ(host.GetPlayerActorId(), 0u) << "no game mode";
    tal::UninstallShellHosts();
    tal::UninstallGameModeServices();
}

}  // namespace
