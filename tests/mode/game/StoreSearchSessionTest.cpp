// Against the practice server: "!storesearch" opens the store search, a
// search for the tonic finds its carts page by page, a double click on a
// store asks for it and the mini map learns its cell, the close tells the
// server; "!memorial" walks a memorial dungeon through its states.
#include "GameModeSessionFixture.h"
#include "PracticeMemorial.h"
#include "PracticeStores.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "script/CLuaMgr.h"
#include "script/ItemTables.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UITextButton.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/booking/BookingWindows.h"
#include "ui/windows/booking/UISerachStoreInfoWnd.h"
#include "ui/windows/occasions/OccasionWindows.h"
#include "ui/windows/occasions/UIMemorialDunWnd.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

namespace store_session_test {

using tal::test::GameModeSession;

// Plays two features on one fixture: a search through the players' stores and a memorial dungeon.
// A typed word or a window message sends the request, frames run until the reply has filled
// m_storeSearch or m_memorialDungeon, and only then are the record and the window compared. Both
// records live in the shared game state, so they are reset before and after each test. The item
// table and the Lua script are written first, because the loaders read them from the session's
// directory.
class StoreSearchSession : public GameModeSession {
protected:
    void SetUp() override {
        GameModeSession::SetUp();
        UIWindowMgr::ResetInstance();
        RegisterBookingWindows();
        RegisterOccasionWindows();
        // Gives the client names for its item ids, 11701 being the Dewberry Tonic, so that a
        // search by the word "Tonic" has something to find.
        dir.Write("data/item.txt", "11701#Dewberry_Tonic#\r\nd#\r\nd#\r\n1201#Mirel_Blade#\r\nd#\r\nd#\r\n");
        LoadItemTables();
        // Answers the same four numbers whichever window id is asked about.
        dir.Write("wnd.lua", "function GetWindowInfo(id) return 460, 390, 282, 190 end\n");
        CGameState& state = GetGameState();
        state.m_luaMgr = std::make_unique<CLuaMgr>();
        state.m_luaMgr->Init();
        // Needs the manager initialised just above. A failure ends SetUp here, and the test body
        // is then not run.
        ASSERT_TRUE(state.m_luaMgr->LoadFile("wnd", false, true));
        state.ResetStoreSearch();
        state.m_storeSearch.open = 0;
        state.m_memorialDungeon = {};
    }
    void TearDown() override {
        GetGameState().ResetStoreSearch();
        GetGameState().m_storeSearch.open = 0;
        GetGameState().m_memorialDungeon = {};
        // The game state owns the manager made in SetUp; closing it keeps this script from being
        // found by a later test.
        GetGameState().CloseLuaMgr();
        UIWindowMgr::ResetInstance();
        GameModeSession::TearDown();
    }
    static void Say(CGameMode& game, const char* word) {
        // The message takes the address of three strings, with the typed word in the first. The
        // array lives only for this call, so the text has to be read before SendMsg returns.
        std::array<std::string, 3> texts{word, "", ""};
        CMode& asMode = game;
        asMode.SendMsg(42, 0, reinterpret_cast<intptr_t>(&texts), 0, 0);
    }
};

TEST_F(StoreSearchSession, SearchAStoreAndOpenIt) {
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // A reference into the game state, so the waits below see each reply as it lands.
    StoreSearch& search = GetGameState().m_storeSearch;
    using S = UISerachStoreInfoWnd;

    Say(*game, "!storesearch");
    ASSERT_TRUE(RunUntil(*game, [&] { return windows.GetWindow(S::kWindowId) != nullptr; }));
    auto* w = dynamic_cast<S*>(windows.GetWindow(S::kWindowId));
    ASSERT_NE(w, nullptr);
    // The searches left: one is spent by the find below, while turning pages later is not checked
    // against it.
    EXPECT_EQ(search.counter1, tal::practice::kPracticeSearchesAtStart);

    w->itemEdit->SetText("Tonic");
    w->SendMsg(nullptr, 6, S::kFindId);
    ASSERT_TRUE(RunUntil(*game, [&] { return search.results.size() == 10; }));
    // Reads 1 while the server has further pages and 0 once the last has come, as the check after
    // the second "next" shows.
    EXPECT_EQ(search.counter2, 1);
    EXPECT_EQ(search.counter1, tal::practice::kPracticeSearchesAtStart - 1);
    EXPECT_EQ(w->searching, 0);
    EXPECT_EQ(search.results[0].storeName, "Dewberry Cart 1");

    // The server's two further pages, fetched by next.
    w->SendMsg(w->nextButton, UITextButton::kMsgLinkClick, S::kNextId);
    // New pages are added to the results already held: 10, then 20, then 23, so the last page has
    // three rows.
    ASSERT_TRUE(RunUntil(*game, [&] { return search.results.size() == 20; }));
    w->SendMsg(w->nextButton, UITextButton::kMsgLinkClick, S::kNextId);
    ASSERT_TRUE(RunUntil(*game, [&] { return search.results.size() == 23; }));
    EXPECT_EQ(search.counter2, 0);
    EXPECT_EQ(w->page, 3);

    // The third row of the last page: the last cart.
    w->OnLBtnDblClk(100, 100 + 2 * w->rowHeight + 5);
    // Two full pages of ten and the third row give result 2 * 10 + 2 = 22. The carts start at the
    // fifth offer, so the offer is number 4 + 22 = 26, counted from 0.
    const tal::practice::PracticeStoreOffer& cart = tal::practice::PracticeStoreOffers()[4 + 22];
    EXPECT_EQ(search.pickedOwnerId, cart.vendorId);
    // The owner is known as soon as the row is clicked, but the cell comes with the server's
    // answer; a negative value means that it has not arrived.
    ASSERT_TRUE(RunUntil(*game, [&] { return search.ids[0] >= 0; }));
    EXPECT_EQ(search.ids[0], cart.x);
    EXPECT_EQ(search.ids[1], cart.y);

    w->SendMsg(nullptr, 6, UIFrameWnd::kCloseId);
    // The close only marks the window, and this deletes it; w must not be used afterwards.
    windows.DeleteRemovedWindows();
    EXPECT_EQ(windows.GetWindow(S::kWindowId), nullptr);
    EXPECT_EQ(search.open, 0);
    // There is no reply to wait for, so ten frames give the server time to act on the close. A
    // dropped connection would show in m_isRunning.
    for (int i = 0; i < 10; ++i) Frame(*game);
    EXPECT_EQ(game->m_isRunning, 1) << "the server took the close";
    game->Exit();
}

TEST_F(StoreSearchSession, AMemorialDungeonWaitsOpensRunsAndVanishes) {
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // values[0] is the state the test follows, 0 to 3, and values[1] counts down from 2 to 1 while
    // the dungeon waits.
    MemorialDungeonState& m = GetGameState().m_memorialDungeon;

    Say(*game, "!memorial");
    ASSERT_TRUE(RunUntil(*game, [&] { return windows.GetWindow(UIMemorialDunWnd::kWindowId) != nullptr; }));
    EXPECT_EQ(m.name, tal::practice::kPracticeDungeonName);
    EXPECT_EQ(m.values[0], 0);
    EXPECT_EQ(m.values[1], 2);
    // The same word moves the dungeon one step each time, so every step is awaited before the word
    // is said again.
    Say(*game, "!memorial");
    ASSERT_TRUE(RunUntil(*game, [&] { return m.values[1] == 1; }));
    Say(*game, "!memorial");
    ASSERT_TRUE(RunUntil(*game, [&] { return m.values[0] == 1; }));
    // Checked only for being set, as the test does not fix the hour itself.
    EXPECT_GT(m.values[2], 0) << "an entry deadline";
    Say(*game, "!memorial");
    ASSERT_TRUE(RunUntil(*game, [&] { return m.values[0] == 2; }));
    EXPECT_GT(m.values[3], 0) << "a mission end time";

    // The destroy request the leader's button asks the game mode for.
    CMode& asMode = *game;
    // Sent to the game mode in the button's place, so the window's own part in the request is not
    // exercised here.
    asMode.SendMsg(UIMemorialDunWnd::kModeDestroyMsg, 0, 0, 0, 0);
    ASSERT_TRUE(RunUntil(*game, [&] { return m.values[0] == 3; }));
    game->Exit();
}

}  // namespace store_session_test
