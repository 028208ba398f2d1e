// The vending set-up with two priced rows drawn on the real device with the
// sample interface's pictures.
#include "SampleInterface.h"
#include "SampleVendingSetupAssets.h"
#include "gamestate/CGameState.h"
#include "platform/Registry.h"
#include "resource/CResMgr.h"
#include "script/MsgStr.h"
#include "support/ChromeFixtures.h"
#include "support/FixtureItemTables.h"
#include "support/GoldenImage.h"
#include "support/MessageTableText.h"
#include "support/TempDir.h"
#include "support/UIHarness.h"
#include "ui/controls/ControlKit.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/ItemWindows.h"
#include "ui/windows/items/vending/UIMerchantShopMakeWnd.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace vending_setup_draw_test {

// Draws the window in which a player prepares a shop, with two priced rows and a title, and
// compares the frame with a stored picture. SetUp writes pictures, texts and an item script to a
// temporary folder and loads them before a window exists. The test adds each ware to the shared
// set-up list and fills the matching price field by hand, then tells the window to take the list
// up. The picture therefore depends on the list and the fields agreeing row by row.
class VendingSetupDrawTest : public tal::test::UIHarnessTest {
protected:
    VendingSetupDrawTest() : UIHarnessTest(640, 400) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        // Without the base's device there is nothing to draw on, so the rest of the preparation is
        // skipped.
        if (HasFatalFailure()) return;
        ::setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);
        tal::platform::ReloadRegistry();
        tal::ui::InstallControlKit();
        RegisterVendingSetupWindows();
        // The three sample sets are gathered in one map by file name and written out together,
        // before anything is loaded from the folder.
        std::map<std::string, std::vector<uint8_t>> files;
        tal::tools::AddSampleInterface(files);
        tal::tools::AddSampleMiscWindows(files);
        tal::tools::AddSampleVendingSetupAssets(files);
        for (const auto& [name, bytes] : files) dir.Write(name, bytes);
        tal::test::WriteChromeFixtures(dir);
        // The texts the window shows, by message number. They are part of the picture, so a
        // changed word needs a new golden.
        const std::map<int, std::string> texts = {
            {224, "Open a stall"}, {282, "Title"},        {369, "Price"},
            {2479, "Ask about dear prices"}, {3222, "After tax: "}, {3223, "Prices above 10,000,000 pay 5% tax."},
            {3637, "Load"},        {3638, "Load the last stall"}};
        dir.Write("data/msgStringTable.txt", tal::test::MessageTableText(texts));
        LoadMsgStringTable(0);
        dir.Write("System/iteminfo_true.lub",
                  "AddItem(5120, 'Blade', 'reedcutter', 'Reedcutter', 'reedcutter', 2, 0) "
                  "AddItem(7301, 'Tonic', 'mirefern_tonic', 'Mirefern Tonic', 'mirefern_tonic', 0, 0) "
                  "function main() return true, 'good' end");
        // Loads the script written just above, so the two wares have their names and pictures by
        // the time the rows are drawn.
        tal::test::LoadFixtureItemTables();
        // Empties the caches last, when the files are in place, so the first draw reads them from
        // the folder.
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
    }
    void TearDown() override {
        // Destroys the windows before the list, tables and bitmaps they use are taken away.
        UIWindowMgr::ResetInstance();
        CGameState& state = GetGameState();
        state.ClearShopMakeList();
        tal::test::ForgetItemTables();
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        tal::ui::UninstallControlKit();
        UIHarnessTest::TearDown();
    }

    tal::test::TempDir dir{true};
};

TEST_F(VendingSetupDrawTest, TheVendingSetUpMatchesItsGolden) {
    CGameState& state = GetGameState();
    // The count is returned by reference, so this writes to the game state itself. It is set
    // before the window is made and leaves two of the four places empty.
    state.m_shopFlags.VendingSlotCount() = 4;
    Play([&] {
        auto* w = dynamic_cast<UIMerchantShopMakeWnd*>(UIWindowMgr::GetInstance().MakeWindow(41));
        ASSERT_NE(w, nullptr);
        // Asked for explicitly here, so the load button is part of the picture.
        w->AddBackupButton();
        w->Move(100, 60);
        // The stock beside it is another window's golden.
        UIWindowMgr::GetInstance().DeleteWindow(UIMerchantShopMakeWnd::kVendingStockWindow);
        // One price is above the 10,000,000 named in text 3223 and one is below, so the picture
        // holds a taxed and an untaxed row. For the first, 5% of 25,000,000 is 1,250,000.
        const struct {
            int32_t index, id, count;
            const char* price;
        } rows[] = {{6, 5120, 1, "25,000,000"}, {8, 7301, 30, "1,200"}};
        for (int r = 0; r < 2; ++r) {
            ItemInfo item;
            item.index = rows[r].index;
            item.SetItemId(rows[r].id);
            item.count = rows[r].count;
            item.identified = 1;
            // Items are appended in loop order, so entry r of the list belongs to price field r.
            state.AddShopMakeItem(item, false, 0);
            // The field is enabled and given its colour by hand, because the rows are filled here
            // without dropping an item on the window.
            w->priceEdits[r]->disabled = 0;
            w->priceEdits[r]->SetBackColor(232, 232, 232);
            w->priceEdits[r]->SetText(rows[r].price);
        }
        // Sent once both rows and their prices are in place, so the window takes up the finished
        // list.
        w->SendMsg(nullptr, 23);
        w->titleEdit->SetText("Fenwick's forge");
        Frames(2);
        Frame(true);
    });
    // Runs after Play has returned and compares the frame drawn last, when the title had been set
    // as well.
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "items_vending_setup", 8, 600));
}

}  // namespace vending_setup_draw_test
