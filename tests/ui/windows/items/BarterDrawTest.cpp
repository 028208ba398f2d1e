// Both barter markets with their carts, the merge window and the
// homunculus's skill list, drawn on the real device with the sample data's
// pictures.
#include "SampleInterface.h"
#include "contents/barter/CBarterMarketItemMgr.h"
#include "contents/barter/CExpandedBarterMarketItemMgr.h"
#include "gamestate/CGameState.h"
#include "resource/CResMgr.h"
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
#include "ui/windows/items/npcshop/UISkillListWnd.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace barter_draw_test {

// Draws six item windows together and compares the last frame with a stored picture. SetUp writes
// the sample pictures and a small message table into a temporary directory and empties the
// resource and bitmap caches, so that what is drawn comes from those files. The test then fills
// both barter managers and the homunculus's skill list before any window is made. The windows are
// created, placed and drawn inside Play, and the comparison follows once it has returned.
class BarterDrawTest : public tal::test::UIHarnessTest {
protected:
    BarterDrawTest() : UIHarnessTest(1024, 768) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so without this check the
        // rest would run on a harness that is not ready.
        if (HasFatalFailure()) return;
        tal::ui::InstallControlKit();
        RegisterItemFamilyWindows();
        CBarterMarketItemMgr::CreateInstance();
        CExpandedBarterMarketItemMgr::CreateInstance();
        std::map<std::string, std::vector<uint8_t>> files;
        tal::tools::AddSampleInterface(files);
        for (const auto& [name, bytes] : files) dir.Write(name, bytes);
        tal::test::WriteChromeFixtures(dir);
        const std::map<int, std::string> texts = {{186, "Barter market"}, {3689, "Barter cart"},
                                                  {2169, "Merge items"}, {937, "Companion skills"},
                                                  {284, "Skill points : %d"}};
        dir.Write("data/msgStringTable.txt", tal::test::MessageTableText(texts));
        LoadMsgStringTable(0);
        CResMgr::GetInstance().UnloadAll();
        // Pictures cached by an earlier test would otherwise be drawn in place of the ones just
        // written.
        tal::ui::PurgeUiBitmaps();
    }
    void TearDown() override {
        // Windows are torn down first, while the managers, pictures and control kit they were
        // built with still exist.
        UIWindowMgr::ResetInstance();
        CBarterMarketItemMgr::DestroyInstance();
        CExpandedBarterMarketItemMgr::DestroyInstance();
        GetGameState().m_skillLists.homunSkills.clear();
        UISkillListWnd::ResetSharedState();
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        tal::ui::UninstallControlKit();
        UIHarnessTest::TearDown();
    }

    tal::test::TempDir dir{true};
};

TEST_F(BarterDrawTest, BothMarketsTheMergeWindowAndASkillListMatchTheirGolden) {
    CBarterMarketItemMgr& barter = *CBarterMarketItemMgr::GetInstance();
    for (int i = 0; i < 3; ++i) {
        ItemCombineEntry e;
        e.itemId = std::to_string(1201 + i);
        e.type = 3;
        // The first offer has a count of -1 together with the unlimited flag; the other two have
        // stocks of 5 and 10.
        e.count = i == 0 ? -1 : 5 * i;
        e.unlimited = i == 0;
        e.exchangeItemId = 7001;
        e.price = 3 + i;
        e.entryIndex = i;
        barter.AddItem(e);
    }
    ItemCombineEntry chosen;
    barter.FindItem(1, chosen);
    // Two of the five in stock go into the cart, so the market and the cart both have something to
    // show.
    chosen.count = 2;
    barter.SelectItem(chosen);
    CExpandedBarterMarketItemMgr& expanded = *CExpandedBarterMarketItemMgr::GetInstance();
    for (int i = 0; i < 2; ++i) {
        ExpandedBarterOfferItem offer;
        offer.itemId = static_cast<uint32_t>(1301 + i);
        offer.type = 3;
        offer.count = i == 0 ? 4 : -1;
        offer.slotIndex = i;
        // The two offers cost 1500 and 3000, and each also asks for two currency items.
        offer.price = 1500 * (i + 1);
        offer.currencies = {{7301, 7, 1, 4}, {7302, 0, 2, 3}};
        expanded.AddItem(offer);
    }
    ItemListEntry picked;
    // The first offer has a stock of 4 and all of it is picked, while the second, with a count of
    // -1, is left alone.
    expanded.FindItem(0, picked);
    picked.count = 4;
    expanded.SelectItem(picked);
    GetGameState().m_skillLists.homunSkills.clear();
    CSkillInfo skill;
    skill.m_id = 8001;
    skill.m_level = 3;
    skill.m_type = 1;
    skill.m_spCost = 12;
    GetGameState().m_skillLists.homunSkills.push_back(skill);
    Play([&] {
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        for (int id : {334, 335, 341, 342, 114}) ASSERT_NE(windows.MakeWindow(id), nullptr) << id;
        windows.GetWindow(334)->Move(0, 0);
        windows.GetWindow(335)->Move(290, 0);
        windows.GetWindow(114)->Move(660, 0);
        windows.GetWindow(341)->Move(0, 330);
        windows.GetWindow(342)->Move(380, 330);
        UIWindow* merge = windows.MakeWindow(227);
        ASSERT_NE(merge, nullptr);
        const std::vector<uint16_t> indexes = {2, 3, 4};
        // The merge window gets a bare pointer and a length of 3. The vector lives until the end
        // of the body, so it outlasts the frames drawn below.
        merge->SendMsg(nullptr, 34, reinterpret_cast<intptr_t>(indexes.data()), 3);
        merge->Move(780, 500);
        Frames(2);
        Frame(true);
    });
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "items_barter", 8, 600));
}

}  // namespace barter_draw_test
