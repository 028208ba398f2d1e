// The guild storage log on its put-in tab, the account-limited tool after a
// search with its log, and the pet evolution window with two materials,
// drawn on the real device with the sample pictures.
#include "SampleFormWindowAssets.h"
#include "SampleInterface.h"
#include "gamestate/CGameState.h"
#include "resource/CResMgr.h"
#include "script/CItemInfoMgr.h"
#include "script/CPetEvolutionMgr.h"
#include "script/ItemTables.h"
#include "script/MsgStr.h"
#include "support/ChromeFixtures.h"
#include "support/GoldenImage.h"
#include "support/MessageTableText.h"
#include "support/TempDir.h"
#include "support/UIHarness.h"
#include "ui/controls/ControlKit.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/ProgressWindows.h"
#include "ui/windows/progress_events_options/utility/GuildStorageLog.h"
#include "ui/windows/progress_events_options/utility/UIAccountLimitedToolWnd.h"
#include "ui/windows/progress_events_options/utility/UIGuild_Storage_Log.h"
#include "ui/windows/progress_events_options/utility/UIPetEvolutionWnd.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace misc_draw_test {

// Draws three windows in one frame and compares it with a stored picture. SetUp writes sample
// pictures, a message table and Lua scripts into a temporary folder, then loads the stores the
// windows read from. The test fills the windows through the same messages that the window tests
// send, and TearDown empties the stores and caches that outlive a test.
class MiscDrawTest : public tal::test::UIHarnessTest {
protected:
    MiscDrawTest() : UIHarnessTest(1024, 768) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the rest would go on with a harness that is not ready.
        if (HasFatalFailure()) return;
        tal::ui::InstallControlKit();
        RegisterProgressWindows();
        std::map<std::string, std::vector<uint8_t>> files;
        tal::tools::AddSampleInterface(files);
        tal::tools::AddSampleKeypad(files);
        tal::tools::AddSampleFormWindowAssets(files);
        for (const auto& [name, bytes] : files) dir.Write(name, bytes);
        tal::test::WriteChromeFixtures(dir);
        dir.Write("data/msgStringTable.txt",
                  tal::test::MessageTableText(
                      {{2538, "Item"}, {2539, "Amount"}, {2540, "By"}, {2541, "When"}, {2542, "In/Out"},
                       {2544, "All"}, {2545, "In"}, {2546, "Out"}, {2547, "Guild storage log"},
                       {2548, "The last 100 entries"}, {3650, "Account-limited items"}, {3651, "Item name"},
                       {3652, "Item id"}, {3653, "Count"}, {3654, "From"}, {3655, "Until"}, {3660, "%s x%d from %d/%d %d:%02d until %d/%d %d:%02d"},
                       {2515, "The entry is kept."},
                       {2567, "Pet evolution"}, {2569, "Materials"}, {2570, "The materials are used up."}}));
        LoadMsgStringTable(0);
        // Only these two items are described. 12815 is the id the search answer carries later, and
        // its display name is the one typed into the tool.
        dir.Write("System/iteminfo_true.lub",
                  "AddItem(12812, 'Candle', '_moss_candle', 'Moss Candle', '_moss_candle', 0, 0) "
                  "AddItem(12815, 'Shard', '_lantern_shard', 'Lantern Shard', '_lantern_shard', 0, 0) "
                  "function main() return true, 'good' end");
        // An instance left by an earlier test would still hold that test's items, so it goes
        // before the new file is loaded.
        CItemInfoMgr::DestroyInstance();
        if (CItemInfoMgr::CreateInstance()) CItemInfoMgr::GetInstance()->Load();
        LoadItemTables();
        // Each row holds a function followed by its arguments. main calls them in order through
        // unpack(row, 2) and stops at the first that fails, handing back its message.
        dir.Write("System/PetEvolutionCln_true.lub", "rows = {\n" + tal::tools::SamplePetEvolutionRows() +
                                                         "}\nfunction main()\n  for _, row in ipairs(rows) do\n"
                                                         "    local ok, message = row[1](unpack(row, 2))\n"
                                                         "    if not ok then return false, message end\n  end\n"
                                                         "  return true, 'good'\nend\n");
        CPetEvolutionMgr::DestroyInstance();
        ASSERT_TRUE(CPetEvolutionMgr::CreateInstance());
        // Resources and bitmaps are cached outside the fixture, so pictures loaded earlier are
        // dropped now that the sample files are in place.
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
    }
    void TearDown() override {
        // The windows go first, while the log, the evolution recipes and the item store they show
        // still exist.
        UIWindowMgr::ResetInstance();
        GuildStorageLog::Clear();
        CPetEvolutionMgr::DestroyInstance();
        CItemInfoMgr::DestroyInstance();
        LoadItemTables();
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        tal::ui::UninstallControlKit();
        UIHarnessTest::TearDown();
    }

    tal::test::TempDir dir{true};
};

TEST_F(MiscDrawTest, TheThreeWindowsMatchTheirGolden) {
    std::vector<GuildStorageLogEntry> log;
    const char* names[4] = {"Moss Candle", "Lantern Shard", "Star Acorn", "Heron Feather"};
    // Every third entry, from index 2, is of kind 2: that is 2, 5, 8 and 11. The other ten are of
    // kind 1, just enough to fill one page of the put-in tab.
    for (int i = 0; i < 14; ++i) {
        GuildStorageLogEntry e;
        e.kind = i % 3 == 2 ? 2 : 1;
        e.amount = 1 + i * 7 % 40;
        e.itemName = names[i % 4];
        e.firstText = i % 2 ? "Oriel" : "Tamsin";
        e.secondText = "2027-03-" + std::to_string(10 + i) + " 18:0" + std::to_string(i % 10);
        // Entry 4 is of kind 1, since 4 % 3 is 1, so the marked row does appear on the tab that is
        // drawn.
        e.marked = i == 4 ? 1 : 0;
        log.push_back(e);
    }
    // A failed ASSERT inside this lambda leaves only the lambda; the comparison after Play still
    // runs.
    Play([&] {
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        GuildStorageLog::Show(log);
        UIWindow* storage = windows.GetWindow(UIGuild_Storage_Log::kWindowId);
        ASSERT_NE(storage, nullptr);
        storage->Move(20, 20);
        storage->SendMsg(nullptr, 22, 1);

        auto* tool = dynamic_cast<UIAccountLimitedToolWnd*>(windows.MakeWindow(UIAccountLimitedToolWnd::kWindowId));
        ASSERT_NE(tool, nullptr);
        tool->Move(20, 300);
        tool->edits[0]->SetText("Lantern Shard");
        // Answer 0 stands for the search and brings the item id. It comes before the fields are
        // filled because they stay locked until an item is known.
        tool->SendMsg(nullptr, 64, 0, 12815);
        // Count, then month, day, hour and minute of the start and of the end. With the table's
        // text 3660 the log row reads "Lantern Shard x2 from 3/1 9:00 until 3/31 23:59".
        const char* fields[9] = {"2", "3", "1", "9", "0", "3", "31", "23", "59"};
        for (int i = 0; i < 9; ++i) tool->edits[static_cast<size_t>(i + 1)]->SetText(fields[i]);
        // Answer 1 with code 0 accepts an add. No add was pressed, so the row is made from what
        // the fields hold now.
        tool->SendMsg(nullptr, 64, 1, 0);

        auto* pet = dynamic_cast<UIPetEvolutionWnd*>(windows.MakeWindow(UIPetEvolutionWnd::kWindowId));
        ASSERT_NE(pet, nullptr);
        pet->Move(460, 20);
        pet->SendMsg(nullptr, UIPetEvolutionWnd::kMsgPair, tal::tools::kSamplePetEgg, tal::tools::kSampleEvolvedEgg);
        Frames(2);
        Frame(true);
    });
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "misc_windows", 8, 600));
}

}  // namespace misc_draw_test
