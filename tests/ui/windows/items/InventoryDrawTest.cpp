// The inventory full to its capacity (the counter red) with the count window
// open over it, drawn on the real device with the sample pictures.
#include "InventoryTestSupport.h"
#include "SampleInterface.h"
#include "SampleInventoryAssets.h"
#include "gamestate/CGameState.h"
#include "resource/CResMgr.h"
#include "script/ItemTablesState.h"
#include "script/MsgStr.h"
#include "support/ChromeFixtures.h"
#include "support/GoldenImage.h"
#include "support/ImageWriters.h"
#include "support/MessageTableText.h"
#include "support/TempDir.h"
#include "support/UIHarness.h"
#include "ui/controls/ControlKit.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/ItemWindows.h"
#include "ui/windows/items/inventory/UIItemDropCntWnd.h"
#include "ui/windows/items/inventory/UIItemWnd.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace inventory_test {

// The texts are keyed by message id; the captions are kept short, two letters for all but the
// title.
std::string InventoryDrawMessages() {
    const std::map<int, std::string> texts = {{106, "Items"}, {1465, "Us"}, {2050, "Eq"}, {1471, "Et"},
                                              {2051, "My"}};
    return tal::test::MessageTableText(texts);
}

// A 24 x 24 flask in a colour of its own.
std::vector<uint8_t> InventoryDrawIcon(uint32_t face) {
    std::vector<uint32_t> px(24 * 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            const bool neck = x >= 9 && x < 15 && y >= 3 && y < 9;
            // A disc of radius 7 around (12, 15), as 49 is 7 squared. Its top pixel (12, 8) also
            // belongs to the neck, and the neck is tested first below, so it gets the neck's
            // colour.
            const bool body = (x - 12) * (x - 12) + (y - 15) * (y - 15) <= 49;
            px[static_cast<size_t>(y * 24 + x)] = 0xFF000000 | (neck ? 0x806040 : body ? face : 0xFF00FF);
        }
    return tal::test::WriteBmp24(24, 24, px);
}

// The three arrays go together by position: id 7502 has the second face and the second icon name.
// A new flask needs an entry in each, and the loop bound in SetUp raised.
constexpr int kDrawItemIds[] = {7501, 7502, 7503};
constexpr uint32_t kDrawFaces[] = {0xC04040, 0x40A040, 0x4060C0};
constexpr const char* kDrawIcons[] = {"reedflask_0", "reedflask_1", "reedflask_2"};

class InventoryDrawTest : public tal::test::UIHarnessTest {
protected:
    InventoryDrawTest() : UIHarnessTest(1024, 768) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        // Stops here after a fatal failure in the base SetUp, which by itself would not end this
        // function.
        if (HasFatalFailure()) return;
        tal::ui::InstallControlKit();
        RegisterInventoryWindows();
        std::map<std::string, std::vector<uint8_t>> files;
        tal::tools::AddSampleInterface(files);
        tal::tools::AddSampleInventoryAssets(files);
        for (const auto& [name, bytes] : files) dir.Write(name, bytes);
        tal::test::WriteChromeFixtures(dir);
        dir.Write("data/msgStringTable.txt", InventoryDrawMessages());
        LoadMsgStringTable(0);
        const std::string icons = std::string("data/texture/") + tal::test::kUiDiskFolder + "item/";
        for (int i = 0; i < 3; ++i) {
            dir.Write(icons + kDrawIcons[i] + ".bmp", InventoryDrawIcon(kDrawFaces[i]));
            // The resource name must match the file written just above, or the item would have no
            // picture.
            ItemTables().items[kDrawItemIds[i]].identifiedResName = kDrawIcons[i];
            ItemTables().items[kDrawItemIds[i]].identifiedName = "Reed Flask";
        }
        // Both caches are emptied after the files are written, so pictures from an earlier test
        // are not drawn in their place.
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
        tal::ui::SetDragHost(&host);
    }
    void TearDown() override {
        // Unhooks the host, a member of this fixture, so that no global pointer to it is left when
        // the fixture is destroyed.
        tal::ui::SetDragHost(nullptr);
        UIWindowMgr::ResetInstance();
        GetGameState().m_itemLists = {};
        for (int id : kDrawItemIds) ItemTables().items.erase(id);
        LoadMsgStringTable(0);
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        tal::ui::UninstallControlKit();
        UIHarnessTest::TearDown();
    }
    tal::test::TempDir dir{true};
    Host host;
};

TEST_F(InventoryDrawTest, AFullInventoryWithTheCountWindowMatchesItsGolden) {
    CGameState& state = GetGameState();
    state.m_itemLists = {};
    for (int i = 0; i < 100; ++i) {
        ItemInfo item;
        // Indexes run from 2 to 101 and counts from 1 to 694, so the picture shows numbers of one,
        // two and three digits.
        item.index = 2 + i, item.count = 1 + i * 7, item.identified = 1;
        // The first 30 entries get type 0 and the other 70 type 3; only the second entry carries
        // the new mark.
        item.type = i < 30 ? 0 : 3;
        item.newMark = i == 1 ? 1 : 0;
        item.SetItemId(kDrawItemIds[i % 3]);
        state.AddInventoryItem(item, false);
    }
    Play([&] {
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        auto* inventory = dynamic_cast<UIItemWnd*>(windows.MakeWindow(UIItemWnd::kWindowId));
        ASSERT_NE(inventory, nullptr);
        inventory->SendMsg(nullptr, UIItemWnd::kMsgResize, UIItemWnd::kResizeBoth, 312, 240);
        inventory->Move(40, 40);
        // Guards the purpose of the picture: if the capacity grew past the 100 entries, the
        // counter would no longer be red.
        ASSERT_GE(UIItemWnd::UsedSlots(), UIItemWnd::Capacity()) << "the counter is drawn red";
        // Fills the drag record by hand before the count window is shown. It describes an entry
        // that is really in the bag: i = 3 has index 5, count 1 + 3 * 7 = 22 and the first flask's
        // id.
        host.record.sourceKind = 6, host.record.itemIndex = 5, host.record.count = 22;
        host.record.itemName = std::to_string(kDrawItemIds[0]), host.record.identified = 1;
        windows.ShowWindowById(UIItemDropCntWnd::kWindowId, 1);
        // If the count window did not open, the move is skipped and the comparison with the golden
        // has to show it.
        if (UIWindow* counter = windows.GetWindow(UIItemDropCntWnd::kWindowId)) counter->Move(380, 120);
        Frames(2);
        Frame(true);
    });
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "items_inventory", 8, 600));
}

}  // namespace inventory_test
