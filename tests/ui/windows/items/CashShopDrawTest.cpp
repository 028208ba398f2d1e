// The cash shop drawn on the real device with the sample data's pictures:
// the banner with its dots, a page of goods and a filled cart.
#include "SampleCashShopWindowAssets.h"
#include "SampleInterface.h"
#include "gamestate/CGameState.h"
#include "resource/CResMgr.h"
#include "script/MsgStr.h"
#include "support/ChromeFixtures.h"
#include "support/FixtureItemTables.h"
#include "support/GoldenImage.h"
#include "support/MessageTableText.h"
#include "support/TempDir.h"
#include "support/UIHarness.h"
#include "ui/controls/ControlKit.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/ItemWindows.h"
#include "ui/windows/items/cashshop/UICashShopWnd.h"
#include "ui/windows/items/cashshop/UICashShopWnd_Banner.h"
#include "ui/windows/items/cashshop/UICashShopWnd_Cart.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace cash_shop_draw_test {

// Renders the cash shop at 800 x 600 from sample files and compares the final frame with a stored
// picture. SetUp writes pictures, message texts and item tables into a temporary folder, loads
// them and empties the shop's tabs; the test then fills tab 0, opens the window and feeds it
// banner entries, balances and cart items. Item tables, resources, bitmaps and the game state
// outlive a single test, so TearDown clears them again.
class CashShopDrawTest : public tal::test::UIHarnessTest {
protected:
    CashShopDrawTest() : UIHarnessTest(800, 600) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // looked for here before the rest relies on the harness.
        if (HasFatalFailure()) return;
        tal::ui::InstallControlKit();
        RegisterItemFamilyWindows();
        std::map<std::string, std::vector<uint8_t>> files;
        tal::tools::AddSampleInterface(files);
        tal::tools::AddSampleCashShopWindowAssets(files);
        for (const auto& [name, bytes] : files) dir.Write(name, bytes);
        tal::test::WriteChromeFixtures(dir);
        const std::map<int, std::string> texts = {
            {3288, "Cash Shop"}, {3289, "Cart"},   {3290, "New"},     {3291, "Popular"}, {3292, "Limited"},
            {3293, "Rentals"},   {3294, "Gear"},   {3295, "Boosts"},  {3296, "Remedies"}, {3297, "Sundries"},
            {3656, "Sale"},      {3299, "Charge"}, {3300, "Buy"},     {3302, "Search goods"},
            {3303, "Free cash"}, {3304, "Use"},    {3305, "Cash"},    {3306, "Restock"}, {1779, "Add"}};
        dir.Write("data/msgStringTable.txt", tal::test::MessageTableText(texts));
        LoadMsgStringTable(0);
        dir.Write("System/iteminfo_true.lub",
                  "AddItem(11701, 'Tonic', '_dewberry_tonic', 'Dewberry Tonic', '_dewberry_tonic', 0, 0) "
                  "AddItem(2205, 'Cap', '_frost_cap', 'Frost Cap', '_frost_cap', 0, 5) "
                  "AddItem(7110, 'Book', '_reed_almanac', 'Reed Almanac', '_reed_almanac', 0, 0) "
                  "AddItem(1201, 'Blade', '_mirel_blade', 'Mirel Blade', '_mirel_blade', 3, 1) "
                  "function main() return true, 'good' end");
        tal::test::LoadFixtureItemTables();
        // Resources and interface bitmaps kept from an earlier test are dropped once the new files
        // are in place, so that the window takes its pictures from this folder.
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
        GetGameState().ClearAllCashTabs();
    }
    void TearDown() override {
        // The windows go first, while the bitmaps, resources and controls they may still use are
        // in place.
        UIWindowMgr::ResetInstance();
        GetGameState().ClearAllCashTabs();
        tal::test::ForgetItemTables();
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        tal::ui::UninstallControlKit();
        UIHarnessTest::TearDown();
    }

    tal::test::TempDir dir{true};
};

ItemInfo Goods(int32_t id, const std::string& name, int32_t price) {
    ItemInfo item;
    item.SetItemId(id);
    item.index = -1;
    item.identified = 1;
    item.price = item.secondPrice = price;
    item.SetExtraText(name);
    return item;
}

TEST_F(CashShopDrawTest, TheBannerGoodsAndAFilledCartMatchTheirGolden) {
    const struct {
        int32_t id;
        const char* name;
        int32_t price;
    } goods[] = {{11701, "Dewberry Tonic", 120}, {2205, "Frost Cap", 900},   {1201, "Mirel Blade", 1500},
                 {7110, "Reed Almanac", 300},    {11702, "Marsh Tonic", 95}, {11703, "Fen Lantern Oil", 40},
                 {11704, "Heron Feather", 15}};
    for (const auto& g : goods) GetGameState().AddCashTabItem(0, Goods(g.id, g.name, g.price));
    Play([&] {
        auto* shop = dynamic_cast<UICashShopWnd*>(UIWindowMgr::GetInstance().MakeWindow(UICashShopWnd::kWindowId));
        ASSERT_NE(shop, nullptr);
        shop->Move(40, 30);
        shop->banner->AddEntry("banner_lanterns.bmp", "https://example.org/one");
        shop->banner->AddEntry("banner_tonics.bmp", "https://example.org/two");
        // Both entries are in before the buttons are built, so that the banner gets its dots for
        // two pictures.
        shop->banner->BuildButtons();
        shop->SendMsg(nullptr, UICashShopWnd::kMsgOpened, 4180, 1000);
        // The cart message takes a pointer to an item, so the list is kept in a named vector that
        // outlives the three calls. The amounts are 1, 2 and 3, so the cart comes to 120 + 2 * 900
        // + 3 * 1500 = 6420.
        const std::vector<ItemInfo> shown = shop->ShownGoods();
        for (size_t i = 0; i < 3; ++i)
            shop->cart->SendMsg(shop, UICashShopWnd_Cart::kMsgAdd, reinterpret_cast<intptr_t>(&shown[i]),
                                static_cast<intptr_t>(i + 1));
        Frames(2);
        Frame(true);
    });
    // An ASSERT inside the lambda leaves only the lambda, so this comparison still runs after one
    // fails.
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "items_cashshop", 8, 600));
}

}  // namespace cash_shop_draw_test
