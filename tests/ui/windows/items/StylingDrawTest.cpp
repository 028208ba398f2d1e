// The styling shop drawn on the real device with the sample data's pictures:
// the hair page with two changes listed and priced in its purchase panel.
#include "SampleInterface.h"
#include "SampleStylingAssets.h"
#include "gamestate/CGameState.h"
#include "resource/CResMgr.h"
#include "script/CLuaMgr.h"
#include "script/MsgStr.h"
#include "support/ChromeFixtures.h"
#include "support/GoldenImage.h"
#include "support/MessageTableText.h"
#include "support/TempDir.h"
#include "support/UIHarness.h"
#include "ui/controls/ControlKit.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/ItemWindows.h"
#include "ui/windows/items/styling/StylingCatalogue.h"
#include "ui/windows/items/styling/UIBasicStylingWnd.h"
#include "ui/windows/items/styling/UIDisplayCharacter.h"
#include "ui/windows/items/styling/UIShowInfoWnd.h"
#include "ui/windows/items/styling/UIStylingShopButton.h"
#include "ui/windows/items/styling/UIStylingShopWnd.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <map>
#include <string>
#include <vector>

namespace styling_draw_test {

// Opens the styling shop over a Lua catalogue, picks a hair colour and a hair style on the first
// page and compares the frame, purchase panel included, with a stored image. SetUp writes the
// assets, runs the catalogue scripts in a Lua state owned by the fixture and lends that state to
// the global catalogue. Money and starting look are set so that one of the two changes can be paid
// and the other can't. TearDown takes the Lua state back before the fixture is destroyed.
class StylingDrawTest : public tal::test::UIHarnessTest {
protected:
    StylingDrawTest() : UIHarnessTest(640, 480) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        // Without a working harness the steps below have nothing to stand on, and the base SetUp
        // can report that only through this flag.
        if (HasFatalFailure()) return;
        tal::ui::InstallControlKit();
        RegisterItemFamilyWindows();
        std::map<std::string, std::vector<uint8_t>> files;
        tal::tools::AddSampleInterface(files);
        tal::tools::AddSampleStylingAssets(files);
        for (const auto& [name, bytes] : files) dir.Write(name, bytes);
        tal::test::WriteChromeFixtures(dir);
        const std::map<int, std::string> texts = {
            {2813, "Styling Shop"}, {2773, "On hand"}, {2837, "Hair"},
            {2835, "Try a new look: every change and its price is listed here."}};
        dir.Write("data/msgStringTable.txt", tal::test::MessageTableText(texts));
        LoadMsgStringTable(0);
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
        lua.Init();
        // The shop functions are run first and the tables second, each as its own chunk in the
        // same state, so both share its globals.
        for (const std::string& source : {std::string(tal::tools::kSampleStylingFunctions),
                                          tal::tools::BuildSampleStylingTables(3)}) {
            ASSERT_EQ(luaL_dostring(lua.GetState(), source.c_str()), 0);
            // luaL_dostring leaves a chunk's return values on the stack; this clears them before
            // the next chunk and before the catalogue makes its calls.
            lua_settop(lua.GetState(), 0);
        }
        GetStylingCatalogue().SetLua(&lua);
        CGameState& state = GetGameState();
        state.m_identity.job = 4060;
        // Enough for the colour but not for both: 1234 - 700 = 534, which is less than the 900 of
        // the hair style.
        state.m_identity.money = 1234;
        state.m_looks.own = OwnLooks();
        // Style and palettes start at 1, so choosing number 2 counts as a change from the player's
        // own look.
        state.m_looks.own.hairStyle = 1;
        state.m_looks.own.hairPalette = 1;
        state.m_looks.own.bodyPalette = 1;
    }
    void TearDown() override {
        UIWindowMgr::ResetInstance();
        // The catalogue holds a pointer to the fixture's lua member, so it is cleared while that
        // member is still alive. The windows, which ask the catalogue, are already gone by then.
        GetStylingCatalogue().SetLua(nullptr);
        GetGameState().m_identity = IdentityState();
        GetGameState().m_looks.own = OwnLooks();
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        tal::ui::UninstallControlKit();
        UIHarnessTest::TearDown();
    }

    tal::test::TempDir dir{true};
    CLuaMgr lua;
};

TEST_F(StylingDrawTest, TheHairPageWithItsPurchasePanelMatchesItsGolden) {
    Play([&] {
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        auto* shop = dynamic_cast<UIStylingShopWnd*>(windows.MakeWindow(UIStylingShopWnd::kWindowId));
        ASSERT_NE(shop, nullptr);
        shop->Move(20, 20);
        auto* hair = dynamic_cast<UIBasicStylingWnd*>(shop->GetPage(UIStylingShopWnd::kBasicTab));
        // Both the page and its preview are used through pointers below, so either one being null
        // ends the lambda here.
        ASSERT_TRUE(hair && hair->preview);
        // Hair colour 2 (700, payable), then hair style 2 (900: more than the florin left).
        hair->SendMsg(hair->colourButtons[1], 6, UIDisplayCharacter::kColourChosen);
        // Goes to the preview itself, as its own arrow would send it, and takes the hair style
        // from 1 to 2.
        hair->preview->SendMsg(nullptr, 6, UIDisplayCharacter::kNextHairStyle);
        // Marks the panel for redrawing after both choices, so the frames that follow show the two
        // changes together.
        hair->panel->Invalidate();
        Frames(3);
        Frame(true);
    });
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "items_styling", 8, 300));
}

}  // namespace styling_draw_test
