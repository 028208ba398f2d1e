// The item change and broadcast notices and the chance confirmation against
// the practice server, end to end: the rates announced, the blade tempered in
// the bag and then worn, a tonic laid on the ground, a temper confirmed at the
// chance shown and refused in its box; then the older forms on the second map.
#include "support/WordSession.h"
#include "PracticeChance.h"
#include "PracticeItemNews.h"
#include "PracticeServer.h"
#include "foundation/ByteWriter.h"
#include "actor/CGameActor.h"
#include "actor/CPlayer.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/login/LoginSession.h"
#include "network/EquipPackets.h"
#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "ui/framework/UIMessageBox.h"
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


// The player at a modal box: each box that opens gets the answer set.
class BoxAnswerer : public CMode {
public:
    void OnUpdate() override {
        ++boxes;
        UIWindowMgr::GetInstance().SetModalResult(answer);
    }
    int answer = UIMessageBox::kAnswerYes;
    int boxes = 0;
};

class ItemNewsSession : public tal::test::WordSession {
protected:
    void SetUp() override {
        WordSession::SetUp();
    }
    void TearDown() override {
        GetModeMgr().SetCurMode(nullptr, 0);
        WordSession::TearDown();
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
};

TEST_F(ItemNewsSession, EachWordChangesWhatThePlayerSees) {
    CGameState& state = GetGameState();
    state.ClearInventoryAndEquip();
    auto game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    ProbeChat();
    ASSERT_TRUE(RunUntil(*game, [&] { return BladeRefine() == 0; }));
    const uint32_t self = tal::GetLoginSession().accountId;

    using namespace tal::practice;
    Play(*game, {
        {"!rates", {kRates}, [&] { return HeardRule(); }},
        {"!temper", {kBagItemChanged, kRefineNews}, [&] { return BladeRefine() == 1; }},
        {"!drop", {kGroundItem}, [&] { return game->world->GetItemByAID(kGroundItemBase + self) != nullptr; }},
    });
    // The chance in its box: a yes tempers the blade, a no leaves it and the
    // next word offers again rather than tempering.
    BoxAnswerer player;
    GetModeMgr().SetCurMode(&player, 1);
    Play(*game, {
        {"!chance", {kChanceValue, kChanceConfirm, kChanceResult},
         [&] { return state.m_identity.inventoryExpansion == kPracticeChance && BladeRefine() == 2; }},
    });
    EXPECT_EQ(player.boxes, 1);
    player.answer = UIMessageBox::kAnswerNo;
    for (int boxes : {2, 3}) {
        Say(*game, "!chance");
        EXPECT_TRUE(RunUntil(*game, [&] { return player.boxes == boxes; }));
    }
    for (int i = 0; i < 20; ++i) Frame(*game);
    EXPECT_EQ(player.boxes, 3);
    EXPECT_EQ(BladeRefine(), 2);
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
    game = ThroughTheGate(std::move(game));
    ASSERT_TRUE(game);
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

// A yes without an offer tempers nothing; a no forgets the offer, so a later
// yes tempers nothing either.
TEST(ItemNewsWords, OnlyAnOfferedChanceIsSettled) {
    tal::practice::PracticeItems items;
    tal::net::CharacterRecord character;
    tal::practice::ScenarioPlayer player;
    player.items = &items;
    player.character = &character;
    tal::practice::ScenarioMemory memory;
    EXPECT_TRUE(tal::practice::AnswerChance(player, memory, true).toPlayer.empty());
    tal::practice::Chance(player, memory, "");
    tal::practice::AnswerChance(player, memory, false);
    EXPECT_TRUE(tal::practice::AnswerChance(player, memory, true).toPlayer.empty());
    EXPECT_EQ(tal::practice::FindBlade(items)->refine, 0);
    tal::practice::Chance(player, memory, "");
    const tal::practice::ScenarioReply settled = tal::practice::AnswerChance(player, memory, true);
    ASSERT_FALSE(settled.toPlayer.empty());
    EXPECT_EQ(settled.toPlayer[0][2], tal::practice::kChanceDone);
    EXPECT_EQ(tal::practice::FindBlade(items)->refine, 1);
}

}  // namespace item_news_session_test
