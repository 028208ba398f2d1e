// The styling shop's favourites page with two looks read from the favourites
// file, the right-hand one selected, drawn on the real device from the
// sample pictures and the sample catalogue.
#include "CharacterSprites.h"
#include "SampleInterface.h"
#include "SampleScripts.h"
#include "SampleStylingAssets.h"
#include "SampleStylingTabAssets.h"
#include "actor/CharacterPreviewDrawer.h"
#include "gamestate/CGameState.h"
#include "resource/CResMgr.h"
#include "script/CLuaMgr.h"
#include "support/ChromeFixtures.h"
#include "support/FixtureItemTables.h"
#include "support/GoldenImage.h"
#include "support/TempDir.h"
#include "support/UIHarness.h"
#include "ui/controls/ControlKit.h"
#include "ui/framework/FavouriteLooks.h"
#include "ui/framework/CharacterPreview.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/TradeTestSupport.h"
#include "ui/windows/items/ItemWindows.h"
#include "ui/windows/items/styling/StylingCatalogue.h"
#include "ui/windows/items/styling/UIAccBitmapButton.h"
#include "ui/windows/items/styling/UIAccessoryShowCase.h"
#include "ui/windows/items/styling/UIDisplayCharacter.h"
#include "ui/windows/items/styling/UIMyStyleWnd.h"
#include "ui/windows/items/styling/UISlotForSelectWnd.h"
#include "ui/windows/items/styling/UIStylingShopWnd.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace styletabs_draw_test {

// Opens the styling shop on its favourites and accessory pages and compares what is drawn with
// stored images, the last time with a figure wearing the chosen headgear. Two Lua states are in
// play: the fixture's own feeds the catalogue, and the one in the game state, made only by the
// headgear test, supplies character and headgear names. Favourites are read from a file that SetUp
// writes for two characters. TearDown clears what any of the tests may have installed, even if a
// test stopped early.
const std::string kScripts = "data/LuaFiles514/Lua Files/StylingShop/";

// Turns file bytes into something with c_str(). luaL_dostring reads up to the first zero byte, so
// this suits scripts stored as source text.
std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Only the first accessory view is filled, from top; the others keep the defaults of
// FavouriteLook.
FavouriteLook Look(int slot, int headStyle, int headPalette, int bodyPalette, int top) {
    FavouriteLook look;
    look.slot = slot;
    look.headStyle = headStyle;
    look.headPalette = headPalette;
    look.bodyPalette = bodyPalette;
    look.accessoryView[0] = top;
    return look;
}

class StylingTabsDrawTest : public tal::test::UIHarnessTest {
protected:
    StylingTabsDrawTest() : UIHarnessTest(640, 480) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        if (HasFatalFailure()) return;
        tal::ui::InstallControlKit();
        RegisterItemFamilyWindows();
        std::map<std::string, std::vector<uint8_t>> files;
        tal::tools::AddSampleInterface(files);
        tal::tools::AddSampleStylingAssets(files);
        tal::tools::AddSampleStylingTabAssets(files);
        for (const auto& [name, bytes] : files) dir.Write(name, bytes);
        tal::test::WriteChromeFixtures(dir);
        trade_test::LoadNumberedMessages(dir);
        // The sample accessory goods as plain calls, and the sample cap.
        std::string items = tal::tools::SampleStylingAccessoryItemRows();
        // Turns table rows into calls by two replacements: "{ AddItem, 5, 'x' }," becomes
        // "AddItem(5, 'x')". Each search goes on behind the text just put in, so a replacement is
        // not scanned again.
        for (const auto& [from, to] : {std::pair<std::string, std::string>{"{ AddItem, ", "AddItem("}, {" },", ")"}})
            for (size_t at = items.find(from); at != std::string::npos; at = items.find(from, at + to.size()))
                items.replace(at, from.size(), to);
        // The cap is added after the converted rows, and main closes the script by reporting
        // success. The file must exist before LoadFixtureItemTables reads it.
        dir.Write("System/iteminfo_true.lub", items +
                                                  "AddItem(2205, 'Cap', '_frost_cap', 'Frost Cap', '_frost_cap', 0, 5)\n"
                                                  "function main() return true, 'good' end");
        tal::test::LoadFixtureItemTables();
        lua.Init();
        for (const char* script : {"StylingShopInfo_F.lub", "StylingShopInfo.lub"})
            ASSERT_EQ(luaL_dostring(lua.GetState(), Text(files[kScripts + script]).c_str()), 0);
        // Answers kept from another test's tables are dropped before the catalogue is given this
        // fixture's Lua state.
        GetStylingCatalogue().Clear();
        GetStylingCatalogue().SetLua(&lua);
        CGameState& state = GetGameState();
        // Must match the name in the favourites file, since the records there are kept per
        // character.
        state.SetCharName("Mirelda");
        state.m_identity.job = 4060;
        state.m_identity.money = 123456;
        // Three records, but only two for Mirelda, in slots 0 and 2. The one for Corvath, in slot
        // 1, checks that another character's look is neither counted nor shown.
        dir.Write("savedata/LikeListInfoFile.lua",
                  tal::ui::FormatFavouriteRecord("Corvath", Look(1, 1, 1, 1, 0)) +
                      tal::ui::FormatFavouriteRecord("Mirelda", Look(0, 2, 3, 1, 41)) +
                      tal::ui::FormatFavouriteRecord("Mirelda", Look(2, 3, 1, 2, 0)));
        // Comes after the last file is written, so nothing cached earlier hides the sample
        // pictures.
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
    }
    void TearDown() override {
        UIWindowMgr::ResetInstance();
        // Unhooks the catalogue from the lua member before the fixture, and the state with it, is
        // destroyed.
        GetStylingCatalogue().SetLua(nullptr);
        GetStylingCatalogue().Clear();
        CGameState& state = GetGameState();
        state.SetCharName("");
        state.m_identity = IdentityState();
        state.m_looks.own = {};
        // Only the headgear test gives the game state a Lua manager and installs a preview drawer.
        // Both are removed here and not in that test, because a failed ASSERT would skip any
        // cleanup at its end.
        state.CloseLuaMgr();
        tal::ui::SetCharacterPreviewDrawer(nullptr);
        tal::test::ForgetItemTables();
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        tal::ui::UninstallControlKit();
        UIHarnessTest::TearDown();
    }
    // A new shop's accessory page, its preview and its showcase of nine goods.
    void OpenAccessoryPage(UIStylingshopTabParentWnd*& page, UIAccessoryShowCase*& showcase) {
        auto* shop = dynamic_cast<UIStylingShopWnd*>(UIWindowMgr::GetInstance().MakeWindow(UIStylingShopWnd::kWindowId));
        ASSERT_NE(shop, nullptr);
        // The tab is shown before its page is asked for, so the page and its children are in place
        // when they are searched below.
        shop->ShowTab(UIStylingShopWnd::kAccessoryTab);
        page = shop->GetAccessoryPage();
        ASSERT_TRUE(page && page->preview);
        // The showcase has no getter here, so it is found by its class among the page's children.
        // It is assigned only on a match, so callers must pass it in as null for the check below
        // to mean anything.
        for (UIWindow* child : page->children)
            if (auto* found = dynamic_cast<UIAccessoryShowCase*>(child)) showcase = found;
        ASSERT_NE(showcase, nullptr);
        // The tests pick buttons by position, up to 6, so the count is checked before they index
        // the list.
        ASSERT_EQ(showcase->goodsButtons.size(), 9u);
    }
    tal::test::TempDir dir{true};
    CLuaMgr lua;
};

TEST_F(StylingTabsDrawTest, TheFavouritesPageWithTwoLooksMatchesItsGolden) {
    Play([&] {
        auto* shop = dynamic_cast<UIStylingShopWnd*>(UIWindowMgr::GetInstance().MakeWindow(UIStylingShopWnd::kWindowId));
        ASSERT_NE(shop, nullptr);
        shop->ShowTab(UIMyStyleWnd::kTabId);
        auto* mine = dynamic_cast<UIMyStyleWnd*>(shop->GetMyStylePage());
        ASSERT_NE(mine, nullptr);
        // Two and not three: the file's record for the other character is left out.
        ASSERT_EQ(mine->FavouriteCount(), 2);
        // The click at x = 300 falls on the right-hand look. selectedSlot is the slot number saved
        // in the file, 2, and not the look's position in the list, which would be 1.
        mine->selectionArea->OnLBtnDown(300, 60);
        ASSERT_EQ(mine->selectedSlot, 2);
        Frames(2);
        Frame(true);
    });
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "items_styling_mystyle", 8, 600));
}

TEST_F(StylingTabsDrawTest, TheAccessoryPageWithAChosenMaskMatchesItsGolden) {
    Play([&] {
        UIStylingshopTabParentWnd* page = nullptr;
        UIAccessoryShowCase* showcase = nullptr;
        // A fatal failure inside the helper only returns from the helper. This wrapper ends the
        // lambda as well, before the null pointers are used.
        ASSERT_NO_FATAL_FAILURE(OpenAccessoryPage(page, showcase));
        UIAccBitmapButton* mask = showcase->goodsButtons[4];
        // Sends what the button itself would send: the button as sender, with its window id and
        // its value, which tells the showcase which goods was chosen.
        showcase->SendMsg(mask, 6, mask->windowId, mask->value);
        // Checks the choice by number first, so a wrong view shows up as a plain mismatch and not
        // just as a different picture.
        ASSERT_EQ(page->preview->look.midAccNum, 52);
        Frames(2);
        Frame(true);
    });
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "items_styling_accessory", 8, 600));
}

// The sample data's own headgear names and sprites on the sample novice: a
// plume, a veil and a scarf chosen in the showcase are worn by the figure.
TEST_F(StylingTabsDrawTest, TheFigureWearsTheChosenSampleHeadgear) {
    // The sample names are relative to the data folder, so the prefix is added here.
    for (const auto& [name, bytes] : tal::tools::BuildSampleCharacters()) dir.Write("data/" + name, bytes);
    CGameState& state = GetGameState();
    // Replaces the job set in SetUp with 0, the novice the sample sprites are made for.
    state.m_identity.job = 0;
    state.m_looks.own.hairStyle = 2;
    // A Lua state separate from the fixture's: this one belongs to the game state and holds the
    // character and headgear names, while the catalogue goes on using lua.
    state.m_luaMgr = std::make_unique<CLuaMgr>();
    state.m_luaMgr->Init();
    ASSERT_EQ(luaL_dostring(state.m_luaMgr->GetState(), tal::tools::CharacterScript()), 0);
    // Looked up with at(), which throws for a name that isn't there, so a renamed sample script
    // stops the test at this point.
    const auto scripts = tal::tools::BuildSampleScripts();
    for (const char* file : {"accName.lub", "accName_F.lub"})
        ASSERT_EQ(luaL_dostring(state.m_luaMgr->GetState(),
                                scripts.at(std::string("data/LuaFiles514/Lua Files/DataInfo/") + file).c_str()),
                  0)
            << file;
    // The job name tables are built after the scripts have run in the new Lua state, and before
    // the drawer and the shop need them.
    state.BuildJobNameTableKR();
    state.BuildJobNameTable();
    // Only this test installs the drawer; TearDown takes it away again with a null one.
    InstallCharacterPreviewDrawer();
    Play([&] {
        UIStylingshopTabParentWnd* page = nullptr;
        UIAccessoryShowCase* showcase = nullptr;
        ASSERT_NO_FATAL_FAILURE(OpenAccessoryPage(page, showcase));
        // The three goods go to different places, top, middle and bottom, so none replaces another
        // and all three views, 41, 52 and 61, hold at the end.
        for (size_t goods : {1u, 4u, 6u}) {
            UIAccBitmapButton* button = showcase->goodsButtons[goods];
            showcase->SendMsg(button, 6, button->windowId, button->value);
        }
        EXPECT_EQ(page->preview->look.topAccNum, 41);
        EXPECT_EQ(page->preview->look.midAccNum, 52);
        EXPECT_EQ(page->preview->look.bottomAccNum, 61);
        Frames(2);
        Frame(true);
    });
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "items_styling_headgear", 8, 600));
}

}  // namespace styletabs_draw_test
