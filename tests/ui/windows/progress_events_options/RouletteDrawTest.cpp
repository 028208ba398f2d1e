// The roulette board mid-spin on the real device, from the sample pictures
// and prizes: the playing row's icons in colour with their counts, the
// others greyed, the arrow on the row, the balances, the selected prize and
// the running square three moves into its lap.
#include "SampleInterface.h"
#include "SampleRouletteAssets.h"
#include "gamestate/CGameState.h"
#include "resource/CResMgr.h"
#include "script/CItemInfoMgr.h"
#include "script/ItemTables.h"
#include "script/MsgStr.h"
#include "support/ChromeFixtures.h"
#include "support/GoldenImage.h"
#include "support/ManualClock.h"
#include "support/MessageTableText.h"
#include "support/TempDir.h"
#include "support/UIHarness.h"
#include "ui/controls/ControlKit.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/ProgressWindows.h"
#include "ui/windows/progress_events_options/roulette/CRoulletteMgr.h"
#include "ui/windows/progress_events_options/roulette/UIRoulletteWnd.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace roulette_draw_test {

// Sets up the sample pictures, the item names and an empty roulette for a 1024 x 768 drawing. Item
// info, item tables and the roulette are global, so they are rebuilt before the test and cleared
// again after it.
class RouletteDrawTest : public tal::test::UIHarnessTest {
protected:
    RouletteDrawTest() : UIHarnessTest(1024, 768) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        if (HasFatalFailure()) return;
        tal::ui::InstallControlKit();
        RegisterProgressWindows();
        std::map<std::string, std::vector<uint8_t>> files;
        tal::tools::AddSampleInterface(files);
        tal::tools::AddSampleRouletteAssets(files);
        for (const auto& [name, bytes] : files) dir.Write(name, bytes);
        tal::test::WriteChromeFixtures(dir);
        dir.Write("data/msgStringTable.txt", tal::test::MessageTableText({{2641, "Roulette"}}));
        LoadMsgStringTable(0);
        // The item info file is a script made here from the sample prizes: one AddItem call per
        // prize, then a main function that reports success.
        std::string items;
        for (const tal::tools::SampleRoulettePrize& p : tal::tools::kSampleRoulettePrizes)
            items += "AddItem(" + std::to_string(p.itemId) + ", '" + p.kind + "', '" + p.resource + "', '" + p.name +
                     "', '" + p.resource + "', 0, 0) ";
        dir.Write("System/iteminfo_true.lub", items + "function main() return true, 'good' end");
        // An instance left from an earlier test would still hold its own items, so it is destroyed
        // and a new one loads the script just written. The item tables are loaded after it.
        CItemInfoMgr::DestroyInstance();
        if (CItemInfoMgr::CreateInstance()) CItemInfoMgr::GetInstance()->Load();
        LoadItemTables();
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
        // The roulette object itself stays, and assigning a fresh value clears its prizes, spin
        // and result.
        CRoulletteMgr::GetInstance() = CRoulletteMgr{};
    }
    void TearDown() override {
        UIWindowMgr::ResetInstance();
        CRoulletteMgr::GetInstance() = CRoulletteMgr{};
        CItemInfoMgr::DestroyInstance();
        // Loads the tables again once the sample items are gone, so that the next test does not
        // find entries from this one.
        LoadItemTables();
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        tal::ui::UninstallControlKit();
        UIHarnessTest::TearDown();
    }

    tal::test::TempDir dir{true};
};

TEST_F(RouletteDrawTest, TheBoardMidSpinMatchesItsGolden) {
    // The clock stands still unless it is advanced, so the square's place does not depend on how
    // fast the machine draws.
    tal::test::ManualMillisecondClock clock(10000);
    CRoulletteMgr& roulette = CRoulletteMgr::GetInstance();
    // Row r has 9 - r slots, from nine in row 0 to three in row 6, 42 in all. The slots of one row
    // share an item and differ in their count.
    for (int row = 0; row < 7; ++row)
        for (int column = 0; column <= 8 - row; ++column)
            roulette.AddPrize(row, column, static_cast<uint32_t>(tal::tools::kSampleRoulettePrizes[row].itemId),
                              tal::tools::SampleRouletteCount(row, column));
    roulette.SelectPrize(static_cast<uint32_t>(tal::tools::kSampleRouletteTopPrize));
    roulette.displayValues = {20, 10, 0};
    // The stage is set before the result, because the result's index counts within the stage's
    // row. Row 2 has slots 0 to 6, so index 4 is on the board.
    roulette.stage = 2;
    roulette.SetResult(4, false, false);
    Play([&] {
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        auto* board = dynamic_cast<UIRoulletteWnd*>(windows.MakeWindow(UIRoulletteWnd::kWindowId));
        ASSERT_NE(board, nullptr);
        int dx = 0, dy = 0;
        CRoulletteMgr::BoardOffsets(dx, dy);
        // The square starts in the last column of row 2, with the offsets that place the board on
        // this screen.
        roulette.StartSpin(CRoulletteMgr::CellX(8), CRoulletteMgr::RowY(2), dx, dy);
        // Three moves into the first lap; the frames then step the clock 16 ms each.
        for (int move = 0; move < 3; ++move) {
            // A full interval goes by before each Advance, so each call makes exactly one move.
            clock.Advance(CRoulletteMgr::kFirstInterval);
            roulette.Advance(clock.Now());
        }
        ASSERT_EQ(roulette.steps, 3);
        // Three frames of 16 ms add 48 ms. The lap has six moves on row 2 and three of them, 105
        // ms at the first pace, are still to come, so the spin stays in its first lap.
        Frames(2);
        Frame(true);
        EXPECT_TRUE(roulette.spinning);
        EXPECT_EQ(roulette.laps, 0);
    });
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "roulette_mid_spin", 8, 600));
}

}  // namespace roulette_draw_test
