// The item change and broadcast notices and the chance confirmation against
// the practice server, end to end: the rates announced, the blade tempered in
// the bag and then worn, a tonic laid on the ground, a temper confirmed at the
// chance shown; then the older forms on the second map.
#include "GameModeSessionFixture.h"
#include "PracticeChance.h"
#include "PracticeItemNews.h"
#include "PracticeServer.h"
#include "foundation/ByteWriter.h"
#include "actor/CGameActor.h"
#include "actor/CPlayer.h"
#include "app/CModeMgr.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/login/LoginSession.h"
#include "network/EquipPackets.h"
#include "support/ChatLineProbe.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace item_news_session_test {

using Server = tal::practice::PracticeServer;

constexpr int32_t kBladeIndex = 3;

std::vector<std::string>& ChatLines() { return tal::test::ChatLineProbe::Lines(); }
using ChatProbe = tal::test::ChatLineProbe;

// Runs the frames of a modal box and says yes to it (the box's 172).
class SayingYes : public CMode {
public:
    void OnUpdate() override { UIWindowMgr::GetInstance().SetModalResult(172); }
};

class ItemNewsSession : public tal::test::GameModeSession {
protected:
    void SetUp() override {
        GameModeSession::SetUp();
        UIWindowMgr::ResetInstance();
        ChatLines().clear();
        UIWindowMgr::RegisterWindowClass(1, [] { return new ChatProbe; });
    }
    void TearDown() override {
        UIWindowMgr::ResetInstance();
        UIWindowMgr::RegisterWindowClass(1, nullptr);
        GameModeSession::TearDown();
    }
    static void Say(CGameMode& game, const std::string& line) {
        const std::vector<uint8_t> chat = tal::net::BuildChatRequest("Ressa Vale : " + line);
        game.GetConnection().Send(static_cast<int>(chat.size()), chat.data());
    }
    static int BladeRefine() {
        CGameState& state = GetGameState();
        ItemInfo item;
        state.GetInventoryItemByIndex(item, kBladeIndex);
        if (item.index == 0) {
            int slot = -1;
            state.FindEquipSlotByIndex(item, kBladeIndex, slot);
        }
        return item.index == kBladeIndex ? item.refine : -1;
    }
    static bool HeardRule() {
        return std::count(ChatLines().begin(), ChatLines().end(), std::string(66, '=')) >= 2;
    }

    struct Step {
        const char* word;
        std::vector<uint16_t> ids;
        std::function<bool()> seen;
    };
    void Play(CGameMode& game, const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            Say(game, step.word);
            EXPECT_TRUE(RunUntil(game, [&] {
                return std::all_of(step.ids.begin(), step.ids.end(), [&](uint16_t id) { return f.server.HasSent(id); }) &&
                       step.seen();
            })) << step.word;
        }
    }
};

TEST_F(ItemNewsSession, EachWordChangesWhatThePlayerSees) {
    CGameState& state = GetGameState();
    state.ClearInventoryAndEquip();
    auto game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    UIWindowMgr::GetInstance().MakeWindow(1);
    ASSERT_TRUE(RunUntil(*game, [&] { return BladeRefine() == 0; }));
    const uint32_t self = tal::GetLoginSession().accountId;

    using namespace tal::practice;
    Play(*game, {
        {"!rates", {kRates}, [&] { return HeardRule(); }},
        {"!temper", {kBagItemChanged, kRefineNews}, [&] { return BladeRefine() == 1; }},
        {"!drop", {kGroundItem}, [&] { return game->world->GetItemByAID(kGroundItemBase + self) != nullptr; }},
        {"!chance", {kChanceValue, kChanceConfirm}, [&] { return state.m_identity.inventoryExpansion == kPracticeChance; }},
    });
    // With no one to answer, the question is declined: the blade stays as it was.
    for (int i = 0; i < 20; ++i) Frame(*game);
    EXPECT_EQ(BladeRefine(), 1);
    // Asked again and answered yes, the server tempers it.
    SayingYes answering;
    GetModeMgr().SetCurMode(&answering, 1);
    Play(*game, {{"!chance", {kChanceResult}, [&] { return BladeRefine() == 2; }}});
    GetModeMgr().SetCurMode(nullptr, 0);
    // A second drop moves the one tonic, it does not add another.
    const size_t grounded = game->world->items.size();
    Play(*game, {{"!drop", {}, [] { return true; }}});
    for (int i = 0; i < 20; ++i) Frame(*game);
    EXPECT_EQ(game->world->items.size(), grounded);

    // Worn, the blade's change comes in the form that finds it on the body.
    tal::ByteWriter request;
    request.U16(tal::net::kEquipRequest);
    request.U16(kBladeIndex);
    request.U32(2);  // the weapon's place
    const std::vector<uint8_t> wear = request.Bytes();
    game->GetConnection().Send(static_cast<int>(wear.size()), wear.data());
    ASSERT_TRUE(RunUntil(*game, [&] {
        ItemInfo item;
        state.GetInventoryItemByIndex(item, kBladeIndex);
        return item.index == 0;
    }));
    Play(*game, {{"!temper", {kItemChanged}, [&] { return BladeRefine() == 3; }}});

    // Through the gate: the older form of the rates.
    game->world->GetPlayer()->SendMsg(nullptr, 91, Server::kPortalX, Server::kPortalY);
    ASSERT_TRUE(RunUntil(*game, [&] { return game->m_isRunning == 0; }));
    game->Exit();
    game.reset();
    game = std::make_unique<CGameMode>(f.connection);
    game->Init(tal::tools::kSampleSecondMap);
    ASSERT_TRUE(game->IsMapEntered());
    ChatLines().clear();
    EXPECT_FALSE(f.server.HasSent(kRatesOld));
    Play(*game, {{"!rates", {kRatesOld}, [&] { return HeardRule(); }}});
    game->Exit();
}

// The temper stops at its most: the blade keeps its refine and the map hears of a failure.
TEST(ItemNewsWords, TheTemperStopsAtItsMost) {
    tal::practice::PracticeItems items;
    tal::net::CharacterRecord character;
    character.name = "Ressa Vale";
    tal::practice::ScenarioPlayer player;
    player.items = &items;
    player.character = &character;
    tal::practice::ScenarioMemory memory;
    for (int i = 0; i < tal::practice::kMostTemper; ++i) tal::practice::Temper(player, memory, "");
    ASSERT_EQ(tal::practice::FindBlade(items)->refine, tal::practice::kMostTemper);
    const tal::practice::ScenarioReply last = tal::practice::Temper(player, memory, "");
    EXPECT_TRUE(last.toPlayer.empty());
    ASSERT_EQ(last.toMap.size(), 1u);
    EXPECT_EQ(last.toMap[0].back(), 0) << "announced as a failure";
    EXPECT_EQ(tal::practice::FindBlade(items)->refine, tal::practice::kMostTemper);
    // A chance offered at the most is refused when it is settled.
    tal::practice::Chance(player, memory, "");
    const tal::practice::ScenarioReply settled = tal::practice::Chance(player, memory, "");
    ASSERT_EQ(settled.toPlayer.size(), 1u);
    EXPECT_EQ(settled.toPlayer[0][2], tal::practice::kChanceNoItem);
}

}  // namespace item_news_session_test
