// The player's own shop with its closing time and the sale log beside it,
// drawn on the real device with the sample data's pictures.
#include "SampleInterface.h"
#include "SampleItemWindowAssets.h"
#include "gamestate/CGameState.h"
#include "platform/Registry.h"
#include "resource/CResMgr.h"
#include "script/MsgStr.h"
#include "support/ChromeFixtures.h"
#include "support/ConfigHome.h"
#include "support/FixtureItemTables.h"
#include "support/GoldenImage.h"
#include "support/MessageTableText.h"
#include "support/TempDir.h"
#include "support/UIHarness.h"
#include "ui/controls/ControlKit.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/items/ItemWindows.h"
#include "ui/windows/items/vending/UIMerchantItemLogWnd.h"
#include "ui/windows/items/vending/UIMerchantItemMyShopWnd.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace vending_draw_test {

// Draws the player's own shop and the sale log together and compares the frame with a stored
// picture. SetUp writes pictures, message texts and an item script to a temporary folder, loads
// them and puts two wares into the shop list. The test then opens both windows, gives them a
// closing time and two sales, and keeps the last frame. Ware builds the items for the stock as
// well as for the sales, so the same numbers appear on both sides.
ItemInfo Ware(int index, int id, int count, int price) {
    ItemInfo item;
    item.Clear();
    item.index = index;
    item.SetItemId(id);
    item.count = count;
    item.price = item.secondPrice = price;
    item.identified = 1;
    return item;
}

class VendingDrawTest : public tal::test::UIHarnessTest {
protected:
    VendingDrawTest() : UIHarnessTest(800, 600) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        // A fatal failure in the base SetUp returns to here and not out of the test, so it has to
        // be asked for before going on.
        if (HasFatalFailure()) return;
        ::setenv("TZ", "UTC", 1);
        // Makes the zone set above take effect, so a time of day in the picture does not depend on
        // the machine.
        tzset();
        ::setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);
        // Read again after the config folder has changed, so the settings come from the temporary
        // folder and not from the user's.
        tal::platform::ReloadRegistry();
        tal::ui::InstallControlKit();
        RegisterCommonWindows();
        RegisterItemFamilyWindows();
        std::map<std::string, std::vector<uint8_t>> files;
        tal::tools::AddSampleInterface(files);
        tal::tools::AddSampleItemWindowAssets(files);
        for (const auto& [name, bytes] : files) dir.Write(name, bytes);
        tal::test::WriteChromeFixtures(dir);
        // 2927 takes four numbers: days, hours, minutes and seconds.
        const std::map<int, std::string> texts = {{3237, "Lanternfish Stall"}, {2642, "Ring on each sale"},
                                                  {2927, "Open %d d %02d:%02d:%02d"}, {2559, "Sales while away"},
                                                  {581, "..."}};
        dir.Write("data/msgStringTable.txt", tal::test::MessageTableText(texts));
        LoadMsgStringTable(0);
        dir.Write("System/iteminfo_true.lub",
                  "AddItem(11701, 'Tonic', 'ra', 'Quillmoss Draught', 'ra', 0, 0) "
                  "AddItem(11702, 'Root', 'ra', 'Dewberry Root', 'ra', 0, 0) "
                  "function main() return true, 'good' end");
        tal::test::LoadFixtureItemTables();
        // Results cached by earlier tests are dropped once the files are written, or the windows
        // could draw old pictures.
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
        CGameState& state = GetGameState();
        state.ClearMyVendingList();
        state.AddMyVendingItem(Ware(2, 11701, 20, 40));
        state.AddMyVendingItem(Ware(3, 11702, 8, 1250));
    }
    void TearDown() override {
        // The windows go first, while the item tables, bitmaps and control kit they were drawn
        // with still exist.
        UIWindowMgr::ResetInstance();
        GetGameState().ClearMyVendingList();
        tal::test::ForgetItemTables();
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        tal::ui::UninstallControlKit();
        tal::test::RestoreConfigHome();
        ::unsetenv("TZ");
        // Applies the removal of the zone, so later tests run with the machine's own.
        tzset();
        tal::platform::ReloadRegistry();
        UIHarnessTest::TearDown();
    }

    tal::test::TempDir dir{true};
};

TEST_F(VendingDrawTest, TheOwnShopAndTheSaleLogMatchTheirGolden) {
    // An ASSERT in this lambda leaves the lambda and not the test, so the comparison after Play
    // still runs.
    Play([&] {
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        auto* own = dynamic_cast<UIMerchantItemMyShopWnd*>(windows.MakeWindow(45));
        ASSERT_NE(own, nullptr);
        own->Move(20, 40);
        // In milliseconds: 86,400 + 3,600 + 60 + 1 = 90,061 seconds, which text 2927 writes as
        // "Open 1 d 01:01:01".
        own->SetRemainingTime(90061000);  // a day, an hour, a minute and a second
        auto* log = dynamic_cast<UIMerchantItemLogWnd*>(windows.MakeWindow(257));
        ASSERT_NE(log, nullptr);
        log->Move(20, 200);
        log->SetShow(1);
        // Both must outlive the calls below, since the message carries their address as a number.
        const ItemInfo first = Ware(2, 11701, 3, 40), second = Ware(3, 11702, 1, 1250);
        log->SendMsg(nullptr, 23, reinterpret_cast<intptr_t>(&first), 0, 1700000000);
        // 3,725 seconds after the first sale, so the times in UTC are 22:13:20 and 23:15:25 and
        // differ in hour, minute and second.
        log->SendMsg(nullptr, 23, reinterpret_cast<intptr_t>(&second), 0, 1700003725);
        Frames(2);
        Frame(true);
    });
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "items_vending", 8, 600));
}

}  // namespace vending_draw_test
