// The exchange window drawn on the real device from the sample pictures: a
// partner with a level and a code, an item on each side, money on both, my
// side locked (tinted, field gone, exchange showing once the partner locks).
#include "SampleBookingScripts.h"
#include "SampleInterface.h"
#include "SampleTradeAssets.h"
#include "TradeTestSupport.h"
#include "gamestate/CGameState.h"
#include "resource/CResMgr.h"
#include "script/CItemInfoMgr.h"
#include "script/ItemTables.h"
#include "support/ChromeFixtures.h"
#include "support/GoldenImage.h"
#include "support/TempDir.h"
#include "support/UIHarness.h"
#include "ui/controls/ControlKit.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIExchangeWnd.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace exchange_draw_test {

// Fixture for the exchange window's golden picture. SetUp writes the sample files into a temporary
// folder before the item tables load, and TearDown empties the game state these tests fill.
class UIExchangeWndDrawTest : public tal::test::UIHarnessTest {
protected:
    UIExchangeWndDrawTest() : UIHarnessTest(800, 600) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the rest would run on a harness that was never finished.
        if (HasFatalFailure()) return;
        tal::ui::InstallControlKit();
        RegisterTradeWindows();
        std::map<std::string, std::vector<uint8_t>> files;
        tal::tools::AddSampleInterface(files);
        tal::tools::AddSampleBookingAssets(files);
        tal::tools::AddSampleTradeAssets(files);
        for (const auto& [name, bytes] : files) dir.Write(name, bytes);
        tal::test::WriteChromeFixtures(dir);
        trade_test::LoadNumberedMessages(dir);
        // The item tables as this folder gives them, not as an earlier test left them.
        CItemInfoMgr::DestroyInstance();
        LoadItemTables();
        // Loaded resources and bitmaps are dropped after the files are written, so a picture
        // cached by an earlier test cannot stand in for one from this folder.
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
    }
    void TearDown() override {
        // The windows go before the state, bitmaps and control kit they draw with, and the base
        // class is torn down last.
        UIWindowMgr::ResetInstance();
        CGameState& state = GetGameState();
        state.ClearExchangeOffer();
        state.ClearPartnerExchangeOffer();
        state.m_itemLists.inventory.clear();
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        tal::ui::UninstallControlKit();
        UIHarnessTest::TearDown();
    }
    tal::test::TempDir dir{true};
};

TEST_F(UIExchangeWndDrawTest, BothSidesLockedMatchesItsGolden) {
    CGameState& state = GetGameState();
    ItemInfo mine;
    mine.index = 7, mine.count = 4, mine.identified = 1;
    mine.SetItemId(512);
    state.m_itemLists.inventory = {mine};
    state.AddExchangeItem(mine);
    ItemInfo theirs;
    // The partner's item carries index -1, while my own has a real inventory index, 7.
    theirs.index = -1, theirs.count = 1, theirs.identified = 1;
    theirs.SetItemId(1201);
    state.AddPartnerExchangeItem(theirs);
    state.m_exchangeMoney.own = 1234;
    state.m_exchangeMoney.partner = 250000;
    Play([&] {
        auto* w = dynamic_cast<UIExchangeWnd*>(UIWindowMgr::GetInstance().MakeWindow(UIExchangeWnd::kWindowId));
        // A failed ASSERT returns from the lambda only, so the golden comparison after Play still
        // runs.
        ASSERT_NE(w, nullptr);
        // The name travels as a pointer inside an integer argument. A string literal lives as long
        // as the program, so the pointer stays valid. 1234 is the partner's number and 50 the
        // level.
        w->SendMsg(nullptr, UIExchangeWnd::kSetPartner, reinterpret_cast<intptr_t>("Brannoc"), 1234, 50);
        w->SendMsg(nullptr, UIExchangeWnd::kRebuildPanes);
        w->SendMsg(nullptr, UIExchangeWnd::kOwnLocked);
        w->SendMsg(nullptr, UIExchangeWnd::kPartnerLocked);
        w->Move(20, 20);
        Frames(2);
        Frame(true);
    });
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "exchange_locked", 8, 600));
}

}  // namespace exchange_draw_test
