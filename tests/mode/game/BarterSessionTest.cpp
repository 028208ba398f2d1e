// The barter markets against the practice server, end to end: the game state
// made both managers through the game mode's host, the trader's offers fill
// them and make their windows, and the expanded needs are checked against
// the tonics the practice character carries.
#include "GameModeSessionFixture.h"
#include "app/ShellHosts.h"
#include "contents/barter/CBarterMarketItemMgr.h"
#include "contents/barter/CExpandedBarterMarketItemMgr.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/GameModeServices.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

namespace barter_session_test {

using tal::test::GameModeSession;

int Say(CGameMode& game, const std::string& text) {
    std::array<std::string, 3> texts{text, "", ""};
    CMode& asMode = game;
    return asMode.SendMsg(42, 0, reinterpret_cast<intptr_t>(&texts), 0, 0);
}

TEST_F(GameModeSession, TheTradersOffersFillTheBarterMarkets) {
    // As the program starts: the game mode's hosts before the game state.
    tal::InstallGameModeServices();
    tal::InstallShellHosts();
    CGameState& state = GetGameState();
    CBarterMarketItemMgr* barter = CBarterMarketItemMgr::GetInstance();
    CExpandedBarterMarketItemMgr* expanded = CExpandedBarterMarketItemMgr::GetInstance();
    ASSERT_NE(barter, nullptr) << "the game state made it";
    ASSERT_NE(expanded, nullptr) << "the game state made it";

    UIWindowMgr::ResetInstance();
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    UIWindowMgr& windows = UIWindowMgr::GetInstance();

    Say(*game, "!barter");
    ASSERT_TRUE(RunUntil(*game, [&] { return barter->GetItemList().size() == 2; }));
    EXPECT_NE(windows.GetWindow(334), nullptr);
    EXPECT_NE(windows.GetWindow(335), nullptr);
    ItemCombineEntry blade;
    ASSERT_TRUE(barter->FindItem(0, blade));
    EXPECT_EQ(blade.itemId, "1201");
    EXPECT_EQ(blade.count, 2);
    barter->SelectItem(blade);
    EXPECT_EQ(barter->GetNeedItemMap().at(11701), 6);
    EXPECT_EQ(barter->GetItemCount(0), 0) << "sold out: gone from the market";

    Say(*game, "!barter2");
    ASSERT_TRUE(RunUntil(*game, [&] { return expanded->GetItems().size() == 2; }));
    EXPECT_NE(windows.GetWindow(341), nullptr);
    EXPECT_NE(windows.GetWindow(342), nullptr);
    EXPECT_EQ(barter->GetItemList().size(), 1u) << "the other market keeps its offer";

    ItemInfo tonics;
    state.GetInventoryItemByItemId(tonics, 11701, false);
    ASSERT_GT(tonics.count, 2);
    ItemListEntry offer;
    ASSERT_TRUE(expanded->FindItem(0, offer));
    offer.count = 1;
    expanded->SelectItem(offer);
    EXPECT_EQ(expanded->GetPriceTotal(), 1500);
    EXPECT_TRUE(expanded->HasMaterials()) << "two tonics for one blade";
    offer.count = tonics.count;
    expanded->SelectItem(offer);
    EXPECT_FALSE(expanded->HasMaterials()) << "more tonics than the character carries";

    game.reset();
    tal::UninstallShellHosts();
    tal::UninstallGameModeServices();
}

}  // namespace barter_session_test
