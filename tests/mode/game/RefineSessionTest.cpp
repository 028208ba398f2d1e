// The refiner against the practice server, end to end: clicking her opens
// the refine window, the blade placed brings its materials, one refine takes
// and the next fails, and the bag's refine level, tonics and florin follow
// the server's.
#include "GameModeSessionFixture.h"
#include "PracticeRefine.h"
#include "app/CModeMgr.h"
#include "app/ShellHosts.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/GameModeServices.h"
#include "network/CConnection.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/ItemWindows.h"
#include "ui/controls/UIListBox.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIChooseWnd.h"
#include "ui/windows/items/refine/UIMakeTargetListWnd.h"
#include "ui/windows/items/refine/UIMakeTargetProcessWnd.h"
#include "ui/windows/items/refine/UIRefiningWnd.h"
#include "ui/windows/items/refine/UIItemRepairWnd.h"
#include "ui/windows/items/refine/UIWeaponRefineWnd.h"

#include <gtest/gtest.h>

#include <memory>

namespace refine_session_test {

using tal::test::GameModeSession;

// An inventory index, not an item id: Held looks the blade up by it, the refine window is offered
// it, and the smith's lists are searched for it.
constexpr int kBlade = 3;

// Returns a copy, which does not follow later changes in the bag. That is why the waits call it
// again at every check instead of keeping one result.
ItemInfo Held(int32_t index) {
    ItemInfo item;
    GetGameState().GetInventoryItemByIndex(item, index);
    return item;
}

// The lookup is by item id, and an index of 0 is read as not found. The count is then given as 0
// without looking at the item's own count field.
int Tonics() {
    ItemInfo item;
    GetGameState().GetInventoryItemByItemId(item, static_cast<int32_t>(tal::practice::kRefineMaterial), false);
    return item.index != 0 ? item.count : 0;
}

// The two tries have a fixed result: the first succeeds and the second fails but keeps the blade.
// With 12 tonics at the start, 11 are left after the first and 10 after the second, and the fee is
// paid twice. The server's answers must come in that order for the table of tries to hold.
TEST_F(GameModeSession, OneRefineTakesAndTheNextFailsAtTheRefiner) {
    tal::InstallGameModeServices();
    tal::InstallShellHosts();
    RegisterItemFamilyWindows();
    UIWindowMgr::ResetInstance();
    // The refine window sends on the program's connection: the game mode uses it too.
    {
        CLoginMode login(f.connection);
        LoginAndChoose(login);
    }
    CTalConnection& connection = CTalConnection::GetInstance();
    auto game = std::make_unique<CGameMode>(connection);
    game->Init(tal::GetLoginSession().mapName.c_str());
    ASSERT_TRUE(RunUntil(*game, [&] { return game->IsMapEntered(); }));
    GetModeMgr().SetCurMode(game.get(), 1);
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // Being on the map does not yet mean that the bag is there. The florin below is taken as the
    // starting sum, so it is read after this wait.
    ASSERT_TRUE(RunUntil(*game, [&] { return Held(kBlade).index == kBlade && Tonics() == 12; }));
    const int32_t florin = GetGameState().m_identity.money;

    game->TalkToNpc(tal::practice::kRefinerGid);
    // The refiner's window opens on the server's answer, so frames have to run before it can be
    // looked up.
    ASSERT_TRUE(RunUntil(*game, [&] { return windows.GetWindow(UIRefiningWnd::kWindowId) != nullptr; }));
    auto* window = dynamic_cast<UIRefiningWnd*>(windows.GetWindow(UIRefiningWnd::kWindowId));
    ASSERT_NE(window, nullptr);

    window->SendMsg(nullptr, UIRefiningWnd::kMsgOffer, kBlade);
    // The materials are read only once the window is ready; before that the server's answer to the
    // offered blade may still be on its way.
    ASSERT_TRUE(RunUntil(*game, [&] { return window->state == UIRefiningWnd::kReady; }));
    ASSERT_EQ(window->materials.size(), 1u);
    EXPECT_EQ(window->materials[0].itemId, tal::practice::kRefineMaterial);
    // A click at (31, 80) picks the one material on offer, row 0. This is asserted and not just
    // expected, because the tries below build on the choice.
    window->OnLBtnUp(11 + 20, 80);
    ASSERT_EQ(window->selection, 0);

    // One press and what must follow it. The level is the blade's refine level afterwards, not the
    // gain, so the failed second try also expects 1.
    struct Try {
        int control;
        int outcome;
        int level;
    };
    // The second try goes through the "again" control, because the window is then showing the
    // first result and not the ready state.
    const Try tries[] = {{UIRefiningWnd::kRefineControl, UIRefiningWnd::kSuccess, 1},
                         {UIRefiningWnd::kAgainControl, UIRefiningWnd::kFailKeep, 1}};
    int tonics = 12;
    for (const Try& t : tries) {
        window->SendMsg(nullptr, 6, t.control);
        // The window's OnProcess is called by hand before each look at its state, so that its own
        // progress goes on during the wait.
        ASSERT_TRUE(RunUntil(*game, [&] {
            window->OnProcess();
            return window->state == t.outcome;
        })) << t.outcome;
        // A failed try uses up a tonic just as a successful one does.
        --tonics;
        EXPECT_EQ(Held(kBlade).refine, t.level) << "the bag agrees with the server";
        EXPECT_EQ(Tonics(), tonics);
        EXPECT_EQ(window->placed.index, kBlade) << "the item stays for another try";
    }
    // The florin has a wait of its own, since the window's result may show before the new sum
    // arrives. Both tries cost the fee, the failed one included.
    ASSERT_TRUE(RunUntil(*game, [&] { return GetGameState().m_identity.money == florin - 2 * tal::practice::kRefineCost; }));

    window->SendMsg(nullptr, 6, UIRefiningWnd::kBottomCloseControl);
    // Windows that were closed are deleted in this separate step. The window pointer must not be
    // used after it.
    windows.DeleteRemovedWindows();
    EXPECT_EQ(windows.GetWindow(UIRefiningWnd::kWindowId), nullptr);
    // The mode manager lets go of the game before it is destroyed, and the services and hosts are
    // removed once no game is left to use them. The connection is the program's single one, so it
    // is closed here and not left open for the next test.
    GetModeMgr().SetCurMode(nullptr, 0);
    game.reset();
    connection.Disconnect();
    tal::UninstallShellHosts();
    tal::UninstallGameModeServices();
}

// Counts bag entries, not pieces: a stack would count as one. 1201 is the same item id that the
// making window is expected to have as its target.
int Blades() {
    int n = 0;
    const CGameState& state = GetGameState();
    for (int i = 0; i < state.GetInventoryCount(); ++i) {
        ItemInfo item;
        state.GetInventoryItemAt(item, i);
        if (item.GetItemId() == 1201) ++n;
    }
    return n;
}

TEST_F(GameModeSession, TheSmithsMenuLeadsToAMadeBlade) {
    tal::InstallGameModeServices();
    tal::InstallShellHosts();
    RegisterCommonWindows();  // the NPC's menu
    RegisterItemFamilyWindows();
    UIWindowMgr::ResetInstance();
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    GetModeMgr().SetCurMode(game.get(), 1);
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // The count of blades below is the base for the final check. Taken before the bag arrived, it
    // would let a blade the player already had pass for the made one.
    ASSERT_TRUE(RunUntil(*game, [&] { return Tonics() == 12; }));
    const int blades = Blades();

    game->TalkToNpc(tal::practice::kSmithGid);
    ASSERT_TRUE(RunUntil(*game, [&] { return windows.GetWindow(UIChooseWnd::kWindowId) != nullptr; }));
    auto* menu = dynamic_cast<UIChooseWnd*>(windows.GetWindow(UIChooseWnd::kWindowId));
    ASSERT_TRUE(menu && menu->list);
    // The rows are chosen by number in these tests, so a change to the smith's menu should stop
    // the test here and not at some later window.
    ASSERT_EQ(menu->list->GetRowCount(), 4);
    // The selection is set on the list first, because SendMsg carries no row and the menu has to
    // take it from there.
    menu->list->selectedRow = 2;  // "Make something"
    menu->SendMsg(nullptr, 6, 169);
    ASSERT_TRUE(RunUntil(*game, [&] { return windows.GetWindow(UIMakeTargetListWnd::kWindowId) != nullptr; }));
    auto* list = dynamic_cast<UIMakeTargetListWnd*>(windows.GetWindow(UIMakeTargetListWnd::kWindowId));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->RowCount(), 1);
    list->list->selectedRow = 0;
    list->SendMsg(nullptr, 6, 169);
    // Unlike the two windows before it, this one is looked up without a wait: the list has to open
    // it within SendMsg.
    auto* process = dynamic_cast<UIMakeTargetProcessWnd*>(windows.GetWindow(UIMakeTargetProcessWnd::kWindowId));
    ASSERT_NE(process, nullptr);
    EXPECT_EQ(process->targetId, 1201);
    process->SendMsg(nullptr, 6, 169);
    ASSERT_TRUE(RunUntil(*game, [&] { return Blades() == blades + 1; }));
    // Checked without a wait, so the server has to take the tonics no later than it gives the
    // blade.
    EXPECT_EQ(Tonics(), 12 - tal::practice::kMakeTonics);

    GetModeMgr().SetCurMode(nullptr, 0);
    game.reset();
    tal::UninstallShellHosts();
    tal::UninstallGameModeServices();
}

// The smith's other two choices: a mend of worn gear, paid in florin, and a
// weapon tempered one step; each list opens and the row chosen goes back.
TEST_F(GameModeSession, TheSmithMendsGearAndTempersAWeapon) {
    tal::InstallGameModeServices();
    tal::InstallShellHosts();
    RegisterCommonWindows();
    RegisterItemFamilyWindows();
    UIWindowMgr::ResetInstance();
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    // The lists answer through the current game mode.
    const tal::test::AsCurrentMode current(game.get());
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    CGameState& state = GetGameState();
    ASSERT_TRUE(RunUntil(*game, [&] { return Held(kBlade).GetItemId() != 0 && state.m_identity.money > 0; }));

    // Takes one row of the smith's menu and hands back the list it leads to. Every step that fails
    // gives null, which the caller asserts on; gtest's ASSERT macros cannot be used in a lambda
    // that returns a value. Both lists are reached through their common base, so one helper serves
    // row 0 and row 1.
    auto choose = [&](int row, int listWindow) -> ItemChoiceListWnd* {
        game->TalkToNpc(tal::practice::kSmithGid);
        if (!RunUntil(*game, [&] { return windows.GetWindow(UIChooseWnd::kWindowId) != nullptr; })) return nullptr;
        auto* menu = dynamic_cast<UIChooseWnd*>(windows.GetWindow(UIChooseWnd::kWindowId));
        if (!menu || !menu->list) return nullptr;
        state.m_lastNpcDialogClick = 0;  // a player's click comes long after the last one
        menu->list->selectedRow = row;
        menu->SendMsg(nullptr, 6, 169);
        if (!RunUntil(*game, [&] { return windows.GetWindow(listWindow) != nullptr; })) return nullptr;
        return dynamic_cast<ItemChoiceListWnd*>(windows.GetWindow(listWindow));
    };
    // Entry n of itemIndexes belongs to row n. With the indexes 5 and 3, looking for the blade's 3
    // gives row 1; -1 means it is not listed.
    auto rowOf = [](const ItemChoiceListWnd& list, int32_t index) {
        for (int row = 0; row < list.RowCount(); ++row)
            if (list.itemIndexes[static_cast<size_t>(row)] == index) return row;
        return -1;
    };

    // "Mend my gear": the blade is on the list; mending it costs florin.
    const int32_t florin = state.m_identity.money;
    ItemChoiceListWnd* mend = choose(0, UIItemRepairWnd::kWindowId);
    ASSERT_NE(mend, nullptr);
    const int bladeRow = rowOf(*mend, kBlade);
    ASSERT_GE(bladeRow, 0);
    mend->list->selectedRow = bladeRow;
    mend->SendMsg(nullptr, 6, ItemChoiceListWnd::kOkControl);
    // The result's line is a text of the message table, which this headless
    // session has not: the florin paid is what there is to see.
    ASSERT_TRUE(RunUntil(*game, [&] { return state.m_identity.money == florin - tal::practice::kRepairCost; }));
    // The list has closed by the time the fee is paid, so mend is not to be used any more.
    EXPECT_EQ(windows.GetWindow(UIItemRepairWnd::kWindowId), nullptr);

    // "Temper a weapon": the blade one refine level up.
    const int refine = Held(kBlade).refine;
    ItemChoiceListWnd* temper = choose(1, UIWeaponRefineWnd::kWindowId);
    ASSERT_NE(temper, nullptr);
    ASSERT_GE(rowOf(*temper, kBlade), 0);
    // The row is searched for again, because this list need not have the blade where the mending
    // list had it.
    temper->list->selectedRow = rowOf(*temper, kBlade);
    temper->SendMsg(nullptr, 6, ItemChoiceListWnd::kOkControl);
    // Compared with the level read before the choice, so the check does not depend on the level
    // the blade starts with.
    ASSERT_TRUE(RunUntil(*game, [&] { return Held(kBlade).refine == refine + 1; }));
    // Looked at after both choices have run, since the ids belong to the test as a whole. A
    // missing one is printed in decimal: 0x01FC appears as 508.
    for (uint16_t id : {0x01FC, 0x01FE, 0x0221, 0x0223}) EXPECT_TRUE(f.server.HasSent(id)) << id;
    game.reset();
    tal::UninstallShellHosts();
    tal::UninstallGameModeServices();
}

}  // namespace refine_session_test
