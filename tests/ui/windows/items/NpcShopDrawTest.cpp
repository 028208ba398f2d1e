// The NPC shop's goods beside the purchase cart, drawn on the real device
// from the sample pictures: a selected row, a differing deal price, counts
// in the cart and its total.
#include "SampleInterface.h"
#include "SampleItemWindowAssets.h"
#include "SampleNpcShopAssets.h"
#include "gamestate/CGameState.h"
#include "resource/CResMgr.h"
#include "support/ChromeFixtures.h"
#include "support/FixtureItemTables.h"
#include "support/GoldenImage.h"
#include "support/TempDir.h"
#include "support/UIHarness.h"
#include "ui/controls/ControlKit.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/TradeTestSupport.h"
#include "ui/windows/items/ItemWindows.h"
#include "ui/windows/items/npcshop/UIItemPurchaseWnd.h"
#include "ui/windows/items/npcshop/UIItemShopWnd.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace npcshop_draw_test {

// Draws the NPC shop list and its purchase cart in one scene and compares the last frame with a
// stored picture. The fixture writes sample art, messages and a small item table into a temporary
// folder, then empties the caches so the windows load from there. The test fills the shop and
// purchase lists in the shared game state first, because the windows read their rows from it when
// told to refresh. Tear-down clears that state again.
ItemInfo Goods(int32_t id, int type, int index, int32_t price, int32_t deal, int count = -1) {
    ItemInfo item;
    item.SetItemId(id);
    item.type = type;
    item.index = index;
    item.price = price;
    item.secondPrice = deal;
    // Shop rows keep the default of -1, while cart rows pass the number bought.
    item.count = count;
    item.identified = 1;
    return item;
}

class NpcShopDrawTest : public tal::test::UIHarnessTest {
protected:
    NpcShopDrawTest() : UIHarnessTest(1024, 768) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        // A fatal failure in the base set-up returns from that function alone, so without this
        // check the rest would run on a harness that did not start.
        if (HasFatalFailure()) return;
        tal::ui::InstallControlKit();
        RegisterItemFamilyWindows();
        std::map<std::string, std::vector<uint8_t>> files;
        tal::tools::AddSampleInterface(files);
        tal::tools::AddSampleShortcutBar(files);
        tal::tools::AddSampleItemWindowAssets(files);
        tal::tools::AddSampleNpcShopAssets(files);
        for (const auto& [name, bytes] : files) dir.Write(name, bytes);
        tal::test::WriteChromeFixtures(dir);
        trade_test::LoadNumberedMessages(dir);
        // The ids are those of the goods in the test below. 11701 and 11702 share one resource
        // name, so the two tonics differ in name but not in picture. The table has to be on disk
        // before the loader call that follows.
        dir.Write("System/iteminfo_true.lub",
                  "AddItem(11701, 'Tonic', '_dewberry_tonic', 'Sedgewort Draught', '_dewberry_tonic', 0, 0) "
                  "AddItem(4101, 'Card', '_wisp_card', 'Wisp Card', '_wisp_card', 0, 0) "
                  "AddItem(11702, 'Tonic', '_dewberry_tonic', 'Fenberry Tonic', '_dewberry_tonic', 0, 0) "
                  "function main() return true, 'good' end");
        tal::test::LoadFixtureItemTables();
        // Pictures cached by an earlier test would otherwise be used in place of the files just
        // written.
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
    }
    void TearDown() override {
        // The windows go first, while the tables, pictures and control kit they were built with
        // still exist.
        UIWindowMgr::ResetInstance();
        GetGameState().ClearShopLists();
        tal::test::ForgetItemTables();
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        tal::ui::UninstallControlKit();
        UIHarnessTest::TearDown();
    }
    tal::test::TempDir dir{true};
};

TEST_F(NpcShopDrawTest, TheGoodsBesideThePurchaseCartMatchTheirGolden) {
    CGameState& state = GetGameState();
    state.AppendShopItem(Goods(11701, 0, 1, 50, 50));
    state.AppendShopItem(Goods(4101, 6, 2, 12000, 12000));
    // The one row whose deal price differs from its price, so both amounts are drawn.
    state.AppendShopItem(Goods(11702, 0, 3, 1000, 950));
    state.AddPurchaseItem(Goods(11701, 0, 1, 50, 50, 3));
    // The counts make the total tell the two prices apart: 3 x 50 + 12 x 950 is 11,550 at the deal
    // price, while 12 x 1000 would give 12,150.
    state.AddPurchaseItem(Goods(11702, 0, 3, 1000, 950, 12));
    Play([&] {
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        auto* list = dynamic_cast<UIItemShopWnd*>(windows.MakeWindow(UIItemShopWnd::kWindowId));
        auto* cart = dynamic_cast<UIItemPurchaseWnd*>(windows.MakeWindow(UIItemPurchaseWnd::kWindowId));
        // A failure here leaves the lambda, not the test, so the golden comparison below still
        // runs.
        ASSERT_TRUE(list && cart);
        list->SendMsg(nullptr, 36, 0, 0);
        list->SendMsg(nullptr, 23);
        // Rows count from 0, so this marks the last of the three goods, the one with two prices.
        list->selected = 2;
        cart->SendMsg(nullptr, 36, 0);
        cart->SendMsg(nullptr, 23);
        Frames(2);
        Frame(true);
    });
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "items_npc_shop", 8, 600));
}

}  // namespace npcshop_draw_test
