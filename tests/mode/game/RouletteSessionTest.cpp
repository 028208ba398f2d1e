// The roulette end to end through the practice server: the icon made on the
// map opens the board (state, prize table), Start spins the wheel, the square
// runs its laps to the won slot, and Receive-prize puts the prize in the bag
// and starts the row over.
#include "support/SentIdRows.h"
#include "GameModeSessionFixture.h"
#include "PracticeRoulette.h"
#include "SampleRouletteAssets.h"
#include "app/CModeMgr.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "network/CConnection.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/roulette/CRoulletteMgr.h"
#include "ui/windows/progress_events_options/roulette/RouletteWindows.h"
#include "ui/windows/progress_events_options/roulette/UIOpenRoulletteWnd.h"
#include "ui/windows/progress_events_options/roulette/UIRoulletteWnd.h"

#include <gtest/gtest.h>

#include <memory>

namespace roulette_session_test {

using tal::test::GameModeSession;

// Fixture that gives each test a newly created roulette manager on top of the session with the
// practice server, so stage, balances and results from an earlier test cannot leak in.
class RouletteSession : public GameModeSession {
protected:
    void SetUp() override {
        GameModeSession::SetUp();
        UIWindowMgr::ResetInstance();
        RegisterRouletteWindows();
        // The manager is a singleton that may have outlived an earlier test, so it is destroyed
        // first and CreateInstance has to succeed on an empty slot.
        CRoulletteMgr::DestroyInstance();
        ASSERT_TRUE(CRoulletteMgr::CreateInstance());
    }
    void TearDown() override {
        LeaveProgramConnection();
        CRoulletteMgr::DestroyInstance();
        GameModeSession::TearDown();
    }
    // Sums the counts over every inventory entry with this id, so a prize split over several
    // entries still adds up; an item not held gives 0.
    static int Held(int32_t itemId) {
        int count = 0;
        for (const ItemInfo& item : GetGameState().m_itemLists.inventory)
            if (item.GetItemId() == itemId) count += item.count;
        return count;
    }
};

TEST_F(RouletteSession, SpinTheRouletteAndTakeThePrize) {
    std::unique_ptr<CGameMode> game = EnterMapOnProgramConnection();
    ASSERT_TRUE(game && game->IsMapEntered());
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    CRoulletteMgr& roulette = CRoulletteMgr::GetInstance();

    auto* icon = dynamic_cast<UIOpenRoulletteWnd*>(windows.GetWindow(UIOpenRoulletteWnd::kWindowId));
    ASSERT_NE(icon, nullptr) << "the icon stands on the map";
    EXPECT_TRUE(icon->shown);
    icon->SendMsg(nullptr, 6, UIOpenRoulletteWnd::kIconId);
    // Filled in by the polling lambda below, which looks the window up again on each try; the
    // pointer is used until the close button removes the board.
    UIRoulletteWnd* board = nullptr;
    ASSERT_TRUE(RunUntil(*game, [&] {
        board = dynamic_cast<UIRoulletteWnd*>(windows.GetWindow(UIRoulletteWnd::kWindowId));
        return board != nullptr;
    })) << "the state asks for the table, and the table opens the board";
    ASSERT_EQ(roulette.prizes.size(), CRoulletteMgr::kMaxPrizes);
    EXPECT_EQ(roulette.displayValues, (std::array<int32_t, 3>{30, 10, 1}));
    EXPECT_EQ(roulette.selectedItem.GetItemId(), tal::tools::kSampleRouletteTopPrize);
    EXPECT_FALSE(roulette.resultShown);

    board->SendMsg(nullptr, 6, UIRoulletteWnd::kStartId);
    ASSERT_TRUE(RunUntil(*game, [&] { return roulette.spinning; })) << "the spin reply";
    EXPECT_FALSE(roulette.spinReady);
    EXPECT_EQ(roulette.displayValues[2], 0) << "the first spin paid with balance 3";
    // Copied before the laps run, because the expected prize is worked out from them afterwards
    // and taking the prize sets the stage back to 0.
    const int stage = roulette.stage, index = roulette.resultIndex;
    ASSERT_TRUE(CRoulletteMgr::IsOnBoard(stage, index));

    // The laps as the draw pass would run them, one interval at a time.
    for (int step = 0; step < 1000 && roulette.spinning; ++step)
        roulette.Advance(roulette.lastStepTime + roulette.stepInterval);
    // The loop above feeds the wheel made-up times, so no real waiting is needed, and its cap of
    // 1000 steps turns a wheel that never stops into a failure here instead of a hang.
    ASSERT_FALSE(roulette.spinning);
    EXPECT_TRUE(roulette.resultShown);
    EXPECT_TRUE(roulette.spinReady);
    const int32_t prizeId = tal::tools::kSampleRoulettePrizes[stage].itemId;
    EXPECT_EQ(roulette.resultItem.GetItemId(), prizeId);
    const int won = tal::tools::SampleRouletteCount(stage, index);
    EXPECT_EQ(roulette.resultItem.count, won);

    // Read before the button press, since the bag is compared by difference: with 2 held and 3
    // won, the wait ends at exactly 5.
    const int before = Held(prizeId);
    board->SendMsg(nullptr, 6, UIRoulletteWnd::kPrizeId);
    ASSERT_TRUE(RunUntil(*game, [&] { return Held(prizeId) == before + won; })) << "the prize in the bag";
    ASSERT_TRUE(RunUntil(*game, [&] { return roulette.stage == 0 && roulette.SquareLeft() == 0.0f; }));

    board->SendMsg(nullptr, 6, UIRoulletteWnd::kCloseId);
    // Checked with no frame run in between, so the close has to remove the window within SendMsg
    // itself.
    EXPECT_EQ(windows.GetWindow(UIRoulletteWnd::kWindowId), nullptr);
    tal::test::ExpectTableRowsSent(f.server, "the roulette: the menu icon, spins");
}

}  // namespace roulette_session_test
