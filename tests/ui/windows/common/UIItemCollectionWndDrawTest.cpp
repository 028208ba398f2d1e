// The item description window drawn on the real device from the sample
// pictures: a refined blade with its illustration, its description, a card
// in its first slot, two open slots and a closed one.
#include "SampleInterface.h"
#include "SampleItemWindowAssets.h"
#include "TradeTestSupport.h"
#include "resource/CResMgr.h"
#include "script/CItemInfoMgr.h"
#include "script/ItemTables.h"
#include "support/ChromeFixtures.h"
#include "support/GoldenImage.h"
#include "support/TempDir.h"
#include "support/UIHarness.h"
#include "ui/controls/ControlKit.h"
#include "ui/framework/ItemNameParts.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIItemCollectionWnd.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace collection_draw_test {

// Fixture for the item description window's golden picture. It writes its own item script and card
// tables, so the names, texts and slots in the picture do not depend on other tests.
class UIItemCollectionWndDrawTest : public tal::test::UIHarnessTest {
protected:
    UIItemCollectionWndDrawTest() : UIHarnessTest(1024, 768) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        if (HasFatalFailure()) return;
        tal::ui::InstallControlKit();
        RegisterCommonItemWindows();
        std::map<std::string, std::vector<uint8_t>> files;
        tal::tools::AddSampleInterface(files);
        tal::tools::AddSampleItemWindowAssets(files);
        for (const auto& [name, bytes] : files) dir.Write(name, bytes);
        tal::test::WriteChromeFixtures(dir);
        trade_test::LoadNumberedMessages(dir);
        // Both tables use the item id as the key before the first #. 4101 is the card placed in
        // the blade below, and the second table gives it the prefix Wispy.
        dir.Write("data/CardItemNameTable.txt", "4101#\r\n");
        dir.Write("data/CardPrefixNameTable.txt", "4101#Wispy#\r\n");
        // The 3 in the blade's entry is its number of slots. The card takes the first, which
        // leaves two open and the fourth closed. The two description calls for 1201 add one line
        // each.
        dir.Write("System/iteminfo_true.lub",
                  "AddItem(1201, 'Blade', '_mirel_blade', 'Mirel Blade', '_mirel_blade', 3, 1) "
                  "AddItemIdentifiedDesc(1201, 'A light blade forged by the river folk.') "
                  "AddItemIdentifiedDesc(1201, 'Attack 30, weight 50.') "
                  "AddItem(4101, 'Card', '_wisp_card', 'Wisp Card', '_wisp_card', 0, 0) "
                  "function main() return true, 'good' end");
        // The old instance is dropped and the new one loaded only after the script above is on
        // disk, otherwise the blade would be unknown.
        CItemInfoMgr::DestroyInstance();
        if (CItemInfoMgr::CreateInstance()) CItemInfoMgr::GetInstance()->Load();
        LoadItemTables();
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
    }
    void TearDown() override {
        UIWindowMgr::ResetInstance();
        // The item windows are registered globally, so their ids are cleared for the tests that
        // follow.
        for (int id : {12, 234, 82, 250, 73, 74, 90, 94, 99, 58, 47, 50, 95, 91})
            UIWindowMgr::RegisterWindowClass(id, nullptr);
        CItemInfoMgr::DestroyInstance();
        LoadItemTables();
        // The builder for item names is a global hook, so it is taken out again here.
        tal::ui::SetItemNamePartsBuilder(nullptr);
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        tal::ui::UninstallControlKit();
        UIHarnessTest::TearDown();
    }
    // As a member, the folder is destroyed only after TearDown has finished, so the reload there
    // still finds its files.
    tal::test::TempDir dir{true};
};

TEST_F(UIItemCollectionWndDrawTest, ABladeWithACardMatchesItsGolden) {
    ItemInfo blade;
    blade.SetItemId(1201);
    blade.type = 5;
    blade.identified = 1;
    blade.refine = 4;
    blade.count = 1;
    blade.cards[0] = 4101;
    Play([&] {
        auto* w = dynamic_cast<UIItemCollectionWnd*>(UIWindowMgr::GetInstance().MakeWindow(12));
        ASSERT_NE(w, nullptr);
        // The window receives the address of the blade. The variable is declared outside the
        // lambda, so it stays alive through all the frames that Play draws.
        w->SendMsg(nullptr, 24, reinterpret_cast<intptr_t>(&blade), 0, 0, 1);
        w->Move(40, 40);
        Frames(2);
        Frame(true);
    });
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "item_collection_blade", 8, 600));
}

}  // namespace collection_draw_test
