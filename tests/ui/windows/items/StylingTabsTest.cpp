// The styling shop's accessory showcase and favourites page against a small
// catalogue script: cells across the three tables, the job filter, refused
// catalogue answers, trying accessories on and off, the description window;
// favourite slots read from and written back to the favourites file, per
// character.
#include "gamestate/CGameState.h"
#include "script/CLuaMgr.h"
#include "support/FixtureItemTables.h"
#include "support/TempDir.h"
#include "script/ItemInfo.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIStaticText.h"
#include "ui/framework/FavouriteLooks.h"
#include "ui/framework/UITestSupport.h"
#include "ui/windows/common/TradeTestSupport.h"
#include "ui/windows/items/ItemWindows.h"
#include "ui/windows/items/styling/StylingCatalogue.h"
#include "ui/windows/items/styling/UIAccBitmapButton.h"
#include "ui/windows/items/styling/UIAccessoryCusWnd.h"
#include "ui/windows/items/styling/UIAccessoryShowCase.h"
#include "ui/windows/items/styling/UIDisplayCharacter.h"
#include "ui/windows/items/styling/UIMyStyleWnd.h"
#include "ui/windows/items/styling/UIShowInfoWnd.h"
#include "ui/windows/items/styling/UISlotForSelectWnd.h"
#include "ui/windows/items/styling/UISlotOfMyStyleWnd.h"
#include "ui/windows/items/styling/UIStylingShopWnd.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace styletabs_test {

// Accessory goods 5101.. with the view ids 41..; 5104 is forbidden to the
// Felyn jobs, 5105's view is worn by no goods of the shop.
constexpr const char* kItems =
    "AddItem(5101, 'Cap', '_fen_plume', 'Fen Plume', '_fen_plume', 0, 41) "
    "AddItem(5102, 'Cap', '_reed_crown', 'Reed Crown', '_reed_crown', 0, 42) "
    "AddItem(5103, 'Cap', '_moth_pin', 'Moth Pin', '_moth_pin', 0, 43) "
    "AddItem(5104, 'Cap', '_heron_hood', 'Heron Hood', '_heron_hood', 0, 44) "
    "AddItem(5201, 'Mask', '_lichen_mask', 'Lichen Mask', '_lichen_mask', 0, 51) "
    "AddItem(5202, 'Mask', '_dusk_veil', 'Dusk Veil', '_dusk_veil', 0, 52) "
    "AddItem(5301, 'Scarf', '_sedge_scarf', 'Sedge Scarf', '_sedge_scarf', 0, 61) "
    "AddItem(5302, 'Scarf', '_frost_collar', 'Frost Collar', '_frost_collar', 0, 62) "
    "function main() return true, 'good' end";

constexpr const char* kCatalogue = R"(
local tables = {
  TopAccessory = {5101, 5102, 5103, 5104},
  MidAccessory = {5201, 5202},
  BottomAccessory = {5301, -7, 5302},
  HeadStyle = {1, 2, 3},
}
local forbidden = { [5104] = true }
function StylingShop_GetSizeInTable(t) return tables[t] and #tables[t] or 0 end
function StylingShop_GetGoods(t, p) return tables[t][p] end
function StylingShop_GetSeqnumber_by_goods(t, g)
  for i, v in ipairs(tables[t] or {}) do if v == g then return i end end
  return 0
end
function StylingShop_GetIsFelyn_by_goods(t, g) return not forbidden[g] end
function StylingShop_GetIsColoring_by_goods(h) return true end
function StylingShop_GetPayment_by_goods(t, g) return 100, 0, 0 end
)";

// The item description window: the items it was asked to show.
std::vector<std::string> g_described;
class DescriptionWnd : public UIFrameWnd {
public:
    int SendMsg(UIWindow*, int msg, intptr_t a, intptr_t = 0, intptr_t = 0, intptr_t = 0) override {
        if (msg == 24 && a) g_described.push_back(reinterpret_cast<const ItemInfo*>(a)->itemId);
        return 0;
    }
};

// A favourites page whose delete question answers from the test.
int g_answer = 173;
std::vector<int> g_asked;
class ScriptedMyStyle : public UIMyStyleWnd {
protected:
    int AskDelete() override {
        g_asked.push_back(kDeleteQuestionMsg);
        return g_answer;
    }
};

std::string Record(const std::string& name, int slot, int headStyle, int top = 0) {
    FavouriteLook look;
    look.slot = slot;
    look.headStyle = headStyle;
    look.headPalette = 2;
    look.accessoryView[0] = top;
    return tal::ui::FormatFavouriteRecord(name, look);
}

class StylingTabsTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        trade_test::LoadNumberedMessages(dir);
        dir.Write("System/iteminfo_true.lub", kItems);
        dir.Write("savedata/keep", "");
        tal::test::LoadFixtureItemTables();
        lua.Init();
        ASSERT_EQ(luaL_dostring(lua.GetState(), kCatalogue), 0);
        GetStylingCatalogue().Clear();
        GetStylingCatalogue().SetLua(&lua);
        UIWindowMgr::RegisterWindowClass(12, [] { return new DescriptionWnd; });
        SetCharacter("Mirelda", 1);
        g_described.clear();
        g_asked.clear();
        g_answer = 173;
    }
    void TearDown() override {
        delete page;
        page = nullptr;
        GetStylingCatalogue().SetLua(nullptr);
        GetStylingCatalogue().Clear();
        tal::test::ForgetItemTables();
        SetCharacter("", 0);
        UITest::TearDown();
    }

    static void SetCharacter(const char* name, int job) {
        CGameState& state = GetGameState();
        state.SetCharName(name);
        state.m_identity.job = job;
        state.m_identity.optionWord = 0;
    }

    template <class Page>
    Page* MakePage() {
        auto* made = new Page;
        made->Create(362, 204);
        page = made;
        return made;
    }

    UIAccessoryShowCase* Showcase() const {
        for (UIWindow* child : page->children)
            if (auto* showcase = dynamic_cast<UIAccessoryShowCase*>(child)) return showcase;
        return nullptr;
    }

    std::string File() const { return dir.Read("savedata/LikeListInfoFile.lua"); }

    tal::test::TempDir dir{true};
    CLuaMgr lua;
    UIStylingshopTabParentWnd* page = nullptr;
};

TEST_F(StylingTabsTest, TheShowcaseRunsTopThenMiddleThenBottomGoodsThroughOneGrid) {
    MakePage<UIAccessoryCusWnd>();
    UIAccessoryShowCase* showcase = Showcase();
    ASSERT_NE(showcase, nullptr);
    EXPECT_EQ(showcase->width, 217);
    // No icon pictures: cells of 24 + 7; 217 / 31 - 1 = 6 columns.
    const struct {
        int goods, kind, x, y;
    } cells[] = {
        {5101, 0, 9, 6},  {5102, 0, 40, 6},  {5103, 0, 71, 6},  {5104, 0, 102, 6},
        {5201, 1, 133, 6}, {5202, 1, 164, 6}, {5301, 2, 9, 37}, {5302, 2, 40, 37},
    };
    ASSERT_EQ(showcase->goodsButtons.size(), std::size(cells));
    ASSERT_EQ(showcase->shadows.size(), std::size(cells));
    for (size_t n = 0; n < std::size(cells); ++n) {
        const UIAccBitmapButton* button = showcase->goodsButtons[n];
        int cx = 0, cy = 0;
        ASSERT_TRUE(showcase->ContentPos(button, cx, cy));
        EXPECT_EQ(button->goodsId, cells[n].goods) << n;
        EXPECT_EQ(button->accessoryKind, cells[n].kind) << n;
        EXPECT_EQ(button->value, static_cast<int>(n) + 1) << n;
        EXPECT_EQ(button->windowId, UIAccBitmapButton::kControlId);
        EXPECT_EQ(cx, cells[n].x) << n;
        EXPECT_EQ(cy, cells[n].y) << n;
        ASSERT_TRUE(showcase->ContentPos(showcase->shadows[n], cx, cy));
        EXPECT_EQ(cy, cells[n].y + 10) << n;
    }
    EXPECT_EQ(showcase->goodsButtons[4]->toolTip, "Lichen Mask");
    // The bottom table's refused goods (-7) takes no cell.
    EXPECT_EQ(showcase->skipped, 1);
}

TEST_F(StylingTabsTest, AFelynCharacterSeesOnlyItsGoodsWithoutGaps) {
    SetCharacter("Mirelda", 4218);
    MakePage<UIAccessoryCusWnd>();
    UIAccessoryShowCase* showcase = Showcase();
    ASSERT_NE(showcase, nullptr);
    std::vector<int> goods, values;
    for (const UIAccBitmapButton* button : showcase->goodsButtons) {
        goods.push_back(button->goodsId);
        values.push_back(button->value);
    }
    EXPECT_EQ(goods, (std::vector<int>{5101, 5102, 5103, 5201, 5202, 5301, 5302}));
    EXPECT_EQ(values, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(StylingTabsTest, TablesWhoseAnswersAreRefusedAddNoCells) {
    // The middle table's size call fails, the bottom one claims more goods
    // than any table holds: neither borrows the size of the table before it.
    ASSERT_EQ(luaL_dostring(lua.GetState(), R"(
local size = StylingShop_GetSizeInTable
function StylingShop_GetSizeInTable(t)
  if t == "MidAccessory" then error("no such table") end
  if t == "BottomAccessory" then return 100000 end
  return size(t)
end)"),
              0);
    GetStylingCatalogue().Clear();
    MakePage<UIAccessoryCusWnd>();
    UIAccessoryShowCase* showcase = Showcase();
    ASSERT_NE(showcase, nullptr);
    std::vector<int> goods;
    for (const UIAccBitmapButton* button : showcase->goodsButtons) goods.push_back(button->goodsId);
    EXPECT_EQ(goods, (std::vector<int>{5101, 5102, 5103, 5104}));
}

TEST_F(StylingTabsTest, AClickTriesTheAccessoryOnAndASecondTakesItOff) {
    auto* accessory = MakePage<UIAccessoryCusWnd>();
    UIAccessoryShowCase* showcase = Showcase();
    ASSERT_TRUE(showcase && accessory->preview && accessory->panel);
    const StylingLook before = accessory->preview->look;
    auto click = [&](int n) {
        UIAccBitmapButton* button = showcase->goodsButtons[n];
        showcase->SendMsg(button, 6, button->windowId, button->value);
    };
    auto lit = [&] {
        std::vector<int> on;
        for (size_t k = 0; k < showcase->shadows.size(); ++k)
            if (showcase->shadows[k]->bitmapName.find("shadow_item_on") != std::string::npos) on.push_back(int(k));
        return on;
    };

    click(4);  // Lichen Mask, middle
    EXPECT_EQ(accessory->preview->look.midAccNum, 51);
    EXPECT_EQ(accessory->preview->look.midAccGoods, 5201);
    EXPECT_EQ(lit(), (std::vector<int>{4}));
    accessory->panel->UpdateList();
    EXPECT_EQ(accessory->panel->Changes(), (std::vector<int32_t>{kStylingMidAccessory}));

    click(1);  // Reed Crown, top
    EXPECT_EQ(accessory->preview->look.topAccNum, 42);
    EXPECT_EQ(lit(), (std::vector<int>{1}));

    click(4);  // the mask again: off, and its listed change goes
    EXPECT_EQ(accessory->preview->look.midAccNum, before.midAccNum);
    EXPECT_EQ(accessory->preview->look.midAccGoods, 0);
    accessory->panel->UpdateList();
    EXPECT_EQ(accessory->panel->Changes(), (std::vector<int32_t>{kStylingTopAccessory}));
}

TEST_F(StylingTabsTest, ARightButtonReleaseDescribesTheGoods) {
    MakePage<UIAccessoryCusWnd>();
    UIAccessoryShowCase* showcase = Showcase();
    ASSERT_NE(showcase, nullptr);
    showcase->goodsButtons[6]->OnRBtnUp(3, 3);
    EXPECT_EQ(g_described, (std::vector<std::string>{"5301"}));
}

TEST_F(StylingTabsTest, FavouritesOfTheCharacterFillTheirOwnSlots) {
    dir.Write("savedata/LikeListInfoFile.lua",
              Record("Corvath", 0, 9) + Record("Mirelda", 1, 5, 43) + Record("Mirelda", 2, 6, 77));
    auto* mine = MakePage<ScriptedMyStyle>();
    EXPECT_EQ(mine->slots[0], nullptr);
    ASSERT_NE(mine->slots[1], nullptr);
    ASSERT_NE(mine->slots[2], nullptr);
    EXPECT_EQ(mine->slots[1]->preview->look.headStyle, 5);
    EXPECT_EQ(mine->slots[1]->preview->look.slotNum, 1);
    // A worn view found in the shop's table brings its goods; one that is not keeps goods 0.
    EXPECT_EQ(mine->slots[1]->preview->look.topAccNum, 43);
    EXPECT_EQ(mine->slots[1]->preview->look.topAccGoods, 5103);
    EXPECT_EQ(mine->slots[2]->preview->look.topAccNum, 77);
    EXPECT_EQ(mine->slots[2]->preview->look.topAccGoods, 0);
    // So only the found one is a purchasable change in its slot's panel.
    mine->slots[1]->panel->UpdateList();
    mine->slots[2]->panel->UpdateList();
    EXPECT_EQ(mine->slots[1]->panel->Changes(),
              (std::vector<int32_t>{kStylingHeadPalette, kStylingHeadStyle, kStylingTopAccessory}));
    EXPECT_EQ(mine->slots[2]->panel->Changes(), (std::vector<int32_t>{kStylingHeadPalette, kStylingHeadStyle}));
    // Free slots have no buttons to press.
    EXPECT_EQ(mine->deleteButtons[0]->shown, 0);
    EXPECT_EQ(mine->deleteButtons[1]->shown, 1);
    EXPECT_EQ(mine->rotateRightButtons[2]->shown, 1);
    EXPECT_EQ(mine->FavouriteCount(), 2);
    EXPECT_FALSE(mine->IsFull());
}

TEST_F(StylingTabsTest, SlotsAreStoredDeletedOnlyOnYesAndWrittenBackBesideOtherCharacters) {
    dir.Write("savedata/LikeListInfoFile.lua", Record("Corvath", 0, 9) + Record("Mirelda", 1, 5));
    auto* mine = MakePage<ScriptedMyStyle>();
    StylingLook look = CurrentPlayerLook();
    look.headStyle = 12;
    ASSERT_TRUE(mine->AddSlot(look));  // the first free slot: 0
    ASSERT_NE(mine->slots[0], nullptr);
    // The new slot lies below the selection area, as the slots from the file do.
    EXPECT_EQ(mine->HitTest(60, 150), mine->selectionArea);
    EXPECT_TRUE(mine->HasLook(look));
    EXPECT_EQ(mine->deleteButtons[0]->shown, 1);
    look.headStyle = 13;
    ASSERT_TRUE(mine->AddSlot(look));  // slot 2
    EXPECT_TRUE(mine->IsFull());
    look.headStyle = 14;
    EXPECT_FALSE(mine->AddSlot(look));

    // Turning a slot's figure.
    mine->SendMsg(mine->rotateLeftButtons[2], 6, UIMyStyleWnd::kTurnLeftControl);
    EXPECT_EQ(mine->slots[2]->preview->look.direction, 1);
    mine->SendMsg(mine->rotateRightButtons[2], 6, UIMyStyleWnd::kTurnRightControl);
    mine->SendMsg(mine->rotateRightButtons[2], 6, UIMyStyleWnd::kTurnRightControl);
    EXPECT_EQ(mine->slots[2]->preview->look.direction, 7);

    // Deleting slot 1 asks first: No keeps it, Yes removes it and its buttons.
    g_answer = 173;
    mine->SendMsg(mine->deleteButtons[1], 6, UIMyStyleWnd::kDeleteControl);
    EXPECT_NE(mine->slots[1], nullptr);
    g_answer = 172;
    mine->SendMsg(mine->deleteButtons[1], 6, UIMyStyleWnd::kDeleteControl);
    EXPECT_EQ(mine->slots[1], nullptr);
    EXPECT_EQ(mine->deleteButtons[1]->shown, 0);
    EXPECT_EQ(mine->rotateLeftButtons[1]->shown, 0);
    EXPECT_EQ(g_asked.size(), 2u);

    // Nothing is written while the page is open; its end writes Corvath's
    // record first, then Mirelda's slots 0 and 2.
    EXPECT_EQ(File(), Record("Corvath", 0, 9) + Record("Mirelda", 1, 5));
    delete page;
    page = nullptr;
    const auto records = tal::ui::ParseFavouriteRecords(File());
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].name, "Corvath");
    EXPECT_EQ(records[1].name, "Mirelda");
    EXPECT_EQ(records[1].look.slot, 0);
    EXPECT_EQ(records[1].look.headStyle, 12);
    EXPECT_EQ(records[2].look.slot, 2);
    EXPECT_EQ(records[2].look.headStyle, 13);

    // Corvath's shop shows his own look only, and keeps Mirelda's on closing.
    SetCharacter("Corvath", 1);
    auto* his = MakePage<ScriptedMyStyle>();
    EXPECT_EQ(his->FavouriteCount(), 1);
    EXPECT_EQ(his->slots[0]->preview->look.headStyle, 9);
    delete page;
    page = nullptr;
    EXPECT_EQ(tal::ui::ParseFavouriteRecords(File()).size(), 3u);
}

TEST_F(StylingTabsTest, ALaterRecordOfTheSameSlotReplacesTheEarlier) {
    dir.Write("savedata/LikeListInfoFile.lua", Record("Mirelda", 1, 5) + Record("Mirelda", 1, 8));
    auto* mine = MakePage<ScriptedMyStyle>();
    EXPECT_EQ(mine->FavouriteCount(), 1);
    ASSERT_NE(mine->slots[1], nullptr);
    EXPECT_EQ(mine->slots[1]->preview->look.headStyle, 8);
    int slotWindows = 0;
    for (UIWindow* child : mine->children) slotWindows += dynamic_cast<UISlotOfMyStyleWnd*>(child) != nullptr;
    EXPECT_EQ(slotWindows, 1);
}

TEST_F(StylingTabsTest, AClickSelectsTheSlotUnderIt) {
    dir.Write("savedata/LikeListInfoFile.lua", Record("Mirelda", 0, 5) + Record("Mirelda", 1, 6));
    auto* mine = MakePage<ScriptedMyStyle>();
    const struct {
        int x, slot;
    } clicks[] = {{0, 0}, {119, 0}, {120, 1}, {130, 1}, {239, 1}, {240, 2}, {361, 2}, {-5, 0}};
    for (const auto& c : clicks) {
        mine->selectionArea->OnLBtnDown(c.x, 10);
        EXPECT_EQ(mine->selectedSlot, c.slot) << c.x;
    }
    mine->selectionArea->OnLBtnDown(130, 10);
    EXPECT_EQ(mine->slots[1]->preview->shadowBitmap, "shadow_chr_on.bmp");
    EXPECT_EQ(mine->slots[0]->preview->shadowBitmap, "shadow_chr_off.bmp");
    // A hidden page keeps its selection.
    mine->SetShow(0);
    mine->selectionArea->OnLBtnDown(10, 10);
    EXPECT_EQ(mine->selectedSlot, 1);
    // A free slot can be selected but not bought.
    mine->SetShow(1);
    mine->SelectAt(300);
    EXPECT_EQ(mine->selectedSlot, 2);
    EXPECT_FALSE(mine->IsSelectedBuyable());
}

TEST_F(StylingTabsTest, AFileThatCannotBeReadSurvivesThePage) {
    // Too large to be a favourites file: the page shows none and writes nothing.
    const std::string large = Record("Corvath", 0, 9) + std::string((1u << 20) + 8, '\n');
    dir.Write("savedata/LikeListInfoFile.lua", large);
    auto* mine = MakePage<ScriptedMyStyle>();
    EXPECT_EQ(mine->FavouriteCount(), 0);
    ASSERT_TRUE(mine->AddSlot(CurrentPlayerLook()));
    delete page;
    page = nullptr;
    EXPECT_EQ(File(), large);
}

TEST_F(StylingTabsTest, InTheShopALookIsStoredAppliedAndBought) {
    dir.Write("savedata/LikeListInfoFile.lua", Record("Corvath", 2, 9));
    RegisterStylingWindows();
    auto* shop = dynamic_cast<UIStylingShopWnd*>(mgr().MakeWindow(UIStylingShopWnd::kWindowId));
    ASSERT_NE(shop, nullptr);
    auto* mine = dynamic_cast<UIMyStyleWnd*>(shop->GetMyStylePage());
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(dynamic_cast<UIAccessoryCusWnd*>(shop->GetAccessoryPage()), nullptr);
    EXPECT_EQ(mine->FavouriteCount(), 0);

    // Two looks of the hair page stored through the shop.
    UIStylingshopTabParentWnd* hair = shop->GetPage(UIStylingShopWnd::kBasicTab);
    ASSERT_TRUE(hair && hair->preview);
    hair->preview->look.headStyle = 3;
    ASSERT_TRUE(shop->AddLookToFavourites());
    hair->preview->look.headStyle = 2;
    ASSERT_TRUE(shop->AddLookToFavourites());
    EXPECT_EQ(mine->slots[0]->preview->look.headStyle, 3);
    EXPECT_EQ(mine->slots[1]->preview->look.headStyle, 2);

    // A double click on the first slot takes its look to the hair page.
    hair->preview->look.headStyle = 1;
    shop->ShowTab(UIMyStyleWnd::kTabId);
    mine->selectionArea->OnLBtnDown(10, 50);
    mine->selectionArea->OnLBtnDblClk(10, 50);
    EXPECT_EQ(shop->GetShownPage(), hair);
    EXPECT_EQ(hair->preview->look.headStyle, 3);
    // On a free slot a double click does nothing.
    shop->ShowTab(UIMyStyleWnd::kTabId);
    mine->selectionArea->OnLBtnDown(300, 50);
    mine->selectionArea->OnLBtnDblClk(300, 50);
    EXPECT_TRUE(shop->IsMyStyleShown());

    // Buying the first slot sends its hair style's position and empties the slot.
    mine->selectionArea->OnLBtnDown(10, 50);
    UIShowInfoWnd* panel = mine->slots[0]->panel;
    panel->UpdateList();
    EXPECT_EQ(panel->BuildPurchase(), (std::vector<uint8_t>{0xFC, 0x0A, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    shop->GetMyStylePage()->BuySelectedFavourite();
    EXPECT_EQ(mine->slots[0], nullptr);
    EXPECT_EQ(mine->deleteButtons[0]->shown, 0);
    EXPECT_NE(mine->slots[1], nullptr);

    // Closing the shop writes Corvath's record and the look left in slot 1.
    UIWindowMgr::ResetInstance();
    const auto records = tal::ui::ParseFavouriteRecords(File());
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].name, "Corvath");
    EXPECT_EQ(records[1].name, "Mirelda");
    EXPECT_EQ(records[1].look.slot, 1);
    EXPECT_EQ(records[1].look.headStyle, 2);
}

}  // namespace styletabs_test
