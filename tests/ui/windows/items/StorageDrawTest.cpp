// Storage drawn on the real device with the sample interface: the storage
// window on its consumables tab, the consumables category window and the
// search window beside it.
#include "SampleInterface.h"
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
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/items/ItemWindows.h"
#include "ui/windows/items/storage/UIItemStoreWnd.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace storage_draw_test {

// Fills the global storage list with four items, opens the storage window, ticks a category, runs
// a search and compares the resulting frame with a stored image. Settings, texts, item names and
// pictures all come from a temporary directory that SetUp fills before the loaders and windows
// read it. The registry, item tables, window registrations and storage list are shared by the
// process, so TearDown resets them for the tests that follow.
class StorageDrawTest : public tal::test::UIHarnessTest {
protected:
    StorageDrawTest() : UIHarnessTest(1024, 768) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        if (HasFatalFailure()) return;
        ::setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);
        // Read again once XDG_CONFIG_HOME points at the temporary directory, so window settings of
        // the person running the test don't reach the image.
        tal::platform::ReloadRegistry();
        tal::ui::InstallControlKit();
        RegisterCommonWindows();
        RegisterStorageWindows();
        std::map<std::string, std::vector<uint8_t>> files;
        tal::tools::AddSampleInterface(files);
        for (const auto& [name, bytes] : files) dir.Write(name, bytes);
        tal::test::WriteChromeFixtures(dir);
        const std::map<int, std::string> texts = {{169, "Storage"}, {1095, "Search"}, {1465, "Consumables"},
                                                  {3276, "Order kept"}, {3274, "Name A-Z"}, {3275, "Name Z-A"}};
        dir.Write("data/msgStringTable.txt", tal::test::MessageTableText(texts));
        LoadMsgStringTable(0);
        // The item table is a Lua script of plain AddItem calls, and it must be on disk before
        // LoadFixtureItemTables runs. The three draughts share their first name and differ in the
        // second, which lets a search tell them apart.
        dir.Write("System/iteminfo_true.lub",
                  "AddItem(11742, 'Draught', 'ra', 'Mossward Draught', 'ra', 0, 0) "
                  "AddItem(11743, 'Draught', 'ra', 'Fenroot Tonic', 'ra', 0, 0) "
                  "AddItem(11744, 'Draught', 'ra', 'Ashbark Salve', 'ra', 0, 0) "
                  "AddItem(1502, 'Blade', 'ra', 'Mirel Blade', 'ra', 0, 0) "
                  "function main() return true, 'good' end");
        tal::test::LoadFixtureItemTables();
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
        CGameState& state = GetGameState();
        state.ClearStorageList();
        // Each row is item id, type and count. The blade, type 5, sits among draughts of types 0
        // and 2, and the counts 4, 25 and 130 put one, two and three digits in the picture.
        const int stock[][3] = {{11742, 0, 4}, {1502, 5, 1}, {11743, 0, 25}, {11744, 2, 130}};
        int index = 1;
        for (const auto& s : stock) {
            ItemInfo item;
            item.Clear();
            // Storage indexes start at 1 and follow the rows, so 11743 gets index 3.
            item.index = index++;
            item.SetItemId(s[0]);
            item.type = s[1];
            item.count = s[2];
            item.identified = 1;
            state.AddStorageItem(item, false);
        }
    }
    void TearDown() override {
        // Windows are destroyed first, while the storage list, item tables and bitmaps they may
        // refer to still exist.
        UIWindowMgr::ResetInstance();
        GetGameState().ClearStorageList();
        tal::test::ForgetItemTables();
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        tal::ui::UninstallControlKit();
        // The config home has to be back before the registry is reloaded, or the reload would read
        // the temporary directory again.
        tal::test::RestoreConfigHome();
        tal::platform::ReloadRegistry();
        // SetUp registered just the common and storage windows; this registers the item family as
        // the other item tests do.
        RegisterItemFamilyWindows();
        UIHarnessTest::TearDown();
    }

    tal::test::TempDir dir{true};
};

TEST_F(StorageDrawTest, StorageWithACategoryAndTheSearchWindowMatchesItsGolden) {
    Play([&] {
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        // The window is asked for by its number, and the cast confirms that 33 really gave a
        // storage window.
        auto* storage = dynamic_cast<UIItemStoreWnd*>(windows.MakeWindow(33));
        ASSERT_NE(storage, nullptr);
        storage->Move(360, 120);
        storage->SendMsg(nullptr, 23);
        storage->ready = true;
        storage->SendMsg(nullptr, 55, 4, 600);
        storage->categoryBoxes[0]->SetCheck(1);
        // Of the four items only 11743, "Fenroot Tonic", has this word in a name. The text has to
        // be in the edit box before the search message is sent, since that message carries no text
        // of its own.
        storage->searchEdit->SetText("Tonic");
        storage->SendMsg(nullptr, 6, UIItemStoreWnd::kSearchId);
        Frames(2);
        Frame(true);
    });
    // Compared after Play returns, so a failed ASSERT in the lambda is followed by this comparison
    // too.
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "items_storage", 8, 600));
}

}  // namespace storage_draw_test
