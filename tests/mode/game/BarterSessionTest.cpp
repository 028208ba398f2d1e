// The barter markets against the practice server, end to end: the game state
// made both managers through the game mode's host, the trader's offers fill
// them and make their windows, and the expanded needs are checked against
// the tonics the practice character carries; at the trader a barter is
// finished through the windows and the server's new inventory.
#include "support/SentIdRows.h"
#include "GameModeSessionFixture.h"
#include "app/ShellHosts.h"
#include "contents/barter/CBarterMarketItemMgr.h"
#include "contents/barter/CExpandedBarterMarketItemMgr.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/GameModeServices.h"
#include "PracticeBarter.h"
#include "app/CModeMgr.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/ItemWindows.h"
#include "ui/windows/items/npcshop/UISkillListWnd.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

namespace barter_session_test {

using tal::test::GameModeSession;

// Speaks a line as the player would. The message carries the address of three strings with the
// line in the first; they are local to this function, so they are valid only until SendMsg
// returns.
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
    // The managers are only looked up here, never created by the test, so a null would mean the
    // game state was made without its hosts.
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
    // Copies the offer out; changing the copy leaves the market alone until it is handed to
    // SelectItem.
    ASSERT_TRUE(barter->FindItem(0, blade));
    EXPECT_EQ(blade.itemId, "1201");
    EXPECT_EQ(blade.count, 2);
    // Selecting moves the entry's whole count of 2 out of the market: at three tonics a blade that
    // needs 6, and none are left on offer.
    barter->SelectItem(blade);
    EXPECT_EQ(barter->GetNeedItemMap().at(11701), 6);
    EXPECT_EQ(barter->GetItemCount(0), 0) << "sold out: gone from the market";

    Say(*game, "!barter2");
    ASSERT_TRUE(RunUntil(*game, [&] { return expanded->GetItems().size() == 2; }));
    EXPECT_NE(windows.GetWindow(341), nullptr);
    EXPECT_NE(windows.GetWindow(342), nullptr);
    // One of the two offers remains, because the blade selected above has left the list; the
    // expanded offers did not refill it.
    EXPECT_EQ(barter->GetItemList().size(), 1u) << "the other market keeps its offer";

    ItemInfo tonics;
    state.GetInventoryItemByItemId(tonics, 11701, false);
    // More than two are needed so that the single blade below is affordable.
    ASSERT_GT(tonics.count, 2);
    ItemListEntry offer;
    ASSERT_TRUE(expanded->FindItem(0, offer));
    offer.count = 1;
    expanded->SelectItem(offer);
    EXPECT_EQ(expanded->GetPriceTotal(), 1500);
    EXPECT_TRUE(expanded->HasMaterials()) << "two tonics for one blade";
    // As many blades as tonics carried needs twice the tonics: with 12 carried, 12 blades would
    // take 24.
    offer.count = tonics.count;
    expanded->SelectItem(offer);
    EXPECT_FALSE(expanded->HasMaterials()) << "more tonics than the character carries";

    // The game is destroyed while its hosts are still installed, and the hosts then go in the
    // reverse order of their installation.
    game.reset();
    tal::UninstallShellHosts();
    tal::UninstallGameModeServices();
    tal::test::ExpectTableRowsSent(f.server, "barter traders: a click on Tobble or Ilse, \"!barter\", \"!barter2\"");
}

// Adds up every inventory entry with this item id, since one item may lie in several entries; an
// item not carried gives 0.
int HeldCount(int32_t itemId) {
    int32_t held = 0;
    const CGameState& state = GetGameState();
    for (int i = 0; i < state.GetInventoryCount(); ++i) {
        ItemInfo item;
        state.GetInventoryItemAt(item, i);
        if (item.GetItemId() == itemId) held += item.count;
    }
    return held;
}

TEST_F(GameModeSession, AtTheBarterTraderTheTonicsLeaveAndTheBladeArrives) {
    tal::InstallGameModeServices();
    tal::InstallShellHosts();
    RegisterItemFamilyWindows();
    GetGameState();  // made now, with the managers, as at start-up
    CBarterMarketItemMgr* barter = CBarterMarketItemMgr::GetInstance();
    ASSERT_NE(barter, nullptr);
    UIWindowMgr::ResetInstance();
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    // The mode manager gets a bare pointer while the unique_ptr here keeps the game, so it has to
    // be cleared again before the game is destroyed.
    GetModeMgr().SetCurMode(game.get(), 1);
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // Waiting for the 12 tonics makes sure the inventory has arrived; the blade count below would
    // otherwise be taken from an empty bag.
    ASSERT_TRUE(RunUntil(*game, [&] { return HeldCount(11701) == 12; }));
    const int bladesBefore = HeldCount(1201);

    // Clicking the trader opens both market windows.
    game->TalkToNpc(tal::practice::kBarterTraderGid);
    ASSERT_TRUE(RunUntil(*game, [&] { return windows.GetWindow(335) != nullptr; }));
    ASSERT_NE(windows.GetWindow(334), nullptr);
    ASSERT_EQ(barter->GetItemList().size(), 2u);

    // The blade dragged from the market into the cart: equipment, one unit.
    ItemCombineEntry blade;
    ASSERT_TRUE(barter->FindItem(0, blade));
    // Starts the drag in code, for one unit of the offer; the drop then reads the game's own drag
    // record at a point inside the cart window.
    game->BeginDragBarterItem(31, blade.ToItemInfo(), 1, blade.entryIndex);
    windows.GetWindow(335)->DragAndDrop(60, 30, &game->dragRecord);
    ASSERT_EQ(barter->GetSelectedCount(0), 1);
    EXPECT_FALSE(game->dragRecord.IsActive()) << "the drop ended the drag";

    // Presses the button that finishes the barter. The selection is emptied at once, while the bag
    // changes only when the server answers, hence the wait for the blade.
    windows.GetWindow(335)->SendMsg(nullptr, 6, 169);
    EXPECT_TRUE(barter->GetSelectedItemList().empty()) << "the barter ended";
    ASSERT_TRUE(RunUntil(*game, [&] { return HeldCount(1201) == bladesBefore + 1; }));
    // 12 - 3 = 9, the price of the one blade.
    EXPECT_EQ(HeldCount(11701), 9) << "three tonics paid";
    // Closed windows are dropped from the manager here, so the lookups come after it.
    windows.DeleteRemovedWindows();
    EXPECT_EQ(windows.GetWindow(334), nullptr);
    EXPECT_EQ(windows.GetWindow(335), nullptr);

    // Clears the manager's pointer before the game it points to is destroyed.
    GetModeMgr().SetCurMode(nullptr, 0);
    game.reset();
    tal::UninstallShellHosts();
    tal::UninstallGameModeServices();
}

TEST_F(GameModeSession, TheCompanionsSkillListsReachTheirWindows) {
    tal::InstallGameModeServices();
    tal::InstallShellHosts();
    RegisterItemFamilyWindows();
    UIWindowMgr::ResetInstance();
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // Both windows are made before the wait, so the test covers open windows being refilled, not
    // windows made from lists already there.
    auto* homun = dynamic_cast<UISkillListWnd*>(windows.MakeWindow(114));
    auto* merc = dynamic_cast<UISkillListWnd*>(windows.MakeWindow(126));
    ASSERT_TRUE(homun && merc);
    // The lists arrive after the map: the open windows rebuild as they do.
    ASSERT_TRUE(RunUntil(*game, [&] { return homun->skills.size() == 3 && merc->skills.size() == 2; }));
    // The wait above guarantees three and two entries, so these indexes are within range.
    EXPECT_EQ(homun->skills[0].m_id, 8001);
    EXPECT_EQ(merc->skills[1].m_level, 1);

    game.reset();
    tal::UninstallShellHosts();
    tal::UninstallGameModeServices();
}

}  // namespace barter_session_test
